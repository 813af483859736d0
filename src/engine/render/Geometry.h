#pragma once

#include <algorithm>
#include <array>

namespace engine::render {

// Canvas convention: units of the 750 x 1334 reference canvas, origin at the top-left, y grows
// downwards. Pixels follow the same orientation; CanvasTransform maps one onto the other.
struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr bool operator==(const Vec2&) const = default;
};

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // top-left corner and size
    constexpr float Right() const { return x + w; }
    constexpr float Bottom() const { return y + h; }
    constexpr bool Empty() const { return w <= 0 || h <= 0; }
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    constexpr Rect Intersect(const Rect& o) const {
        float l = std::max(x, o.x), t = std::max(y, o.y);
        float r = std::min(Right(), o.Right()), b = std::min(Bottom(), o.Bottom());
        return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
    }
    constexpr bool operator==(const Rect&) const = default;
};

// Four corners of a drawn element in canvas units, in the order top-left, top-right, bottom-right,
// bottom-left of the element's own (unrotated, unmirrored) frame. A rotated element passes rotated
// corners; a mirrored one passes them swapped (tl<->tr, br<->bl), so sprite and text flip with them.
struct Quad {
    std::array<Vec2, 4> p{};

    static constexpr Quad FromRect(const Rect& r) {
        return Quad{
            {Vec2{r.x, r.y}, Vec2{r.Right(), r.y}, Vec2{r.Right(), r.Bottom()}, Vec2{r.x, r.Bottom()}}};
    }
    // Point at (u, v) of the element's frame, u rightwards and v downwards in 0..1.
    constexpr Vec2 At(float u, float v) const {
        Vec2 top = p[0] + (p[1] - p[0]) * u;
        Vec2 bottom = p[3] + (p[2] - p[3]) * u;
        return top + (bottom - top) * v;
    }
    // Sub-quad of the frame between (u0, v0) and (u1, v1).
    constexpr Quad Sub(float u0, float v0, float u1, float v1) const {
        return Quad{{At(u0, v0), At(u1, v0), At(u1, v1), At(u0, v1)}};
    }
    float Width() const;   // length of the top edge
    float Height() const;  // length of the left edge
    // True when the corners form an unrotated, unmirrored rectangle.
    bool IsAxisAligned(float epsilon = 1e-3f) const;
    Rect Bounds() const;
};

// Canvas units -> output pixels: pixel = canvas * scale + offset. The engine computes scale and
// letterbox offset from the window size; Letterbox() is the plain "fit and centre" rule.
struct CanvasTransform {
    float scale = 1.0f;
    float offsetX = 0.0f, offsetY = 0.0f;

    constexpr Vec2 ToPixel(Vec2 c) const { return {c.x * scale + offsetX, c.y * scale + offsetY}; }
    constexpr Vec2 ToCanvas(Vec2 px) const { return {(px.x - offsetX) / scale, (px.y - offsetY) / scale}; }
    Rect ToPixel(const Rect& r) const;
    Rect ToCanvas(const Rect& r) const;

    static CanvasTransform Letterbox(int outputW, int outputH, float canvasW = 750.0f,
                                     float canvasH = 1334.0f);
};

}  // namespace engine::render
