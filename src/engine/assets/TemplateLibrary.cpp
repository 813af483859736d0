/*
 * Hands out parsed templates and builds instances from them, with AssetCache doing the reading and
 * keeping. Read errors are remembered there, while build errors are caught here and logged on each
 * attempt.
 */
#include "engine/assets/TemplateLibrary.h"

#include <spdlog/spdlog.h>

#include "engine/GameObject.h"
#include "engine/assets/AssetStore.h"

namespace engine {

TemplateLibrary& TemplateLibrary::Main() {
    static TemplateLibrary library(AssetStore::Main());
    return library;
}

TemplateLibrary::TemplateLibrary(AssetStore& store)
    : cache_(store, AssetKind::Template, [](const std::filesystem::path& p) { return UiTemplate::Load(p); }) {
}

void TemplateLibrary::Clear() {
    cache_.Clear();
}

// The pointer belongs to the cache and ends with Clear or a new index of the store.
const UiTemplate* TemplateLibrary::Find(std::string_view name) const {
    return cache_.Get(name).asset.get();
}

GameObject* TemplateLibrary::Instantiate(std::string_view name, GameObject* parent) const {
    const UiTemplate* t = Find(name);
    if (!t) return nullptr;
    try {
        // Passing this library makes nested "use" nodes resolve from the same store.
        return t->Instantiate(parent, *this);
    } catch (const TemplateError& e) {
        spdlog::error("{}", e.what());
        return nullptr;
    }
}

std::vector<std::string> TemplateLibrary::CheckAll() const {
    std::vector<std::string> problems;
    // All doesn't index by itself and would return an empty list on a fresh store.
    cache_.store().EnsureIndexed();
    for (const AssetEntry* entry : cache_.store().All(AssetKind::Template)) {
        const auto& slot = cache_.Get(entry->name);
        if (!slot.asset) {
            problems.push_back(slot.error);
            continue;
        }
        try {
            // A trial build finds faults that reading can't, such as an unknown used template or a
            // template that uses itself.
            GameObject* probe = slot.asset->Instantiate(nullptr, *this);
            GameObject::Destroy(probe);
        } catch (const TemplateError& e) {
            problems.push_back(e.what());
        }
    }
    return problems;
}

}  // namespace engine
