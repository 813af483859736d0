#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

// The analytics sink of the local SDK: every event as one JSON object a line,
// {"time": <unix seconds>, "event": <name>, "params": <the parameter object>}, in analytics.jsonl of
// the persistent-data folder. When the file would pass maxBytes it becomes analytics.1.jsonl
// (replacing the older one) and a new file starts, so the log never holds more than twice maxBytes.
class LocalAnalytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr const char* kOldFileName = "analytics.1.jsonl";
    static constexpr uintmax_t kDefaultMaxBytes = 4u << 20;

    explicit LocalAnalytics(std::filesystem::path folder, uintmax_t maxBytes = kDefaultMaxBytes);

    // False when the line could not be written (logged once, the game goes on).
    bool Append(int64_t time, const std::string& eventName, const std::string& paramsJson);

    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path folder_, file_;
    uintmax_t maxBytes_;
    uintmax_t size_ = 0;
    bool sized_ = false;
    bool failureLogged_ = false;
};
