#include "core/NumberUtil.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/Log.h"
#include "engine/DeviceClock.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"

const std::array<const char*, 12> NumberUtil::unitList = {"",   "K",  "M",  "B",  "T",  "aa",
                                                          "ab", "ac", "ad", "ae", "af", "ag"};

std::string NumberUtil::Numdispose(int64_t num, int digit) {
    // Single precision throughout, so the shown figures match the game's established rounding.
    float a = static_cast<float>(num);
    size_t i = 0;
    if (num >= 1000) {
        do {
            a = a / 1000.0f;
            ++i;
        } while (a >= 1000.0f);
    }
    if (i >= unitList.size()) {
        Log::PrintErr("超出单位表中的最大单位");
        return std::to_string(num);
    }
    float b = std::pow(10.0f, static_cast<float>(digit));
    float v = std::floor(a * b + 0.5f) / b;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return std::string(buf) + unitList[i];
}

std::string NumberUtil::Times(int64_t num) { return "×" + Numdispose(num, 1); }

std::string NumberUtil::Percent(double fraction) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", std::round(fraction * 10000.0) / 100.0);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();  // "12.50" -> "12.5", "12.00" -> "12."
    if (s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s + "%";
}

std::string NumberUtil::Level(int32_t level, const std::string& name) {
    std::string text = "Lv." + std::to_string(level);
    return name.empty() ? text : name + " " + text;
}

std::string NumberUtil::UpdateTime(int32_t s) {
    s = std::max(s, 0);  // a countdown past its end shows as done
    int32_t minutes = s / 60;
    int32_t seconds = s % 60;
    std::string m = (s < 600 ? "0" : "") + std::to_string(minutes);
    std::string sec = (seconds <= 9 ? "0" : "") + std::to_string(seconds);
    return m + ":" + sec;
}

std::string NumberUtil::UpdateTimeHour(int64_t s) {
    s = std::max<int64_t>(s, 0);
    int64_t hours = s / 3600;
    int64_t minutes = s % 3600 / 60;
    int64_t seconds = s % 3600 % 60;
    auto pad = [](int64_t v) { return (v <= 9 ? "0" : "") + std::to_string(v); };
    return pad(hours) + ":" + pad(minutes) + ":" + pad(seconds);
}

int64_t NumberUtil::ConvertDataTimeLong(const DateTime& time) {
    DateTime utc = time.ToUniversalTime();
    double seconds = static_cast<double>(utc.ticks - DateTime::UnixEpochTicks) / DateTime::TicksPerSecond;
    return static_cast<int64_t>(std::nearbyint(seconds));  // halves to even
}

DateTime NumberUtil::ConvertLongtoDataTime(int64_t timeStamp) {
    // Stamps come from the save file, which a player can edit: keep them within the calendar
    // (0001-01-01 to 9999-12-31 UTC) so that the tick count cannot overflow.
    constexpr int64_t kFirst = -DateTime::UnixEpochTicks / DateTime::TicksPerSecond;
    constexpr int64_t kLast = kFirst + 3'652'059LL * 86400 - 1;
    timeStamp = std::clamp(timeStamp, kFirst, kLast);
    return DateTime{DateTime::UnixEpochTicks + timeStamp * DateTime::TicksPerSecond, DateTimeKind::Utc}
        .ToLocalTime();
}

int64_t NumberUtil::GetCurTimeSeconds() {
    // Straight from the clock rather than through local wall-clock fields: in the hour a DST change
    // repeats, the local time alone cannot tell which of the two moments it is.
    double seconds = static_cast<double>(engine::DeviceClock::NowUnixMicros()) / 1e6;
    return static_cast<int64_t>(std::nearbyint(seconds));
}

bool NumberUtil::IsSameDay(const DateTime& a, const DateTime& b) {
    return a.Year() == b.Year() && a.Month() == b.Month() && a.Day() == b.Day();
}

int64_t NumberUtil::LongAgo() {
    return ConvertDataTimeLong(DateTime::Make(2022, 1, 1));
}

int64_t NumberUtil::SecondsSince(int64_t stamp) {
    const int64_t now = GetCurTimeSeconds();
    if (stamp >= now) return 0;
    int64_t gap;
    if (__builtin_sub_overflow(now, stamp, &gap)) return std::numeric_limits<int64_t>::max();
    return gap;
}

int64_t NumberUtil::SecondsLeft(int64_t stamp, int64_t duration) {
    if (duration <= 0) return 0;
    const int64_t since = SecondsSince(stamp);
    return since >= duration ? 0 : duration - since;
}

engine::Vector3 NumberUtil::GetScreenPosition(const engine::GameObject& obj) {
    // World objects share the canvas's units and centre, so the projection is exact.
    return engine::Canvas::WorldToCanvasPoint(obj.transform()->position());
}
