/*
 * Drives widget tweens through the engine's global World and compares what the widgets show with
 * worked-out values. The fixture resets that World before and after a test, so objects and tweens
 * from one test can't reach the next. Time moves only when a test calls Run, which makes the
 * checks between calls exact moments in a tween. The last test needs no World: it calls the prefix
 * function directly.
 */
#include <gtest/gtest.h>

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/RichText.h"
#include "engine/tween/WidgetTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::tween;

namespace {
class WidgetTweenTest : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override { World::Get().Reset(); }
    static void Run(float seconds) {
        // Adding 0.5 before the cast rounds to the nearest step, so a quotient such as 9.999 still
        // gives 10 steps; 0.25 seconds gives 25.
        for (int i = 0, n = static_cast<int>(seconds / 0.01f + 0.5f); i < n; ++i) World::Get().Step(0.01f);
    }
};
}  // namespace

TEST_F(WidgetTweenTest, FadesAndColoursReachTheirGoal) {
    auto* go = GameObject::Create("panel");
    auto* group = go->AddComponent<CanvasGroup>();
    auto* image = GameObject::Create("img", go)->AddComponent<Image>();
    auto* text = GameObject::Create("txt", go)->AddComponent<Text>();
    Fade(group, 0.0f, 0.5f)->SetEase(Ease::Linear);
    Fade(image, 0.25f, 0.5f);
    ColorTo(text, Color::red(), 0.5f);
    FillAmount(image, 0.0f, 0.5f);
    Run(0.25f);
    // Half of a linear fade from 1 to 0. The tolerance absorbs the rounding of 25 added float
    // steps.
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4);
    Run(0.25f);
    EXPECT_FLOAT_EQ(group->alpha(), 0);
    EXPECT_FLOAT_EQ(image->color().a, 0.25f);
    EXPECT_FLOAT_EQ(image->color().r, 1);
    EXPECT_EQ(text->color(), Color::red());
    EXPECT_FLOAT_EQ(image->fillAmount(), 0);
    // Killing the panel's game object kills the tweens of its components too.
    Fade(group, 1.0f, 1.0f);
    // The count is 1 because the four finished tweens are no longer alive; only the new fade is
    // left.
    EXPECT_EQ(Kill(go), 1);
}

TEST_F(WidgetTweenTest, TypingAddsOneCharacterAtATimeAndNeverShowsHalfATag) {
    auto* text = GameObject::Create("line")->AddComponent<Text>();
    const std::string line = "<color=yellow>做饭</color>\n已<b>完成</b>!";
    const std::string plain = render::StripRichText(line);  // "做饭\n已完成!"
    // Two characters, a newline, three characters and the exclamation mark make 7, so 0.7 seconds
    // types one character per 0.1.
    ASSERT_EQ(VisibleLength(line), 7u);
    bool done = false;
    Typewrite(text, line, 0.7f)->OnComplete([&] { done = true; });

    std::vector<render::TextRun> fullRuns = render::ParseRichText(line, {}, false, 20);
    for (int step = 1; step <= 6; ++step) {
        Run(0.1f);
        std::string shown = text->displayedText();
        // Exactly `step` characters of what the player will read, no stray markup.
        EXPECT_EQ(VisibleLength(text->text()), static_cast<size_t>(step)) << text->text();
        // Compared in bytes, so a character cut in the middle of its UTF-8 sequence could pass
        // here; the length check above counts characters.
        EXPECT_EQ(plain.substr(0, shown.size()), shown) << text->text();
        EXPECT_EQ(shown.find('<'), std::string::npos) << text->text();
        // Every shown run has the style it has in the finished line.
        for (const auto& run : render::ParseRichText(text->text(), {}, false, 20)) {
            bool matched = false;
            for (const auto& full : fullRuns)
                matched |=
                    full.text.starts_with(run.text) && full.color == run.color && full.bold == run.bold;
            // A prefix match is enough, since the run being typed may still be shorter than its
            // finished form.
            EXPECT_TRUE(matched) << run.text;
        }
    }
    Run(0.1f);
    EXPECT_EQ(text->text(), line);  // the original markup once complete
    EXPECT_TRUE(done);
}

TEST(TypedPrefix, PlainTextAndUnknownTagsAreCharacters) {
    EXPECT_EQ(TypedPrefix("a<x>b", 2), "a<");
    EXPECT_EQ(TypedPrefix("<b>ab</b>", 0), "");
    EXPECT_EQ(TypedPrefix("<size=40>ab</size>c", 1), "<size=40>a</size>");
    // Asking for 5 of 2 characters yields them all, and false leaves the open tag unclosed.
    EXPECT_EQ(TypedPrefix("<b>ab</b>", 5, false), "<b>ab");
    EXPECT_EQ(TypedPrefix("澡堂美食", 3), "澡堂美");
}
