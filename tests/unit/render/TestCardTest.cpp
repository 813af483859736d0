/*
 * Draws one 750 by 1090 card with panels, styled text, fills, sprites and a clipped list, then
 * saves it as a PNG. DrawTestCard works in fixed card coordinates on whatever renderer it is
 * given, and later draws cover earlier ones, so backgrounds come before their content. The test
 * runs it twice, at full size and through a 0.6 canvas scale. It checks that the renderer is
 * created and the picture is saved; the pixels themselves are not compared, so the look has to be
 * judged by eye.
 */
#include <SDL_image.h>

#include "RenderFixture.h"

using namespace engine::render;

namespace {

// Draws every feature once on a 750-wide card and writes it beside the build for a look.
void DrawTestCard(Renderer& r) {
    r.BeginFrame(Color{236, 228, 214, 255});
    SpriteStore& sprites = r.Sprites();

    ImageDraw panel;
    panel.corners = Quad::FromRect({20, 20, 710, 430});
    panel.sprite = sprites.Get("panel");
    panel.type = ImageType::Sliced;
    panel.border = {10, 10, 10, 10};
    panel.borderScale = 2.0f;
    r.DrawImage(panel);

    TextStyle title;
    title.fontSize = 40;
    title.bold = true;
    title.color = Color{255, 255, 255, 255};
    title.outline = true;
    title.outlineColor = Color{120, 60, 0, 255};
    title.outlineWidth = 3;
    title.hAlign = HAlign::Center;
    r.DrawText(Rect{40, 40, 670, 60}, "澡堂美食坊 🍜 测试卡", title);

    TextStyle body;
    body.fontSize = 26;
    body.color = Color{40, 40, 40, 255};
    r.DrawText(Rect{50, 110, 650, 160},
               "今日订单：<color=red>红烧肉</color>×3，<color=#1E90FF>蓝莓派</color>×<size=36>12</size>，"
               "<b>加粗文字</b> and a few English words to wrap nicely. 😀👍🏽❤️👨‍👩‍👧🇨🇳 "
               "收益 "
               "+1.5K",
               body);
    // The text styles are copies of earlier ones, so a change to body also reaches small, big,
    // right, turnedStyle, item, emoji and tiny unless they override that field.
    TextStyle small = body;
    small.fontSize = 18;
    r.DrawText(Rect{50, 270, 300, 80}, "小字 18：营业中🔥 <color=orange>愉悦度 +5</color> <foo>不识别</foo>",
               small);
    TextStyle big = body;
    big.fontSize = 60;
    big.color = Color{200, 30, 30, 255};
    r.DrawText(Rect{380, 260, 320, 90}, "大字🎉", big);
    TextStyle right = body;
    right.hAlign = HAlign::Right;
    right.vAlign = VAlign::Lower;
    right.fontSize = 22;
    // The faint box has the same rectangle as the text, so wrong alignment shows against its
    // edges.
    r.FillRect({380, 350, 320, 80}, Color{255, 255, 255, 120});
    r.DrawText(Rect{380, 350, 320, 80}, "右下对齐\n第二行", right);
    // Copied from right, not body, so it keeps font size 22 and changes only the alignment.
    TextStyle mid = right;
    mid.hAlign = HAlign::Center;
    mid.vAlign = VAlign::Middle;
    r.FillRect({50, 350, 300, 80}, Color{255, 255, 255, 120});
    r.DrawText(Rect{50, 350, 300, 80}, "居中 Center", mid);

    // Fills.
    const float amounts[4] = {0.25f, 0.5f, 0.75f, 0.9f};
    // The four squares start at x 40, 160, 280 and 400. Even ones (0.25 and 0.75) fill clockwise,
    // odd ones (0.5 and 0.9) the other way.
    for (int i = 0; i < 4; ++i) {
        ImageDraw fill;
        fill.corners = Quad::FromRect({40.0f + i * 120, 480, 100, 100});
        fill.color = Color{60, 160, 80, 255};
        fill.type = ImageType::Filled;
        fill.fillMethod = FillMethod::Radial360;
        fill.fillOrigin = FillOrigin::Top;
        fill.fillClockwise = i % 2 == 0;
        fill.fillAmount = amounts[i];
        r.FillRect({40.0f + i * 120, 480, 100, 100}, Color{0, 0, 0, 40});
        r.DrawImage(fill);
    }
    ImageDraw bar;
    bar.corners = Quad::FromRect({520, 490, 200, 30});
    bar.sprite = sprites.Get("halves");
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.7f;
    // The backing must be drawn before the bar. It is 5 units larger on each side: 515 against
    // 520, and 210 wide against 200.
    r.FillRoundedRect({515, 485, 210, 40}, 12, Color{50, 50, 50, 255});
    r.DrawImage(bar);
    // Reuses the first bar's sprite and fill method; only the place, the starting side and the
    // amount change.
    bar.corners = Quad::FromRect({520, 540, 200, 30});
    bar.fillOrigin = FillOrigin::Right;
    bar.fillAmount = 0.4f;
    r.DrawImage(bar);

    // Sprites: plain, mirrored, rotated, tinted, missing.
    const Sprite* arrow = sprites.Get("arrow");
    Quad plain = Quad::FromRect({40, 620, 96, 96});
    r.DrawSprite(plain, arrow);
    // Swapping corners 0 with 1 and 2 with 3 exchanges left and right while top and bottom stay,
    // which mirrors the sprite.
    Quad mirrored{{plain.p[1], plain.p[0], plain.p[3], plain.p[2]}};
    for (Vec2& p : mirrored.p) p.x += 120;
    r.DrawSprite(mirrored, arrow);
    Quad rotated;
    const Vec2 c{330, 668};
    for (int i = 0; i < 4; ++i) {
        const float a = 0.5f;  // radians
        // (88, 668) is the centre of plain: 40 + 96 / 2 and 620 + 96 / 2. Corner 0 becomes the
        // offset (-48, -48), is turned by 0.5 radians and lands near (310.9, 602.9) around the new
        // centre c.
        Vec2 d = plain.p[i] - Vec2{88, 668};
        rotated.p[i] =
            Vec2{c.x + d.x * std::cos(a) - d.y * std::sin(a), c.y + d.x * std::sin(a) + d.y * std::cos(a)};
    }
    r.DrawSprite(rotated, arrow);
    r.DrawSprite(Quad::FromRect({400, 620, 96, 96}), arrow, Color{80, 120, 255, 160});
    r.DrawSprite(Quad::FromRect({510, 620, 96, 96}), sprites.Get("no_such_sprite"));

    // Text turned about its centre, and text mirrored left-right.
    TextStyle turnedStyle = body;
    turnedStyle.fontSize = 24;
    turnedStyle.hAlign = HAlign::Center;
    turnedStyle.vAlign = VAlign::Middle;
    turnedStyle.color = Color{20, 90, 160, 255};
    Quad turned;
    const Vec2 centre{680, 650};
    // Half of the 110 by 40 box passed to DrawText below. Change both together, or the text is
    // laid out for a box of another size than the quad.
    const Vec2 half[4] = {{-55, -20}, {55, -20}, {55, 20}, {-55, 20}};
    for (int i = 0; i < 4; ++i) {
        const float a = -0.5f;
        turned.p[i] = Vec2{centre.x + half[i].x * std::cos(a) - half[i].y * std::sin(a),
                           centre.y + half[i].x * std::sin(a) + half[i].y * std::cos(a)};
    }
    r.DrawText(turned, 110, 40, "旋转 🍩", turnedStyle);
    Quad flipped = Quad::FromRect({625, 690, 110, 30});
    flipped = Quad{{flipped.p[1], flipped.p[0], flipped.p[3], flipped.p[2]}};
    turnedStyle.fontSize = 20;
    r.DrawText(flipped, 110, 30, "镜像 AB", turnedStyle);

    // A clipped scroll list.
    Rect view{40, 760, 670, 200};
    r.FillRoundedRect(view, 16, Color{255, 255, 255, 255});
    // The view covers y 760 to 960 and the rows start at 740, 800, 860, 920 and 980. So the first
    // row is cut at the top, the fourth at the bottom, and the fifth lies wholly outside.
    r.PushClip(view);
    for (int i = 0; i < 5; ++i) {
        Rect row{60, 740.0f + i * 60, 630, 50};
        r.FillRoundedRect(row, 10, i % 2 ? Color{255, 220, 180, 255} : Color{200, 230, 255, 255});
        TextStyle item = body;
        item.vAlign = VAlign::Middle;
        r.DrawText(Rect{row.x + 16, row.y, row.w - 32, row.h},
                   "列表项 " + std::to_string(i + 1) + " 🍰 已完成", item);
    }
    // The emoji line below starts at y 980, outside the view, so the clip has to end first.
    r.PopClip();

    // Emoji sequences and text-presentation symbols side by side.
    TextStyle emoji = body;
    emoji.fontSize = 44;
    r.DrawText(Rect{40, 980, 670, 70},
               "👪 👨‍👩‍👧 👩🏻‍🍳 🏳️‍🌈 #️⃣ ☕ ☆ ❤︎ ❤️", emoji);
    TextStyle tiny = body;
    tiny.fontSize = 14;
    r.DrawText(Rect{40, 1050, 670, 30}, "14号小字：每日任务 3/5 完成 🎁 奖励 ×2 <color=red>限时</color>",
               tiny);
}

}  // namespace

