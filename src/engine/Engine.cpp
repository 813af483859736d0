#include "engine/Engine.h"

#include <SDL.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/assets/AssetStore.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"

namespace engine {
namespace {
// Not owned: the engine whose Init last got as far as a renderer, until that engine shuts down.
Engine* g_current = nullptr;

void DrawTree(GameObject* g, DrawContext& ctx) {
    if (!g->activeSelf() || g->IsDestroyed()) return;
    float saved = ctx.alpha;
    for (auto& c : g->components()) {
        if (c->drawRole() != Component::DrawRole::CanvasGroup) continue;
        auto* cg = static_cast<CanvasGroup*>(c.get());
        if (cg->enabled()) ctx.alpha = cg->ignoreParentGroups ? cg->alpha() : ctx.alpha * cg->alpha();
    }
    if (ctx.alpha <= 0.001f) {
        ctx.alpha = saved;
        return;
    }
    RectMask* mask = nullptr;
    for (auto& c : g->components()) {
        switch (c->drawRole()) {
            case Component::DrawRole::Graphic:
                if (auto* gr = static_cast<Graphic*>(c.get()); gr->isActiveAndEnabled()) gr->Draw(ctx);
                break;
            case Component::DrawRole::Mask:
                if (auto* m = static_cast<RectMask*>(c.get()); m->isActiveAndEnabled()) mask = m;
                break;
            default:
                break;
        }
    }
    if (mask) ctx.renderer->PushClip(ctx.RectOf(mask->ClipRect()));
    for (int i = 0; i < g->childCount(); ++i) DrawTree(g->GetChild(i), ctx);
    if (mask) ctx.renderer->PopClip();
    ctx.alpha = saved;
}

// The sprite names of the images that will be drawn, to decode them together before drawing.
void CollectSprites(GameObject* g, std::vector<std::string>& names) {
    if (!g->activeSelf() || g->IsDestroyed()) return;
    for (auto& c : g->components())
        if (c->drawRole() == Component::DrawRole::Graphic)
            if (auto* image = dynamic_cast<Image*>(c.get()); image && !image->sprite().empty())
                names.push_back(image->sprite());
    for (int i = 0; i < g->childCount(); ++i) CollectSprites(g->GetChild(i), names);
}

using Clock = std::chrono::steady_clock;
constexpr double kFrameMs = 16.0;  // about 60 frames a second

// Where SDL's accelerated renderer turned out to rasterise on the CPU (the display it was tried
// on), so later starts there draw in software from the start instead of trying again.
const char* kSoftwareDisplayKey = "RENDERER_SOFTWARE_ON";

std::string DisplayName() {
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* x = std::getenv("DISPLAY");
    const char* driver = SDL_GetCurrentVideoDriver();
    return fmt::format("{}:{}", driver ? driver : "", x && *x ? x : (wayland ? wayland : ""));
}

// A GPU shows as a device node: the kernel's DRM devices, or the NVIDIA driver's own. Without one,
// an OpenGL context can only be a CPU rasteriser, slower than SDL's software renderer.
bool GpuDevicePresent() {
    std::error_code ec;
    if (std::filesystem::exists("/dev/nvidiactl", ec)) return true;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = e.path().filename().string();
        if (name.starts_with("renderD") || name.starts_with("card")) return true;
    }
    return false;
}

// Whether a window should go straight to the software renderer, asked of the machine without
// building a GL context: no GPU, or an earlier start on this display found GL on the CPU.
bool SoftwareWindow() {
    if (!GpuDevicePresent()) {
        spdlog::info("renderer: no GPU device; drawing in software");
        return true;
    }
    if (PlayerPrefs::GetString(kSoftwareDisplayKey) == DisplayName()) {
        spdlog::info("renderer: GL on {} runs on the CPU (found at an earlier start); drawing in software",
                     DisplayName());
        return true;
    }
    return false;
}

// Large buffers (decoded pictures, scaled copies, rendered texts) come and go as the caches turn
// over. The allocator's default raises its threshold for mapping a block of its own each time such
// a block is freed, after which they are carved from the heap and their pages stay with the process
// when freed. A fixed threshold keeps every block over it mapped on its own and handed back whole.
constexpr int kOwnMappingBytes = 128 * 1024;
void KeepLargeBlocksMapped() {
    // The initializer of a function's static runs once per process, so later calls leave the
    // allocator alone.
    static const bool once = [] {
        mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
        mallopt(M_TRIM_THRESHOLD, kOwnMappingBytes);
        return true;
    }();
    (void)once;
}
}  // namespace

