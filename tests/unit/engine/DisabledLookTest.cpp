// A button that cannot act is drawn grey and opaque, never in a pale see-through tint of its colour;
// one that only looks disabled still answers a press (with the reason why it cannot act).
#include <SDL.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Judges the button by pixels of a really drawn frame, since a flag alone would not show whether
// something behind it shines through.
class DisabledLook : public enginetest::HeadlessEngine {
protected:
    struct Rgb {
        int r, g, b;
    };
    // The zero step lets pending changes take effect without time passing, and the frame must be
    // drawn before its pixels are read. A row is found through the pitch, which counts bytes and
    // may exceed the width. The shifts expect 32-bit pixels with red in bits 16 to 23. The value
    // is copied out before the surface is freed; a missing surface fails the test and yields
    // black.
    Rgb PixelAt(Vector2 canvasPoint) {
        Step(0);
        engine_->Draw(true);
        SDL_Surface* s = engine_->renderer()->ReadPixels();
        EXPECT_NE(s, nullptr);
        if (!s) return {};
        const Vector2 px = engine_->layout().CanvasToScreen(canvasPoint);
        auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<int>(px.y) * s->pitch;
        const uint32_t v = reinterpret_cast<uint32_t*>(row)[static_cast<int>(px.x)];
        SDL_FreeSurface(s);
        return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255)};
    }
    Button* GreenButton() {
        // Made before the button so that it is drawn behind it.
        GameObject* back = Box("Back", Layer("PopLayer"), {0, 0}, {600, 600});
        back->AddComponent<Image>()->SetColor(Color::FromBytes(200, 40, 40));  // shows through a pale tint
        GameObject* g = Box("Btn", Layer("PopLayer"), {0, 0}, {300, 100});
        g->AddComponent<Image>()->SetColor(Color::FromBytes(80, 180, 70));
        auto* label = Box("Text", g, {0, 0}, {300, 100})->AddComponent<Text>();
        label->SetText("领取");
        auto* outline = label->gameObject()->AddComponent<Outline>();
        outline->effectColor = Color::FromBytes(36, 122, 46);
        return g->AddComponent<Button>();
    }
};

TEST_F(DisabledLook, ADisabledButtonIsGreyAndOpaqueItsLabelToo) {
    Button* b = GreenButton();
    // The button reaches 150 units sideways and 50 up and down from the centre, so this point lies
    // inside it, near a corner.
    const Rgb on = PixelAt({100, 40});
    EXPECT_GT(on.g, on.r + 60) << "green while it can act";
    b->SetInteractable(false);
    const Rgb off = PixelAt({100, 40});
    // Grey means equal channels; the margin of 3 allows for rounding in colour blending.
    EXPECT_LE(std::abs(off.r - off.g), 3);
    EXPECT_LE(std::abs(off.g - off.b), 3) << "grey, not a tint of green";
    EXPECT_LT(off.r, 200) << "opaque: the red behind does not show through";
    auto* label = b->gameObject()->Find("Text")->GetComponent<Text>();
    EXPECT_TRUE(label->greyed());
    const render::Color outline = label->style().outlineColor;
    EXPECT_EQ(outline.r, outline.g) << "the label's outline turns grey with it";
    // Enabling it again must undo the grey on the button and its label alike.
    b->SetInteractable(true);
    EXPECT_FALSE(label->greyed());
    EXPECT_GT(PixelAt({100, 40}).g, on.r + 60);
}

TEST_F(DisabledLook, AButtonThatOnlyLooksDisabledStillTakesPresses) {
    Button* b = GreenButton();
    int presses = 0;
    b->onClick.AddListener([&] { ++presses; });
    // Unlike SetInteractable(false), this changes the drawing only and leaves the click listeners
    // reachable.
    b->SetLooksDisabled(true);
    const Rgb off = PixelAt({100, 40});
    EXPECT_LE(std::abs(off.r - off.g), 3);
    Input().Click({100, 40});
    EXPECT_EQ(presses, 1) << "the press still reaches it, to say why it cannot act";
}

}  // namespace
