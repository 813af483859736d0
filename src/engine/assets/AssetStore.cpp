#include "engine/assets/AssetStore.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <optional>

namespace engine {
namespace fs = std::filesystem;

namespace {
struct KindRule {
    const char* folder;
    AssetKind kind;
    std::array<const char*, 2> extensions;
};
// Unused extension places are null and skipped by KindOf.
constexpr std::array<KindRule, 4> kRules{{
    {"sprites", AssetKind::Sprite, {".png", nullptr}},
    {"audio", AssetKind::Audio, {".wav", ".ogg"}},
    {"ui", AssetKind::Template, {".json", nullptr}},
    {"anim", AssetKind::Clip, {".json", nullptr}},
}};

// The kind prefix lets a sprite and a clip share a name: "sprite/relax" and "clip/relax" are
// separate keys.
std::string Key(AssetKind kind, std::string_view name) {
    std::string key = AssetKindName(kind);
    key += '/';
    key += name;
    return key;
}

// `relative`: the file's path below the store's root, with '/' between folders.
std::optional<AssetKind> KindOf(std::string_view relative) {
    const size_t slash = relative.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view folder = relative.substr(0, slash);
    const std::string_view file = relative.substr(relative.rfind('/') + 1);
    const size_t dot = file.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return std::nullopt;
    std::string ext(file.substr(dot));
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const KindRule& rule : kRules) {
        if (folder != rule.folder) continue;
        for (const char* e : rule.extensions)
            if (e && ext == e) return rule.kind;
    }
    return std::nullopt;
}
}  // namespace

// Also forms the prefix in Key, so each kind needs its own text here.
const char* AssetKindName(AssetKind kind) {
    switch (kind) {
        case AssetKind::Sprite:
            return "sprite";
        case AssetKind::Audio:
            return "audio";
        case AssetKind::Template:
            return "template";
        case AssetKind::Clip:
            return "clip";
    }
    return "?";
}

AssetStore& AssetStore::Main() {
    static AssetStore store;
    return store;
}

fs::path AssetStore::DefaultRoot() {
    std::error_code ec;
    // On Linux this link leads to the running executable; if it can't be read, the working
    // directory is used instead.
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec) / "Assets";
    return exe.parent_path() / "Assets";
}

void AssetStore::Clear() {
    entries_.clear();
    byKey_.clear();
    borders_.clear();
    root_.clear();
    indexed_ = false;
    // Counted up and not reset with the rest, as a cache could otherwise see its old number again
    // and keep stale assets.
    ++generation_;
}

void AssetStore::EnsureIndexed() {
    if (!indexed_) Index(DefaultRoot());
}

std::vector<std::string> AssetStore::Index(const fs::path& root) {
    Clear();
    root_ = root;
    indexed_ = true;
    std::vector<std::string> problems;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        problems.push_back("asset folder " + root.string() + " does not exist");
        spdlog::error("{}", problems.back());
        return problems;
    }
    // Paths as text: the index is read at every start, and path objects compare and split slowly.
    std::vector<std::string> files;
    for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) files.push_back(it->path().string());
    }
    // Path order makes "the first one wins" the same on every machine.
    // (folder by folder, as paths compare: the separator sorts before every other character)
    std::sort(files.begin(), files.end(), [](const std::string& a, const std::string& b) {
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            const auto rank = [](char c) { return c == '/' ? 0 : static_cast<unsigned char>(c) + 1; };
            return rank(x) < rank(y);
        });
    });
    const std::string prefix = (root / "").string();
    for (const std::string& text : files) {
        if (!text.starts_with(prefix)) continue;
        const std::string_view relative = std::string_view(text).substr(prefix.size());
        auto kind = KindOf(relative);
        if (!kind) continue;
        fs::path file(text);
        std::string name = file.stem().string();
        std::string key = Key(*kind, name);
        auto [it, added] = byKey_.try_emplace(key, entries_.size());
        if (!added) {
            problems.push_back(fmt::format("duplicate {} name \"{}\": {} and {}", AssetKindName(*kind), name,
                                           entries_[it->second].path.string(), file.string()));
            spdlog::error("{}", problems.back());
            continue;
        }
        entries_.push_back({*kind, std::move(name), file});
    }
    if (fs::exists(root / "sprites" / "borders.json", ec)) ReadBorders(root / "sprites" / "borders.json", problems);
    return problems;
}

// One bad sprite is reported and left out while the others are kept; a file that isn't a JSON
// object gives no borders at all.
void AssetStore::ReadBorders(const fs::path& file, std::vector<std::string>& problems) {
    auto bad = [&](const std::string& what) {
        problems.push_back(file.string() + ": " + what);
        spdlog::error("{}", problems.back());
    };
    std::ifstream in(file, std::ios::binary);
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return bad("not a JSON object of sprite borders");
    for (auto& [name, b] : j.items()) {
        bool ok = b.is_array() && b.size() == 4;
        std::array<float, 4> v{};
        // Stops at the first bad number; 0 and 4096 themselves are accepted.
        for (size_t i = 0; ok && i < 4; ++i) {
            ok = b[i].is_number() && b[i].get<double>() >= 0 && b[i].get<double>() <= 4096;
            if (ok) v[i] = b[i].get<float>();
        }
        if (!ok) {
            bad("sprite \"" + name + "\" needs four borders [left, top, right, bottom] from 0 to 4096");
            continue;
        }
        borders_[name] = v;
    }
}

const std::array<float, 4>* AssetStore::SpriteBorder(std::string_view sprite) const {
    auto it = borders_.find(sprite);
    return it == borders_.end() ? nullptr : &it->second;
}

// The pointer refers into entries_ and holds until the next Index or Clear; the same goes for All.
const AssetEntry* AssetStore::Find(AssetKind kind, std::string_view name) const {
    auto it = byKey_.find(Key(kind, name));
    return it == byKey_.end() ? nullptr : &entries_[it->second];
}

std::vector<const AssetEntry*> AssetStore::All(AssetKind kind) const {
    std::vector<const AssetEntry*> out;
    for (const AssetEntry& e : entries_)
        if (e.kind == kind) out.push_back(&e);
    return out;
}

}  // namespace engine
