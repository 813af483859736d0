/*
 * Dims a rectangle except for a hole by filling up to four quads around it. The setters store the
 * hole and mark the world dirty only when a value changes, and the setters by property name route
 * into them.
 */
#include "engine/ui/DimHole.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"

namespace engine {

void DimHole::SetCenter(Vector2 canvasPoint) {
    if (center_.x == canvasPoint.x && center_.y == canvasPoint.y) return;
    center_ = canvasPoint;
    World::Get().MarkDirty();
}

void DimHole::SetSlider(float halfWidth, float halfHeight) {
    halfWidth = std::max(0.0f, halfWidth);
    halfHeight = std::max(0.0f, halfHeight);
    if (halfWidth == sliderX_ && halfHeight == sliderY_) return;
    sliderX_ = halfWidth;
    sliderY_ = halfHeight;
    World::Get().MarkDirty();
}

bool DimHole::SetFloat(std::string_view property, float value) {
    if (property == "_SliderX") {
        // The other half-extent is passed back unchanged, so animating one axis leaves the other
        // alone.
        SetSlider(value, sliderY_);
    } else if (property == "_SliderY") {
        SetSlider(sliderX_, value);
    } else {
        spdlog::error("dimming layer has no number property \"{}\"", property);
        return false;
    }
    return true;
}

bool DimHole::SetVector(std::string_view property, Vector2 value) {
    if (property != "_Center") {
        spdlog::error("dimming layer has no vector property \"{}\"", property);
        return false;
    }
    SetCenter(value);
    return true;
}

void DimHole::Draw(DrawContext& ctx) {
    Color c = EffectiveColor(ctx);
    if (c.a <= 0.001f) return;
    const RectTransform* rt = transform();
    const Rect r = rt->rect();
    // The hole in the layer's own space, cut to the layer; what is left is at most four bands.
    Vector2 lo = rt->InverseTransformPoint({center_.x - sliderX_, center_.y - sliderY_});
    Vector2 hi = rt->InverseTransformPoint({center_.x + sliderX_, center_.y + sliderY_});
    // The inverse transform may swap the corners under a mirrored scale, hence min and max. With
    // an unscaled, centred layer from -375 to 375, a centre of 300 and a half-width of 100, the
    // hole 200..400 is cut to 200..375 and the right band vanishes.
    float x0 = std::clamp(std::min(lo.x, hi.x), r.xMin(), r.xMax());
    float x1 = std::clamp(std::max(lo.x, hi.x), r.xMin(), r.xMax());
    float y0 = std::clamp(std::min(lo.y, hi.y), r.yMin(), r.yMax());
    float y1 = std::clamp(std::max(lo.y, hi.y), r.yMin(), r.yMax());
    const render::Color rc = render::Color::FromFloat(c.r, c.g, c.b, c.a);
    auto band = [&](float ax, float ay, float bx, float by) {
        if (bx - ax <= 0 || by - ay <= 0) return;
        ctx.renderer->FillQuad(ctx.QuadOf(rt, Rect{ax, ay, bx - ax, by - ay}), rc);
    };
    // The upper and lower bands take the full width and the side bands only the hole's height.
    // They must not overlap, or a translucent colour would darken twice there.
    band(r.xMin(), y1, r.xMax(), r.yMax());  // above
    band(r.xMin(), r.yMin(), r.xMax(), y0);  // below
    band(r.xMin(), y0, x0, y1);              // left
    band(x1, y0, r.xMax(), y1);              // right
}

}  // namespace engine
