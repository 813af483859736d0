/*
 * Turns styled text into textures and keeps them for reuse until a pixel budget is exceeded. On a
 * miss, Get runs LayoutText, Rasterise and the texture upload, then puts the entry at the front of
 * entries_ and evicts from the back. index_ holds iterators into entries_ and pixels_ their total
 * area, so the three must change together. Scaled emoji and measured sizes have their own maps,
 * which are emptied whole when they grow too large.
 */
#include "engine/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Surface.h"

namespace engine::render {

namespace {

// A style field that affects layout or pixels has to appear in this key, or two different looks
// would share one entry. Colours are packed as RRGGBBAA, so opaque (255, 128, 0) gives ff8000ff.
// Floats are rounded to three decimals: 12.0001 and 12 share a key.
std::string StyleKey(const TextStyle& s) {
    auto c = [](Color k) {
        return (uint32_t(k.r) << 24) | (uint32_t(k.g) << 16) | (uint32_t(k.b) << 8) | k.a;
    };
    return fmt::format("{:.3f}|{:08x}|{:d}{:d}|{:.3f}|{}{}{}{}|{:d}{:08x}{:.3f}", s.fontSize, c(s.color),
                       s.bold, s.richText, s.lineSpacing, int(s.hAlign), int(s.vAlign), int(s.hOverflow),
                       int(s.vOverflow), s.outline, c(s.outlineColor), s.outlineWidth);
}

// An enabled outline is at least one pixel wide: width 0.5 at scale 0.5 rounds to 0 and becomes 1.
// A result of 0 makes Rasterise skip its outline pass.
int OutlinePixels(const TextStyle& style, float scale) {
    return style.outline ? std::max(1, static_cast<int>(std::lround(style.outlineWidth * scale))) : 0;
}

}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, FontSet& fonts, size_t pixelBudget)
    : renderer_(renderer), fonts_(fonts), budget_(pixelBudget) {}

TextCache::~TextCache() {
    Clear();
    for (auto& [key, surface] : emoji_) SDL_FreeSurface(surface);
}

// The cache owns the returned surface, so callers must not free it. It should be used at once,
// because a later miss may empty the map. Failures are not stored and are tried again on the next
// call.
SDL_Surface* TextCache::ScaledEmoji(const std::string& cluster, int pixelSize) {
    std::string key = std::to_string(pixelSize) + ":" + cluster;
    if (auto it = emoji_.find(key); it != emoji_.end()) return it->second;
    TTF_Font* font = fonts_.Emoji();
    if (!font) return nullptr;
    SDL_Surface* strike = TTF_RenderUTF8_Blended(font, cluster.c_str(), SDL_Color{255, 255, 255, 255});
    if (!strike) return nullptr;
    float k = fonts_.EmojiScale(pixelSize);
    SDL_Surface* scaled = Resample(strike, static_cast<int>(std::lround(strike->w * k)),
                                   static_cast<int>(std::lround(strike->h * k)));
    SDL_FreeSurface(strike);
    if (!scaled) return nullptr;
    if (emoji_.size() >= 512) {  // bounded; a screen rarely shows more than a few dozen
        for (auto& [oldKey, surface] : emoji_) SDL_FreeSurface(surface);
        emoji_.clear();
    }
    emoji_.emplace(std::move(key), scaled);
    return scaled;
}

// Ends references returned by Get. The scaled emoji stay, which is why the destructor frees them
// separately.
void TextCache::Clear() {
    for (Entry& e : entries_)
        if (e.value.texture) SDL_DestroyTexture(e.value.texture);
    entries_.clear();
    index_.clear();
    measured_.clear();
    pixels_ = 0;
}

const RenderedText& TextCache::Get(const std::string& text, const TextStyle& style, float boxWidth,
                                   float boxHeight, float scale) {
    std::string key = fmt::format("{}|{:.2f}x{:.2f}@{:.4f}|", StyleKey(style), boxWidth, boxHeight, scale);
    // The text goes last, so a '|' inside it cannot be mistaken for a field separator.
    key += text;
    auto it = index_.find(key);
    if (it != index_.end()) {
        entries_.splice(entries_.begin(), entries_, it->second);
        return it->second->value;
    }
    ++rasterCount_;
    RenderedText out;
    out.layout = LayoutText(fonts_, text, style, boxWidth, boxHeight, scale);
    // Without a surface, as for a layout with no pieces, the entry is still stored, so the same
    // text is not laid out again on the next call.
    if (SDL_Surface* s = Rasterise(out.layout, style, scale, out.originX, out.originY)) {
        out.texture = SDL_CreateTextureFromSurface(renderer_, s);
        if (out.texture) {
            SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
            out.pixelWidth = s->w;
            out.pixelHeight = s->h;
        } else {
            spdlog::error("text: cannot make a {}x{} texture for \"{:.40}\": {}", s->w, s->h, text,
                          SDL_GetError());
        }
        SDL_FreeSurface(s);
    }
    pixels_ += static_cast<size_t>(out.pixelWidth) * out.pixelHeight;
    // The entry keeps its own copy of the key, because eviction starts from the list and needs it
    // to find the index_ element.
    entries_.push_front(Entry{key, std::move(out)});
    index_.emplace(std::move(key), entries_.begin());
    EvictOverBudget();
    // Still the new entry, since eviction works from the back and leaves at least one. The
    // reference may end with a later miss, which can evict it.
    return entries_.front().value;
}

