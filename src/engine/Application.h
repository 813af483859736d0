#pragma once
// App-wide state: folders, pause/focus/quit. Pause stops the frame (no Update, no invokes).
#include <filesystem>
#include <functional>
#include <string>

namespace engine {

struct Application {
    // <exe dir>/StreamingAssets unless set otherwise (tests point it at the build's folder).
    static std::string streamingAssetsPath();
    static void SetStreamingAssetsPath(std::string path);
    // Where saves live; the game decides the folder at start-up.
    static std::string persistentDataPath();
    static void SetPersistentDataPath(std::string path);
    static std::filesystem::path ExecutableDir();

    static bool isPaused();
    static bool isFocused();
    // Window minimised/restored, the test hook and the platform all come through here.
    static void SetPaused(bool paused);
    static void SetFocused(bool focused);
    static void Quit();
    static bool quitRequested();
};

}  // namespace engine
