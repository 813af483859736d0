#pragma once
// The main loop: SDL window or headless device, platform events → input and app state, the world
// step, and drawing of the world layer then the canvases — only when something changed.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/ui/Canvas.h"

union SDL_Event;

namespace engine {

namespace render {
class Renderer;
}

// Where a window is on the desktop: the screen it is on, its size when not full screen, and
// whether it fills the screen.
struct WindowPlacement {
    int display = 0;
    int width = 0, height = 0;
    bool fullscreen = false;
};

struct EngineOptions {
    int width = 450, height = 800;  // window (or offscreen) pixels
    bool headless = false;          // offscreen software device, no window
    int display = -1;               // the screen the window opens on, centred (-1: as the system places it)
    bool fullscreen = false;        // the window opens filling its screen
    std::string title = "game";
    bool vsync = true;
    // Headless runs advance by this much per frame (a fake frame clock); 0 uses real time.
    float headlessFrameSeconds = 1.0f / 60;
    // False: Frame() never draws (screenshots still do) — for simulations that step many frames.
    bool drawFrames = true;
};

// What `--screenshot FILE --after SECONDS` asked for.
struct ScreenshotRequest {
    std::filesystem::path file;
    float afterSeconds = 0;
    bool requested() const { return !file.empty(); }
};
// Picks --screenshot and --after out of the command line (other arguments are left alone).
ScreenshotRequest ParseScreenshotArgs(int argc, char** argv);

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine (null before Init and after Shutdown).
    static Engine* Current();
    // Why a window would be seen by no one, or "" when there is a display to show it on. With no
    // display SDL falls back on drivers that draw off screen; a driver chosen with SDL_VIDEODRIVER
    // is taken as meant. Starts SDL's video system, and leaves it running when there is a display.
    static std::string NoDisplay();

    bool Init(const EngineOptions& options);
    void Shutdown();
    render::Renderer* renderer() const { return renderer_.get(); }
    bool headless() const { return options_.headless; }
    const CanvasLayout& layout() const { return layout_; }

    // One frame: platform events, the world step by dt seconds, drawing if anything changed.
    void Frame(float dt);
    // Draws the scene now if it changed since the last draw (or when forced). True if drawn.
    bool Draw(bool force = false);
    void Present();
    // Draws the current state and writes it as PNG.
    bool SaveScreenshot(const std::filesystem::path& file);
    // Takes a screenshot once `afterSeconds` of frame time have passed, then quits when asked.
    void RequestScreenshot(const ScreenshotRequest& request, bool quitAfter = true);
    // Runs frames until the app quits. Idle screens wait for events instead of spinning.
    int Run();

    // Makes the asset store's sprites drawable by name. Runs at Init and again by itself when the
    // store has been indexed anew (another folder or more files).
    void RegisterAssetSprites();

    // Full screen on the window's screen, or back to the window at its size before (F11). Nothing
    // headless. Full screen, the canvas has the proportions of its reference resolution (the phone's
    // picture), with bars at the sides of a wide screen.
    void ToggleFullscreen();
    bool fullscreen() const;
    // The window's placement now (its size before full screen while it is full screen); the
    // offscreen size headless.
    WindowPlacement Placement() const;

    // Window pixels → canvas point.
    Vector2 ScreenToCanvas(Vector2 windowPoint) const;
    void HandleEvent(const SDL_Event& e);

    // Whether a requested screenshot could not be written (Run then ends with 1).
    bool screenshotFailed() const { return screenshotFailed_; }
    uint64_t framesDrawn() const { return framesDrawn_; }
    uint64_t framesStepped() const { return framesStepped_; }
    // Milliseconds SDL took to come up (window, renderer), and from then to the end of the first
    // drawn frame (-1 before it).
    double sdlStartMs() const { return sdlStartMs_; }
    double firstFrameMs() const { return firstFrameMs_; }

private:
    void UpdateLayout();
    void PumpEvents();
    void CheckScreenshot();
    void SyncTextInput();
    void PlaceWindow();

    EngineOptions options_;
    std::unique_ptr<render::Renderer> renderer_;
    CanvasLayout layout_;
    int layoutW_ = -1, layoutH_ = -1;
    float layoutMatch_ = -1;
    uint64_t framesDrawn_ = 0, framesStepped_ = 0;
    ScreenshotRequest shot_;
    bool shotQuit_ = false;
    bool screenshotFailed_ = false;
    bool textInputOn_ = false;
    bool eventsInit_ = false, videoInit_ = false;
    int windowedW_ = 0, windowedH_ = 0;  // the window's size before it went full screen
    std::filesystem::path spritesRoot_;
    std::chrono::steady_clock::time_point initStart_;
    double firstFrameMs_ = -1, sdlStartMs_ = -1;
};

}  // namespace engine
