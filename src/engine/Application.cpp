/*
 * Gives the program one static place to ask for folders, pause, focus and quit. Pause and quit are
 * held by World and only forwarded, while the two paths and the focus flag are kept in variables
 * here.
 */
#include "engine/Application.h"

#include <unistd.h>

#include <array>

#include "engine/World.h"

namespace engine {
namespace {
std::string g_streaming;
std::string g_persistent;
bool g_focused = true;
}  // namespace

std::filesystem::path Application::ExecutableDir() {
    std::array<char, 4096> buf{};
    // readlink writes no terminator, so the string is built from the returned length; on failure
    // or an empty result the working directory stands in.
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size() - 1);
    if (n <= 0) return std::filesystem::current_path();
    return std::filesystem::path(std::string(buf.data(), static_cast<size_t>(n))).parent_path();
}

std::string Application::streamingAssetsPath() {
    if (g_streaming.empty()) g_streaming = (ExecutableDir() / "StreamingAssets").string();
    return g_streaming;
}
void Application::SetStreamingAssetsPath(std::string path) {
    g_streaming = std::move(path);
}
std::string Application::persistentDataPath() {
    return g_persistent;
}
void Application::SetPersistentDataPath(std::string path) {
    g_persistent = std::move(path);
}

bool Application::isPaused() {
    return World::Get().paused();
}
bool Application::isFocused() {
    return g_focused;
}
void Application::SetPaused(bool paused) {
    World::Get().SetPaused(paused);
}
void Application::SetFocused(bool focused) {
    // A repeated value stops here, so World hears only of real changes. The flag starts true, so a
    // first focus gain goes no further.
    if (g_focused == focused) return;
    g_focused = focused;
    World::Get().SetFocused(focused);
}
void Application::Quit() {
    World::Get().Quit();
}
bool Application::quitRequested() {
    return World::Get().quitRequested();
}

}  // namespace engine
