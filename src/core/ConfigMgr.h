#pragma once
#include <filesystem>
#include <optional>
#include <string>

enum class TimeType { Local = 0, NetWork = 1 };

// Developer settings. They come from settings.json in the streaming-assets folder (release values
// when a key is missing) and may be overridden on the command line; game code never changes them.
struct ConfigMgr {
    TimeType timeType = TimeType::Local;
    bool clearingData = false;
    bool log = true;
    bool needAd = true;
    bool GM = false;
    bool guide = true;
    bool nativeAd = true;
    // Address asked for the web time when timeType is NetWork; empty: none, the device clock stands in.
    std::string timeSource;
    // Seconds of play after which the local SDK's regulation says play must stop (0: never); for
    // trying the quit path.
    float stopPlayAfter = 0;

    static constexpr const char* kFileName = "settings.json";

    // Reads a settings file; throws std::runtime_error naming the file and the bad key.
    static ConfigMgr FromFile(const std::filesystem::path& file);
    // The file's settings, or the release values when there is no such file.
    static ConfigMgr FromFileOrDefaults(const std::filesystem::path& file);
    std::string ToJson() const;

    friend bool operator==(const ConfigMgr&, const ConfigMgr&) = default;
};

// Command-line overrides; an unset value leaves the file's setting alone.
struct ConfigOverrides {
    std::optional<bool> GM, clearingData, needAd, guide, log, nativeAd;
    std::optional<TimeType> timeType;
    std::optional<std::string> timeSource;
    std::optional<float> stopPlayAfter;

    void ApplyTo(ConfigMgr& config) const;
};
