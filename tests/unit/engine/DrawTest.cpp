/*
 * Draws small scenes without a window and reads single pixels back to check stacking order,
 * fading, clipping and the dimming with a hole in it. Each test places coloured boxes with the
 * helpers and then samples points whose colour tells which box won. Points are canvas units
 * measured from the centre of the screen. Sampling redraws the scene, so a property changed
 * between two samples shows in the second.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DimHole.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"

using namespace engine;

namespace {

class Drawing : public enginetest::HeadlessEngine {
protected:
    struct Rgb {
        int r, g, b;
    };
    // Pixel at a canvas point (the fixture's screen is 750 × 1334, one pixel per unit).
    Rgb PixelAt(Vector2 canvasPoint) {
        engine_->Draw(true);
        SDL_Surface* s = engine_->renderer()->ReadPixels();
        EXPECT_NE(s, nullptr);
        // EXPECT_NE records a failure but does not leave the function, so a missing surface has to
        // be caught here before it is used.
        if (!s) return {};
        Vector2 px = engine_->layout().CanvasToScreen(canvasPoint);
        // Rows lie pitch bytes apart, which can be more than the width times the pixel size, so
        // the row is found in bytes before it is read as 32-bit pixels.
        auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<int>(px.y) * s->pitch;
        // The pixel is copied out before the surface is freed. Red sits in bits 16 to 23, green in
        // 8 to 15 and blue in 0 to 7.
        uint32_t v = reinterpret_cast<uint32_t*>(row)[static_cast<int>(px.x)];
        SDL_FreeSurface(s);
        return {static_cast<int>((v >> 16) & 255), static_cast<int>((v >> 8) & 255),
                static_cast<int>(v & 255)};
    }
    Image* Rect(const char* name, GameObject* parent, Vector2 pos, Vector2 size, Color c) {
        auto* img = Box(name, parent, pos, size)->AddComponent<Image>();
        img->SetColor(c);
        return img;
    }
};

TEST_F(Drawing, WorldLayerIsUnderTheCanvasAndLaterSiblingsOnTop) {
    GameObject* world = Canvas::CreateWorldLayer();
    Rect("Ground", world, {0, 0}, {400, 400}, Color::green());
    Rect("A", Layer("BaseLayer"), {100, 0}, {200, 200}, Color::red());
    // A covers x from 0 to 200 and B from 50 to 250, so x = 120 lies in both and shows whichever
    // is drawn last.
    Image* b = Rect("B", Layer("BaseLayer"), {150, 0}, {200, 200}, {0, 0, 1, 1});
    EXPECT_EQ(PixelAt({-150, 0}).g, 255) << "world shows where the canvas has nothing";
    EXPECT_EQ(PixelAt({120, 0}).b, 255);
    b->gameObject()->SetAsFirstSibling();
    EXPECT_EQ(PixelAt({120, 0}).r, 255);
}

TEST_F(Drawing, CanvasGroupAlphaFadesTheWholeSubtree) {
    GameObject* panel = Box("Panel", Layer("PopLayer"), {0, 0}, {300, 300});
    auto* group = panel->AddComponent<CanvasGroup>();
    Rect("Red", panel, {0, 0}, {300, 300}, Color::red());
    group->SetAlpha(0.5f);
    Rgb half = PixelAt({0, 0});
    // Red at half alpha over black is 127.5; the tolerance allows for rounding in blending.
    EXPECT_NEAR(half.r, 128, 3);
    group->SetAlpha(0);
    EXPECT_EQ(PixelAt({0, 0}).r, 0);
}

TEST_F(Drawing, MaskClipsChildrenToItsRectangle) {
    GameObject* viewport = Box("Viewport", Layer("BaseLayer"), {0, 0}, {200, 200});
    viewport->AddComponent<RectMask>();
    // The row spans y from -250 to -50 and the viewport ends at -100, so -90 is visible while -120
    // is inside the row but cut away.
    Rect("Row", viewport, {0, -150}, {200, 200}, Color::red());  // half below the viewport
    EXPECT_EQ(PixelAt({0, -90}).r, 255);
    EXPECT_EQ(PixelAt({0, -120}).r, 0) << "outside the mask nothing is drawn";
}

// The tutorial's dimming: dark everywhere but the rectangle it points at, which moves and shrinks.
TEST_F(Drawing, DimmingLeavesTheHoleClearAndFollowsIt) {
    Rect("Ground", Layer("BaseLayer"), {0, 0}, {750, 1334}, Color::white());
    GameObject* dimObj = Box("Dim", Layer("PopLayer"), {0, 0}, {0, 0});
    dimObj->transform()->StretchToParent();
    auto* dim = dimObj->AddComponent<DimHole>();
    dim->SetColor({0, 0, 0, 0.5f});
    EXPECT_TRUE(dim->SetVector("_Center", {100, 200}));
    EXPECT_TRUE(dim->SetFloat("_SliderX", 60));
    EXPECT_TRUE(dim->SetFloat("_SliderY", 40));
    // A property name the component does not know is reported by false.
    EXPECT_FALSE(dim->SetFloat("_Radius", 3));
    // The slider values are half sizes: the hole runs from x 40 to 160 and y 160 to 240. Outside
    // it, white under half-transparent black gives about 128.
    struct {
        Vector2 at;
        bool clear;
    } points[] = {{{100, 200}, true}, {{150, 230}, true}, {{170, 200}, false}, {{100, 250}, false},
                  {{100, 150}, false}, {{30, 200}, false}, {{-300, -600}, false}};
    for (const auto& p : points) {
        Rgb c = PixelAt(p.at);
        EXPECT_NEAR(c.r, p.clear ? 255 : 128, 1) << p.at.x << "," << p.at.y;
    }
    // A hole partly off the screen is cut to it; an empty one dims everything.
    dim->SetCenter({375, 0});
    EXPECT_EQ(PixelAt({360, 0}).r, 255);
    EXPECT_NEAR(PixelAt({300, 0}).r, 128, 1);
    dim->SetSlider(0, 0);
    EXPECT_NEAR(PixelAt({360, 0}).r, 128, 1);
}

}  // namespace
