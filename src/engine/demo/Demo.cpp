/*
 * Builds one scene out of the engine's widgets and runs it in a window or headless. RunDemo reads
 * the switches, initialises the engine, loads BuildDemoScene as the scene "demo" and hands over to
 * the engine's loop, optionally after PlayInteraction has sent scripted input. The scene is put
 * together from small helpers: Node places an object, AddImage and AddText give it a graphic, and
 * Panel, Label and MakeButton combine these. Its shapes are computed at start-up, while
 * CurrentLook decides once whether the style kit replaces them. Object names double as lookup keys
 * for the scripted input and for --still, so a renamed object must be renamed there too.
 */
#include "engine/demo/Demo.h"

#include <SDL.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/assets/AssetStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

// A sprite drawn from a coverage function (0..1 per pixel), white, so images tint it.
void AddShapeSprite(render::Renderer* r, const char* name, int w, int h,
                    const std::function<float(float, float)>& cover, Color tint = Color::white()) {
    // The packing below depends on this format: alpha in the top byte, then red, green and blue.
    // If the surface cannot be created, the sprite is simply not registered.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return;
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Four samples per pixel for smooth edges.
            float a = 0;
            // Samples lie at 0.25 and 0.75 of the pixel in each direction. A pixel with three of
            // its four samples inside the shape gets 3 / 4 = 0.75, stored as alpha 191.
            for (int sy = 0; sy < 2; ++sy)
                for (int sx = 0; sx < 2; ++sx) a += cover(x + 0.25f + 0.5f * sx, y + 0.25f + 0.5f * sy);
            a = Mathf::Clamp01(a / 4);
            auto ch = [](float v) { return static_cast<uint32_t>(std::lround(Mathf::Clamp01(v) * 255)); };
            // The pitch is the row length in bytes and may include padding, so rows are stepped by
            // pitch / 4 pixels and not by w. Coverage goes into alpha alone; the colour stays at
            // full strength at the edges.
            px[y * (s->pitch / 4) + x] = (ch(a) << 24) | (ch(tint.r) << 16) | (ch(tint.g) << 8) | ch(tint.b);
        }
    }
    r->Sprites().AddSurface(name, s);
    SDL_FreeSurface(s);
}

// Clamps the point to the rectangle inset by radius and measures how far it had to move. With 48 x
// 48 and radius 16, (2, 2) clamps to (16, 16), a distance of 19.8, and is outside; (2, 24) moves
// only 14 and is inside. The radius must not exceed half of either side, or std::clamp gets a
// lower bound above its upper one.
float RoundRect(float x, float y, float w, float h, float radius) {
    float cx = std::clamp(x, radius, w - radius), cy = std::clamp(y, radius, h - radius);
    float d = std::hypot(x - cx, y - cy);
    return d <= radius ? 1.f : 0.f;
}

void MakeSprites(render::Renderer* r) {
    AddShapeSprite(r, "demo_round", 48, 48, [](float x, float y) { return RoundRect(x, y, 48, 48, 16); });
    // The 20 pixel border exceeds the corner radius of 16, so the curves stay within the
    // unstretched corners and only the middle 48 - 40 = 8 pixels stretch.
    Image::RegisterSpriteBorder("demo_round", {20, 20, 20, 20});
    // Panel frame: a white rounded body inside a darker rim (the rim keeps its width when sliced).
    AddShapeSprite(r, "demo_frame", 48, 48, [](float x, float y) { return RoundRect(x, y, 48, 48, 18); });
    Image::RegisterSpriteBorder("demo_frame", {20, 20, 20, 20});
    // Radius 62 in a half-size of 64 leaves two pixels of margin, so the smoothed edge is not cut
    // off by the sprite's bounds.
    AddShapeSprite(r, "demo_disc", 128, 128,
                   [](float x, float y) { return std::hypot(x - 64, y - 64) <= 62 ? 1.f : 0.f; });
    // An arrow pointing right, to show mirroring.
    AddShapeSprite(r, "demo_arrow", 96, 64, [](float x, float y) {
        // The shaft runs to x = 56 and the head starts at 52, so they overlap without a seam. The
        // head's half-height falls from (92 - 52) * 0.75 = 30 at its base to 0 at the tip.
        bool shaft = x >= 4 && x <= 56 && y >= 22 && y <= 42;
        bool head = x >= 52 && x <= 92 && std::fabs(y - 32) <= (92 - x) * 0.75f;
        return shaft || head ? 1.f : 0.f;
    });
}

