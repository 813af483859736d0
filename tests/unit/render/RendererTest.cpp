/*
 * Checks the renderer by what it puts out: a test begins a frame, issues draws, then compares
 * chosen pixels with colours worked out from the geometry, while the cache tests compare counters,
 * entries or log lines. Pixel reads mostly go through the fixture's PixelAt, which keeps the first
 * surface it fetches. Draws therefore come before the first read of a frame, and tests that read
 * several frames free and null that surface in between. The windowed test stands apart and makes
 * its own renderer.
 */
#include <SDL_image.h>

#include <cmath>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "RenderFixture.h"

using namespace engine::render;

namespace {
constexpr Color kBg{20, 20, 20, 255};
constexpr Color kRed{255, 0, 0, 255};
constexpr Color kGreen{0, 255, 0, 255};
constexpr Color kBlue{0, 0, 255, 255};
}  // namespace

using RendererTest = RenderFixture;

TEST_F(RendererTest, QuadsLandWhereTheCanvasTransformPutsThem) {
    // A canvas point lands at point * scale + offset: x = 100 becomes 100 * 0.5 + 10 = 60, and y =
    // 100 becomes 70. The three background probes lie 5 pixels outside the left, bottom and right
    // edges.
    renderer->SetCanvasTransform({0.5f, 10, 20});
    renderer->BeginFrame(kBg);
    renderer->FillRect({0, 0, 100, 100}, kRed);  // pixels 10..60 x 20..70
    EXPECT_EQ(PixelAt(35, 45), kRed);
    EXPECT_EQ(PixelAt(5, 45), kBg);
    EXPECT_EQ(PixelAt(35, 75), kBg);
    EXPECT_EQ(PixelAt(65, 45), kBg);
}

TEST_F(RendererTest, NestedClipsIntersect) {
    renderer->BeginFrame(kBg);
    renderer->PushClip({0, 0, 100, 100});
    // The two clips share only 50..100 on both axes. Of the probes, (75, 75) is in both, (40, 40)
    // only in the outer one and (120, 120) only in the inner one, so a clip that replaced the
    // outer one would show green at (120, 120).
    renderer->PushClip({50, 50, 100, 100});
    renderer->FillRect({0, 0, 200, 200}, kGreen);
    renderer->PopClip();
    // This square lies outside the popped inner clip, so it shows only if popping brings the outer
    // clip back.
    renderer->FillRect({0, 0, 20, 20}, kBlue);  // only the outer clip now
    renderer->PopClip();
    renderer->FillRect({180, 180, 20, 20}, kRed);  // no clip at all
    EXPECT_EQ(renderer->ClipDepth(), 0);
    EXPECT_EQ(PixelAt(75, 75), kGreen);
    EXPECT_EQ(PixelAt(40, 40), kBg);
    EXPECT_EQ(PixelAt(120, 120), kBg);
    EXPECT_EQ(PixelAt(10, 10), kBlue);
    EXPECT_EQ(PixelAt(190, 190), kRed);
}

TEST_F(RendererTest, EmptyClipHidesEverything) {
    renderer->BeginFrame(kBg);
    renderer->PushClip({0, 0, 50, 50});
    // These clips do not overlap, so their intersection is empty, and that must not be taken for
    // having no clip. Each probe lies inside one of the two, which catches a renderer that honours
    // just one of them.
    renderer->PushClip({100, 100, 50, 50});
    renderer->FillRect({0, 0, 200, 200}, kRed);
    renderer->PopClip();
    renderer->PopClip();
    EXPECT_EQ(PixelAt(25, 25), kBg);
    EXPECT_EQ(PixelAt(125, 125), kBg);
}

