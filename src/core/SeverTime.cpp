/*
 * Keeps a one-second clock seeded from the Date header of a web response, or from the device clock
 * when the request fails. Awake picks the time source and, in network mode, getServerTime sends
 * the request; OnResponse parses the header through GMT2Local, and StartCounting sets the count
 * that Update then advances. CurrTime reads that count in network mode and the device clock
 * otherwise. The parsers return nullopt for text they cannot match, and GMT2Local answers that
 * with the device's time.
 */
#include "core/SeverTime.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

#include "core/GameRoot.h"
#include "base/Log.h"
#include "engine/Time.h"
#include "engine/net/WebRequest.h"

namespace {
// Sunday has index 0, which the weekday check in ParseHttpDate relies on.
constexpr std::array<const char*, 7> kDays{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> kMonths{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string Text(const DateTime& t) {
    return fmt::format("{}/{}/{} {}:{:02}:{:02}", t.Year(), t.Month(), t.Day(), t.Hour(), t.Minute(),
                       t.Second());
}

bool SameLetters(std::string_view a, std::string_view b) {
    // The casts are needed because tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A cursor over the text for exact, format-driven parsing.
struct Reader {
    std::string_view s;
    size_t pos = 0;
    bool Literal(std::string_view lit) {
        // pos never passes the end of s, so substr cannot throw; near the end it yields a shorter
        // piece that fails the comparison.
        if (s.substr(pos, lit.size()) != lit) return false;
        pos += lit.size();
        return true;
    }
    bool Digits(size_t minCount, size_t maxCount, int& out) {
        size_t n = 0;
        out = 0;
        // Takes at most maxCount digits: "123" read with limits 1 and 2 gives 12 and leaves the 3.
        // On failure pos stays put, though out may have changed.
        while (n < maxCount && pos + n < s.size() && std::isdigit(static_cast<unsigned char>(s[pos + n])))
            out = out * 10 + (s[pos + n++] - '0');
        if (n < minCount) return false;
        pos += n;
        return true;
    }
    // One of names (three letters, any case); its index.
    template <size_t N>
    bool Name(const std::array<const char*, N>& names, int& out) {
        std::string_view word = s.substr(pos, 3);
        for (size_t i = 0; i < N; ++i) {
            if (SameLetters(word, names[i])) {
                out = static_cast<int>(i);
                pos += 3;
                return true;
            }
        }
        return false;
    }
    bool AtEnd() const { return pos == s.size(); }
};

bool ValidDate(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return false;
    // The month's length is the distance between the first days of two neighbouring months, so
    // leap years need no table.
    DateTime first = DateTime::Make(year, month, 1);
    DateTime next = month == 12 ? DateTime::Make(year + 1, 1, 1) : DateTime::Make(year, month + 1, 1);
    return day <= (next.ticks - first.ticks) / DateTime::TicksPerDay;
}

enum class Zone { Gmt, ExactOffset, LooseOffset };

// "ddd, dd MMM yyyy HH:mm:ss" then the literal GMT or an offset: exactly "+08:00" or "+0800" (hours
// may be one digit), or loosely also without the minutes ("-5").
std::optional<DateTime> ParseHttpDate(std::string_view text, Zone zone) {
    Reader r{text};
    int dow = 0, day = 0, month = 0, year = 0, hour = 0, minute = 0, second = 0;
    // The chain stops at the first mismatch, so the pieces are read strictly in text order.
    if (!r.Name(kDays, dow) || !r.Literal(", ") || !r.Digits(2, 2, day) || !r.Literal(" ") ||
        !r.Name(kMonths, month) || !r.Literal(" ") || !r.Digits(4, 4, year) || !r.Literal(" ") ||
        !r.Digits(2, 2, hour) || !r.Literal(":") || !r.Digits(2, 2, minute) || !r.Literal(":") ||
        !r.Digits(2, 2, second) || !r.Literal(" "))
        return std::nullopt;
    int offsetMinutes = 0;
    if (zone != Zone::Gmt) {
        int sign = r.Literal("+") ? 1 : (r.Literal("-") ? -1 : 0);
        int oh = 0, om = 0;
        if (sign == 0 || !r.Digits(1, 2, oh)) return std::nullopt;
        // A colon after the hours demands two minute digits. Without one, minutes may be missing
        // only for LooseOffset at the end of the text: "-5" gives -300 minutes.
        if (r.Literal(":")) {
            if (!r.Digits(2, 2, om)) return std::nullopt;
        } else if ((zone == Zone::ExactOffset || !r.AtEnd()) && !r.Digits(2, 2, om)) {
            return std::nullopt;
        }
        if (oh > 14 || om > 59) return std::nullopt;
        offsetMinutes = sign * (oh * 60 + om);
    } else if (!r.Literal("GMT")) {
        return std::nullopt;
    }
    if (!r.AtEnd() || !ValidDate(year, month + 1, day, hour, minute, second)) return std::nullopt;
    DateTime utc = DateTime::Make(year, month + 1, day, hour, minute, second, DateTimeKind::Utc);
    // The named weekday has to be the date's own.
    int64_t days = utc.ticks / DateTime::TicksPerDay;  // 0001-01-01 was a Monday
    // Day 0 was a Monday, so adding 1 puts Sunday at 0: day 6 gives 7 % 7 = 0. This runs before
    // the offset is removed, because the weekday belongs to the date as written.
    if ((days + 1) % 7 != dow) return std::nullopt;
    // 16:00 at +08:00 is 08:00 UTC, so the offset is subtracted.
    utc.ticks -= static_cast<int64_t>(offsetMinutes) * 60 * DateTime::TicksPerSecond;
    return utc;
}

// Plain dates such as "2026-12-17 16:00:00", "2026/12/17 16:00" or "2026-12-17T08:00:00Z", or an
// HTTP date with a negative offset.
std::optional<DateTime> ParseGeneral(std::string_view text) {
    if (auto http = ParseHttpDate(text, Zone::LooseOffset)) return http->ToLocalTime();
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    Reader r{text};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!r.Digits(4, 4, year)) return std::nullopt;
    // The separator found here must appear again after the month, so a date mixing '-' and '/' is
    // refused.
    char sep = r.pos < text.size() ? text[r.pos] : 0;
    if (sep != '-' && sep != '/') return std::nullopt;
    ++r.pos;
    if (!r.Digits(1, 2, month) || !r.Literal(std::string_view(&sep, 1)) || !r.Digits(1, 2, day))
        return std::nullopt;
    if (!r.AtEnd()) {
        if (!r.Literal(" ") && !r.Literal("T")) return std::nullopt;
        if (!r.Digits(1, 2, hour) || !r.Literal(":") || !r.Digits(2, 2, minute)) return std::nullopt;
        // Seconds are optional: without a second colon they stay 0.
        if (r.Literal(":") && !r.Digits(2, 2, second)) return std::nullopt;
    }
    bool utc = r.Literal("Z");
    if (!r.AtEnd() || !ValidDate(year, month, day, hour, minute, second)) return std::nullopt;
    if (utc) return DateTime::Make(year, month, day, hour, minute, second, DateTimeKind::Utc).ToLocalTime();
    return DateTime::Make(year, month, day, hour, minute, second);
}
}  // namespace

DateTime SeverTime::GMT2Local(std::string_view text) {
    std::string s(text);
    std::optional<DateTime> parsed;
    std::string upper = s;
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return std::toupper(c); });
    // "+0" picks out offsets such as +08:00. Removing the letters GMT then lets a text ending in
    // "GMT+0800" parse with the offset "+0800".
    if (s.find("+0") != std::string::npos) {
        for (size_t at; (at = s.find("GMT")) != std::string::npos;) s.erase(at, 3);
        parsed = ParseHttpDate(s, Zone::ExactOffset);
        if (parsed) parsed = parsed->ToLocalTime();
    } else if (upper.find("GMT") != std::string::npos) {
        parsed = ParseHttpDate(s, Zone::Gmt);
        if (parsed) parsed = parsed->ToLocalTime();
    } else {
        parsed = ParseGeneral(s);
    }
    if (parsed) return *parsed;
    // One reading serves both the log line and the result, so the two agree.
    DateTime now = DateTime::Now();
    Log::Print("GMT时间转成本地时间失败 使用本地时间：" + Text(now));
    return now;
}

