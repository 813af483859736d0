#pragma once
// Base of everything drawn on the canvas or in the world layer: colour, raycast target, draw hook.
#include <functional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Geometry.h"

namespace engine {

namespace render {
class Renderer;
}
class RectTransform;

// What a graphic needs while it is drawn: the device and the canvas-to-device conventions.
struct DrawContext {
    render::Renderer* renderer = nullptr;
    float canvasWidth = 750, canvasHeight = 1334;
    float alpha = 1;  // product of the enclosing canvas groups' alpha

    // Canvas point (centred, y up) → render canvas point (top-left origin, y down).
    render::Vec2 ToRender(Vector2 p) const { return {p.x + canvasWidth / 2, canvasHeight / 2 - p.y}; }
    // A rectangle of `rt`'s local space as the four corners the renderer takes (tl, tr, br, bl of
    // the element's own frame, so rotation and mirroring carry through).
    render::Quad QuadOf(const RectTransform* rt, const Rect& local) const;
    // An axis-aligned canvas rectangle (y up) as a render rectangle.
    render::Rect RectOf(const Rect& canvasRect) const;
};

// A component that decides, per point, whether a raycast may hit its object (the tutorial's
// highlight lets input through only inside a rectangle). Point in canvas units.
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastLocationValid(Vector2 canvasPoint) const = 0;
};

class Graphic : public Behaviour {
public:
    Graphic() : Behaviour(DrawRole::Graphic) {}
    Color color() const { return color_; }
    void SetColor(Color c);
    void SetAlpha(float a) { SetColor({color_.r, color_.g, color_.b, a}); }
    bool raycastTarget = true;
    // Optional per-element test, checked after the rectangle test.
    std::function<bool(Vector2 canvasPoint)> raycastFilter;

    // Tint applied on top of the colour by a button's transition (not part of the colour itself).
    void SetTransitionTint(Color tint);
    Color transitionTint() const { return tint_; }
    // Drawn in shades of grey (a disabled button): its colour and, for an image, its sprite.
    void SetGreyed(bool on);
    bool greyed() const { return greyed_; }

    virtual void Draw(DrawContext& ctx) = 0;
    // Whether a point (canvas units) hits this graphic: inside its rectangle and passing the filter.
    virtual bool Raycast(Vector2 canvasPoint) const;

protected:
    // The colour with the button's tint and grey, before the canvas groups' fade.
    Color TintedColor() const {
        Color c = color_;
        if (greyed_) {
            const float y = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
            c = {y, y, y, c.a};
        }
        return c * tint_;
    }
    Color EffectiveColor(const DrawContext& ctx) const {
        Color c = TintedColor();
        c.a *= ctx.alpha;
        return c;
    }

private:
    Color color_ = Color::white();
    Color tint_ = Color::white();
    bool greyed_ = false;
};

}  // namespace engine