TEST_F(RendererTest, RadialFillSweepsFromItsOrigin) {
    // The amount is a share of the full turn, starting at the origin's side. Right, clockwise, 0.5
    // sweeps from three o'clock through bottom-right and bottom-left; Left, counter-clockwise,
    // 0.25 goes down from nine o'clock into bottom-left. Amounts 0 and 1 check that the ends give
    // nothing and the whole rect.
    struct {
        FillOrigin origin;
        bool clockwise;
        float amount;
        // Which quadrants (top-left, top-right, bottom-right, bottom-left) end up filled.
        bool filled[4];
    } cases[] = {
        {FillOrigin::Top, true, 0.25f, {false, true, false, false}},
        {FillOrigin::Top, false, 0.25f, {true, false, false, false}},
        {FillOrigin::Right, true, 0.5f, {false, false, true, true}},
        {FillOrigin::Bottom, true, 0.75f, {true, true, false, true}},
        {FillOrigin::Left, false, 0.25f, {false, false, false, true}},
        {FillOrigin::Top, true, 0.0f, {false, false, false, false}},
        {FillOrigin::Top, true, 1.0f, {true, true, true, true}},
    };
    // In the same order as filled. Each probe is 30 pixels from the centre (100, 100) on both
    // axes, well away from the horizontal and vertical lines where these sweeps start and stop.
    const int probe[4][2] = {{70, 70}, {130, 70}, {130, 130}, {70, 130}};
    for (const auto& c : cases) {
        renderer->BeginFrame(kBg);
        ImageDraw im;
        im.corners = Quad::FromRect({50, 50, 100, 100});
        im.color = kGreen;
        im.type = ImageType::Filled;
        im.fillMethod = FillMethod::Radial360;
        im.fillOrigin = c.origin;
        im.fillClockwise = c.clockwise;
        im.fillAmount = c.amount;
        renderer->DrawImage(im);
        // Without this, PixelAt would go on answering from the first case's surface.
        if (frame) SDL_FreeSurface(frame);
        frame = nullptr;
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(PixelAt(probe[q][0], probe[q][1]), c.filled[q] ? kGreen : kBg)
                << "origin " << int(c.origin) << " cw " << c.clockwise << " amount " << c.amount
                << " quadrant " << q;
    }
}

TEST_F(RendererTest, LinearFillsCutFromTheirOrigin) {
    renderer->BeginFrame(kBg);
    ImageDraw im;
    im.corners = Quad::FromRect({0, 0, 100, 20});
    im.color = kGreen;
    im.type = ImageType::Filled;
    // Method and origin stay at their defaults, which the probes expect to fill from the left: 0.3
    // of 100 pixels covers x 0..30.
    im.fillAmount = 0.3f;
    renderer->DrawImage(im);
    im.corners = Quad::FromRect({0, 40, 100, 20});
    // The amount carries over from the first draw, so this one covers x 70..100.
    im.fillOrigin = FillOrigin::Right;
    renderer->DrawImage(im);
    im.corners = Quad::FromRect({150, 0, 20, 100});
    im.fillMethod = FillMethod::Vertical;
    // Again 0.3 of 100 pixels, now measured upwards: y 70..100.
    im.fillOrigin = FillOrigin::Bottom;
    renderer->DrawImage(im);
    EXPECT_EQ(PixelAt(20, 10), kGreen);
    EXPECT_EQ(PixelAt(40, 10), kBg);
    EXPECT_EQ(PixelAt(20, 50), kBg);
    EXPECT_EQ(PixelAt(80, 50), kGreen);
    EXPECT_EQ(PixelAt(160, 90), kGreen);
    EXPECT_EQ(PixelAt(160, 50), kBg);
}

