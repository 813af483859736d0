#pragma once
#include <filesystem>
#include <string>
#include "Singleton.h"

// Where the game's files live: the streaming-assets folder shipped beside the executable (tables,
// settings) and the player's persistent-data folder (save file, key-value store).
class AssetData : public Singleton<AssetData> {
public:
    static constexpr const char* kGameFolder = "zaotang";

    // <streaming assets>/Excel/data.txt
    std::string AssetExcelToJsonOutPutPath() const;
    // <persistent data>/Save.txt
    std::string SaveDataPath() const;
    // <persistent data>/prefs.json, the key-value store's file
    std::string PrefsPath() const;

    const std::filesystem::path& StreamingAssetsPath() const { return streamingAssets_; }
    const std::filesystem::path& PersistentDataPath() const { return persistentData_; }
    void SetStreamingAssetsPath(std::filesystem::path p) { streamingAssets_ = std::move(p); }
    void SetPersistentDataPath(std::filesystem::path p) { persistentData_ = std::move(p); }

    // StreamingAssets beside the running executable.
    static std::filesystem::path DefaultStreamingAssetsPath();
    // $XDG_DATA_HOME/zaotang, or ~/.local/share/zaotang when XDG_DATA_HOME is unset or not absolute.
    static std::filesystem::path DefaultPersistentDataPath();

private:
    friend class Singleton<AssetData>;
    AssetData();

    std::filesystem::path streamingAssets_;
    std::filesystem::path persistentData_;
};
