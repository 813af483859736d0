// The game's window as a desktop player meets it, on a virtual X display (xvfb-run): full screen
// with F11, the window back where and as large as it was left, and a clear word when there is no
// display at all.
#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/GameSession.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

namespace fs = std::filesystem;

namespace {

const std::string kGame = std::string(ZT_BINARY_DIR) + "/bin/zaotang";

struct GameRun {
    std::string output;
    int status = -1;
};

// Runs the game with `env` before it (VAR=value …, -u VAR …) and the arguments after; at most 120 s.
GameRun RunGame(const std::string& env, const std::string& args) {
    const std::string command =
        "env " + env + " timeout 120 " + kGame + " " + args + " 2>&1; echo \"exit=$?\"";
    GameRun r;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, pipe)) r.output.append(buf, n);
    pclose(pipe);
    const size_t at = r.output.rfind("exit=");
    if (at != std::string::npos) r.status = std::stoi(r.output.substr(at + 5));
    return r;
}

fs::path FreshFolder(const std::string& name) {
    const fs::path dir = fs::path(ZT_BINARY_DIR) / "window-test" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

nlohmann::json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return nlohmann::json::parse(s.str(), nullptr, false);
}

TEST(WindowPlacement, OpensOnTheSameScreenAtTheSameSizeWhereThatStillFits) {
    const std::vector<SDL_Rect> two = {{0, 0, 1920, 1050}, {1920, 0, 1280, 994}};
    struct Case {
        const char* what;
        engine::WindowPlacement last;
        std::vector<SDL_Rect> screens;
        engine::WindowPlacement want;
    };
    const Case cases[] = {
        {"as left, on the second screen", {1, 500, 900, false}, two, {1, 500, 900, false}},
        {"full screen is kept with the size under it", {1, 500, 900, true}, two, {1, 500, 900, true}},
        {"the screen was unplugged: the first one", {1, 500, 900, false}, {two[0]}, {0, 500, 900, false}},
        {"no larger than the screen", {1, 2400, 1400, false}, two, {1, 1280, 994, false}},
        {"first start: phone-shaped, 9/10 of the screen's height", {0, 0, 0, false}, {{0, 0, 1366, 700}},
         {0, 630 * 750 / 1334, 630, false}},
        {"first start on a tall screen: at most 800 high", {1, 0, 0, false}, two, {1, 449, 800, false}},
        {"no screen known", {2, 0, 0, false}, {}, {0, 449, 800, false}},
    };
    for (const Case& c : cases) {
        const engine::WindowPlacement got = GameSession::FitPlacement(c.last, c.screens);
        EXPECT_EQ(got.display, c.want.display) << c.what;
        EXPECT_EQ(got.width, c.want.width) << c.what;
        EXPECT_EQ(got.height, c.want.height) << c.what;
        EXPECT_EQ(got.fullscreen, c.want.fullscreen) << c.what;
    }
}

class DesktopWindow : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::Get().Reset();
        engine::EngineOptions o;
        o.width = 450;
        o.height = 800;
        o.title = "test";
        ASSERT_TRUE(engine_.Init(o)) << SDL_GetError();
        ASSERT_FALSE(engine_.renderer()->Headless());
        // A white canvas: the game's picture.
        engine::Canvas* canvas = engine::Canvas::Create("Canvas");
        auto* face = engine::GameObject::Create("face", canvas->gameObject());
        face->transform()->SetAnchors({0, 0}, {1, 1});
        face->transform()->SetSizeDelta({0, 0});
        face->AddComponent<engine::Image>()->SetColor(engine::Color::white());
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine_.Shutdown();
    }

    void PressF11() {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = SDLK_F11;
        e.key.keysym.scancode = SDL_SCANCODE_F11;
        engine_.HandleEvent(e);
    }
    // Runs frames until the output is w × h (the display takes its time), at most 3 s.
    bool WaitForSize(int w, int h) {
        for (int i = 0; i < 300; ++i) {
            engine_.Frame(1.0f / 60);
            int ow = 0, oh = 0;
            engine_.renderer()->OutputSize(ow, oh);
            if (ow == w && oh == h) return true;
            SDL_Delay(10);
        }
        return false;
    }
    // Brightness of each pixel of the middle row.
    std::vector<int> MiddleRow() {
        engine_.Draw(true);
        std::vector<int> row;
        SDL_Surface* s = engine_.renderer()->ReadPixels();
        if (!s) return row;
        const auto* px = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(s->pixels) + (s->h / 2) * s->pitch);
        for (int x = 0; x < s->w; ++x) row.push_back(static_cast<int>((px[x] >> 8) & 255));
        SDL_FreeSurface(s);
        engine_.Present();
        return row;
    }

    engine::Engine engine_;
};