GameObject* Node(const char* name, GameObject* parent, Vector2 pos, Vector2 size) {
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->SetAnchoredPosition(pos);
    g->transform()->SetSizeDelta(size);
    return g;
}

Image* AddImage(GameObject* g, const char* sprite, Color c, Image::Type type = Image::Type::Simple) {
    auto* img = g->AddComponent<Image>();
    img->SetSprite(sprite);
    img->SetColor(c);
    img->SetType(type);
    return img;
}

// The text gives up being a raycast target, so a pointer hit goes to the graphic beneath it, such
// as the button that carries the label.
Text* AddText(GameObject* g, const std::string& s, float size, Color c,
              TextAnchor a = TextAnchor::MiddleCenter) {
    auto* t = g->AddComponent<Text>();
    t->SetText(s);
    t->SetFontSize(size);
    t->SetColor(c);
    t->SetAlignment(a);
    t->raycastTarget = false;
    return t;
}

GameObject* Label(GameObject* parent, const std::string& s, Vector2 pos, Vector2 size, float fontSize,
                  Color c, TextAnchor a = TextAnchor::MiddleCenter) {
    GameObject* g = Node("Label", parent, pos, size);
    AddText(g, s, fontSize, c, a);
    return g;
}

// The game's style kit when its sprites are in the asset store, else shapes of the demo's own.
struct Look {
    // The defaults form the complete set of the demo's own shapes. CurrentLook fills this struct
    // by position, so the order of the members must match its initialiser list.
    bool kit = false;
    const char* panel = "demo_frame";
    const char* button = "demo_round";
    const char* row = "demo_round";
    const char* field = "demo_round";
    const char* barBack = "";
    const char* barFill = "";
    const char* toast = "demo_frame";
};

// The choice is made on the first call and kept for the rest of the process. It is all or nothing:
// a single missing sprite out of the seven returns the defaults, so kit art and demo shapes are
// never mixed within a Look.
const Look& CurrentLook() {
    static Look look = [] {
        Look l;
        AssetStore& store = AssetStore::Main();
        store.EnsureIndexed();
        for (const char* n : {"ui_panel", "ui_btn_confirm", "ui_list_item", "ui_input", "ui_progress_back",
                              "ui_progress_fill", "ui_tip_bg"})
            if (!store.Find(AssetKind::Sprite, n)) return l;
        l = {true, "ui_panel", "ui_btn_confirm", "ui_list_item", "ui_input", "ui_progress_back", "ui_progress_fill",
             "ui_tip_bg"};
        return l;
    }();
    return look;
}

// Kit sprites carry their own colours; the demo's white shapes take the tint.
Color Tint(Color c) { return CurrentLook().kit ? Color::white() : c; }

GameObject* Panel(GameObject* parent, const char* name, Vector2 pos, Vector2 size, Color c) {
    GameObject* p = Node(name, parent, pos, size);
    AddImage(p, CurrentLook().panel, Tint(c), Image::Type::Sliced);
    return p;
}

// The size is fixed at 200 x 72. The label sits on a child object because the button's own object
// already carries the image.
Button* MakeButton(GameObject* parent, const char* name, const std::string& label, Vector2 pos, Color c,
                   bool enabled) {
    GameObject* g = Node(name, parent, pos, {200, 72});
    AddImage(g, CurrentLook().button, Tint(c), Image::Type::Sliced);
    auto* b = g->AddComponent<Button>();
    b->SetInteractable(enabled);
    GameObject* l = Node("Text", g, {0, 0}, {0, 0});
    // Makes the label follow the button's rectangle, in place of the zero size it was created
    // with.
    l->transform()->StretchToParent();
    Text* t = AddText(l, label, 30, Color::white());
    t->SetBold(true);
    auto* o = l->AddComponent<Outline>();
    o->effectColor = {0, 0, 0, 0.35f};
    o->effectDistance = 2;
    return b;
}

// Fades its canvas group in and out, so the demo always has something moving.
struct Fader : Behaviour {
    float phase = 0;
    void Update() override {
        phase += Time::deltaTime;
        // Alpha swings between 0.55 - 0.45 = 0.1 and 0.55 + 0.45 = 1.0. One full cycle takes 2 *
        // pi / 1.5, about 4.2 seconds. Without a CanvasGroup on the object only the phase
        // advances.
        if (auto* cg = GetComponent<CanvasGroup>()) cg->SetAlpha(0.55f + 0.45f * std::cos(phase * 1.5f));
    }
};

}  // namespace

