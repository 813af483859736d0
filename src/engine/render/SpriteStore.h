#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <vector>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine::render {

class FontSet;
class SpriteStore;

// A drawable image: a texture (or a part of one) with its size in sprite pixels. A sprite pixel is
// one canvas unit when drawn at native size.
struct Sprite {
    std::string name;
    // Owned by the store. A sprite of the store may have none while its pixels are not decoded:
    // SpriteStore::Use gives the texture to draw with.
    SDL_Texture* texture = nullptr;
    int x = 0, y = 0;  // sub-rectangle inside the texture
    int width = 0, height = 0;
    bool placeholder = false;            // true for the stand-in of a missing sprite
    // Every pixel fully opaque (a background): drawn untinted it is copied, not blended.
    bool opaque = false;
    const SpriteStore* store = nullptr;  // the store that made it (null for one made by hand)
};

// Sprites by unique name (a PNG file's base name without extension). A file is decoded on first
// use; its size stays known from then on, while its pixels live in a cache with a byte budget: the
// least recently used are released when a decode needs room, and decoded again from the file when
// drawn next. Pixels drawn (or held) in the current frame are never released, so a frame that needs more than
// the budget holds more until a later decode finds room. A missing name yields a magenta
// placeholder carrying the name, logs one error line per name and never fails.
class SpriteStore {
public:
    // Decoded pixels kept for sprites read from files. A frame of the busiest screen draws with
    // 4.9 MB of them (the order list, bench_screens); 12 MB keeps that screen and the one the
    // player comes back from decoded, and leaves the game's 120 MB room for the other caches.
    static constexpr int64_t kDefaultBudgetBytes = 12ll * 1024 * 1024;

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
    // Adds a sprite from pixels made at run time; the surface is copied. Such pixels cannot be
    // decoded again, so they stay and are not counted in the budget.
    void AddSurface(std::string name, SDL_Surface* surface);

    bool Has(std::string_view name) const;  // registered (says nothing about the file being valid)
    // Never null, and the same sprite for a name until it is registered again: a missing or
    // undecodable sprite returns its placeholder. Its texture may be null (see Use).
    const Sprite* Get(std::string_view name);
    // Native size in sprite pixels (the placeholder's size for a missing sprite).
    std::pair<int, int> NativeSize(std::string_view name);
    // The sprite in shades of grey (same size, same alpha), made from its file on first use and
    // cached like any other; a sprite without a file (added from memory) comes as it is.
    const Sprite* GetGrey(std::string_view name);

    // The texture to draw `sprite` with, decoding its file again if its pixels were released; it
    // is kept at least until the next BeginFrame. Null only for a sprite without pixels.
    SDL_Texture* Use(const Sprite* sprite);
    // Keeps the sprite's pixels, if decoded, at least until the next BeginFrame (a frame that
    // shows it without drawing it again).
    void Hold(const Sprite* sprite);
    // Decodes the files of these names that were never drawn, several at a time (a first screen
    // shows dozens of new pictures at once); names already known, missing or repeated are skipped.
    void Prefetch(const std::vector<std::string>& names);
    // Starts a frame: textures used before it may be released from now on.
    void BeginFrame() { ++frame_; }

    // Decoded pixels (bytes) of sprites read from files, what the budget bounds.
    int64_t DecodedBytes() const { return decodedBytes_; }
    // Decoded bytes of the file sprites drawn or held in the current frame.
    int64_t FrameBytes() const;
    int64_t Budget() const { return budget_; }
    void SetBudget(int64_t bytes);
    // Files decoded so far (a released sprite drawn again counts once more).
    uint64_t Decodes() const { return decodes_; }

    // Releases the decoded pixels of file sprites (they are decoded again on next use); sizes and
    // registrations stay.
    void Unload();
    int LoadedCount() const;  // sprites whose pixels are decoded now
    // Changes when a sprite may have been replaced (a name registered again or added from memory):
    // a sprite or texture address seen before a change may now be another's, and its pixels other.
    // Releasing decoded pixels does not change it: they decode again the same.
    uint64_t generation() const { return generation_; }

private:
    struct Slot : Sprite {
        std::filesystem::path path;  // empty for pixels added from memory and for placeholders
        int64_t bytes = 0;           // counted decoded pixels while the texture is held
        uint64_t usedFrame = 0;      // the frame it was last drawn or held in
        bool failed = false;         // its file could not be decoded again; it draws a placeholder
        bool grey = false;           // the file's pixels turned grey
        std::list<Slot*>::iterator lru;
        bool inLru = false;
    };
    using Slots = std::unordered_map<std::string, std::unique_ptr<Slot>>;

    const Sprite* Load(const std::string& name);
    const Sprite* Placeholder(const std::string& name);
    // The file's pixels as a texture of the slot, counted; false when the file cannot be decoded.
    bool Decode(Slot& slot);
    // Takes over decoded pixels as the slot's texture.
    bool Adopt(Slot& slot, SDL_Surface* surface);
    void Release(Slot& slot);
    void Touch(Slot& slot);
    // Releases the least recently used pixels not used in this frame until `incoming` more bytes
    // fit in the budget (or nothing more can go).
    void MakeRoom(int64_t incoming);
    void Destroy(Slots& slots);

    SDL_Renderer* renderer_;
    FontSet* fonts_;
    std::unordered_map<std::string, std::filesystem::path> paths_;
    Slots loaded_;
    Slots placeholders_;
    std::unordered_set<std::string> reported_;
    std::list<Slot*> lru_;  // slots holding decoded file pixels, most recently used first
    int64_t decodedBytes_ = 0;
    int64_t budget_ = kDefaultBudgetBytes;
    uint64_t frame_ = 1;
    uint64_t decodes_ = 0;
    uint64_t generation_ = 0;
};

}  // namespace engine::render
