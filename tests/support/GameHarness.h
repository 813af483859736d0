#pragma once
// The real game, headless: engine without a window (SDL dummy video and audio), the shipped tables and
// assets of the build, a clean temporary data folder, a frozen device clock, seeded randomness,
// rewarded videos granted at once and the tutorial off unless a test asks. Tests act the way a
// player does: step frames, tap buttons through the event system, read what is on screen.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/ConfigMgr.h"
#include "core/GameRoot.h"
#include "TestPaths.h"
#include "ui/UIManager.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

struct HarnessOptions {
    ConfigMgr config = [] {
        ConfigMgr c;
        c.needAd = false;
        c.guide = false;
        c.nativeAd = false;
        return c;
    }();
    std::string timeZone = "Asia/Shanghai";
    // Local wall-clock start: 2026-05-20 12:00.
    int year = 2026, month = 5, day = 20, hour = 12, minute = 0;
    uint64_t seed = 20260520;
    bool music = true, effects = true;  // the player's switches
    int width = 450, height = 800;      // offscreen pixels
    // Rewarded videos through the local SDK's advertisement panel instead of at once: needAd on, and
    // the SDK started and logged in as the start button does.
    bool adPanel = false;
    // The gift-code table the local SDK reads; empty: the one shipped in the streaming assets.
    std::filesystem::path giftCodes;
};

class GameHarness {
public:
    explicit GameHarness(HarnessOptions options = {});
    ~GameHarness();
    GameHarness(const GameHarness&) = delete;
    GameHarness& operator=(const GameHarness&) = delete;

    GameRoot& root() const;
    LocalData& data() const;
    UIManager& ui() const;
    const std::filesystem::path& dataDir() const { return data_.Path(); }

    // Steps frames of 1/60 s (the last one shorter) until `seconds` of frame time have passed. The
    // device clock moves along.
    void Advance(double seconds);
    // The app goes to the background, the device clock jumps, the app returns.
    void PauseFor(double seconds);
    // The game is closed, `secondsAway` pass on the device clock, and it starts again on the same
    // data folder (save file and key-value store), as a new process would.
    void Relaunch(double secondsAway = 0);
    // Presses start: the scene "game" is built (game control, scene root, bars, the bathhouse
    // screen) and its first frame has run.
    void EnterGame();

    // An object by path: from a root ("Canvas/PopLayer/PopTips(Clone)/Window"), or from a panel
    // by its name ("PopTips/Window/AdBtn" finds the PopTips panel wherever it is).
    engine::GameObject* Find(const std::string& path) const;
    bool Active(const std::string& path) const;       // exists and active in the hierarchy
    std::string Text(const std::string& path) const;  // the Text on the object ("" if none)
    // Taps the middle of the object through the event system. True when the tap reached it (or
    // one of its children); a hidden or covered button is not reached.
    bool Click(const std::string& path);
    // The back key / Esc.
    void Back();

    template <class T>
    T* Open(engine::Transform* layer = nullptr) {
        return ui().OpenUI<T>("", layer ? layer : ui().popTrans);
    }

    bool Screenshot(const std::filesystem::path& file);

    // The analytics events the local SDK wrote so far, one JSON object each ({"time", "event",
    // "params"}), and those of one event name.
    std::vector<nlohmann::json> Analytics() const;
    std::vector<nlohmann::json> Analytics(const std::string& eventName) const;

    // Log lines written since the harness started (or since ClearLog).
    std::vector<std::string> LogLines() const;
    bool Logged(const std::string& fragment) const;
    void ClearLog();

private:
    struct LogCapture;
    void Boot();
    HarnessOptions options_;
    testpaths::TempDir data_;
    std::unique_ptr<engine::Engine> engine_;
    std::shared_ptr<LogCapture> log_;
    std::vector<int> savedLevels_;
};