TEST_F(RendererTest, SpritesDrawMirroredAndTinted) {
    const Sprite* halves = renderer->Sprites().Get("halves");  // left red, right blue
    // The checks below mean nothing if the file failed to load, so a placeholder ends the test
    // here.
    ASSERT_FALSE(halves->placeholder);
    EXPECT_EQ(renderer->Sprites().NativeSize("halves"), (std::pair<int, int>{40, 20}));
    renderer->BeginFrame(kBg);
    Quad q = Quad::FromRect({0, 0, 80, 40});
    renderer->DrawSprite(q, halves);
    // Quad corners run top-left, top-right, bottom-right, bottom-left. Swapping them within each
    // horizontal edge flips the sprite left to right while the area it covers stays the same.
    Quad mirrored{{q.p[1], q.p[0], q.p[3], q.p[2]}};
    for (Vec2& p : mirrored.p) p.y += 50;
    renderer->DrawSprite(mirrored, halves);
    renderer->DrawSprite(Quad::FromRect({100, 0, 80, 40}), halves, Color{255, 255, 255, 0});  // invisible
    // The tint multiplies each channel: red (255, 0, 0) times cyan (0, 255, 255) leaves black,
    // while blue keeps its 255.
    renderer->DrawSprite(Quad::FromRect({100, 100, 80, 40}), halves, Color{0, 255, 255, 255});
    EXPECT_EQ(PixelAt(10, 20), kRed);
    EXPECT_EQ(PixelAt(70, 20), kBlue);
    EXPECT_EQ(PixelAt(10, 70), kBlue);
    EXPECT_EQ(PixelAt(70, 70), kRed);
    EXPECT_EQ(PixelAt(110, 20), kBg);
    EXPECT_EQ(PixelAt(110, 120), (Color{0, 0, 0, 255}));  // red tinted cyan
    EXPECT_EQ(PixelAt(170, 120), kBlue);
}

TEST_F(RendererTest, SlicedSpriteKeepsBordersAndStretchesTheCentre) {
    renderer->BeginFrame(kBg);
    ImageDraw im;
    im.corners = Quad::FromRect({10, 10, 180, 60});
    im.sprite = renderer->Sprites().Get("panel");  // 30x30, 10-px green border, cream centre
    im.type = ImageType::Sliced;
    // The box spans x 10..190 and y 10..70. With borders kept at 10 pixels, the stretched centre
    // is x 20..180 and y 20..60. Stretching the whole sprite instead would make the left border 60
    // pixels wide and turn the probe at x = 25 green.
    im.border = {10, 10, 10, 10};
    renderer->DrawImage(im);
    const Color green{0x1E, 0x6B, 0x3A, 255}, cream{0xFF, 0xF8, 0xE8, 255};
    EXPECT_EQ(PixelAt(100, 40), cream);  // centre, stretched
    EXPECT_EQ(PixelAt(25, 40), cream);   // just inside the 10-px left border
    EXPECT_EQ(PixelAt(15, 40), green);   // left border
    EXPECT_EQ(PixelAt(185, 40), green);  // right border
    EXPECT_EQ(PixelAt(100, 65), green);  // bottom border
    EXPECT_EQ(PixelAt(11, 11), kBg);     // transparent corner keeps its size
}

TEST_F(RendererTest, SlicedFramesHaveNoSeamsAtAnyScaleOrOffset) {
    // The frame's pieces must meet: across its middle every pixel is border or centre, never the
    // background between two pieces.
    const Color green{0x1E, 0x6B, 0x3A, 255}, cream{0xFF, 0xF8, 0xE8, 255};
    ImageDraw im;
    im.sprite = renderer->Sprites().Get("panel");  // 30x30, 10-px green border, cream centre
    im.type = ImageType::Sliced;
    im.border = {10, 10, 10, 10};
    // Most of these pairs put the edges between pieces at fractional pixels, where rounding
    // neighbours differently would open a gap.
    for (float scale : {0.6f, 0.75f, 1.0f, 1.37f})
        for (float offset : {0.0f, 0.3f, 0.5f, 0.7f}) {
            SCOPED_TRACE(testing::Message() << "scale " << scale << " offset " << offset);
            renderer->SetCanvasTransform({scale, offset, offset});
            renderer->BeginFrame(kBg);
            const Rect box{10.3f, 10.6f, 121.7f, 83.1f};
            im.corners = Quad::FromRect(box);
            renderer->DrawImage(im);
            // The frame is still null on the first pass; SDL_FreeSurface accepts that.
            SDL_FreeSurface(frame);
            frame = nullptr;  // read this frame's pixels
            const Rect px = CanvasTransform{scale, offset, offset}.ToPixel(box);
            const int midY = static_cast<int>(px.y + px.h / 2), midX = static_cast<int>(px.x + px.w / 2);
            int seams = 0;
            // The scan leaves out the pixels at both ends, which the box may cover only in part.
            // If px runs from 6.18 to 79.2, x goes from 8 to 77.
            for (int x = static_cast<int>(std::ceil(px.x)) + 1; x < static_cast<int>(px.Right()) - 1; ++x)
                seams += PixelAt(x, midY) != green && PixelAt(x, midY) != cream;
            for (int y = static_cast<int>(std::ceil(px.y)) + 1; y < static_cast<int>(px.Bottom()) - 1; ++y)
                seams += PixelAt(midX, y) != green && PixelAt(midX, y) != cream;
            EXPECT_EQ(seams, 0);
        }
}

