#include "AssetData.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

AssetData::AssetData()
    : streamingAssets_(DefaultStreamingAssetsPath()), persistentData_(DefaultPersistentDataPath()) {}

std::string AssetData::AssetExcelToJsonOutPutPath() const {
    return streamingAssets_.string() + "/Excel" + "/data.txt";
}

std::string AssetData::SaveDataPath() const { return persistentData_.string() + "/Save.txt"; }

std::string AssetData::PrefsPath() const { return persistentData_.string() + "/prefs.json"; }

std::filesystem::path AssetData::DefaultStreamingAssetsPath() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::filesystem::current_path(ec) / "StreamingAssets";
    return exe.parent_path() / "StreamingAssets";
}

std::filesystem::path AssetData::DefaultPersistentDataPath() {
    // The base-directory rules ignore relative values of XDG_DATA_HOME.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::filesystem::path(xdg) / kGameFolder;
    const char* home = std::getenv("HOME");
    if (!home || !home[0]) {
        if (const passwd* pw = getpwuid(getuid())) home = pw->pw_dir;
    }
    return std::filesystem::path(home ? home : ".") / ".local/share" / kGameFolder;
}
