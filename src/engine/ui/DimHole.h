#pragma once
// A dimming layer with one clear rectangle: the tutorial darkens the screen and leaves the control
// it points at visible. The hole is given as a centre in canvas units and half-extents, as the
// tutorial's shrinking highlight animates them; the properties can also be set by name ("_Center",
// "_SliderX", "_SliderY"), the way a dimming material takes them.
#include <string_view>

#include "engine/ui/Graphic.h"

namespace engine {

class DimHole : public Graphic {
public:
    Vector2 center() const { return center_; }
    float sliderX() const { return sliderX_; }
    float sliderY() const { return sliderY_; }
    void SetCenter(Vector2 canvasPoint);
    void SetSlider(float halfWidth, float halfHeight);  // negative values count as 0

    // By property name; false (and one error log line) for a name the layer does not have.
    bool SetFloat(std::string_view property, float value);
    bool SetVector(std::string_view property, Vector2 value);

    // The clear rectangle in canvas units.
    Rect hole() const { return {center_.x - sliderX_, center_.y - sliderY_, 2 * sliderX_, 2 * sliderY_}; }

    // The whole layer takes raycasts, hole included; whether a tap inside the hole goes through is
    // the raycast filter's call (the tutorial lets it through only at some steps).
    void Draw(DrawContext& ctx) override;

private:
    Vector2 center_{0, 0};
    float sliderX_ = 0, sliderY_ = 0;
};

}  // namespace engine