void TextCache::EvictOverBudget() {
    // The newest entry always stays: it is about to be drawn.
    while (pixels_ > budget_ && entries_.size() > 1) {
        Entry& e = entries_.back();
        pixels_ -= static_cast<size_t>(e.value.pixelWidth) * e.value.pixelHeight;
        if (e.value.texture) SDL_DestroyTexture(e.value.texture);
        index_.erase(e.key);
        entries_.pop_back();
    }
}

Vec2 TextCache::Measure(const std::string& text, const TextStyle& style, float width) {
    std::string key = fmt::format("{}|{:.2f}|", StyleKey(style), width);
    key += text;
    auto it = measured_.find(key);
    if (it != measured_.end()) return it->second;
    TextStyle s = style;
    // The box height passed below is 0, so vertical overflow must be allowed for the full height
    // to be measured. A width of 0 or less likewise means unlimited width.
    s.vOverflow = VerticalOverflow::Overflow;
    if (width <= 0) s.hOverflow = HorizontalOverflow::Overflow;
    TextLayout layout = LayoutText(fonts_, text, s, width, 0, 1.0f);
    // Rounded up so that a box of this size is not narrower than its text: 41.2 becomes 42.
    Vec2 size{std::ceil(layout.width), std::ceil(layout.height)};
    if (measured_.size() > 4096) measured_.clear();
    measured_.emplace(std::move(key), size);
    return size;
}

SDL_Surface* TextCache::Rasterise(const TextLayout& layout, const TextStyle& style, float scale,
                                  float& originX, float& originY) {
    bool any = false;
    float minX = 0, maxX = 0;
    for (const TextLine& line : layout.lines) {
        for (const TextPiece& p : line.pieces) {
            float l = line.offsetX + p.x, r = l + p.width;
            // The first piece sets both bounds; starting from 0 would widen the canvas for text
            // that begins further right.
            minX = any ? std::min(minX, l) : l;
            maxX = any ? std::max(maxX, r) : r;
            any = true;
        }
    }
    if (!any) return nullptr;
    const int outline = OutlinePixels(style, scale);
    // Glyphs may overhang their advance (italics of CJK punctuation, emoji edges, the outline).
    const int margin = 2 + outline + static_cast<int>(std::ceil(layout.lines.front().ascent * 0.1f));
    // The origin is the canvas corner in layout coordinates, kept whole. With ascent 24 and
    // outline 2 the margin is 2 + 2 + 3 = 7, so minX 10.4 gives origin 3, and maxX 50.2 gives a
    // width of 48 + 7 = 55.
    originX = std::floor(minX) - margin;
    originY = std::floor(layout.offsetY) - margin;
    int w = static_cast<int>(std::ceil(maxX - originX)) + margin;
    int h = static_cast<int>(std::ceil(layout.offsetY + layout.height - originY)) + margin;
    SDL_Surface* canvas = NewSurface(w, h);
    if (!canvas) return nullptr;
    // Empty pixels take the colour of the glyph edges around them (alpha stays 0), so turned or
    // scaled text, which is filtered, keeps its edges free of black.
    const Color edge = outline > 0 ? style.outlineColor : style.color;
    // This colour does not tint the glyphs, because BlendOver replaces pixels of zero alpha
    // outright.
    SDL_FillRect(canvas, nullptr, (uint32_t(edge.r) << 16) | (uint32_t(edge.g) << 8) | edge.b);

    auto render = [](TTF_Font* font, const std::string& text, Color c) -> SDL_Surface* {
        if (!font || text.empty()) return nullptr;
        // Rendered fully opaque, since BlendOver applies the piece's alpha afterwards and it would
        // otherwise count twice.
        return TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{c.r, c.g, c.b, 255});
    };
    // Outlines first for every line, so a neighbour's outline never covers a letter.
    for (int pass = outline > 0 ? 0 : 1; pass < 2; ++pass) {
        for (const TextLine& line : layout.lines) {
            // Pieces of different sizes in a line share this baseline: each is placed its own
            // font's ascent above it.
            float baseline = layout.offsetY + line.y + line.ascent - originY;
            for (const TextPiece& p : line.pieces) {
                int x = static_cast<int>(std::lround(line.offsetX + p.x - originX));
                if (p.face == FontFace::Emoji) {
                    if (pass == 0) continue;
                    SDL_Surface* emoji = ScaledEmoji(p.text, p.pixelSize);
                    if (!emoji) continue;
                    float k = fonts_.EmojiScale(p.pixelSize);
                    int top = static_cast<int>(std::lround(baseline - TTF_FontAscent(fonts_.Emoji()) * k));
                    BlendOver(canvas, emoji, x, top, p.color.a);
                    // Not freed here, unlike the text surfaces below, because it belongs to
                    // emoji_.
                    continue;
                }
                TTF_Font* font = fonts_.Text(p.pixelSize, p.bold);
                if (!font) continue;
                int top = static_cast<int>(std::lround(baseline - TTF_FontAscent(font)));
                if (pass == 0) {
                    SDL_Surface* o =
                        render(fonts_.Text(p.pixelSize, p.bold, outline), p.text, style.outlineColor);
                    // Shifted up and left by the outline width, so the larger outlined glyph
                    // surrounds the letter drawn in the next pass. The two alphas are multiplied,
                    // so the outline fades along with its text.
                    BlendOver(canvas, o, x - outline, top - outline,
                              static_cast<uint8_t>(style.outlineColor.a * p.color.a / 255));
                    SDL_FreeSurface(o);
                } else {
                    SDL_Surface* s = render(font, p.text, p.color);
                    BlendOver(canvas, s, x, top, p.color.a);
                    SDL_FreeSurface(s);
                }
            }
        }
    }
    return canvas;
}

}  // namespace engine::render