TEST_F(RendererTest, SlicedFrameWhoseBordersMeetStretchesTheRowWhereTheyMeet) {
    // Borders that leave the sprite no centre (a pill button's top and bottom halves) drawn taller
    // than the sprite: the rows between them continue the sprite's middle row, never another colour.
    const Color green{0x1E, 0x6B, 0x3A, 255}, cream{0xFF, 0xF8, 0xE8, 255};
    ImageDraw im;
    im.sprite = renderer->Sprites().Get("panel");  // 30x30, 10-px green border, cream centre
    im.type = ImageType::Sliced;
    struct Case {
        // In the first case top and bottom take 15 + 15 = 30 rows, the sprite's full height; the
        // second does the same with its columns. The third also has a box just 20 wide, which the
        // two 10-pixel side borders fill completely.
        Border border;
        Rect box;
    };
    for (const Case& c :
         {Case{{10, 15, 10, 15}, {10, 10, 120, 80}}, Case{{15, 10, 15, 10}, {10, 10, 120, 80}},
          Case{{10, 15, 10, 15}, {10, 10, 20, 80}}}) {
        SCOPED_TRACE(testing::Message() << "border " << c.border.left << "," << c.border.top << " box "
                                        << c.box.w << "x" << c.box.h);
        renderer->BeginFrame(kBg);
        im.border = c.border;
        im.corners = Quad::FromRect(c.box);
        renderer->DrawImage(im);
        SDL_FreeSurface(frame);
        frame = nullptr;
        const int midY = static_cast<int>(c.box.y + c.box.h / 2),
                  midX = static_cast<int>(c.box.x + c.box.w / 2);
        // Probes sit 3 pixels inside the box edges, within the green border in each case. At
        // mid-height that border must be the sprite's middle row carried on, not one of its
        // transparent corners.
        EXPECT_EQ(PixelAt(static_cast<int>(c.box.x) + 3, midY), green);  // left border, mid-height
        EXPECT_EQ(PixelAt(static_cast<int>(c.box.Right()) - 3, midY), green);
        EXPECT_EQ(PixelAt(midX, static_cast<int>(c.box.y) + 3), green);  // top border
        EXPECT_EQ(PixelAt(midX, static_cast<int>(c.box.Bottom()) - 3), green);
        // In the 20-wide box the side borders meet at midX, so no cream centre is left to look
        // for.
        if (c.box.w > 40) {
            EXPECT_EQ(PixelAt(midX, midY), cream);
        }
    }
}