// Runs as the loader of the scene "demo". Panels go under the canvas's base layer and the toast
// under its pop layer, while the backdrop belongs to a separate world layer. With no current
// engine or no renderer the shapes are not made, but the object tree is still built.
void BuildDemoScene() {
    if (Engine* e = Engine::Current(); e && e->renderer()) MakeSprites(e->renderer());
    const Color ink = Color::FromBytes(0x3b, 0x2a, 0x20);
    const Color cream = Color::FromBytes(0xff, 0xf6, 0xe6);
    const Color orange = Color::FromBytes(0xf0, 0x8a, 0x24);
    const Color teal = Color::FromBytes(0x2a, 0x9d, 0x8f);

    GameObject* world = Canvas::CreateWorldLayer();
    GameObject* sky = Node("Backdrop", world, {0, 0}, {4000, 4000});
    AddImage(sky, "", Color::FromBytes(0xfb, 0xe3, 0xc4));

    Canvas* canvas = Canvas::Create();
    GameObject* base = canvas->gameObject()->Find("BaseLayer");
    GameObject* top = canvas->gameObject()->Find("TopLayer");
    GameObject* pop = canvas->gameObject()->Find("PopLayer");

    // Title panel with rich text in Chinese and emoji.
    GameObject* title = Panel(base, "TitlePanel", {0, 555}, {700, 200}, cream);
    Label(title, "<color=#d0021b>澡堂</color><b>美食坊</b> 🍜🍣🛁", {0, 30}, {660, 70}, 48, ink);
    Label(title, "富文本：<color=teal>青色</color>、<size=22>小字</size>、<b>加粗</b>、换行\n第二行 😀👍",
          {0, -40}, {660, 80}, 26, ink);

    // Scroll list of forty rows.
    GameObject* listPanel = Panel(base, "ListPanel", {-170, 80}, {340, 700}, cream);
    Label(listPanel, "订单列表", {0, 300}, {300, 50}, 32, ink);
    GameObject* viewport = Node("Viewport", listPanel, {0, -36}, {300, 590});
    // At alpha 0.01 the image is practically invisible, yet it gives the viewport a graphic of its
    // own, so the gaps between rows can take the pointer too.
    AddImage(viewport, "", Color{1, 1, 1, 0.01f});
    viewport->AddComponent<RectMask>();
    GameObject* content = Node("Content", viewport, {0, 0}, {0, 0});
    // Anchored along the viewport's top edge with the pivot at the top centre, the content takes
    // the viewport's width and grows downwards as rows are added, which keeps the first row at the
    // top.
    content->transform()->SetAnchors({0, 1}, {1, 1});
    content->transform()->SetPivot({0.5f, 1});
    content->transform()->SetSizeDelta({0, 0});
    auto* vlg = content->AddComponent<VerticalLayoutGroup>();
    vlg->spacing = 8;
    vlg->padding = {6, 6, 6, 6};
    // The layout sets the row widths, so the 280 given to each row below is only a starting value.
    vlg->childControlWidth = true;
    vlg->childForceExpandWidth = true;
    auto* fit = content->AddComponent<ContentSizeFitter>();
    // The content's height follows from its rows: 40 rows of 56, 39 gaps of 8 and 12 of padding
    // come to 2564, against a viewport of 590. Without the fitter it would keep its zero height
    // and leave nothing to scroll.
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    const char* foods[] = {"🍜 拉面", "🍣 寿司", "🥟 饺子", "🍡 团子", "🍢 关东煮"};
    for (int i = 0; i < 40; ++i) {
        GameObject* row = Node("Row", content, {0, 0}, {280, 56});
        AddImage(row, CurrentLook().row,
                 Tint(i % 2 ? Color::FromBytes(0xff, 0xe0, 0xb8) : Color::FromBytes(0xff, 0xec, 0xd2)),
                 Image::Type::Sliced);
        // For i = 6 this writes number 7, the second food (6 % 5 = 1) and the count 6 * 3 + 2 =
        // 20.
        Label(row, std::to_string(i + 1) + ". " + foods[i % 5] + "  ×" + std::to_string(i * 3 + 2), {0, 0},
              {260, 50}, 24, ink, TextAnchor::MiddleLeft);
    }
    auto* scroll = listPanel->AddComponent<ScrollRect>();
    // The scroll rect sits on the panel, not on the viewport, so both parts have to be named
    // explicitly.
    scroll->content = content->transform();
    scroll->viewport = viewport->transform();

    // Filled bars.
    GameObject* bars = Panel(base, "BarsPanel", {185, 240}, {340, 380}, cream);
    Label(bars, "进度", {0, 150}, {300, 50}, 32, ink);
    GameObject* track = Node("Track", bars, {0, 90}, {280, 36});
    AddImage(track, CurrentLook().barBack, Tint(Color::FromBytes(0xe8, 0xd5, 0xc0)), Image::Type::Sliced);
    // Four units smaller than the track on each side, which leaves a rim of the track visible.
    GameObject* fill = Node("Fill", track, {0, 0}, {272, 28});
    Image* fi = AddImage(fill, CurrentLook().barFill, Tint(orange), Image::Type::Filled);
    fi->SetFillMethod(Image::FillMethod::Horizontal);
    // The label below is plain text, not derived from this amount; change both together. The same
    // holds for the ring's 0.4 and its 40%.
    fi->SetFillAmount(0.65f);
    Label(track, "65%", {0, 0}, {280, 36}, 22, Color::white());
    GameObject* ringBg = Node("RingBack", bars, {0, -50}, {180, 180});
    AddImage(ringBg, "demo_disc", Color::FromBytes(0xe8, 0xd5, 0xc0));
    GameObject* ring = Node("Ring", bars, {0, -50}, {180, 180});
    // The ring is a stack of three discs: the pale back, this teal one filled for 0.4 * 360 = 144
    // degrees from the top, and a smaller one in the panel's cream. The cream disc must come last
    // to cover the middle; it leaves a band about 29 units wide.
    Image* ri = AddImage(ring, "demo_disc", teal, Image::Type::Filled);
    ri->SetFillMethod(Image::FillMethod::Radial360);
    ri->SetFillOrigin(Image::FillOrigin::Top);
    ri->SetFillAmount(0.4f);
    GameObject* hole = Node("Hole", bars, {0, -50}, {120, 120});
    AddImage(hole, "demo_disc", cream);
    Label(hole, "40%", {0, 0}, {120, 60}, 30, ink);

    // Buttons, enabled and disabled, and a text field.
    GameObject* btns = Panel(base, "ButtonPanel", {185, -200}, {340, 460}, cream);
    int clicks = 0;
    Button* ok = MakeButton(btns, "OkButton", "领取", {0, 160}, orange, true);
    Text* counter = Label(btns, "点击次数：0", {0, 95}, {300, 40}, 24, ink)->GetComponent<Text>();
    // The count is captured by value and the lambda is mutable, so the running total lives inside
    // the listener. A reference to clicks would dangle once this function returns. The captured
    // Text must exist for as long as the button can be clicked.
    ok->onClick.AddListener(
        [counter, clicks]() mutable { counter->SetText("点击次数：" + std::to_string(++clicks)); });
    MakeButton(btns, "LockedButton", "未解锁", {0, 20}, orange, false);
    GameObject* field = Node("NameField", btns, {0, -80}, {280, 60});
    AddImage(field, CurrentLook().field, Color::white(), Image::Type::Sliced);
    GameObject* ph = Node("Placeholder", field, {0, 0}, {250, 50});
    AddText(ph, "输入名字…", 24, Color{0.5f, 0.45f, 0.4f, 1}, TextAnchor::MiddleLeft);
    GameObject* ft = Node("Text", field, {0, 0}, {250, 50});
    Text* fieldText = AddText(ft, "", 24, ink, TextAnchor::MiddleLeft);
    auto* input = field->AddComponent<InputField>();
    // The field needs to be told which of its two text children shows the typed text and which the
    // hint.
    input->textComponent = fieldText;
    input->placeholder = ph->GetComponent<Text>();
    input->characterLimit = 12;

    // A mirrored object next to its original.
    GameObject* arrows = Node("Arrows", btns, {0, -175}, {300, 80});
    GameObject* a1 = Node("Arrow", arrows, {-70, 0}, {96, 64});
    AddImage(a1, "demo_arrow", teal);
    GameObject* a2 = Node("ArrowMirrored", arrows, {70, 0}, {96, 64});
    AddImage(a2, "demo_arrow", orange);
    // Half a turn about y maps x to -x and leaves y alone, so the arrow points left. The sprite is
    // then seen from behind, which shows that such faces are drawn.
    a2->transform()->SetLocalEulerAngles({0, 180, 0});

    // A fading pop-up over everything, with a canvas group.
    GameObject* toast = Node("FadingPanel", pop, {0, -540}, {600, 120});
    AddImage(toast, CurrentLook().toast, Tint(Color{0.15f, 0.12f, 0.1f, 0.9f}), Image::Type::Sliced);
    // Fader overwrites this from its first update on. The value matters when --still switches
    // Fader off before the first frame.
    toast->AddComponent<CanvasGroup>()->SetAlpha(0.6f);
    Label(toast, "提示：<color=yellow>金币不足</color> 💰 半透明淡入淡出", {0, 0}, {560, 100}, 28,
          Color::white());
    toast->AddComponent<Fader>();
    (void)top;
}

