/*
 * Converts canvas geometry, with y up from the centre, into the renderer's y-down corners, and
 * holds the colour state and hit test that graphics share. The setters return early on an
 * unchanged value, so assigning the same colour again does not mark the world dirty.
 */
#include "engine/ui/Graphic.h"

#include "engine/RectTransform.h"
#include "engine/World.h"

namespace engine {

render::Quad DrawContext::QuadOf(const RectTransform* rt, const Rect& r) const {
    Affine2D m = rt->localToWorld();
    return render::Quad{{ToRender(m.Apply({r.xMin(), r.yMax()})), ToRender(m.Apply({r.xMax(), r.yMax()})),
                         ToRender(m.Apply({r.xMax(), r.yMin()})), ToRender(m.Apply({r.xMin(), r.yMin()}))}};
}

render::Rect DrawContext::RectOf(const Rect& c) const {
    // Canvas y grows upward, so the top-left corner is (xMin, yMax): on a 750×1334 canvas (0, 50)
    // becomes (375, 617).
    render::Vec2 tl = ToRender({c.xMin(), c.yMax()});
    return {tl.x, tl.y, c.width, c.height};
}

void Graphic::SetColor(Color c) {
    if (c == color_) return;
    color_ = c;
    World::Get().MarkDirty();
}

void Graphic::SetTransitionTint(Color tint) {
    if (tint == tint_) return;
    tint_ = tint;
    World::Get().MarkDirty();
}

void Graphic::SetGreyed(bool on) {
    if (on == greyed_) return;
    greyed_ = on;
    World::Get().MarkDirty();
}

bool Graphic::Raycast(Vector2 p) const {
    if (!transform()->ContainsWorldPoint(p)) return false;
    return !raycastFilter || raycastFilter(p);
}

}  // namespace engine
