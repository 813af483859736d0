/*
 * Appends events as JSON lines and rotates the file by size. The file is measured on the first
 * Append and counted in size_ from then on; a failed write makes the next call measure it again.
 */
#include "ui/LocalAnalytics.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <system_error>

#include "base/Log.h"

LocalAnalytics::LocalAnalytics(std::filesystem::path folder, uintmax_t maxBytes)
    : folder_(std::move(folder)), file_(folder_ / kFileName), maxBytes_(maxBytes) {}

bool LocalAnalytics::Append(int64_t time, const std::string& eventName, const std::string& paramsJson) {
    nlohmann::ordered_json line;
    line["time"] = time;
    line["event"] = eventName;
    nlohmann::json params = nlohmann::json::parse(paramsJson, nullptr, false);
    if (params.is_discarded()) {
        // Kept as the text it was, so the line stays one valid object and nothing is lost.
        Log::PrintErr("埋点参数不是 JSON: " + eventName + " " + paramsJson);
        line["params"] = paramsJson;
    } else {
        line["params"] = std::move(params);
    }
    // Invalid UTF-8 is replaced instead of throwing, and dump escapes line breaks inside strings,
    // which keeps one event to a line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::error_code ec;
    if (!sized_) {
        std::filesystem::create_directories(folder_, ec);
        size_ = std::filesystem::exists(file_, ec) ? std::filesystem::file_size(file_, ec) : 0;
        if (ec) size_ = 0;
        sized_ = true;
    }
    // With a limit of 100, 80 + 20 bytes still fit and 80 + 21 rotate. An empty file takes even an
    // oversized line.
    if (size_ > 0 && size_ + text.size() > maxBytes_) {
        std::filesystem::rename(file_, folder_ / kOldFileName, ec);
        if (ec) std::filesystem::remove(file_, ec);
        size_ = 0;
    }
    std::ofstream out(file_, std::ios::binary | std::ios::app);
    out << text;
    // Closing flushes, so the test below also catches a failed flush.
    out.close();
    if (!out) {
        if (!failureLogged_) Log::PrintErr("埋点写入失败: " + file_.string());
        failureLogged_ = true;
        sized_ = false;
        return false;
    }
    size_ += text.size();
    return true;
}
