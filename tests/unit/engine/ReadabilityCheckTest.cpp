// The screen tour's readability checks, each with a planted fault: type below the smallest size, and
// letters too close in colour to the drawn ground under them.
#include <SDL.h>
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ReadabilityCheck.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// Builds labels on coloured grounds and runs the two checks. Sizes needs only a laid-out scene,
// while Contrast needs the pixels of a drawn frame as well.
class Readability : public enginetest::HeadlessEngine {
protected:
    // Centred both in its parent and in its box, so the letters lie over the middle of whatever
    // ground is used.
    Text* Label(const char* name, GameObject* parent, const std::string& text, float size, Color color) {
        auto* t = Box(name, parent, {0, 0}, {500, 60})->AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(size);
        t->SetColor(color);
        t->SetAlignment(TextAnchor::MiddleCenter);
        return t;
    }
    // Larger than a label's 500 × 60 box, so the ground surrounds the letters on all sides.
    GameObject* Ground(const char* name, Color color) {
        GameObject* g = Box(name, Layer("PopLayer"), {0, 0}, {600, 200});
        g->AddComponent<Image>()->SetColor(color);
        return g;
    }
    std::vector<ReadabilityProblem> Sizes() {
        Step(0);
        return CheckTextSizes(*engine_->renderer());
    }
    // The order matters: step, draw, read the pixels, then compare. The surface belongs to the
    // caller and may be freed only after CheckTextContrast has read it.
    std::vector<ReadabilityProblem> Contrast() {
        Step(0);
        engine_->Draw(true);
        SDL_Surface* frame = engine_->renderer()->ReadPixels();
        std::vector<ReadabilityProblem> found = CheckTextContrast(*engine_->renderer(), frame);
        SDL_FreeSurface(frame);
        return found;
    }
};

TEST_F(Readability, TypeBelowTheSmallestSizeIsNamedCountingScaleAndSizeTags) {
    struct Case {
        const char* what;
        std::string text;
        float size, scale;
        bool small;
    } cases[] = {
        {"22 units", "点击继续", 22, 1, false},
        {"20 units", "点击继续", 20, 1, true},
        {"a large text in a parent scaled to a half", "点击继续", 30, 0.5f, true},
        {"a small run inside a large text", "金币<size=16>不足</size>", 30, 1, true},
        {"spaces in a small run", "金币<size=16> </size>不足", 30, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World::Get().Reset();
        canvas_ = Canvas::Create();
        GameObject* holder = Box("Holder", Layer("PopLayer"), {0, 0}, {600, 200});
        // Scaling the parent instead of the label shows that the whole chain of scales is taken
        // into account.
        holder->transform()->SetLocalScale({c.scale, c.scale, 1});
        Label("Hint", holder, c.text, c.size, Color::black());
        const auto found = Sizes();
        if (!c.small) {
            EXPECT_TRUE(found.empty()) << Describe(found.front());
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].kind, ReadabilityProblem::Kind::TextTooSmall);
        EXPECT_EQ(found[0].path, "Canvas/PopLayer/Holder/Hint");
    }
}

