/*
 * Builds the paths of the game's files from two folders, streaming assets and persistent data.
 * Save and prefs paths go through PersistentDataPath, which fills in the default folder on first
 * need.
 */
#include "save/AssetData.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "engine/Application.h"

std::string AssetData::AssetExcelToJsonOutPutPath() const {
    return engine::Application::streamingAssetsPath() + "/Excel" + "/data.txt";
}

std::string AssetData::SaveDataPath() const {
    return PersistentDataPath() + "/Save.txt";
}

std::string AssetData::PrefsPath() const {
    return PersistentDataPath() + "/prefs.json";
}

std::string AssetData::SettingsPath() const {
    return engine::Application::streamingAssetsPath() + "/settings.json";
}

std::string AssetData::PersistentDataPath() {
    // The default is stored in the engine, so a different folder has to be set before the first
    // call.
    if (engine::Application::persistentDataPath().empty())
        engine::Application::SetPersistentDataPath(DefaultPersistentDataPath().string());
    return engine::Application::persistentDataPath();
}

std::filesystem::path AssetData::DefaultPersistentDataPath() {
    // The base-directory rules ignore relative values of XDG_DATA_HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / kGameFolder;
    const char* home = std::getenv("HOME");
    // An unset or empty HOME falls back to the user's password entry; failing that too, the path
    // is relative to the working directory.
    if (!home || !home[0]) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    return std::filesystem::path(home ? home : ".") / ".local/share" / kGameFolder;
}
