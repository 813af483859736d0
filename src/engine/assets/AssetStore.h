#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// What an asset is, decided by the top-level folder it sits in under the store's root.
enum class AssetKind { Sprite, Audio, Template, Clip };

const char* AssetKindName(AssetKind kind);

struct AssetEntry {
    AssetKind kind;
    std::string name;  // file name without extension; unique per kind
    std::filesystem::path path;
};

// The built-in resource store: every generated asset under one folder, indexed once at start-up by
// its base name, so the game can ask for "relax" or "BtnClick" without knowing where the file lives.
//   sprites/**/*.png   audio/**/*.wav|*.ogg   ui/**/*.json   anim/**/*.json
// and sprites/borders.json, the nine-slice borders of the sprites drawn at any size.
class AssetStore {
public:
    // The store the game and the engine's widgets share.
    static AssetStore& Main();
    // Bin/Assets beside the running executable.
    static std::filesystem::path DefaultRoot();

    // Replaces the index with the files under root. Two files of one kind with the same base name are
    // an error naming both; the first in path order stays indexed. Returns the problems (also logged).
    std::vector<std::string> Index(const std::filesystem::path& root);
    void Clear();

    // Indexes DefaultRoot() if nothing has been indexed yet.
    void EnsureIndexed();

    const AssetEntry* Find(AssetKind kind, std::string_view name) const;
    // Nine-slice borders [left, top, right, bottom] in pixels that sprites/borders.json gives a sprite.
    const std::array<float, 4>* SpriteBorder(std::string_view sprite) const;
    // Entries of one kind in path order.
    std::vector<const AssetEntry*> All(AssetKind kind) const;
    const std::filesystem::path& Root() const { return root_; }
    bool Indexed() const { return indexed_; }
    // Changes with every Index or Clear, so caches of what was read can tell they are stale.
    unsigned generation() const { return generation_; }

private:
    std::filesystem::path root_;
    bool indexed_ = false;
    unsigned generation_ = 0;
    std::vector<AssetEntry> entries_;
    std::unordered_map<std::string, size_t> byKey_;  // kind + '/' + name → entries_ index
    // looked up by string_view on every sliced draw, without building a string
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::array<float, 4>, NameHash, std::equal_to<>> borders_;

    void ReadBorders(const std::filesystem::path& file, std::vector<std::string>& problems);
};

}  // namespace engine
