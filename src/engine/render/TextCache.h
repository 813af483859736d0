#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/render/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine::render {

// A text rasterised once into a texture, with the layout that placed it.
struct RenderedText {
    SDL_Texture* texture = nullptr;       // null when the text has nothing visible
    int pixelWidth = 0, pixelHeight = 0;  // texture size
    float originX = 0, originY = 0;       // texture's top-left relative to the box's top-left, pixels
    TextLayout layout;
};

// Rendered texts by content, style, box and scale. Entries live until evicted: least recently used
// first once the pixel budget is exceeded, so memory stays bounded whatever the screens show.
class TextCache {
public:
    // The default budget, 2 M pixels (8 MB), is twice the whole screen's area.
    TextCache(SDL_Renderer* renderer, FontSet& fonts, size_t pixelBudget = 2u * 1024 * 1024);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The rendered text, rasterising only on a miss.
    const RenderedText& Get(const std::string& text, const TextStyle& style, float boxWidth, float boxHeight,
                            float pixelScale);

    // Measured size in canvas units: the width the text wants without wrapping limits (or within
    // `width` when > 0) and the height it then needs. Cached separately from textures.
    Vec2 Measure(const std::string& text, const TextStyle& style, float width);

    // Drops the rendered texts (the scaled emoji kept for rasterising stay).
    void Clear();
    size_t Entries() const { return entries_.size(); }
    size_t PixelsHeld() const { return pixels_; }
    uint64_t RasterCount() const { return rasterCount_; }  // misses so far, for tests and benchmarks

    // Rasterises without touching the cache (surface owned by the caller, ARGB8888 straight alpha).
    SDL_Surface* Rasterise(const TextLayout& layout, const TextStyle& style, float pixelScale, float& originX,
                           float& originY);

private:
    struct Entry {
        std::string key;
        RenderedText value;
    };
    void EvictOverBudget();
    // An emoji scaled from the font's strike to a pixel size; kept, since the same few emoji recur.
    SDL_Surface* ScaledEmoji(const std::string& cluster, int pixelSize);

    SDL_Renderer* renderer_;
    FontSet& fonts_;
    size_t budget_;
    size_t pixels_ = 0;
    uint64_t rasterCount_ = 0;
    std::list<Entry> entries_;  // most recent first
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    std::unordered_map<std::string, Vec2> measured_;
    std::unordered_map<std::string, SDL_Surface*> emoji_;
};

}  // namespace engine::render