TEST_F(RendererTest, SlicedFramesSmallerThanTheirBordersHaveNoSeam) {
    // A round button drawn from a pill's sliced sprite at a fraction of its size: the borders shrink
    // and the pieces meet in the middle with no centre between them, and no background between
    // them either.
    ImageDraw im;
    im.sprite = renderer->Sprites().Get("panel");  // 30x30, 10-px green border, cream centre
    im.type = ImageType::Sliced;
    // Top and bottom borders need 30 pixels, and every height below is smaller. The width is twice
    // the height: size 13 gives 26, which squeezes the side borders too, while 27.2 gives 54.4,
    // which has room for them.
    im.border = {15, 15, 15, 15};
    for (float scale : {0.5f, 0.62f, 0.85f, 1.0f, 1.37f})
        for (float size : {13.0f, 17.4f, 22.6f, 27.2f})
            for (float at : {20.3f, 20.5f, 35.3f}) {
                SCOPED_TRACE(testing::Message() << "scale " << scale << " size " << size << " at " << at);
                renderer->SetCanvasTransform({scale, 0.3f, 0.3f});
                renderer->BeginFrame(kBg);
                const Rect box{at, at + 0.3f, size * 2, size};
                im.corners = Quad::FromRect(box);
                renderer->DrawImage(im);
                SDL_FreeSurface(frame);
                frame = nullptr;
                const Rect px = CanvasTransform{scale, 0.3f, 0.3f}.ToPixel(box);
                const int midY = static_cast<int>(px.y + px.h / 2), midX = static_cast<int>(px.x + px.w / 2);
                // Only exact background counts as a seam here. A colour mixed from the sprite's
                // own green and cream is accepted.
                int seams = 0;
                for (int x = static_cast<int>(std::ceil(px.x)) + 1; x < static_cast<int>(px.Right()) - 1; ++x)
                    seams += PixelAt(x, midY) == kBg;
                for (int y = static_cast<int>(std::ceil(px.y)) + 1; y < static_cast<int>(px.Bottom()) - 1;
                     ++y)
                    seams += PixelAt(midX, y) == kBg;
                EXPECT_EQ(seams, 0);
            }
}

TEST_F(RendererTest, FillsThatMeetLeaveNoSeam) {
    // Rows of a fractional height, as a grid of cells lays them out: no background between them.
    for (float scale : {0.6f, 1.0f, 1.37f}) {
        SCOPED_TRACE(testing::Message() << "scale " << scale);
        renderer->SetCanvasTransform({scale, 0.3f, 0.3f});
        renderer->BeginFrame(kBg);
        // 140 / 6 is about 23.33, so row edges fall between pixels: at scale 0.6 the second row
        // starts near 24.73 * 0.6 + 0.3 = 15.14. The row above has to end on the same pixel, or a
        // background line shows between them.
        const float rowHeight = 140.0f / 6;
        for (int row = 0; row < 6; ++row)
            renderer->FillRect({1.4f, 1.4f + row * rowHeight, 50, rowHeight}, row % 2 ? kRed : kGreen);
        SDL_FreeSurface(frame);
        frame = nullptr;
        // The 0.3 offset is left out, which can only end the scan a little early. At scale 1.37
        // the rows end near pixel 194, still inside the 200-pixel frame.
        const int bottom = static_cast<int>((1.4f + 140.0f) * scale);
        int seams = 0;
        for (int y = static_cast<int>(std::ceil(1.4f * scale + 0.3f)) + 1; y < bottom - 1; ++y)
            seams += PixelAt(10, y) == kBg;
        EXPECT_EQ(seams, 0);
    }
}

TEST_F(RendererTest, PreserveAspectFitsTheSpriteInside) {
    renderer->BeginFrame(kBg);
    ImageDraw im;
    im.corners = Quad::FromRect({0, 0, 200, 200});
    im.sprite = renderer->Sprites().Get("halves");  // 2:1, so it fills y 50..150
    // A width of 200 gives a height of 100, centred with (200 - 100) / 2 = 50 pixels free above
    // and below. Each probe is 10 pixels to one side of those edges.
    im.preserveAspect = true;
    renderer->DrawImage(im);
    EXPECT_EQ(PixelAt(50, 40), kBg);
    EXPECT_EQ(PixelAt(50, 60), kRed);
    EXPECT_EQ(PixelAt(150, 140), kBlue);
    EXPECT_EQ(PixelAt(150, 160), kBg);
}

