/*
 * Builds small screens in the headless engine and expects CheckLayout to report each planted fault
 * by kind and object path, and nothing else. Two kinds occur: a text that does not fit its box and
 * a button partly off the screen. Helpers place labels and buttons, and Check runs a frame before
 * looking. Tests that go through a table start each row with an empty world, so one row's problems
 * cannot be counted in the next.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

class LayoutChecks : public enginetest::HeadlessEngine {
protected:
    // The zero-length frame lets changes made since the last check take effect while no time
    // passes, so a test can alter an object and check again.
    std::vector<LayoutProblem> Check() {
        Step(0);
        return CheckLayout(*engine_->renderer());
    }
    Text* Label(const char* name, Vector2 size, const std::string& text, float fontSize = 28) {
        auto* t = Box(name, Layer("PopLayer"), {0, 0}, size)->AddComponent<Text>();
        t->SetText(text);
        t->SetFontSize(fontSize);
        return t;
    }
    Button* Btn(const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
        GameObject* g = Box(name, parent, pos, size);
        g->AddComponent<Image>();
        return g->AddComponent<Button>();
    }
};

TEST_F(LayoutChecks, TextThatFitsPassesAndTextCutOffOrRunningPastItsBoxIsNamed) {
    // At 28 units a Chinese character is about 28 wide, so the eight-character text needs some
    // 224. A box of 120 takes four to a line, hence two lines: they fit a height of 90 but not 50.
    // Without wrapping the single line runs past 120.
    struct Case {
        const char* what;
        Vector2 box;
        std::string text;
        bool wrap;
        bool fits;
    } cases[] = {
        {"one short line", {300, 50}, "金币不足", true, true},
        {"two lines in a box for two", {120, 90}, "每秒收入增加一倍", true, true},
        {"wrapped lines below the box", {120, 50}, "每秒收入增加一倍", true, false},
        {"a line that may not wrap, too long", {120, 50}, "每秒收入增加一倍", false, false},
        {"a box too low for one line", {300, 20}, "金币不足", true, false},
        {"rich-text tags take no room", {300, 50}, "<color=#ff0000>金币</color>不足", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World::Get().Reset();
        // The reset clears the world the former canvas lived in, so the fixture's pointer has to
        // be set anew before a label is placed.
        canvas_ = Canvas::Create();
        Text* t = Label("Label", c.box, c.text);
        t->SetHorizontalOverflow(c.wrap);
        const auto problems = Check();
        if (c.fits) {
            // The message is evaluated only when the check fails, that is when there is a first
            // problem; on an empty list front() is not called.
            EXPECT_TRUE(problems.empty()) << Describe(problems.front());
        } else {
            // ASSERT ends the test here if the list is empty, as the lines below index into it.
            ASSERT_EQ(problems.size(), 1u);
            EXPECT_EQ(problems[0].kind, LayoutProblem::Kind::TextDoesNotFit);
            EXPECT_EQ(problems[0].path, "Canvas/PopLayer/Label");
        }
    }
}

// A folder's path has nowhere to break: with a smallest size the text shrinks until it fits its
// box, however long the path, instead of showing only its first line.
TEST_F(LayoutChecks, TextWithASmallestSizeShrinksToFitItsBox) {
    const std::string shortPath = "存放位置：/home/ann/.local/share/zaotang";
    const std::string longPath = "存放位置：/home/firstname.lastname/.local/share/zaotang/with/more/folders";
    for (const std::string& text : {shortPath, longPath}) {
        SCOPED_TRACE(text);
        World::Get().Reset();
        canvas_ = Canvas::Create();
        Text* t = Label("Path", {420, 56}, text, 22);
        // Must fail first, or the pass after setting the smallest size would prove nothing.
        EXPECT_FALSE(Check().empty()) << "too long for the box at its own size";
        t->SetMinFontSize(10);
        EXPECT_TRUE(Check().empty());
        // The style gives the size in use after shrinking, which has to be below the wanted 22 and
        // no lower than the minimum of 10.
        EXPECT_LT(t->style().fontSize, 22);
        EXPECT_GE(t->style().fontSize, 10);
    }
}

TEST_F(LayoutChecks, HiddenAndFadedOutTextsAreNotChecked) {
    // The box is far too small for the sentence, so either label would be reported if it were
    // checked.
    Text* hidden = Label("Hidden", {40, 20}, "很长很长很长很长的一句话");
    hidden->gameObject()->SetActive(false);
    Text* faded = Label("Faded", {40, 20}, "很长很长很长很长的一句话");
    faded->gameObject()->AddComponent<CanvasGroup>()->SetAlpha(0);
    EXPECT_TRUE(Check().empty());
    faded->gameObject()->GetComponent<CanvasGroup>()->SetAlpha(1);
    // Exactly one: the faded label counts again once it is visible, which shows that its alpha was
    // what excluded it, and the inactive one stays out.
    EXPECT_EQ(Check().size(), 1u);
}

TEST_F(LayoutChecks, ButtonsPartlyOffTheScreenAreNamedUnlessMaskedOrCoveringIt) {
    // The fixture's screen: x -375…375, y -667…667.
    struct Case {
        const char* what;
        Vector2 pos, size;
        bool masked;  // inside a 300 × 300 mask at the centre
        bool problem;
    } cases[] = {
        {"on the screen", {0, 0}, {200, 80}, false, false},
        {"touching the edge", {275, 0}, {200, 80}, false, false},
        {"past the right edge", {300, 0}, {200, 80}, false, true},
        {"past the top", {0, 650}, {200, 80}, false, true},
        {"wholly off the screen", {900, 0}, {200, 80}, false, false},
        {"a backdrop over the whole screen", {0, 0}, {2000, 3000}, false, false},
        {"a list row its mask cuts to the screen", {0, 200}, {200, 1200}, true, false},
        {"a list row scrolled out of its mask", {0, 500}, {200, 100}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World::Get().Reset();
        canvas_ = Canvas::Create();
        GameObject* parent = Layer("PopLayer");
        if (c.masked) {
            parent = Box("Viewport", parent, {0, 0}, {300, 300});
            parent->AddComponent<RectMask>();
        }
        Btn("Btn", parent, c.pos, c.size);
        const auto problems = Check();
        ASSERT_EQ(problems.size(), c.problem ? 1u : 0u);
        if (c.problem) {
            EXPECT_EQ(problems[0].kind, LayoutProblem::Kind::ButtonPartlyOffScreen);
        }
    }
}

}  // namespace

namespace {
// The world layer: its texts are checked like the canvas's (a decoration's sign), its buttons not
// (a scene larger than the screen).
TEST_F(LayoutChecks, WorldLayerTextsAreCheckedAndItsButtonsAreNot) {
    // Created without a parent, so it stands beside the canvas and the reported path starts with
    // its own name.
    GameObject* scene = GameObject::Create("World");
    Text* sign = Box("Sign", scene, {0, 0}, {120, 50})->AddComponent<Text>();
    sign->SetText("每秒收入增加一倍");
    sign->SetFontSize(28);
    sign->SetHorizontalOverflow(false);
    // The same place and size are a fault on the canvas in the table above, so a single problem
    // below shows that the button was passed over.
    Btn("EdgeBtn", scene, {300, 0}, {200, 80});  // past the right edge
    const auto problems = Check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].kind, LayoutProblem::Kind::TextDoesNotFit);
    EXPECT_EQ(problems[0].path, "World/Sign");
}
}  // namespace
