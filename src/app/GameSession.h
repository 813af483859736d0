#pragma once
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include <SDL_rect.h>

#include "core/ConfigMgr.h"
#include "engine/Engine.h"

class GameRoot;

// One run of the game on a data folder: the engine (window or headless), the start scene with the
// root and the start screen, the scene "game" behind the start button, and the way out (closing the
// window) that saves the record and the key-value store first. The play command, the script runner
// and the benchmarks use it alike.
class GameSession {
public:
    GameSession();
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Opens the engine. False (with the reason on err) when the window or the fonts are missing.
    bool OpenEngine(const engine::EngineOptions& options, std::ostream& err);
    // False, with what to install on err, when the engine has no font for the game's Chinese text:
    // nothing drawn without one would be readable.
    static bool HasTextFont(engine::Engine& engine, std::ostream& err);
    // False, with one line on `err`, when the art folder beside the game is missing or empty.
    static bool HasArt(std::ostream& err);
    // Builds the start scene: root with these settings, start-up, start screen. False (with the
    // start-up's error on err) when start-up failed. Needs no engine, so a game that cannot start
    // says so before any window opens; the first frame starts the screen.
    bool Boot(const ConfigMgr& config, std::ostream& err);
    // The start scene's root with its settings, start-up run (check its startState()).
    static GameRoot* StartRoot(const ConfigMgr& config);
    // Quits as closing the window does: everyone hears of it, the record and the key-value store
    // are written, then the world is taken down. The engine stays open for another Boot.
    void Close();

    engine::Engine& engine() { return *engine_; }
    GameRoot* root() const;

    // A message for the player that stays on screen (save recovery, save failures).
    static void ShowNotice(const std::string& text);

    // Where the window opens: as the player left it (screen, size, full screen), fitted to the
    // screens there are now. Needs the video system; a first window is of phone shape.
    static engine::WindowPlacement StoredPlacement();
    // The usable area of each screen (starts the video system).
    static std::vector<SDL_Rect> Screens();
    // Where a window last placed as `last` opens on screens with these usable areas: on the same
    // screen while it is there, else the first; at the same size but no larger than that screen;
    // with no size known, phone-shaped and 9/10 of the screen's height, 320 to 800 pixels.
    static engine::WindowPlacement FitPlacement(engine::WindowPlacement last, const std::vector<SDL_Rect>& screens);

private:
    void WatchSaves();
    std::unique_ptr<engine::Engine> engine_;
    int saveFailedListener_ = 0;
    bool booted_ = false;
};
