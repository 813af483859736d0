/*
 * Holds an image's settings and turns them into one ImageDraw per Draw call. The setters clamp or
 * store a value and mark the world dirty only when it changes; Draw then reads the fields afresh
 * and looks the sprite up by name. Sliced borders come from the image itself, else from a table
 * shared by all images, else from the asset store.
 */
#include "engine/ui/Image.h"

#include <unordered_map>

#include "engine/Engine.h"
#include "engine/assets/AssetStore.h"
#include "engine/RectTransform.h"
#include "engine/World.h"

namespace engine {
namespace {
// Built on the first call, so a border can be registered even during static initialisation.
std::unordered_map<std::string, render::Border>& Borders() {
    static std::unordered_map<std::string, render::Border> b;
    return b;
}
template <class T>
void SetAndDirty(T& field, T value) {
    if (field == value) return;
    field = value;
    World::Get().MarkDirty();
}
}  // namespace

void Image::SetSprite(std::string name) {
    if (name == sprite_) return;
    sprite_ = std::move(name);
    World::Get().MarkDirty();
}
void Image::SetType(Type t) {
    SetAndDirty(type_, t);
}
void Image::SetFillMethod(FillMethod m) {
    SetAndDirty(fillMethod_, m);
}
void Image::SetFillOrigin(FillOrigin o) {
    SetAndDirty(fillOrigin_, o);
}
void Image::SetFillClockwise(bool cw) {
    SetAndDirty(fillClockwise_, cw);
}
void Image::SetFillAmount(float a) {
    // Clamping comes before the comparison, so 1.5 on an image already at 1 changes nothing.
    SetAndDirty(fillAmount_, Mathf::Clamp01(a));
}
void Image::SetPreserveAspect(bool on) {
    SetAndDirty(preserveAspect_, on);
}
void Image::SetBorder(render::Border b) {
    hasBorder_ = true;
    SetAndDirty(border_, b);
}
render::Border Image::border() const {
    // Once a border has been set, even one of zeros, the sprite's own no longer counts.
    return hasBorder_ ? border_ : SpriteBorder(sprite_);
}

void Image::RegisterSpriteBorder(const std::string& sprite, render::Border b) {
    Borders()[sprite] = b;
}
render::Border Image::SpriteBorder(const std::string& sprite) {
    // A registered border wins over the asset store's; a sprite known to neither gets the default
    // border.
    auto it = Borders().find(sprite);
    if (it != Borders().end()) return it->second;
    if (const auto* b = AssetStore::Main().SpriteBorder(sprite)) return {(*b)[0], (*b)[1], (*b)[2], (*b)[3]};
    return {};
}

void Image::SetNativeSize() {
    Engine* e = Engine::Current();
    if (!e || !e->renderer() || sprite_.empty()) return;
    auto [w, h] = e->renderer()->Sprites().NativeSize(sprite_);
    transform()->SetSize(static_cast<float>(w), static_cast<float>(h));
}

void Image::Draw(DrawContext& ctx) {
    Color c = EffectiveColor(ctx);
    if (c.a <= 0.001f) return;
    render::ImageDraw d;
    d.corners = ctx.QuadOf(transform(), transform()->rect());
    if (!sprite_.empty())
        d.sprite = greyed() ? ctx.renderer->Sprites().GetGrey(sprite_) : ctx.renderer->Sprites().Get(sprite_);
    d.color = render::Color::FromFloat(c.r, c.g, c.b, c.a);
    // The casts here and below need each enum to keep the same values as its render counterpart.
    d.type = static_cast<render::ImageType>(type_);
    if (type_ == Type::Sliced) d.border = border();  // the other kinds never use it
    d.borderScale = borderScale;
    d.fillMethod = static_cast<render::FillMethod>(fillMethod_);
    d.fillOrigin = static_cast<render::FillOrigin>(fillOrigin_);
    d.fillClockwise = fillClockwise_;
    d.fillAmount = fillAmount_;
    d.preserveAspect = preserveAspect_;
    ctx.renderer->DrawImage(d);
}

}  // namespace engine
