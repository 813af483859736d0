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

struct EngineOptions {
    int width = 450, height = 800;  // window (or offscreen) pixels
    bool headless = false;          // offscreen software device, no window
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
    std::filesystem::path spritesRoot_;
    std::chrono::steady_clock::time_point initStart_;
    double firstFrameMs_ = -1, sdlStartMs_ = -1;
};

}  // namespace engine
