#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace engine {

// Wall-clock fields of one moment in the device's time zone.
struct LocalTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int32_t utcOffsetSeconds = 0;  // offset in force at that moment (DST included)
};

// The device clock and time zone. Game rules read "now" only through here, so tests can stop the
// clock, jump it forward while the game is closed, and run in any time zone.
class DeviceClock {
public:
    // Microseconds since 1970-01-01 00:00:00 UTC.
    static int64_t NowUnixMicros();
    static int64_t NowUnixSeconds() { return FloorDiv(NowUnixMicros(), 1'000'000); }

    // Freeze the clock at a given moment; Advance moves a frozen clock (and only a frozen one).
    static void SetFixed(int64_t unixMicros);
    static void SetFixedSeconds(int64_t unixSeconds) { SetFixed(unixSeconds * 1'000'000); }
    static void Advance(double seconds);
    static bool IsFixed();
    // Back to the machine's real clock.
    static void UseSystemClock();

    // Time-zone name as in TZ ("Europe/Berlin", "Asia/Shanghai", "UTC"); empty = the machine's own.
    static void SetTimeZone(const std::string& zone);
    static std::string TimeZone();

    // Local wall-clock fields of a moment, with the offset in force at that very moment.
    static LocalTime ToLocal(int64_t unixSeconds);
    // The moment a local wall-clock time names. A time that falls in a DST gap or overlap is
    // resolved the way the C library does (the result is still a real moment).
    static int64_t FromLocal(int year, int month, int day, int hour, int minute, int second);

    static int64_t FloorDiv(int64_t a, int64_t b) {
        int64_t q = a / b;
        return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
    }
};

}  // namespace engine
