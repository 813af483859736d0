#include <SDL_image.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "RenderFixture.h"

using namespace engine::render;

namespace {
constexpr Color kBg{20, 20, 20, 255};
constexpr int64_t kHalvesBytes = 40 * 20 * 4, kPanelBytes = 30 * 30 * 4, kArrowBytes = 32 * 32 * 4;

std::vector<uint32_t> Pixels(Renderer& r) {
    SDL_Surface* s = r.ReadPixels();
    std::vector<uint32_t> out;
    if (!s) return out;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        out.insert(out.end(), row, row + s->w);
    }
    SDL_FreeSurface(s);
    return out;
}
}  // namespace

class SpriteStoreTest : public RenderFixture {
protected:
    SpriteStore& store() { return renderer->Sprites(); }

    // One frame with every test sprite at native size, magnified (a kept scaled copy), turned and
    // sliced, so each way of drawing a sprite's pixels shows.
    std::vector<uint32_t> DrawScene() {
        renderer->BeginFrame(kBg);
        const Sprite* halves = store().Get("halves");
        renderer->DrawSprite(Quad::FromRect({0, 0, 40, 20}), halves);
        renderer->DrawSprite(Quad::FromRect({0, 30, 100, 50}), halves);
        const Sprite* arrow = store().Get("arrow");
        renderer->DrawSprite(Quad{{Vec2{140, 10}, Vec2{190, 40}, Vec2{160, 90}, Vec2{110, 60}}}, arrow);
        ImageDraw panel;
        panel.corners = Quad::FromRect({20, 100, 150, 80});
        panel.sprite = store().Get("panel");
        panel.type = ImageType::Sliced;
        panel.border = {10, 10, 10, 10};
        renderer->DrawImage(panel);
        renderer->EndFrame();
        return Pixels(*renderer);
    }
};

TEST_F(SpriteStoreTest, FetchingEverySpriteKeepsTheDecodedPixelsWithinTheBudget) {
    store().SetBudget(kPanelBytes + kArrowBytes);
    const Sprite* first = store().Get("halves");
    for (int round = 0; round < 3; ++round) {
        for (const char* name : {"halves", "panel", "arrow"}) {
            store().BeginFrame();
            const Sprite* s = store().Get(name);
            EXPECT_FALSE(s->placeholder) << name;
            EXPECT_LE(store().DecodedBytes(), store().Budget()) << name << " round " << round;
        }
    }
    // A released sprite is still the same sprite and knows its size without its pixels.
    EXPECT_EQ(store().Get("halves"), first);
    EXPECT_EQ(store().NativeSize("halves"), (std::pair<int, int>{40, 20}));
    EXPECT_EQ(store().LoadedCount(), 2);
    EXPECT_EQ(store().Decodes(), 3u);  // once each for the size; fetching needs no pixels after that
}

TEST_F(SpriteStoreTest, ReleasedSpritesDrawTheSamePixelsWhenDecodedAgain) {
    const std::vector<uint32_t> reference = DrawScene();
    const uint64_t decodes = store().Decodes();

    store().BeginFrame();
    store().SetBudget(0);  // nothing is drawn in this frame: every decoded sprite goes
    EXPECT_EQ(store().DecodedBytes(), 0);
    EXPECT_EQ(store().LoadedCount(), 0);

    EXPECT_EQ(DrawScene(), reference);
    EXPECT_EQ(store().Decodes(), decodes + 3);
}

TEST_F(SpriteStoreTest, AFrameNeedingMoreThanTheBudgetKeepsAllItDraws) {
    for (bool retained : {false, true}) {
        SCOPED_TRACE(retained ? "retained" : "immediate");
        renderer->SetRetained(retained);
        store().SetBudget(SpriteStore::kDefaultBudgetBytes);
        renderer->Invalidate();
        const std::vector<uint32_t> reference = DrawScene();

        store().Unload();
        store().SetBudget(kArrowBytes);  // room for one of the three
        const uint64_t decodes = store().Decodes();
        renderer->Invalidate();
        EXPECT_EQ(DrawScene(), reference);
        // Each was decoded once, and all are held until a later frame needs the room.
        EXPECT_EQ(store().Decodes(), decodes + 3);
        EXPECT_EQ(store().DecodedBytes(), kHalvesBytes + kPanelBytes + kArrowBytes);

        renderer->BeginFrame(kBg);
        renderer->DrawSprite(Quad::FromRect({0, 0, 32, 32}), store().Get("arrow"));
        const std::string copy = retained ? "halves_b" : "halves_a";
        store().Register(copy, spriteDir / "halves.png");
        store().Get(copy);  // makes room: the two sprites of the last frame only go
        renderer->EndFrame();
        EXPECT_EQ(store().DecodedBytes(), kArrowBytes + kHalvesBytes);
        EXPECT_EQ(store().LoadedCount(), 2);
    }
}

TEST_F(SpriteStoreTest, AFileThatNoLongerDecodesDrawsThePlaceholder) {
    const Sprite* halves = store().Get("halves");
    store().Unload();
    std::ofstream(spriteDir / "halves.png", std::ios::binary | std::ios::trunc) << "not a png";
    renderer->BeginFrame(kBg);
    renderer->DrawSprite(Quad::FromRect({0, 0, 96, 96}), halves);
    EXPECT_TRUE(halves->placeholder);
    EXPECT_EQ(PixelAt(48, 10), (Color{255, 0, 255, 255}));
}
