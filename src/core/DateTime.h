#pragma once
#include <cstdint>

enum class DateTimeKind { Unspecified = 0, Utc = 1, Local = 2 };

// A calendar value in ticks of 100 ns since 0001-01-01 00:00:00, with the kind of clock it reads
// (local wall clock, UTC, or unspecified, which conversions treat as local).
struct DateTime {
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerDay = TicksPerSecond * 86400;
    // 1970-01-01 00:00:00 in ticks.
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    static DateTime Make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         DateTimeKind kind = DateTimeKind::Unspecified);
    // The device's local now and UTC now, read from the device clock.
    static DateTime Now();
    static DateTime UtcNow();

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;

    // ToUniversalTime reads an unspecified value as local time, ToLocalTime reads it as UTC.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    DateTime AddSeconds(int64_t seconds) const { return {ticks + seconds * TicksPerSecond, kind}; }

    friend bool operator==(const DateTime&, const DateTime&) = default;
};