TEST_F(RendererTest, MissingSpriteIsAMagentaPlaceholderReportedOnce) {
    // The sink keeps log lines in memory, so the test can count what the sprite store reports.
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(16);
    auto previous = spdlog::default_logger();
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("capture", sink));
    const Sprite* a = renderer->Sprites().Get("ghost");
    const Sprite* b = renderer->Sprites().Get("ghost");
    renderer->Sprites().Register("broken", spriteDir / "missing_file.png");
    const Sprite* c = renderer->Sprites().Get("broken");
    // The old logger goes back before the first assertion, because a failing ASSERT returns at
    // once and would leave the capturing logger in place for later tests.
    spdlog::set_default_logger(previous);

    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->placeholder);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(c->placeholder);
    std::vector<std::string> lines = sink->last_formatted();
    // Three fetches but two lines: the second fetch of "ghost" adds none. This is an ASSERT
    // because the checks below index both lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("ghost"), std::string::npos);
    EXPECT_NE(lines[1].find("missing_file.png"), std::string::npos);

    renderer->BeginFrame(kBg);
    renderer->DrawSprite(Quad::FromRect({0, 0, 96, 96}), a);
    EXPECT_EQ(PixelAt(90, 90), (Color{255, 0, 255, 255}));
}

TEST_F(RendererTest, TextIsRasterisedOnceUntilItChanges) {
    TextCache& cache = renderer->Texts();
    TextStyle style;
    style.fontSize = 24;
    style.color = Color{255, 255, 255, 255};
    auto draw = [&](const std::string& text, const TextStyle& s, float width = 180) {
        renderer->DrawText(Rect{10, 10, width, 60}, text, s);
    };
    renderer->BeginFrame(kBg);
    // Counts are compared with this starting value, so work done earlier by the cache does not
    // matter.
    uint64_t start = cache.RasterCount();
    draw("金币 +100 😀", style);
    draw("金币 +100 😀", style);
    EXPECT_EQ(cache.RasterCount(), start + 1);
    TextStyle faded = style;
    faded.opacity = 0.5f;
    draw("金币 +100 😀", faded);
    EXPECT_EQ(cache.RasterCount(), start + 1) << "opacity is applied when drawing";
    TextStyle red = style;
    red.color = Color{255, 0, 0, 255};
    draw("金币 +100 😀", red);
    EXPECT_EQ(cache.RasterCount(), start + 2);
    // Style and text are already cached at width 180, so the extra raster comes from the layout
    // width alone.
    draw("金币 +100 😀", style, 120);
    EXPECT_EQ(cache.RasterCount(), start + 3);
    draw("金币 +101 😀", style);
    EXPECT_EQ(cache.RasterCount(), start + 4);
}

TEST_F(RendererTest, TextCacheStaysWithinItsBudget) {
    // A separate cache with a budget of 16384, small enough for 50 different texts to overflow it.
    // Fewer than 50 entries at the end shows that old ones were dropped.
    TextCache small(renderer->Raw(), renderer->Fonts(), 64 * 64 * 4);
    TextStyle style;
    for (int i = 0; i < 50; ++i) small.Get("数字 " + std::to_string(i), style, 0, 0, 1.0f);
    EXPECT_LE(small.PixelsHeld(), 64u * 64 * 4);
    EXPECT_LT(small.Entries(), 50u);
    // An unchanged count means the lookup was a hit, so making room must not drop the entry added
    // last.
    uint64_t before = small.RasterCount();
    small.Get("数字 49", style, 0, 0, 1.0f);  // the newest is still there
    EXPECT_EQ(small.RasterCount(), before);
}

