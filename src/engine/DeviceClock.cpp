#include "engine/DeviceClock.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>

namespace engine {
namespace {
std::optional<int64_t> g_fixedMicros;
std::optional<std::string> g_zone;  // set by SetTimeZone; empty optional = untouched

// Days from 1970-01-01 to a civil date (proleptic Gregorian), valid far beyond any save.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
}  // namespace

int64_t DeviceClock::NowUnixMicros() {
    if (g_fixedMicros) return *g_fixedMicros;
    using namespace std::chrono;
    return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

void DeviceClock::SetFixed(int64_t unixMicros) {
    g_fixedMicros = unixMicros;
}

void DeviceClock::Advance(double seconds) {
    if (g_fixedMicros) *g_fixedMicros += static_cast<int64_t>(std::llround(seconds * 1e6));
}

bool DeviceClock::IsFixed() {
    return g_fixedMicros.has_value();
}

void DeviceClock::UseSystemClock() {
    g_fixedMicros.reset();
}

void DeviceClock::SetTimeZone(const std::string& zone) {
    // The C library's conversions follow TZ; the game runs on one thread, so changing it is safe.
    if (zone.empty())
        unsetenv("TZ");
    else
        setenv("TZ", zone.c_str(), 1);
    tzset();
    g_zone = zone;
}

std::string DeviceClock::TimeZone() {
    if (g_zone) return *g_zone;
    const char* tz = std::getenv("TZ");
    return tz ? tz : "";
}

LocalTime DeviceClock::ToLocal(int64_t unixSeconds) {
    std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    LocalTime lt;
    lt.year = tm.tm_year + 1900;
    lt.month = tm.tm_mon + 1;
    lt.day = tm.tm_mday;
    lt.hour = tm.tm_hour;
    lt.minute = tm.tm_min;
    lt.second = tm.tm_sec;
    lt.utcOffsetSeconds = static_cast<int32_t>(tm.tm_gmtoff);
    return lt;
}

int64_t DeviceClock::FromLocal(int year, int month, int day, int hour, int minute, int second) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    std::time_t t = mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && !(year == 1969 && month == 12 && day == 31)) {
        // mktime cannot place the time (no zone data); fall back to UTC so the result stays defined.
        return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
               hour * 3600 + minute * 60 + second;
    }
    return static_cast<int64_t>(t);
}

}  // namespace engine
