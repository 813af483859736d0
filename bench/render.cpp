// A busy screen on the software renderer: ~40 text items and ~80 sprites, with the text cache warm
// (the usual frame) and cold (every text rasterised again, as after a language or size change).
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "TestPaths.h"
#include "engine/render/Renderer.h"

using namespace engine::render;

namespace {

struct Screen {
    // Declared before the renderer so that it is destroyed after it: the sprite folder outlasts
    // the renderer that was pointed at it.
    std::unique_ptr<testpaths::TempDir> temp = std::make_unique<testpaths::TempDir>();
    std::unique_ptr<Renderer> renderer;
    std::vector<std::string> texts;

    Screen() {
        RendererOptions o;
        o.headless = true;
        renderer = Renderer::Create(o);
        // A few sprites of typical sizes: icons, a panel and a button.
        const int sizes[][2] = {{96, 96}, {128, 128}, {300, 120}, {64, 64}};
        for (int i = 0; i < 4; ++i) {
            SDL_Surface* s =
                SDL_CreateRGBSurfaceWithFormat(0, sizes[i][0], sizes[i][1], 32, SDL_PIXELFORMAT_ARGB8888);
            // Each sprite gets its own opaque colour: i = 0 gives FF403020, i = 1 gives FF806040.
            // At i = 3 the product 0x100C080 spills into the alpha byte, but those bits are
            // already set, so the result is FF00C080.
            SDL_FillRect(s, nullptr, 0xFF000000u | (0x403020u * (i + 1)));
            IMG_SavePNG(s, (temp->Path() / ("sprite" + std::to_string(i) + ".png")).c_str());
            SDL_FreeSurface(s);
        }
        // Comes after the files are written. They are later fetched by name without the extension,
        // as "sprite0".
        renderer->Sprites().RegisterFolder(temp->Path());
        // The number in each string makes all 40 different, so no two items can share a cached
        // text. The three forms mix colour and bold tags, Chinese text and an emoji.
        for (int i = 0; i < 40; ++i)
            texts.push_back(
                i % 3 == 0   ? "<color=#FFCC00>金币</color> +" + std::to_string(1000 + i * 37) + "K 💰"
                : i % 3 == 1 ? "红烧肉 Lv." + std::to_string(i) + " 生产中…"
                             : "<b>订单 " + std::to_string(i) + "</b> 还剩 03:2" + std::to_string(i % 10));
    }

    // The flags leave out a layer so its cost can be measured alone; the clear in BeginFrame is
    // part of every variant.
    void Frame(bool sprites = true, bool text = true) {
        Renderer& r = *renderer;
        r.BeginFrame(Color{230, 220, 200, 255});
        if (sprites) Sprites();
        if (text) Texts();
    }
    void Sprites() {
        Renderer& r = *renderer;
        ImageDraw panel;
        panel.type = ImageType::Sliced;
        panel.border = {20, 20, 20, 20};
        for (int i = 0; i < 80; ++i) {
            panel.sprite = r.Sprites().Get("sprite" + std::to_string(i % 4));
            // Eight columns by ten rows: i = 79 falls in column 7, row 9, at x = 644, y = 1170.
            float x = static_cast<float>((i % 8) * 92), y = static_cast<float>((i / 8) * 130);
            // Only sprite2, the 300 by 120 one, is drawn sliced with the 20-unit border, which
            // makes 20 of the 80 draws.
            panel.type = i % 4 == 2 ? ImageType::Sliced : ImageType::Simple;
            panel.corners = Quad::FromRect({x, y, 88, 88});
            r.DrawImage(panel);
        }
    }
    void Texts() {
        Renderer& r = *renderer;
        TextStyle style;
        style.fontSize = 26;
        style.color = Color{60, 40, 20, 255};
        for (int i = 0; i < 40; ++i) {
            style.outline = i % 5 == 0;
            // Two columns of twenty rows: i = 39 starts at x = 375, y = 1254 before the inset of
            // 10. Every fifth text is outlined, 8 in all.
            float x = static_cast<float>((i % 2) * 375), y = static_cast<float>((i / 2) * 66);
            r.DrawText(Rect{x + 10, y + 10, 355, 56}, texts[i], style);
        }
    }
};

// Built on first call and shared, so cached sprites and texts carry over from one benchmark to the
// next.
Screen& TheScreen() {
    static Screen screen;
    return screen;
}

void BM_FrameCachedText(benchmark::State& state) {
    Screen& s = TheScreen();
    s.Frame();  // warm the caches
    for (auto _ : state) s.Frame();
    state.counters["rasters"] = static_cast<double>(s.renderer->Texts().RasterCount());
}
BENCHMARK(BM_FrameCachedText)->Unit(benchmark::kMillisecond);

void BM_FrameUncachedText(benchmark::State& state) {
    Screen& s = TheScreen();
    for (auto _ : state) {
        // Inside the timed loop, so emptying the cache is counted too. The sprites are left alone,
        // so the gap to BM_FrameCachedText comes from text.
        s.renderer->Texts().Clear();
        s.Frame();
    }
}
BENCHMARK(BM_FrameUncachedText)->Unit(benchmark::kMillisecond);

// The baseline: subtract it from BM_SpritesOnly to get the cost of the 80 sprites.
void BM_ClearOnly(benchmark::State& state) {
    Screen& s = TheScreen();
    for (auto _ : state) s.Frame(false, false);
}
BENCHMARK(BM_ClearOnly)->Unit(benchmark::kMillisecond);

void BM_SpritesOnly(benchmark::State& state) {
    Screen& s = TheScreen();
    for (auto _ : state) s.Frame(true, false);
}
BENCHMARK(BM_SpritesOnly)->Unit(benchmark::kMillisecond);

// Lays out all 40 texts per iteration without drawing, with the font size and 355 by 56 box that
// Texts() uses.
void BM_LayoutOnly(benchmark::State& state) {
    Screen& s = TheScreen();
    TextStyle style;
    style.fontSize = 26;
    for (auto _ : state)
        for (const std::string& t : s.texts)
            benchmark::DoNotOptimize(LayoutText(s.renderer->Fonts(), t, style, 355, 56, 1.0f));
}
BENCHMARK(BM_LayoutOnly)->Unit(benchmark::kMicrosecond);

// What each headless game boot in the tests pays: device, font lookup and a first text.
void BM_CreateHeadlessAndDrawText(benchmark::State& state) {
    for (auto _ : state) {
        RendererOptions o;
        o.headless = true;
        // A new renderer each time instead of TheScreen(), so nothing it caches itself is warm.
        // Its destruction at the end of the iteration is timed as well.
        auto r = Renderer::Create(o);
        r->BeginFrame();
        r->DrawText(Rect{0, 0, 300, 50}, "开始游戏 😀", TextStyle{});
    }
}
BENCHMARK(BM_CreateHeadlessAndDrawText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
