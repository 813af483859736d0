#pragma once
// A frame kept as the list of what was drawn, so the next frame can be compared with it and only
// the regions that differ redrawn.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Geometry.h"
#include "engine/render/ImageDraw.h"
#include "engine/render/TextLayout.h"

namespace engine::render {

// A rectangle of whole output pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    int Right() const { return x + w; }
    int Bottom() const { return y + h; }
    bool Empty() const { return w <= 0 || h <= 0; }
    int64_t Area() const { return Empty() ? 0 : static_cast<int64_t>(w) * h; }
    bool Overlaps(const PixelRect& o) const {
        return !Empty() && !o.Empty() && x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom();
    }
    PixelRect Intersect(const PixelRect& o) const;
    PixelRect Union(const PixelRect& o) const;
    // The smallest whole-pixel rectangle holding `r`, grown by `margin` pixels on every side.
    static PixelRect Around(const Rect& r, int margin = 0);
    bool operator==(const PixelRect&) const = default;
};

// One drawing call of a frame with everything that decides its pixels.
struct DrawOp {
    enum class Kind : uint8_t { Image, Sprite, RoundedRect, Text };
    Kind kind = Kind::Image;
    ImageDraw image;                       // Image; Sprite and RoundedRect use its corners, sprite and colour
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;  // Sprite: the part of the sprite
    float radius = 0;                      // RoundedRect
    float width = 0, height = 0;           // Text: the box in the element's units (corners: image)
    std::string text;
    TextStyle style;
    bool clipped = false;
    Rect clip;          // pixels, the clip in force when it was drawn
    PixelRect bounds;   // the pixels it may touch, inside the clip
    uint64_t hash = 0;  // of everything above but the bounds
};

// Hash of an op's content (kind, geometry, sprite, colours, text, clip).
uint64_t HashOf(const DrawOp& op);

// The regions whose pixels differ between two frames: ops only in one of them, and ops whose order
// changed relative to the others. Bounds of the ops, not yet merged.
std::vector<PixelRect> Damage(const std::vector<DrawOp>& before, const std::vector<DrawOp>& after);

// Merges rectangles until none overlap (so no pixel is drawn twice), at most `maxRects` of them.
std::vector<PixelRect> MergeDisjoint(std::vector<PixelRect> rects, size_t maxRects = 8);

}  // namespace engine::render
