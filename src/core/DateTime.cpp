/*
 * Converts between tick counts and calendar fields, and between local time and UTC. Calendar
 * arithmetic goes through a day number relative to 1970-01-01, with kDaysTo1970 shifting it to the
 * tick origin. Time zone rules are left to DeviceClock, which works in whole seconds, so the
 * conversions carry the sub-second part around it.
 */
#include "core/DateTime.h"

#include "engine/DeviceClock.h"

namespace {
// Comes to 719162 days.
constexpr int64_t kDaysTo1970 = DateTime::UnixEpochTicks / DateTime::TicksPerDay;

// Years are counted from March, which puts the leap day last, and grouped in 400-year eras of
// 146097 days. For 1970-01-01, y becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 584388 +
// 135080 - 719468 gives 0.
int64_t DaysFromCivil(int64_t y, int m, int d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;  // days since 1970-01-01
}

struct Civil {
    int year, month, day;
};

// Inverse of DaysFromCivil. Day 0 gives era 4, yoe 369, doy 306 and mp 10, hence day 1 of month 1;
// January and February then add the year back, giving 1970.
Civil CivilFromDays(int64_t z) {  // z = days since 1970-01-01
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    return {static_cast<int>(yoe + era * 400 + (m <= 2)), m, d};
}

int64_t FloorDiv(int64_t a, int64_t b) {
    return engine::DeviceClock::FloorDiv(a, b);
}

Civil DateOf(int64_t ticks) {
    return CivilFromDays(FloorDiv(ticks, DateTime::TicksPerDay) - kDaysTo1970);
}
// For 01:02:03 this is 3723, which Hour, Minute and Second split into 1, 2 and 3.
int64_t SecondOfDay(int64_t ticks) {
    return FloorDiv(ticks - FloorDiv(ticks, DateTime::TicksPerDay) * DateTime::TicksPerDay,
                    DateTime::TicksPerSecond);
}

DateTime LocalFromUnixMicros(int64_t micros) {
    int64_t seconds = FloorDiv(micros, 1'000'000);
    int64_t fraction = micros - seconds * 1'000'000;
    auto local = engine::DeviceClock::ToLocal(seconds);
    DateTime dt = DateTime::Make(local.year, local.month, local.day, local.hour, local.minute, local.second,
                                 DateTimeKind::Local);
    // ToLocal saw only whole seconds, so the remaining microseconds are added back at ten ticks
    // each.
    dt.ticks += fraction * 10;
    return dt;
}
}  // namespace

DateTime DateTime::Make(int year, int month, int day, int hour, int minute, int second, DateTimeKind k) {
    int64_t days = DaysFromCivil(year, month, day) + kDaysTo1970;
    // Nothing is range-checked; time fields simply add up, so hour 24 lands on the next midnight.
    return {days * TicksPerDay + (static_cast<int64_t>(hour) * 3600 + minute * 60 + second) * TicksPerSecond,
            k};
}

DateTime DateTime::Now() {
    return LocalFromUnixMicros(engine::DeviceClock::NowUnixMicros());
}

DateTime DateTime::UtcNow() {
    return {UnixEpochTicks + engine::DeviceClock::NowUnixMicros() * 10, DateTimeKind::Utc};
}

int DateTime::Year() const {
    return DateOf(ticks).year;
}
int DateTime::Month() const {
    return DateOf(ticks).month;
}
int DateTime::Day() const {
    return DateOf(ticks).day;
}
int DateTime::Hour() const {
    return static_cast<int>(SecondOfDay(ticks) / 3600);
}
int DateTime::Minute() const {
    return static_cast<int>(SecondOfDay(ticks) / 60 % 60);
}
int DateTime::Second() const {
    return static_cast<int>(SecondOfDay(ticks) % 60);
}

DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    // FromLocal takes no fraction, so it is set aside here and added to the result; otherwise a
    // round trip would lose it.
    int64_t wholeTicks = FloorDiv(ticks, TicksPerSecond) * TicksPerSecond;
    int64_t fraction = ticks - wholeTicks;
    DateTime whole{wholeTicks, kind};
    int64_t utcSeconds = engine::DeviceClock::FromLocal(whole.Year(), whole.Month(), whole.Day(),
                                                        whole.Hour(), whole.Minute(), whole.Second());
    return {UnixEpochTicks + utcSeconds * TicksPerSecond + fraction, DateTimeKind::Utc};
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    // As the engine's own date-time does, an unspecified value is read as UTC here.
    DateTime utc{ticks, DateTimeKind::Utc};
    // Ticks below one microsecond are lost here, since the device clock's unit is ten ticks.
    return LocalFromUnixMicros(FloorDiv(utc.ticks - UnixEpochTicks, 10));
}