ScreenshotRequest ParseScreenshotArgs(int argc, char** argv) {
    ScreenshotRequest r;
    // Stops one short of the end so that argv[i + 1] exists; a flag given last, without a value,
    // is ignored. "--screenshot a.png --after 2" sets the file to a.png and the time to 2 seconds.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0) r.file = argv[i + 1];
        if (std::strcmp(argv[i], "--after") == 0) r.afterSeconds = std::strtof(argv[i + 1], nullptr);
    }
    return r;
}

Engine::Engine() = default;
Engine::~Engine() {
    Shutdown();
}

Engine* Engine::Current() {
    return g_current;
}

std::string Engine::NoDisplay() {
    if (const char* chosen = std::getenv("SDL_VIDEODRIVER"); chosen && chosen[0]) return {};
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return std::string("no display to open the window on: ") + SDL_GetError();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return "no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY leads to one); start "
               "the game from a desktop session, or set SDL_VIDEODRIVER=dummy to play without a window";
    }
    return {};
}

bool Engine::Init(const EngineOptions& options) {
    options_ = options;
    initStart_ = Clock::now();
    firstFrameMs_ = -1;
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) == 0) eventsInit_ = true;
    render::RendererOptions ro;
    ro.width = options.width;
    ro.height = options.height;
    ro.headless = options.headless;
    ro.title = options.title;
    ro.vsync = options.vsync;
    if (!options.headless) {
        // The video driver is known once video is up (the window comes right after anyway).
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) videoInit_ = true;
        ro.forceSoftware = SoftwareWindow();
    }
    renderer_ = render::Renderer::Create(ro);
    if (!renderer_) return false;
    if (!options.headless && !ro.forceSoftware && !renderer_->Accelerated())
        PlayerPrefs::SetString(kSoftwareDisplayKey, DisplayName());
    PlaceWindow();
    // Only what changed since the last frame is redrawn: an animation in a corner costs its corner.
    renderer_->SetRetained(true);
    auto sdlUp = Clock::now();
    sdlStartMs_ = std::chrono::duration<double, std::milli>(sdlUp - initStart_).count();
    initStart_ = sdlUp;
    g_current = this;
    AssetStore::Main().EnsureIndexed();
    RegisterAssetSprites();
    UpdateLayout();
    World::Get().MarkDirty();
    return true;
}

void Engine::PlaceWindow() {
    SDL_Window* window = renderer_->Window();
    if (!window) return;
    if (options_.display > 0 && options_.display < SDL_GetNumVideoDisplays()) {
        const int at = static_cast<int>(SDL_WINDOWPOS_CENTERED_DISPLAY(options_.display));
        SDL_SetWindowPosition(window, at, at);
    }
    if (options_.fullscreen) ToggleFullscreen();
}

bool Engine::fullscreen() const {
    SDL_Window* window = renderer_ ? renderer_->Window() : nullptr;
    return window && (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN) != 0;
}