// Drives the demo through the event system as a player would, to show the widgets respond.
void PlayInteraction(Engine& engine) {
    // One frame runs first so that layout has settled before any positions are read.
    engine.Frame(1.0f / 60);
    EventSystem& es = EventSystem::Current();
    auto centre = [](const char* path) {
        // An unknown name yields the origin, so the scripted click still happens but lands at (0,
        // 0).
        GameObject* g = GameObject::FindGlobal(path);
        return g ? Vector2(g->transform()->position()) : Vector2{};
    };
    // Three clicks take the counter from 0 to 3.
    for (int i = 0; i < 3; ++i) es.Click(centre("OkButton"));
    es.Click(centre("LockedButton"));  // disabled: no effect
    Vector2 list = centre("Viewport");
    es.PointerDown(list);
    // Drags upwards by 12 * 25 = 300 units with a frame after each step, so the list follows
    // gradually. The release uses the same final point and adds no further movement.
    for (int i = 1; i <= 12; ++i) {
        es.PointerMove(list + Vector2{0, i * 25.f});
        engine.Frame(1.0f / 60);
    }
    es.PointerUp(list + Vector2{0, 300});
    // The click gives the field the focus, which the text events after it rely on.
    es.Click(centre("NameField"));
    es.TextInput("小明");
    // Leaves an input-method composition uncommitted, so the field is shown in the middle of
    // typing.
    es.TextEditing("ni", 2);
    engine.Frame(1.0f / 60);
}