TEST_F(DesktopWindow, F11FillsTheScreenWithThePictureCentredBetweenBarsAndBack) {
    SDL_Rect screen{};
    ASSERT_EQ(SDL_GetDisplayBounds(0, &screen), 0);
    ASSERT_TRUE(WaitForSize(450, 800));

    PressF11();
    ASSERT_TRUE(WaitForSize(screen.w, screen.h)) << "full screen is the whole " << screen.w << "x" << screen.h;
    EXPECT_TRUE(engine_.fullscreen());
    // The phone-shaped picture (750 × 1334) as tall as the screen, centred, black bars at the sides.
    const int pictureW = static_cast<int>(std::floor(static_cast<float>(screen.h) * (750.0f / 1334.0f)));
    const int bar = (screen.w - pictureW) / 2;
    const std::vector<int> row = MiddleRow();
    ASSERT_EQ(static_cast<int>(row.size()), screen.w);
    EXPECT_EQ(row[5], 0) << "left bar";
    EXPECT_EQ(row[bar - 2], 0) << "left bar's inner edge";
    EXPECT_EQ(row[bar + 2], 255) << "the picture's left edge";
    EXPECT_EQ(row[screen.w / 2], 255) << "the picture's middle";
    EXPECT_EQ(row[screen.w - bar - 3], 255) << "the picture's right edge";
    EXPECT_EQ(row[screen.w - bar + 2], 0) << "right bar";
    // What is kept for the next start is the window under the full screen.
    const engine::WindowPlacement kept = engine_.Placement();
    EXPECT_TRUE(kept.fullscreen);
    EXPECT_EQ(kept.width, 450);
    EXPECT_EQ(kept.height, 800);

    PressF11();
    ASSERT_TRUE(WaitForSize(450, 800)) << "back to the window at its size";
    EXPECT_FALSE(engine_.fullscreen());
    EXPECT_FALSE(engine_.Placement().fullscreen);
}

// The game itself, played for a few seconds in its window with the placement it stored last time;
// what it stores on quitting is where and how large its window was.
TEST(DesktopGame, WindowReopensAsItWasLeft) {
    SDL_Rect screen{};
    // The screen's size, from a second connection of this process to the display: on a loaded
    // machine the display may refuse one for a moment after the window test before closed its own.
    bool video = false;
    for (int attempt = 0; attempt < 20 && !video; ++attempt) {
        video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
        if (!video) std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ASSERT_TRUE(video) << SDL_GetError();
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &screen), 0);
    struct Case {
        const char* what;
        nlohmann::json stored;
        int width, height, display, fullscreen;
    };
    const Case cases[] = {
        {"full screen, with the window's size under it",
         {{"WINDOW_WIDTH", 520}, {"WINDOW_HEIGHT", 700}, {"WINDOW_DISPLAY", 0}, {"WINDOW_FULLSCREEN", 1}},
         520, 700, 0, 1},
        {"a screen that is gone: the first, and no larger than it",
         {{"WINDOW_WIDTH", 5000}, {"WINDOW_HEIGHT", 600}, {"WINDOW_DISPLAY", 3}, {"WINDOW_FULLSCREEN", 0}},
         screen.w, 600, 0, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path data = FreshFolder("placement-" + std::to_string(n++));
        std::ofstream(data / "prefs.json") << c.stored.dump(2) << "\n";
        const GameRun run = RunGame("-u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy",
                                "--data-dir " + data.string() + " --no-guide --log-console --stop-play-after 2");
        ASSERT_EQ(run.status, 0) << c.what << "\n" << run.output;
        const nlohmann::json prefs = ReadJson(data / "prefs.json");
        EXPECT_EQ(prefs.value("WINDOW_WIDTH", -1), c.width) << c.what;
        EXPECT_EQ(prefs.value("WINDOW_HEIGHT", -1), c.height) << c.what;
        EXPECT_EQ(prefs.value("WINDOW_DISPLAY", -1), c.display) << c.what;
        EXPECT_EQ(prefs.value("WINDOW_FULLSCREEN", -1), c.fullscreen) << c.what;
    }
}

TEST(DesktopGame, WithoutADisplaySaysSoAndStops) {
    const fs::path data = FreshFolder("no-display");
    const GameRun run = RunGame("-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy",
                            "--data-dir " + data.string());
    EXPECT_EQ(run.status, 1) << run.output;
    EXPECT_NE(run.output.find("no display to open the window on"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("SDL_VIDEODRIVER=dummy"), std::string::npos) << run.output;
}

}  // namespace

namespace {

// Width and height of a PNG from its header.
std::pair<int, int> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be(16), be(20)};
}

TEST(DesktopGame, TourInTheWindowPlaysInTheDataFolderGiven) {
    const fs::path data = FreshFolder("tour-data"), pictures = FreshFolder("tour-pictures");
    const GameRun run = RunGame("-u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy",
                                "--tour " + pictures.string() + " --tour-only panel-HelpPanel --window --data-dir " +
                                    data.string());
    ASSERT_EQ(run.status, 0) << run.output;
    // The window's own pictures: phone-shaped to fit the 1024-pixel screen, not the headless 750 × 1334.
    const auto [w, h] = PngSize(pictures / "panel-HelpPanel.png");
    EXPECT_EQ(h, 1024 * 9 / 10 > 800 ? 800 : 1024 * 9 / 10);
    EXPECT_LT(w, 750);
    EXPECT_TRUE(fs::exists(pictures / "contact-sheet.png"));
    // The tour's game and its log stay in the folder given, for a look afterwards.
    EXPECT_TRUE(fs::exists(data / "tour-game" / "Save.txt"));
    EXPECT_TRUE(fs::exists(data / "zaotang.log"));
}

}  // namespace
