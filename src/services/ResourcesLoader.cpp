#include "services/ResourcesLoader.h"

#include <filesystem>

namespace {
// Sprites and templates are what the game asks for by name; sounds and clips have their own owners.
bool Served(engine::AssetKind kind) {
    return kind == engine::AssetKind::Template || kind == engine::AssetKind::Sprite;
}

// The store's entries are its root joined with what it found under it, so the path alone tells
// where each one sits: no need to ask the file system (a start names every asset this way).
std::string Relative(const engine::AssetStore& store, const engine::AssetEntry& e) {
    return e.path.lexically_relative(store.Root()).replace_extension().generic_string();
}

// The added slash stops sibling prefixes from matching: "ui" accepts "ui/shop" but not
// "uikit/icon".
bool Under(const std::string& rel, const std::string& folder) {
    if (folder.empty()) return true;
    std::string f = folder.back() == '/' ? folder : folder + "/";
    return rel.compare(0, f.size(), f) == 0;
}
}  // namespace

// Delivers at most one entry, matched by relative path or bare name; templates are searched first,
// so one hides a sprite that also matches.
void ResourcesLoader::Load(const std::string& path, const Done& done) {
    store_.EnsureIndexed();
    Assets found;
    for (engine::AssetKind kind : {engine::AssetKind::Template, engine::AssetKind::Sprite}) {
        for (const engine::AssetEntry* e : store_.All(kind)) {
            if (Relative(store_, *e) == path || e->name == path) {
                found.push_back(e);
                break;
            }
        }
        if (!found.empty()) break;
    }
    if (done) done(path, found);
}

void ResourcesLoader::LoadAll(const std::string& path, const Done& done) {
    store_.EnsureIndexed();
    Assets found;
    for (engine::AssetKind kind : {engine::AssetKind::Template, engine::AssetKind::Sprite}) {
        if (!Served(kind)) continue;
        for (const engine::AssetEntry* e : store_.All(kind))
            if (Under(Relative(store_, *e), path)) found.push_back(e);
    }
    if (done) done(path, found);
}