TEST_F(RendererTest, TextDrawsInsideItsBox) {
    renderer->BeginFrame(kBg);
    TextStyle style;
    style.fontSize = 40;
    style.color = Color{255, 255, 255, 255};
    style.hAlign = HAlign::Center;
    style.vAlign = VAlign::Middle;
    renderer->DrawText(Rect{100, 100, 100, 100}, "田", style);
    // The glyph's lit pixels sit centred in the box and nowhere else.
    int left = 200, right = 0, top = 200, bottom = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (PixelAt(x, y).r > 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    EXPECT_GT(right - left, 25);
    EXPECT_GT(bottom - top, 25);
    EXPECT_NEAR((left + right) / 2.0, 150, 3);
    EXPECT_NEAR((top + bottom) / 2.0, 150, 8);
}

TEST_F(RendererTest, MeasuresPreferredSize) {
    TextStyle style;
    style.fontSize = 20;
    Vec2 one = renderer->MeasureText("一二三四", style);
    // Four full-width characters at size 20 take 4 * 20 = 80.
    EXPECT_NEAR(one.x, 80, 1);
    // A width of 45 holds two characters (40) but not three (60), so the text breaks into two
    // lines and the height doubles.
    Vec2 wrapped = renderer->MeasureText("一二三四", style, 45);
    EXPECT_LE(wrapped.x, 45);
    EXPECT_NEAR(wrapped.y, one.y * 2, 1);
}

TEST_F(RendererTest, ScreenshotHasTheFramesPixels) {
    renderer->BeginFrame(kBg);
    renderer->FillRect({0, 0, 100, 200}, kRed);
    // Neither this test nor the fixture's setup makes the shots folder, so saving has to create
    // it.
    auto file = temp->Path() / "shots" / "frame.png";
    ASSERT_TRUE(renderer->SaveScreenshot(file));
    SDL_Surface* loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    // The loaded PNG may come in another pixel layout; converting it fixes the channel order the
    // hex values below rely on.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    auto px = [&](int x, int y) { return static_cast<uint32_t*>(argb->pixels)[y * argb->pitch / 4 + x]; };
    EXPECT_EQ(argb->w, 200);
    EXPECT_EQ(px(50, 50), 0xFFFF0000u);
    // 0x14 is 20, the background's value in each channel.
    EXPECT_EQ(px(150, 50), 0xFF141414u);
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
    // Folders cannot be created under /proc, so this checks that a failed save is returned as
    // false.
    EXPECT_FALSE(renderer->SaveScreenshot("/proc/no/such/dir/x.png"));
}

TEST(RendererWindow, WindowedPathDrawsTheSameOnTheDummyVideoDriver) {
    // SDL picks its video driver when video starts, so this must come before Create. The dummy
    // driver needs no display. The variable stays set for the rest of the process.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    RendererOptions o;
    o.width = 120;
    o.height = 80;
    o.vsync = false;
    auto r = Renderer::Create(o);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(r->Headless());
    int w = 0, h = 0;
    r->OutputSize(w, h);
    EXPECT_EQ(w, 120);
    EXPECT_EQ(h, 80);
    r->BeginFrame(kBg);
    r->FillRect({10, 10, 20, 20}, kRed);
    // Pixels are read before Present, since SDL does not promise the back buffer's content after
    // presenting.
    SDL_Surface* s = r->ReadPixels();
    ASSERT_NE(s, nullptr);
    // The mask drops the top byte, so only red, green and blue are compared.
    EXPECT_EQ(static_cast<uint32_t*>(s->pixels)[20 * s->pitch / 4 + 20] & 0xFFFFFF, 0xFF0000u);
    SDL_FreeSurface(s);
    r->Present();
}

TEST_F(RendererTest, TextFollowsItsBoxWhenScaledRotatedOrEmpty) {
    TextStyle style;
    style.fontSize = 30;
    style.color = Color{255, 255, 255, 255};
    style.hOverflow = HorizontalOverflow::Overflow;
    // Finds the box around the lit pixels of the newest frame, dropping the cached surface first.
    // With nothing lit the result is r - l = -201, which the ASSERT after the first draw catches.
    auto litBounds = [&](int& l, int& t, int& r, int& b) {
        if (frame) SDL_FreeSurface(frame);
        frame = nullptr;
        l = t = 200;
        r = b = -1;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
                if (PixelAt(x, y).r > 128) {
                    l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
                }
    };
    int l0, t0, r0, b0;
    renderer->BeginFrame(kBg);
    renderer->DrawText(Rect{20, 20, 100, 40}, "一", style);
    litBounds(l0, t0, r0, b0);
    ASSERT_GT(r0, l0);

    // Twice the size: the glyph doubles too.
    renderer->BeginFrame(kBg);
    // The quad says where the text lands, while 100 and 40 are the size it is laid out in. A quad
    // of 200x80 therefore magnifies the finished layout by two and does not give the text more
    // room.
    renderer->DrawText(Quad::FromRect({20, 20, 200, 80}), 100, 40, "一", style);
    int l1, t1, r1, b1;
    litBounds(l1, t1, r1, b1);
    EXPECT_NEAR(r1 - l1, 2 * (r0 - l0), 3);

    // Turned a quarter clockwise about the box's top-left at (150, 20): the horizontal stroke of 一
    // becomes vertical, left of x = 150.
    renderer->BeginFrame(kBg);
    Quad turned{{Vec2{150, 20}, Vec2{150, 120}, Vec2{110, 120}, Vec2{110, 20}}};
    renderer->DrawText(turned, 100, 40, "一", style);
    int l2, t2, r2, b2;
    litBounds(l2, t2, r2, b2);
    EXPECT_GT(b2 - t2, r2 - l2);
    EXPECT_LE(r2, 150);

    // A box of no size still shows an overflowing label from its corner.
    renderer->BeginFrame(kBg);
    // Quad size over layout size is 0 / 0 here, so no scale can be taken from it. The glyph must
    // come out as wide as in the first draw and start at the same x.
    renderer->DrawText(Quad::FromRect({20, 20, 0, 0}), 0, 0, "一", style);
    int l3, t3, r3, b3;
    litBounds(l3, t3, r3, b3);
    EXPECT_EQ(r3 - l3, r0 - l0);
    EXPECT_EQ(l3, l0);
}

TEST_F(RendererTest, ScaledAndTurnedSpritesHaveNoDarkFringe) {
    // Yellow on white: both have full red, so any red below that is black bled in from the
    // transparent pixels around the shape.
    const Color white{255, 255, 255, 255};
    const Sprite* arrow = renderer->Sprites().Get("arrow");
    renderer->BeginFrame(white);
    renderer->DrawSprite(Quad::FromRect({0, 0, 100, 100}), arrow);
    // A diamond around (150, 150) with sides of about 71 pixels, so the sprite's edges cross the
    // pixel grid at a slant and get blended with their surroundings.
    Quad turned{{Vec2{150, 100}, Vec2{200, 150}, Vec2{150, 200}, Vec2{100, 150}}};
    renderer->DrawSprite(turned, arrow);
    int darkest = 255;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) darkest = std::min<int>(darkest, PixelAt(x, y).r);
    // Leaves a few steps for rounding; mixing in the black stored under the transparent pixels
    // would go well below this.
    EXPECT_GE(darkest, 250);
}

