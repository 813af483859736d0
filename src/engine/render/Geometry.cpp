/*
 * Measures quads from their corner points and maps rectangles between canvas units and output
 * pixels through one uniform scale plus an offset, such as Letterbox computes.
 */
#include "engine/render/Geometry.h"

#include <cmath>

namespace engine::render {

namespace {
float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}
}  // namespace

float Quad::Width() const {
    return Length(p[1] - p[0]);
}
float Quad::Height() const {
    return Length(p[3] - p[0]);
}

// The last two comparisons reject mirrored and half-turned quads, whose edges are also level; a
// quad of zero size still passes.
bool Quad::IsAxisAligned(float e) const {
    return std::fabs(p[0].y - p[1].y) < e && std::fabs(p[3].y - p[2].y) < e &&
           std::fabs(p[0].x - p[3].x) < e && std::fabs(p[1].x - p[2].x) < e && p[1].x >= p[0].x &&
           p[3].y >= p[0].y;
}

Rect Quad::Bounds() const {
    // Seeded from a corner, not zero, so the box doesn't stretch to the origin.
    float l = p[0].x, t = p[0].y, r = p[0].x, b = p[0].y;
    for (const Vec2& v : p) {
        l = std::min(l, v.x);
        t = std::min(t, v.y);
        r = std::max(r, v.x);
        b = std::max(b, v.y);
    }
    return {l, t, r - l, b - t};
}

Rect CanvasTransform::ToPixel(const Rect& r) const {
    Vec2 a = ToPixel(Vec2{r.x, r.y});
    // The offset moves only the corner; sizes just scale.
    return {a.x, a.y, r.w * scale, r.h * scale};
}

Rect CanvasTransform::ToCanvas(const Rect& r) const {
    Vec2 a = ToCanvas(Vec2{r.x, r.y});
    return {a.x, a.y, r.w / scale, r.h / scale};
}

CanvasTransform CanvasTransform::Letterbox(int outputW, int outputH, float canvasW, float canvasH) {
    CanvasTransform t;
    // An empty window or canvas yields the identity, keeping scale nonzero for ToCanvas to divide
    // by.
    if (outputW <= 0 || outputH <= 0 || canvasW <= 0 || canvasH <= 0) return t;
    // The smaller ratio fits both axes: 1500 x 1334 output for a 750 x 1334 canvas gives min(2, 1)
    // = 1, offsetX 375 and offsetY 0.
    t.scale = std::min(outputW / canvasW, outputH / canvasH);
    t.offsetX = (outputW - canvasW * t.scale) * 0.5f;
    t.offsetY = (outputH - canvasH * t.scale) * 0.5f;
    return t;
}

}  // namespace engine::render
