/*
 * Checks the canvas scaling rule, then transforms, text, images, an input field, a grid layout and
 * the handling of SDL events. The scaling tests call pure functions with window sizes; the others
 * run on a headless engine, where objects are placed under layers and read back directly or after
 * a frame. SDL events are built by hand and passed to the engine, so the whole path from pixel or
 * key to callback is covered.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineFixture.h"
#include "engine/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

TEST(CanvasRule, MatchesWidthOnTallScreensAndHeightOnWideOnes) {
    struct Case {
        int w, h;
        float match;
        float canvasW, canvasH;
    };
    // Match 0 fits the width: 1080 / 750 gives a scale of 1.44, and 2340 / 1.44 = 1625. Match 1
    // fits the height: 2048 / 1334 is about 1.535, which makes 1536 pixels 1000.5 units wide. The
    // last case is close to the limit, since 1080 / 1920 = 0.5625 is just above the reference 750
    // / 1334, about 0.5622, and so already matches height.
    for (Case c : {Case{1080, 2340, 0, 750, 1625}, Case{1536, 2048, 1, 1000.5f, 1334},
                   Case{750, 1334, 0, 750, 1334}, Case{1080, 1920, 1, 750.375f, 1334}}) {
        float m = Canvas::MatchFor(c.w, c.h);
        EXPECT_EQ(m, c.match) << c.w << "x" << c.h;
        CanvasLayout l = Canvas::Compute(c.w, c.h, {750, 1334}, m);
        EXPECT_NEAR(l.width, c.canvasW, 0.01) << c.w << "x" << c.h;
        EXPECT_NEAR(l.height, c.canvasH, 0.01) << c.w << "x" << c.h;
    }
    // Exactly the reference shape counts as tall (the comparison is "below").
    EXPECT_EQ(Canvas::MatchFor(375, 667), 0);
}

TEST(CanvasRule, LandscapeWindowIsPillarboxed) {
    CanvasLayout l = Canvas::Compute(1920, 1080, {750, 1334}, 1);
    EXPECT_NEAR(l.height, 1334, 0.01);
    // The canvas stops widening at three quarters of its height, 1000.5 units. At 1080 / 1334
    // pixels per unit that is 810 pixels, which leaves a bar of 555 on either side of a 1920
    // window.
    EXPECT_NEAR(l.width, 1334 * 0.75f, 0.5);
    EXPECT_GT(l.offsetX, 0);
    // The centre of the screen is the canvas origin; the top-left of the game area is (-w/2, h/2).
    Vector2 c = l.ScreenToCanvas({960, 540});
    EXPECT_NEAR(c.x, 0, 0.5);
    EXPECT_NEAR(c.y, 0, 0.5);
    // Screen y grows downwards and canvas y upwards, so pixel row 0 maps to plus half the height.
    Vector2 tl = l.ScreenToCanvas({l.offsetX, 0});
    EXPECT_NEAR(tl.x, -l.width / 2, 0.01);
    EXPECT_NEAR(tl.y, l.height / 2, 0.01);
}

using Widgets = enginetest::HeadlessEngine;

TEST_F(Widgets, WorldObjectsProjectExactlyOntoTheCanvas) {
    GameObject* world = Canvas::CreateWorldLayer();
    GameObject* line = Box("Line", world, {100, -40}, {10, 10});
    line->transform()->SetLocalScale({2, 2, 1});
    GameObject* seat = Box("Seat", line, {30, 20}, {10, 10});
    Vector3 p = Canvas::WorldToCanvasPoint(seat->transform()->position());
    // The parent's scale doubles the child's offset: 100 + 2 * 30 = 160 and -40 + 2 * 20 = 0.
    EXPECT_FLOAT_EQ(p.x, 160);
    EXPECT_FLOAT_EQ(p.y, 0);
    // A canvas element placed at that point lands on the same spot.
    GameObject* hand = Box("Hand", Layer("PopLayer"), {p.x, p.y}, {10, 10});
    EXPECT_EQ(hand->transform()->position(), seat->transform()->position());
}

TEST_F(Widgets, MirroringTurnsAboutTheVerticalAxis) {
    GameObject* g = Box("Finger", Layer("BaseLayer"), {50, 0}, {100, 40});
    // Half a turn about y negates local x. The box is centred at 50 and 100 wide, so it still
    // covers 0 to 100, but with its sides exchanged.
    g->transform()->SetLocalEulerAngles({0, 180, 0});
    Affine2D m = g->transform()->localToWorld();
    EXPECT_TRUE(m.Mirrored());
    auto c = g->transform()->GetWorldCorners();
    // Left and right swap places; top and bottom stay.
    EXPECT_NEAR(c[0].x, 100, 1e-3);  // bottom-left corner is now on the right
    EXPECT_NEAR(c[3].x, 0, 1e-3);
    EXPECT_NEAR(c[1].y, 20, 1e-3);
    // The hit test has to work for a mirrored transform too: (10, 0) is inside the box even though
    // its corners now run the other way round.
    EXPECT_TRUE(g->transform()->ContainsWorldPoint({10, 0}));
}

TEST_F(Widgets, ReparentKeepsScreenPositionWhenAsked) {
    GameObject* a = Box("A", Layer("BaseLayer"), {100, 100}, {10, 10});
    GameObject* b = Box("B", Layer("TopLayer"), {-200, 50}, {10, 10});
    Vector3 before = a->transform()->position();
    // With true the world position is kept and the local one recomputed: (100, 100) seen from B at
    // (-200, 50) is (300, 50). With false the local values are kept instead, so the same (300, 50)
    // is what remains under PopLayer.
    a->SetParent(b, true);
    EXPECT_NEAR(a->transform()->position().x, before.x, 1e-3);
    EXPECT_NEAR(a->transform()->position().y, before.y, 1e-3);
    a->SetParent(Layer("PopLayer"), false);
    EXPECT_EQ(a->transform()->anchoredPosition(), (Vector2{300, 50}));
}

TEST_F(Widgets, RichTextTagsAreHonouredAndInvalidOnesShown) {
    auto* t = Box("T", Layer("BaseLayer"), {0, 0}, {400, 100})->AddComponent<Text>();
    t->SetText("<color=yellow>完成</color>\n已完成<b>!</b>");
    EXPECT_EQ(t->displayedText(), "完成\n已完成!");
    auto runs = t->runs();
    // At least three runs are needed, for the coloured, plain and bold parts. Only the first and
    // last are looked at, so the plain middle may be split further.
    ASSERT_GE(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, "完成");
    EXPECT_EQ(runs[0].color, (render::Color{255, 255, 0, 255}));
    EXPECT_TRUE(runs.back().bold);
    // An unknown tag name and a size that is not a number are both left in the text as written,
    // closing tag included.
    t->SetText("<colour=red>x</colour> <size=abc>y");
    EXPECT_EQ(t->displayedText(), "<colour=red>x</colour> <size=abc>y");
    t->SetRichText(false);
    // With rich text off, even a valid tag is plain text.
    t->SetText("<b>raw</b>");
    EXPECT_EQ(t->displayedText(), "<b>raw</b>");
}

TEST_F(Widgets, TextMeasuresAndWrapsToItsWidth) {
    auto* t = Box("T", Layer("BaseLayer"), {0, 0}, {200, 100})->AddComponent<Text>();
    t->SetFontSize(30);
    t->SetText("中文");
    float oneLine = t->preferredHeight();
    EXPECT_GT(t->preferredWidth(), 50);
    // Sixteen characters at size 30 need roughly 480 units, so a width of 200 forces three lines.
    // The factor of 2.5 leaves room for line spacing that is not an exact multiple.
    t->SetText("中文中文中文中文中文中文中文中文");
    EXPECT_GT(t->preferredHeight(), oneLine * 2.5f) << "long Chinese text wraps within 200 units";
    t->SetText("一\n二");
    EXPECT_GT(t->preferredHeight(), oneLine * 1.5f);
}

TEST_F(Widgets, ImageFillAndNativeSize) {
    GameObject* g = Box("Bar", Layer("BaseLayer"), {0, 0}, {300, 20});
    auto* img = g->AddComponent<Image>();
    img->SetType(Image::Type::Filled);
    // Values outside 0 to 1 are clamped when set, so 1.5 reads back as 1 and -1 as 0.
    img->SetFillAmount(1.5f);
    EXPECT_FLOAT_EQ(img->fillAmount(), 1);
    img->SetFillAmount(-1);
    EXPECT_FLOAT_EQ(img->fillAmount(), 0);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 37, 21, 32, SDL_PIXELFORMAT_ARGB8888);
    engine_->renderer()->Sprites().AddSurface("test_native", s);
    // The surface is gone before SetNativeSize() runs, so the 37 by 21 size has to come from what
    // the sprite store holds.
    SDL_FreeSurface(s);
    img->SetSprite("test_native");
    img->SetNativeSize();
    EXPECT_EQ(g->transform()->size(), (Vector2{37, 21}));
    // Borders are registered by sprite name, and an image that already shows the sprite sees them
    // too. The third number is the right-hand border.
    Image::RegisterSpriteBorder("test_native", {3, 4, 5, 6});
    EXPECT_EQ(img->border().right, 5);
}

TEST_F(Widgets, InputFieldTakesTypedAndComposedText) {
    GameObject* f = Box("Field", Layer("BaseLayer"), {0, 0}, {300, 60});
    f->AddComponent<Image>();
    GameObject* tg = Box("Text", f, {0, 0}, {280, 50});
    auto* text = tg->AddComponent<Text>();
    GameObject* ph = Box("Placeholder", f, {0, 0}, {280, 50});
    ph->AddComponent<Text>()->SetText("输入…");
    auto* input = f->AddComponent<InputField>();
    input->textComponent = text;
    input->placeholder = ph->GetComponent<Text>();
    input->characterLimit = 4;
    std::string ended;
    // The listener writes to a local by reference; it is raised when editing ends, not on each
    // keystroke.
    input->onEndEdit.AddListener([&](const std::string& s) { ended = s; });
    Step();

    Input().TextInput("ignored");  // not focused yet
    EXPECT_EQ(input->text(), "");
    Input().Click({0, 0});
    ASSERT_TRUE(input->isFocused());
    Input().TextEditing("ni", 2);  // IME composition shows in place, placeholder hides
    // The unfinished composition is put in the Text component so that the user sees it while
    // typing.
    EXPECT_EQ(text->text(), "ni");
    EXPECT_FALSE(ph->activeSelf());
    Input().TextInput("你好");
    Input().TextInput("👍");
    EXPECT_EQ(input->text(), "你好👍");
    // The caret moves to just before the emoji, so Backspace removes the character ahead of it.
    // Both operations step over whole code points, although these take three and four bytes in
    // UTF-8.
    Input().Key(ITextInputHandler::Key::Left);
    Input().Key(ITextInputHandler::Key::Backspace);  // removes 好, a whole code point
    EXPECT_EQ(input->text(), "你👍");
    // Two code points are present and four are allowed, so only "ab" fits. It goes in at the
    // caret, between the two characters, and the rest is dropped.
    Input().TextInput("abcdef");  // limit of four code points
    EXPECT_EQ(input->text(), "你ab👍");
    // The text box is 280 wide and centred, so -140 is its left edge; with text before it the
    // caret must lie to the right of that.
    EXPECT_GT(input->CaretLocalX(), -140);
    Input().Click({0, 400});  // tapping elsewhere ends the edit
    EXPECT_FALSE(input->isFocused());
    EXPECT_EQ(ended, "你ab👍");
}

TEST_F(Widgets, StillScreenIsNotRedrawn) {
    Box("Panel", Layer("BaseLayer"), {0, 0}, {100, 100})->AddComponent<Image>();
    Step();
    // The count is taken after one frame has drawn the new panel. From then on a frame is drawn
    // only when something visible has changed, so thirty idle steps add nothing.
    uint64_t drawn = engine_->framesDrawn();
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_EQ(engine_->framesDrawn(), drawn);
    Layer("BaseLayer")->Find("Panel")->transform()->SetAnchoredPosition({5, 5});
    Step();
    EXPECT_EQ(engine_->framesDrawn(), drawn + 1);
    // Setting the same position again must not mark the screen as changed.
    Layer("BaseLayer")->Find("Panel")->transform()->SetAnchoredPosition({5, 5});  // no change
    Step();
    EXPECT_EQ(engine_->framesDrawn(), drawn + 1);
}

TEST_F(Widgets, WindowEventsPauseAndResumeTheApp) {
    struct Counter : Behaviour {
        int updates = 0, pauses = 0, resumes = 0;
        void Update() override { ++updates; }
        // One callback serves both directions: true counts as a pause and false as a resume.
        void OnApplicationPause(bool p) override { (p ? pauses : resumes)++; }
    };
    auto* c = GameObject::Create("C")->AddComponent<Counter>();
    Step();
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    engine_->HandleEvent(e);
    EXPECT_TRUE(Application::isPaused());
    int before = c->updates;
    // While paused a step still runs but Update() is not called. After the restore event the next
    // step gives exactly one update, with no catching up for the skipped one.
    Step();
    EXPECT_EQ(c->updates, before);
    e.window.event = SDL_WINDOWEVENT_RESTORED;
    engine_->HandleEvent(e);
    Step();
    EXPECT_EQ(c->updates, before + 1);
    EXPECT_EQ(c->pauses, 1);
    EXPECT_EQ(c->resumes, 1);
}

TEST_F(Widgets, EscapeRaisesBack) {
    int backs = 0;
    Input().onBack.AddListener([&] { ++backs; });
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_ESCAPE;
    engine_->HandleEvent(e);
    EXPECT_EQ(backs, 1);
    // SDL marks key-down events from a held key as repeats. Those must not go back again, or one
    // long press would leave several screens.
    e.key.repeat = 1;  // the key held down
    engine_->HandleEvent(e);
    EXPECT_EQ(backs, 1);
}

TEST_F(Widgets, ScreenshotWritesAPng) {
    Box("Panel", Layer("BaseLayer"), {0, 0}, {100, 100})->AddComponent<Image>()->SetColor(Color::red());
    auto file = std::filesystem::temp_directory_path() / "engine_test_shot.png";
    // A file left by an earlier run would satisfy the size check, so it is removed first.
    std::filesystem::remove(file);
    ASSERT_TRUE(engine_->SaveScreenshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 100u);
    std::filesystem::remove(file);
}

}  // namespace

namespace {

TEST_F(Widgets, MouseAndTouchEventsReachButtonsInCanvasUnits) {
    int clicks = 0;
    GameObject* g = Box("Btn", Layer("BaseLayer"), {100, 200}, {80, 80});
    g->AddComponent<Image>();
    g->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    // 750 × 1334 pixels: canvas (100, 200) is pixel (475, 467).
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 475;
    e.button.y = 467;
    engine_->HandleEvent(e);
    // The same event object is reused for the release, so the coordinates stay those of the press
    // and the pair forms a click.
    e.type = SDL_MOUSEBUTTONUP;
    engine_->HandleEvent(e);
    EXPECT_EQ(clicks, 1);
    SDL_Event t{};
    t.type = SDL_FINGERDOWN;
    t.tfinger.fingerId = 3;
    // SDL reports finger positions as fractions of the window, so the pixel is divided by the
    // window size to reach the same point as the mouse.
    t.tfinger.x = 475.f / 750;
    t.tfinger.y = 467.f / 1334;
    engine_->HandleEvent(t);
    t.type = SDL_FINGERUP;
    engine_->HandleEvent(t);
    EXPECT_EQ(clicks, 2);
}

TEST_F(Widgets, GridFillsRowsFromTheUpperLeft) {
    GameObject* grid = Box("Grid", Layer("BaseLayer"), {0, 0}, {330, 400});
    auto* g = grid->AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {15, 10};
    g->padding = {0, 0, 0, 0};
    // The size of 1 by 1 is replaced by the cell size, as the last check shows.
    for (int i = 0; i < 7; ++i) Box("Cell", grid, {0, 0}, {1, 1});
    g->Rebuild();
    // Three columns fit in 330 units (3 × 100 + 2 × 15 = 330).
    auto pos = [&](int i) { return grid->GetChild(i)->transform()->position(); };
    EXPECT_FLOAT_EQ(pos(0).x, -165 + 50);
    EXPECT_FLOAT_EQ(pos(0).y, 200 - 25);
    // A column step is 100 + 15 = 115, so the third column lies 230 right of the first. A row step
    // is 50 + 10 = 60, which is where cell 3 starts the second row.
    EXPECT_FLOAT_EQ(pos(2).x, -165 + 50 + 230);
    EXPECT_FLOAT_EQ(pos(3).y, 200 - 25 - 60);
    // Axis 1 is vertical. Seven cells in three columns make three rows, the last with a single
    // cell, so 150 + 20 = 170.
    EXPECT_FLOAT_EQ(g->PreferredSize(1), 3 * 50 + 2 * 10);
    EXPECT_EQ(grid->GetChild(6)->transform()->size(), (Vector2{100, 50}));
}

}  // namespace