using TestCard = RenderFixture;

TEST_F(TestCard, WritesAPictureOfEveryFeature) {
    RendererOptions o;
    o.headless = true;
    o.width = 750;
    o.height = 1090;
    auto card = Renderer::Create(o);
    ASSERT_NE(card, nullptr);
    // Sprites are looked up by name while drawing, so the folder is registered before
    // DrawTestCard.
    card->Sprites().RegisterFolder(spriteDir);
    DrawTestCard(*card);
    auto out = testpaths::BinaryDir() / "render_testcard.png";
    ASSERT_TRUE(card->SaveScreenshot(out));
    EXPECT_TRUE(std::filesystem::exists(out));

    // The same card in a smaller window: text is rasterised for the smaller scale, not shrunk.
    o.width = 450;
    // 750 * 0.6 = 450 and 1090 * 0.6 = 654, matching the canvas scale set below, so the whole card
    // fits the smaller window exactly.
    o.height = 654;
    auto small = Renderer::Create(o);
    ASSERT_NE(small, nullptr);
    small->Sprites().RegisterFolder(spriteDir);
    small->SetCanvasTransform({0.6f, 0, 0});
    DrawTestCard(*small);
    ASSERT_TRUE(small->SaveScreenshot(testpaths::BinaryDir() / "render_testcard_small.png"));
}