DateTime SeverTime::CurrTime() const {
    if (timeType_ == TimeType::NetWork) return DateTime{curTimeSecond * DateTime::TicksPerSecond};
    return DateTime::Now();
}

void SeverTime::Awake() {
    MonoSingleton<SeverTime>::Awake();
    timeType_ = settings.timeType;
    address_ = settings.address;
    // When a root exists, its configuration replaces the time type outright, but the address only
    // if timeSource is not empty.
    if (GameRoot::Exists()) {
        timeType_ = GameRoot::Instance()->configMgr.timeType;
        if (!GameRoot::Instance()->configMgr.timeSource.empty()) address_ = GameRoot::Instance()->configMgr.timeSource;
    }
    if (timeType_ == TimeType::NetWork) getServerTime();
}

void SeverTime::getServerTime() {
    // Cancels the request held from an earlier call before a new one takes its place.
    if (mGetSever) mGetSever->Cancel();
    if (address_.empty()) {
        // No time source is configured: the same path as a failed request.
        engine::WebResponse none;
        none.error = "no time source address configured";
        OnResponse(none);
        return;
    }
    mGetSever =
        engine::WebClient::Main().Get(address_, [this](const engine::WebResponse& r) { OnResponse(r); });
}

void SeverTime::StartCounting(DateTime time) {
    currTime = time;
    // Integer division drops the fraction of a second. With timer back at 0, the first increase
    // comes only after a further full second has accumulated.
    curTimeSecond = currTime.ticks / DateTime::TicksPerSecond;
    timer = 0;
    isSuccess = true;
}

void SeverTime::OnResponse(const engine::WebResponse& response) {
    if (!response.Ok()) {
        // The count starts before the logging because the log line prints currTime.
        StartCounting(DateTime::Now());
        Log::PrintErr(response.error);
        Log::Print(address_ + "使用本地时间：" + Text(currTime));
        return;
    }
    const std::string* date = response.Header("DATE");
    if (!date) {
        Log::Print("DATE is null");
        return;
    }
    Log::Print(address_ + " 的 GMT DATE : " + *date);
    StartCounting(GMT2Local(*date));
    Log::Print(address_ + " 的 北京时间：" + Text(currTime));
    Log::Print("使用服务器时间：" + Text(currTime));
    Log::Print("本地时间：" + Text(DateTime::Now()));
}

void SeverTime::Update() {
    // Nothing counts while isSuccess is false; StartCounting sets it together with the start
    // value.
    if (!isSuccess) return;
    timer += engine::Time::deltaTime;
    // The fraction above one second is dropped, as the clock always did.
    if (timer >= 1.0f) {
        timer = 0;
        ++curTimeSecond;
    }
}

void SeverTime::OnDestroy() {
    // The request's callback captures a raw this, so a pending request must not outlive the
    // object.
    if (mGetSever) mGetSever->Cancel();
}
