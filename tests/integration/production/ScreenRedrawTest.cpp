/*
 * Plays two animated screens for three seconds with partial redraws, then compares the result with
 * a forced whole redraw of the same moment. The clock does not move between the two captures, so a
 * differing pixel comes from how the frame was drawn and not from the animation.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "ProductionFixture.h"
#include "engine/Engine.h"
#include "engine/render/Renderer.h"

// Animated screens redraw only what changed since the last frame; the pixels must come out as a
// whole redraw draws them, or seams and trails would build up on screen.
namespace {
// Owns the surface from ReadPixels and frees it at scope end. Pass it by reference: a copy would
// free the same surface twice.
struct Frame {
    SDL_Surface* s;
    explicit Frame(engine::render::Renderer* r) : s(r->ReadPixels()) {}
    ~Frame() { SDL_FreeSurface(s); }
    // Pitch is the row length in bytes and may exceed the width times four, so the row is found in
    // bytes before the cast to pixels.
    uint32_t At(int x, int y) const {
        return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch)[x];
    }
};

// Largest difference of one colour channel between the two frames, and how many pixels differ.
std::pair<int, int> Compare(const Frame& a, const Frame& b) {
    int worst = 0, count = 0;
    for (int y = 0; y < a.s->h; ++y)
        for (int x = 0; x < a.s->w; ++x) {
            uint32_t p = a.At(x, y), q = b.At(x, y);
            if (p == q) continue;
            ++count;
            // Covers the lower three bytes. The test for equality above compares all four, so a
            // pixel can be counted while worst stays 0.
            for (int shift = 0; shift < 24; shift += 8)
                worst = std::max(worst, std::abs(static_cast<int>((p >> shift) & 255) -
                                                 static_cast<int>((q >> shift) & 255)));
        }
    return {worst, count};
}
}  // namespace

TEST(ScreenRedraw, AnimatedScreensRedrawnInPartsMatchAWholeRedraw) {
    struct Screen {
        const char* name;
        std::function<void(GameHarness&)> open;
    };
    const Screen screens[] = {
        {"bathhouse",
         [](GameHarness& h) {
             h.data().relaxationData.levelData[1] = {6, 5, 4, 3, 2, 1, 0, 0, 0, 0};
             h.data().soft = 21;
         }},
        {"production",
         [](GameHarness& h) {
             h.data().soft = 20;
             const int64_t now = NumberUtil::GetCurTimeSeconds();
             for (int line = 0; line < 3; ++line) {
                 CreatingObjState& s = h.data().creatingStateList[static_cast<size_t>(line)];
                 s.level = 3;
                 // The middle line finishes after one second, during the recorded frames, while
                 // the other two keep producing.
                 s.seatsDic[1] = CreatingSeatState{line * 100 + 1, now, 3, line == 1 ? 1 : 100000};
             }
         }},
    };
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        GameHarness h;
        // The save is filled before the scene loads, so the screens are built from this state.
        screen.open(h);
        GameScene::Register();
        engine::World::Get().LoadScene(GameRoot::kGameScene);
        h.Advance(0.5);
        if (std::string(screen.name) == "production") SceneRoot::Instance()->ShowCreat();
        engine::Engine* e = engine::Engine::Current();
        engine::render::Renderer* r = e->renderer();
        e->Draw(true);
        int partial = 0;
        for (int i = 0; i < 180; ++i) {
            h.Advance(1.0 / 60);
            // Counts drawn frames that touched fewer than 360,000 pixels. If there were none, the
            // comparison below would prove nothing about partial redraws.
            if (e->Draw() && r->LastRedrawnPixels() < int64_t{450} * 800) ++partial;
        }
        EXPECT_GT(partial, 0) << "some frames redraw only a part of the screen";
        Frame parts(r);
        // The partial result must be captured before this call draws over it.
        e->Draw(true);
        Frame whole(r);
        auto [worst, count] = Compare(parts, whole);
        EXPECT_EQ(count, 0) << "pixels differ, by up to " << worst;
    }
}
