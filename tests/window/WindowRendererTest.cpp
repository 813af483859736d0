// The renderer in a real window (run under a virtual X display): software drawing goes straight to
// the window without loading any GL library, and a frame hands the display only the regions it
// redrew, which must leave on screen exactly what a whole redraw shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"
#include "engine/render/Renderer.h"

// Xlib last: its macros (None, Bool, Status ...) would clash with the names above.
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {
namespace render = engine::render;

// GL and its CPU rasteriser, as they show in the process's mappings once loaded.
std::string GlLibrariesLoaded() {
    std::ifstream maps("/proc/self/maps");
    std::string line, found;
    while (std::getline(maps, line))
        for (const char* lib : {"libGL", "libEGL", "libLLVM", "swrast", "libgallium", "_dri.so"})
            if (line.find(lib) != std::string::npos && found.find(lib) == std::string::npos)
                found += std::string(found.empty() ? "" : ", ") + lib;
    return found;
}

bool GpuPresent() {
    std::error_code ec;
    return std::filesystem::exists("/dev/dri", ec) || std::filesystem::exists("/dev/nvidiactl", ec);
}

// One frame of a scene whose box and label move with n.
void DrawScene(render::Renderer& r, int n) {
    r.BeginFrame(render::colors::kBlack);
    r.FillRect({0, 0, 450, 800}, {40, 90, 140, 255});
    r.FillRoundedRect({20, 20, 410, 120}, 16, {250, 240, 220, 255});
    r.FillRect({30.0f + 9.5f * static_cast<float>(n), 300, 60, 60}, {220, 60, 50, 200});
    render::TextStyle style;
    style.fontSize = 28;
    r.DrawText({40, 40, 370, 80}, "第 " + std::to_string(n) + " 帧", style);
    r.EndFrame();
}
}  // namespace

TEST(WindowRenderer, WindowWithoutGpuDrawsInSoftwareWithoutLoadingGl) {
    if (GpuPresent()) GTEST_SKIP() << "this machine has a GPU: the window may rightly use it";
    engine::Engine e;
    engine::EngineOptions o;
    o.width = 450;
    o.height = 800;
    ASSERT_TRUE(e.Init(o)) << SDL_GetError();
    ASSERT_FALSE(e.renderer()->Headless());
    EXPECT_FALSE(e.renderer()->Accelerated());
    e.Draw(true);
    e.Present();
    EXPECT_EQ(GlLibrariesLoaded(), "");
    e.Shutdown();
}

TEST(WindowRenderer, RegionPresentsLeaveOnScreenWhatAWholeRedrawDraws) {
    render::RendererOptions o;
    o.width = 450;
    o.height = 800;
    o.forceSoftware = true;
    auto r = render::Renderer::Create(o);
    ASSERT_TRUE(r) << SDL_GetError();
    r->SetCanvasTransform({1, 0, 0});
    r->SetRetained(true);
    int partial = 0;
    for (int n = 0; n < 40; ++n) {
        DrawScene(*r, n);
        if (n > 0 && r->LastRedrawnPixels() < 450 * 800) ++partial;
        r->Present();
        SDL_PumpEvents();
    }
    EXPECT_GT(partial, 30) << "frames after the first redraw only the box and the label";

    // What the display holds now, read back from the X server.
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(r->Window(), &wm));
    ASSERT_EQ(wm.subsystem, SDL_SYSWM_X11);
    Display* display = wm.info.x11.display;
    XSync(display, 0);
    XImage* shown = XGetImage(display, wm.info.x11.window, 0, 0, 450, 800, AllPlanes, ZPixmap);
    ASSERT_NE(shown, nullptr);

    r->Invalidate();
    DrawScene(*r, 39);
    SDL_Surface* whole = r->ReadPixels();
    ASSERT_NE(whole, nullptr);
    int differ = 0;
    for (int y = 0; y < 800; ++y)
        for (int x = 0; x < 450; ++x) {
            const uint32_t want =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(whole->pixels) + y * whole->pitch)[x];
            if ((XGetPixel(shown, x, y) & 0xFFFFFF) != (want & 0xFFFFFF)) ++differ;
        }
    EXPECT_EQ(differ, 0) << "pixels on screen that a whole redraw draws otherwise";
    SDL_FreeSurface(whole);
    XDestroyImage(shown);
}
