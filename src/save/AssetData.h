#pragma once
#include <filesystem>
#include <string>
#include "base/Singleton.h"

// Where the game's files live: the streaming-assets folder shipped beside the executable (tables,
// settings) and the player's persistent-data folder (save file, key-value store). The folders
// themselves are the engine's; the game picks the persistent one at start-up.
class AssetData : public Singleton<AssetData> {
public:
    static constexpr const char* kGameFolder = "zaotang";

    // <streaming assets>/Excel/data.txt
    std::string AssetExcelToJsonOutPutPath() const;
    // <persistent data>/Save.txt
    std::string SaveDataPath() const;
    // <persistent data>/prefs.json, the key-value store's file
    std::string PrefsPath() const;
    // <streaming assets>/settings.json, the developer settings
    std::string SettingsPath() const;

    // The engine's persistent-data folder, set to the default below when nobody chose one.
    static std::string PersistentDataPath();
    // $XDG_DATA_HOME/zaotang, or ~/.local/share/zaotang when XDG_DATA_HOME is unset or not absolute.
    static std::filesystem::path DefaultPersistentDataPath();

private:
    friend class Singleton<AssetData>;
    AssetData() = default;
};