void Engine::ToggleFullscreen() {
    SDL_Window* window = renderer_ ? renderer_->Window() : nullptr;
    if (!window) return;
    const bool leaving = fullscreen();
    if (!leaving) SDL_GetWindowSize(window, &windowedW_, &windowedH_);
    if (SDL_SetWindowFullscreen(window, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        spdlog::warn("window: cannot {} full screen: {}", leaving ? "leave" : "enter", SDL_GetError());
        return;
    }
    if (leaving && windowedW_ > 0 && windowedH_ > 0) SDL_SetWindowSize(window, windowedW_, windowedH_);
    UpdateLayout();
    renderer_->Invalidate();
    World::Get().MarkDirty();
}

WindowPlacement Engine::Placement() const {
    WindowPlacement p;
    if (!renderer_) return p;
    SDL_Window* window = renderer_->Window();
    if (!window) {
        renderer_->OutputSize(p.width, p.height);
        return p;
    }
    p.display = std::max(0, SDL_GetWindowDisplayIndex(window));
    p.fullscreen = fullscreen();
    if (p.fullscreen && windowedW_ > 0 && windowedH_ > 0) {
        p.width = windowedW_;
        p.height = windowedH_;
    } else {
        SDL_GetWindowSize(window, &p.width, &p.height);
    }
    return p;
}

void Engine::RegisterAssetSprites() {
    if (!renderer_) return;
    AssetStore& assets = AssetStore::Main();
    // Remembered so that Draw can notice a different asset root and register its sprites.
    spritesRoot_ = assets.Root();
    for (const AssetEntry* e : assets.All(AssetKind::Sprite)) renderer_->Sprites().Register(e->name, e->path);
}

void Engine::Shutdown() {
    if (textInputOn_) SDL_StopTextInput();
    textInputOn_ = false;
    renderer_.reset();
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInit_ = false;
    if (eventsInit_) SDL_QuitSubSystem(SDL_INIT_EVENTS);
    eventsInit_ = false;
    if (g_current == this) g_current = nullptr;
}

void Engine::UpdateLayout() {
    if (!renderer_) return;
    int w = 0, h = 0;
    renderer_->OutputSize(w, h);
    Canvas* main = Canvas::Main();
    float match = main ? main->matchWidthOrHeight : Canvas::MatchFor(w, h);
    Vector2 ref = main ? main->referenceResolution : Vector2{750, 1334};
    if (w != layoutW_ || h != layoutH_ || match != layoutMatch_) {
        // Full screen shows the picture at its own proportions, between bars.
        layout_ = fullscreen() ? Canvas::Compute(w, h, ref, match, ref.x / ref.y) : Canvas::Compute(w, h, ref, match);
        layoutW_ = w;
        layoutH_ = h;
        layoutMatch_ = match;
        World::Get().MarkDirty();
    }
    for (GameObject* r : World::Get().roots())
        if (auto* c = r->GetComponent<Canvas>()) c->ApplyLayout(layout_);
}

// With a window 375 points wide and an output of 750 pixels, x = 100 becomes 200 before the layout
// maps it to the canvas. Without a window the position is taken as output pixels.
Vector2 Engine::ScreenToCanvas(Vector2 p) const {
    if (renderer_ && renderer_->Window()) {
        // Window points to output pixels (they differ on high-density screens).
        int ww = 0, wh = 0, ow = 0, oh = 0;
        SDL_GetWindowSize(renderer_->Window(), &ww, &wh);
        renderer_->OutputSize(ow, oh);
        if (ww > 0 && wh > 0)
            p = {p.x * static_cast<float>(ow) / static_cast<float>(ww),
                 p.y * static_cast<float>(oh) / static_cast<float>(wh)};
    }
    return layout_.ScreenToCanvas(p);
}

bool Engine::Draw(bool force) {
    if (!renderer_) return false;
    if (AssetStore& a = AssetStore::Main(); a.Root() != spritesRoot_) RegisterAssetSprites();
    UpdateLayout();
    if (!force && !World::Get().dirty()) return false;
    World::Get().ClearDirty();
    if (force) renderer_->Invalidate();
    renderer_->SetCanvasTransform({layout_.scale, layout_.offsetX, layout_.offsetY});
    renderer_->BeginFrame(render::colors::kBlack);
    if (framesDrawn_ == 0) {
        // The first screen's pictures are all new: decoding them side by side shortens the wait.
        std::vector<std::string> names;
        for (GameObject* r : Canvas::RootsInDrawOrder()) CollectSprites(r, names);
        renderer_->Sprites().Prefetch(names);
    }
    DrawContext ctx;
    ctx.renderer = renderer_.get();
    ctx.canvasWidth = layout_.width;
    ctx.canvasHeight = layout_.height;
    for (GameObject* r : Canvas::RootsInDrawOrder()) DrawTree(r, ctx);
    renderer_->EndFrame();
    // Something was marked changed but every pixel came out the same: nothing to show.
    if (renderer_->Retained() && renderer_->LastRedrawnPixels() == 0) return false;
    if (framesDrawn_++ == 0) {
        firstFrameMs_ = std::chrono::duration<double, std::milli>(Clock::now() - initStart_).count();
        spdlog::debug("first frame drawn {:.1f} ms after SDL was up", firstFrameMs_);
        // After the first frame: start-up's own large buffers are allocated faster from the heap.
        KeepLargeBlocksMapped();
    }
    return true;
}

void Engine::Present() {
    if (renderer_) renderer_->Present();
}

// The draw is forced so an idle scene is captured as well, and the file is written before Present,
// from the frame just drawn.
bool Engine::SaveScreenshot(const std::filesystem::path& file) {
    Draw(true);
    bool ok = renderer_ && renderer_->SaveScreenshot(file);
    Present();
    if (ok) spdlog::info("screenshot written to {}", file.string());
    return ok;
}

void Engine::RequestScreenshot(const ScreenshotRequest& request, bool quitAfter) {
    shot_ = request;
    shotQuit_ = quitAfter;
}

void Engine::CheckScreenshot() {
    // The small margin absorbs rounding in the summed frame times: a request for 2 s is met at
    // 1.99995 s.
    if (!shot_.requested() || Time::unscaledTime + 1e-4f < shot_.afterSeconds) return;
    // Copied out because the reset below wipes the path. Resetting before the save gives each
    // request one attempt, even when writing fails.
    auto file = shot_.file;
    shot_ = {};
    if (!SaveScreenshot(file)) {
        spdlog::error("screenshot: could not write {}", file.string());
        screenshotFailed_ = true;
    }
    // Quits after a failed save too; Run then returns 1 because of the flag set above.
    if (shotQuit_) Application::Quit();
}

void Engine::HandleEvent(const SDL_Event& e) {
    EventSystem& es = EventSystem::Current();
    switch (e.type) {
        case SDL_QUIT:
            Application::Quit();
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    Application::SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    Application::SetPaused(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    Application::SetFocused(false);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    Application::SetFocused(true);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_EXPOSED:
                    UpdateLayout();
                    if (renderer_) renderer_->Invalidate();
                    World::Get().MarkDirty();
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                es.PointerDown(
                    ScreenToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}), -1);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                es.PointerUp(ScreenToCanvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)}),
                             -1);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                es.PointerMove(
                    ScreenToCanvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)}), -1);
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                float dir = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                es.Scroll(es.lastPointerPosition(), {e.wheel.preciseX * dir, e.wheel.preciseY * dir});
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
            int ow = 0, oh = 0;
            renderer_->OutputSize(ow, oh);
            Vector2 c = layout_.ScreenToCanvas(
                {e.tfinger.x * static_cast<float>(ow), e.tfinger.y * static_cast<float>(oh)});
            int id = static_cast<int>(e.tfinger.fingerId & 0x7fffffff);
            if (e.type == SDL_FINGERDOWN)
                es.PointerDown(c, id);
            else if (e.type == SDL_FINGERUP)
                es.PointerUp(c, id);
            else
                es.PointerMove(c, id);
            break;
        }
        case SDL_TEXTINPUT:
            es.TextInput(e.text.text);
            break;
        case SDL_TEXTEDITING:
            es.TextEditing(e.edit.text, e.edit.start);
            break;
        case SDL_KEYDOWN: {
            using K = ITextInputHandler::Key;
            switch (e.key.keysym.sym) {
                case SDLK_F11:
                    if (!e.key.repeat) ToggleFullscreen();
                    break;
                case SDLK_ESCAPE:
                case SDLK_AC_BACK:
                    // One press closes one pop-up; a held key's repeats would close them all.
                    if (e.key.repeat) break;
                    if (es.focus())
                        es.SetFocus(nullptr, nullptr);
                    else
                        es.Back();
                    break;
                case SDLK_BACKSPACE:
                    es.Key(K::Backspace);
                    break;
                case SDLK_DELETE:
                    es.Key(K::Delete);
                    break;
                case SDLK_LEFT:
                    es.Key(K::Left);
                    break;
                case SDLK_RIGHT:
                    es.Key(K::Right);
                    break;
                case SDLK_HOME:
                    es.Key(K::Home);
                    break;
                case SDLK_END:
                    es.Key(K::End);
                    break;
                case SDLK_RETURN:
                case SDLK_KP_ENTER:
                    es.Key(K::Enter);
                    break;
                default:
                    break;
            }
            break;
        }
        default:
            break;
    }
}