TEST_F(Readability, LettersTooCloseToTheGroundUnderThemAreNamedUnlessOutlined) {
    const Color brown = Color::FromBytes(122, 82, 50), darkBrown = Color::FromBytes(90, 60, 38),
                cream = Color::FromBytes(255, 244, 224);
    struct Case {
        const char* what;
        Color ground, letters;
        float outlineAlpha, outlineWidth;  // 0: none
        // The last three rows share white letters on cream. The outline rescues them only when it
        // is both opaque and 2 wide: lowering the alpha to 0.6 or the width to 1 is each enough to
        // be reported.
        bool low;
    } cases[] = {
        {"dark brown on cream", cream, darkBrown, 0, 0, false},
        {"brown on brown", brown, darkBrown, 0, 0, true},
        {"white on cream", cream, Color::white(), 0, 0, true},
        {"white on cream with a dark outline", cream, Color::white(), 1, 2, false},
        {"white on cream with a faint outline", cream, Color::white(), 0.6f, 2, true},
        {"a title on cream with a hairline outline", cream, Color::white(), 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World::Get().Reset();
        canvas_ = Canvas::Create();
        Text* t = Label("Hint", Ground("Frame", c.ground), "点击继续 ▶", 30, c.letters);
        if (c.outlineAlpha > 0) {
            auto* o = t->gameObject()->AddComponent<Outline>();
            // The outline has the same dark brown that passes as letters on cream, so its colour
            // contrasts well and only alpha and width decide.
            o->effectColor = {90 / 255.0f, 60 / 255.0f, 38 / 255.0f, c.outlineAlpha};
            o->effectDistance = c.outlineWidth;
        }
        const auto found = Contrast();
        if (!c.low) {
            EXPECT_TRUE(found.empty()) << Describe(found.front());
            continue;
        }
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0].kind, ReadabilityProblem::Kind::TextLowContrast);
        EXPECT_EQ(found[0].path, "Canvas/PopLayer/Frame/Hint");
    }
}

// What lies under the letters is what was drawn, not the text's own parent: a text laid across a
// frame's border is read against the border, also where the border runs under the foot of the line
// only.
TEST_F(Readability, TheGroundIsWhatIsDrawnUnderTheLetters) {
    Ground("Panel", Color::FromBytes(255, 244, 224));
    // Added after the panel and so drawn over it; at 70 high it covers the whole height of the
    // label. The label's parent is the layer, which has no colour of its own, so the ground can
    // only be learned from the pixels.
    GameObject* border = Box("Border", Layer("PopLayer"), {0, 0}, {600, 70});
    border->AddComponent<Image>()->SetColor(Color::FromBytes(122, 82, 50));
    Text* hint = Label("Hint", Layer("PopLayer"), "点击继续", 30, Color::FromBytes(90, 60, 38));
    hint->transform()->SetSizeDelta({500, 44});
    auto found = Contrast();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, "Canvas/PopLayer/Hint");
    // The strip now spans y -29 to -15 and meets only the foot of the text's box, which ends at
    // -22. The average ground is still mostly cream, yet the letters' lower part is hard to read
    // and must be reported.
    border->transform()->SetAnchoredPosition({0, -22});
    border->transform()->SetSizeDelta({600, 14});  // the lowest third of the line
    EXPECT_EQ(Contrast().size(), 1u);
    // With the border gone, dark brown stands on the cream panel, the pair that passes in the
    // table above.
    border->SetActive(false);
    EXPECT_TRUE(Contrast().empty());
}

// A text under a dialog's dim backdrop is not what the player reads; the dialog is.
TEST_F(Readability, TextsUnderAnotherLayerAreLeftToWhatCoversThem) {
    Label("Hint", Ground("Panel", Color::FromBytes(255, 244, 224)), "点击继续", 30,
          Color::FromBytes(90, 60, 38));
    // Readable before the backdrop comes, so a problem afterwards could only be due to it.
    ASSERT_TRUE(Contrast().empty());
    GameObject* dim = Box("Dim", Layer("PopLayer"), {0, 0}, {750, 1334});
    // Black at 0.7 leaves about 30% of each colour: the cream falls to around 77, 73, 67 and the
    // letters to 27, 18, 11, a ratio of only about 2. The text would be reported if it were still
    // checked.
    dim->AddComponent<Image>()->SetColor({0, 0, 0, 0.7f});
    EXPECT_TRUE(Contrast().empty());
}

TEST_F(Readability, ContrastRatioIsTheUsualOne) {
    // The ratio is (lighter + 0.05) / (darker + 0.05) in relative luminance: 1.05 / 0.05 = 21 for
    // white and black, and 1 for equal colours. The grey below comes first although it is the
    // darker one, so the order of the arguments must not matter.
    EXPECT_NEAR(ContrastRatio(0xFFFFFF, 0x000000), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(0x777777, 0xFFFFFF), 4.48, 0.01);
    EXPECT_NEAR(ContrastRatio(0x123456, 0x123456), 1.0, 1e-9);
}

}  // namespace
