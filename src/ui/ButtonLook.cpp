/*
 * Gives a button one of two looks by setting its face sprite and its caption's outline colour
 * together, and passes over whichever of the two is null.
 */
#include "ui/ButtonLook.h"

#include "engine/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ResourcesManager.h"

namespace {
constexpr engine::Color kMainOutline = engine::Color::FromBytes(0x24, 0x7a, 0x2e);
constexpr engine::Color kVideoOutline = engine::Color::FromBytes(0xb2, 0x5b, 0x0c);
}  // namespace

void ButtonLook::Apply(engine::Image* face, engine::Text* caption, Kind kind) {
    const bool video = kind == Kind::Video;
    if (face) ResourcesManager::Instance()->SetSprite(face, video ? "ui_btn_ad" : "ui_btn_confirm");
    // A caption without an Outline component is left as it is.
    if (auto* outline = caption ? caption->GetComponent<engine::Outline>() : nullptr) {
        outline->effectColor = video ? kVideoOutline : kMainOutline;
        engine::World::Get().MarkDirty();
    }
}