void Engine::PumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

// Compares the wanted state with the one last set, so SDL is called only when typing starts or
// ends.
void Engine::SyncTextInput() {
    bool want = EventSystem::Current().focus() != nullptr;
    if (want == textInputOn_ || !renderer_ || !renderer_->Window()) {
        // Can clear the flag but never raise it: a field focused without a window must not be
        // recorded as started input.
        textInputOn_ = want && textInputOn_;
        return;
    }
    textInputOn_ = want;
    if (!want) {
        SDL_StopTextInput();
        return;
    }
    // Tell the input method where the field is, so its candidate window opens beside it.
    if (auto* owner = dynamic_cast<Component*>(EventSystem::Current().focusOwner())) {
        auto c = owner->transform()->GetWorldCorners();
        Vector2 tl = layout_.CanvasToScreen({c[1].x, c[1].y}), br = layout_.CanvasToScreen({c[3].x, c[3].y});
        int ww = 0, wh = 0, ow = 1, oh = 1;
        SDL_GetWindowSize(renderer_->Window(), &ww, &wh);
        renderer_->OutputSize(ow, oh);
        // Output pixels back to window points, the reverse of ScreenToCanvas: 375 points over 750
        // pixels gives 0.5, so a field 300 pixels wide is reported as 150. The lower bound of 1
        // avoids a division by zero.
        float fx = static_cast<float>(ww) / static_cast<float>(std::max(1, ow));
        float fy = static_cast<float>(wh) / static_cast<float>(std::max(1, oh));
        SDL_Rect r{static_cast<int>(tl.x * fx), static_cast<int>(tl.y * fy),
                   static_cast<int>((br.x - tl.x) * fx), static_cast<int>((br.y - tl.y) * fy)};
        SDL_SetTextInputRect(&r);
    }
    SDL_StartTextInput();
}

