/*
 * Appends one event per call to a log file, opening and closing it each time, and first moves
 * aside a file that would grow too large. size_ remembers the file's length between calls, and
 * sized_ tells whether that length can be relied on.
 */
#include "ui/LocalAnalytics.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "base/Log.h"
#include "engine/SafeFile.h"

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
    // Indent -1 keeps the object on one line, and invalid UTF-8 is replaced where dump would
    // otherwise throw.
    const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

    std::error_code ec;
    if (!sized_) {
        std::filesystem::create_directories(folder_, ec);
        size_ = std::filesystem::exists(file_, ec) ? std::filesystem::file_size(file_, ec) : 0;
        if (ec) size_ = 0;
        sized_ = true;
    }
    // With a limit of 100 and 90 bytes held, a line of 10 still fits and one of 11 starts a new
    // file. An empty file takes a line of whatever length.
    if (size_ > 0 && size_ + text.size() > maxBytes_) {
        std::filesystem::rename(file_, folder_ / kOldFileName, ec);
        if (ec) std::filesystem::remove(file_, ec);
        size_ = 0;
    }
    // A pipe, a device or a folder at the name is moved aside rather than waited on or written to.
    bool written = false;
    const int fd = engine::SafeFile::OpenForAppend(file_);
    if (fd >= 0) {
        size_t done = 0;
        while (done < text.size()) {
            const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        written = done == text.size();
        if (::close(fd) != 0) written = false;
    }
    if (!written) {
        if (!failureLogged_) Log::PrintErr("埋点写入失败: " + file_.string());
        failureLogged_ = true;
        // Part of the line may have reached the file, so the next call measures it again.
        sized_ = false;
        return false;
    }
    size_ += text.size();
    return true;
}
