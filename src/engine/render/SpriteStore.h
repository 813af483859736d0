#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine::render {

class FontSet;

// A drawable image: a texture (or a part of one) with its size in sprite pixels. A sprite pixel is
// one canvas unit when drawn at native size.
struct Sprite {
    std::string name;
    SDL_Texture* texture = nullptr;  // owned by the store
    int x = 0, y = 0;                // sub-rectangle inside the texture
    int width = 0, height = 0;
    bool placeholder = false;  // true for the stand-in of a missing sprite
};

// Sprites by unique name (a PNG file's base name without extension). Files are decoded on first use
// and kept; a missing name yields a magenta placeholder carrying the name, logs one error line per
// name and never fails.
class SpriteStore {
public:
    // `fonts` (optional) writes the missing name into placeholders.
    explicit SpriteStore(SDL_Renderer* renderer, FontSet* fonts = nullptr);
    ~SpriteStore();
    SpriteStore(const SpriteStore&) = delete;
    SpriteStore& operator=(const SpriteStore&) = delete;

    // Makes `name` refer to `path`. A later registration of the same name replaces the earlier one
    // (and logs it, since names are meant to be unique).
    void Register(std::string name, std::filesystem::path path);
    // Registers every *.png below `folder`, recursively. Returns how many were found.
    int RegisterFolder(const std::filesystem::path& folder);
    // Adds a sprite from pixels made at run time; the surface is copied.
    void AddSurface(std::string name, SDL_Surface* surface);

    bool Has(std::string_view name) const;  // registered (says nothing about the file being valid)
    // Never null: a missing or undecodable sprite returns its placeholder.
    const Sprite* Get(std::string_view name);
    // Native size in sprite pixels (the placeholder's size for a missing sprite).
    std::pair<int, int> NativeSize(std::string_view name);

    // Releases decoded textures (they are decoded again on next use); registrations stay.
    void Unload();
    int LoadedCount() const { return static_cast<int>(loaded_.size()); }
    // Counts textures released so far: a texture address seen before a change may now be another's.
    uint64_t generation() const { return generation_; }

private:
    const Sprite* Load(const std::string& name);
    const Sprite* Placeholder(const std::string& name);

    SDL_Renderer* renderer_;
    FontSet* fonts_;
    std::unordered_map<std::string, std::filesystem::path> paths_;
    std::unordered_map<std::string, std::unique_ptr<Sprite>> loaded_;
    std::unordered_map<std::string, std::unique_ptr<Sprite>> placeholders_;
    std::unordered_set<std::string> reported_;
    uint64_t generation_ = 0;
};

}  // namespace engine::render