// The caller chooses dt, which is neither measured nor capped here. Events come before the step so
// that World's callbacks see this frame's input.
void Engine::Frame(float dt) {
    PumpEvents();
    if (!World::Get().paused()) {
        World::Get().Step(dt);
        ++framesStepped_;
    }
    SyncTextInput();
    if (options_.drawFrames && Draw()) Present();
    CheckScreenshot();
}

int Engine::Run() {
    if (!renderer_) return 1;
    const bool fake = options_.headless && options_.headlessFrameSeconds > 0;
    auto last = Clock::now();
    bool drewLast = true;
    while (!Application::quitRequested()) {
        if (!fake) {
            // An idle screen sleeps until input arrives or the next timer is due (at most 0.1 s),
            // so a still screen costs almost nothing.
            SDL_Event e;
            if (World::Get().paused()) {
                if (SDL_WaitEventTimeout(&e, 500)) HandleEvent(e);
            } else if (!drewLast) {
                // Until the next timer or animation step, a millisecond past it rather than just
                // before it, and not sooner than the next frame would come.
                const double toNext = World::Get().SecondsToNextStep() / std::max(0.01f, Time::timeScale);
                const double sinceFrame = std::chrono::duration<double, std::milli>(Clock::now() - last).count();
                const double ms = std::clamp(std::ceil(toNext * 1000.0) + 1, kFrameMs - sinceFrame, 100.0);
                if (SDL_WaitEventTimeout(&e, static_cast<int>(std::max(1.0, ms)))) HandleEvent(e);
            }
        }
        auto now = Clock::now();
        float dt = fake ? options_.headlessFrameSeconds : std::chrono::duration<float>(now - last).count();
        last = now;
        dt = std::min(dt, Time::maximumDeltaTime);
        PumpEvents();
        if (!World::Get().paused()) {
            World::Get().Step(dt);
            ++framesStepped_;
        }
        SyncTextInput();
        drewLast = options_.drawFrames && Draw();
        if (drewLast) Present();
        CheckScreenshot();
        if (fake && !shot_.requested()) {
            // Nothing waits on a headless run but a person watching the log: pace it like a screen.
            auto spent = std::chrono::duration<double>(Clock::now() - now).count();
            if (spent < options_.headlessFrameSeconds)
                SDL_Delay(static_cast<Uint32>((options_.headlessFrameSeconds - spent) * 1000));
        } else if (drewLast && !fake) {
            // Hold to about 60 frames a second: a software window has no vsync to wait for, and
            // on a virtual display the vsync of an accelerated one returns at once.
            auto spent = std::chrono::duration<double, std::milli>(Clock::now() - now).count();
            if (spent < kFrameMs && (!renderer_->Accelerated() || spent < 8.0))
                SDL_Delay(static_cast<Uint32>(kFrameMs - spent));
        }
    }
    return screenshotFailed_ ? 1 : 0;
}

}  // namespace engine
