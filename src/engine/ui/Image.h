#pragma once
// A sprite (by name) or a plain colour rectangle: simple, sliced or filled.
#include <string>

#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };
    // Horizontal: Left/Right; Vertical: Bottom/Top; Radial360: where the sweep starts.
    enum class FillOrigin { Left, Right, Bottom, Top };

    // Empty name: a plain rectangle of the colour.
    const std::string& sprite() const { return sprite_; }
    void SetSprite(std::string name);
    Type type() const { return type_; }
    void SetType(Type t);
    FillMethod fillMethod() const { return fillMethod_; }
    void SetFillMethod(FillMethod m);
    FillOrigin fillOrigin() const { return fillOrigin_; }
    void SetFillOrigin(FillOrigin o);
    bool fillClockwise() const { return fillClockwise_; }
    void SetFillClockwise(bool cw);
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);  // clamped to 0..1
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on);
    // Sliced borders in sprite pixels; when unset, the borders registered for the sprite name.
    void SetBorder(render::Border b);
    render::Border border() const;
    // Canvas units per sprite pixel for the sliced borders (the usual pixels-per-unit multiplier, inverted).
    float borderScale = 1;

    // Size the rectangle to the sprite's pixel size.
    void SetNativeSize();

    // Borders known for sprite names (filled by the asset layer from the sprites' metadata).
    static void RegisterSpriteBorder(const std::string& sprite, render::Border b);
    static render::Border SpriteBorder(const std::string& sprite);

    void Draw(DrawContext& ctx) override;

private:
    std::string sprite_;
    Type type_ = Type::Simple;
    FillMethod fillMethod_ = FillMethod::Horizontal;
    FillOrigin fillOrigin_ = FillOrigin::Left;
    bool fillClockwise_ = true;
    float fillAmount_ = 1;
    bool preserveAspect_ = false;
    bool hasBorder_ = false;
    render::Border border_;
};

}  // namespace engine