int RunDemo(int argc, char** argv) {
    bool headless = false, still = false, interact = false;
    // Arguments that match none of these are passed over, as the screenshot options are read from
    // the same list further down.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--headless") == 0) headless = true;
        if (std::strcmp(argv[i], "--still") == 0) still = true;        // nothing moves: for idle measurements
        if (std::strcmp(argv[i], "--interact") == 0) interact = true;  // taps, drags and typing, scripted
    }
    // The dummy driver has no window to show, so it implies headless even without the switch.
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (driver && std::strcmp(driver, "dummy") == 0) headless = true;
    EngineOptions o;
    o.title = "engine demo";
    o.headless = headless;
    // Both sizes have nearly the same aspect ratio (750 / 1334 = 0.562, 450 / 800 = 0.563), so the
    // layout is alike in either mode.
    o.width = headless ? 750 : 450;
    o.height = headless ? 1334 : 800;
    Engine engine;
    if (!engine.Init(o)) return 1;
    World::Get().RegisterScene("demo", BuildDemoScene);
    World::Get().LoadScene("demo");
    // This has to follow LoadScene, which creates the panel, and precede the interaction, which
    // already runs frames.
    if (still)
        if (GameObject* fading = GameObject::FindGlobal("FadingPanel"))
            fading->GetComponent<Fader>()->SetEnabled(false);
    // Plays 1 + 12 + 1 = 14 frames before the main loop starts, so a screenshot requested below
    // shows the result.
    if (interact) PlayInteraction(engine);
    ScreenshotRequest shot = ParseScreenshotArgs(argc, argv);
    if (shot.requested()) engine.RequestScreenshot(shot);
    int rc = engine.Run();
    spdlog::info("demo: SDL up in {:.1f} ms, first frame {:.1f} ms later, {} frames drawn",
                 engine.sdlStartMs(), engine.firstFrameMs(), engine.framesDrawn());
    // The scene's objects go first, while the engine they use is still up.
    World::Get().Reset();
    engine.Shutdown();
    return rc;
}

}  // namespace engine