TEST_F(RendererTest, FillsOfMagnifiedSpritesShowTheSpritesPixels) {
    renderer->BeginFrame(kBg);
    ImageDraw im;
    im.sprite = renderer->Sprites().Get("halves");  // left red, right blue
    im.type = ImageType::Filled;
    im.corners = Quad::FromRect({0, 0, 160, 40});
    // 0.75 of 160 pixels ends at x = 120. The sprite's colours change at x = 80, so the probes at
    // 40, 100 and 130 meet red, blue and background.
    im.fillAmount = 0.75f;  // red half and half of the blue
    renderer->DrawImage(im);
    im.corners = Quad::FromRect({0, 60, 120, 120});
    im.fillMethod = FillMethod::Radial360;
    im.fillOrigin = FillOrigin::Top;
    // The box is centred on (60, 120), so the filled quarter is x 60..120 and y 60..120. The other
    // two probes lie in the quarters to its left and below it.
    im.fillAmount = 0.25f;  // the top-right quadrant: blue
    renderer->DrawImage(im);
    EXPECT_EQ(PixelAt(40, 20), kRed);
    EXPECT_EQ(PixelAt(100, 20), kBlue);
    EXPECT_EQ(PixelAt(130, 20), kBg);
    EXPECT_EQ(PixelAt(90, 90), kBlue);
    EXPECT_EQ(PixelAt(30, 90), kBg);
    EXPECT_EQ(PixelAt(90, 150), kBg);
}
