#pragma once
#include <cstdint>

// The daily reset's rule, on local dates of the device's time zone as day numbers (days since
// 1970-01-01 of the calendar date). A date later than the one last reset starts a new day. A date
// earlier or the same does not (a clock set back, a time zone further west), so a day's claims are
// never made twice; a date more than kClockBackTolerated before it is taken as a corrected clock and
// starts a new day. The latest date ever reset never resets a second time, so a clock set back past
// the tolerance and then returned does not hand out the day it left again.
class LoginDay {
public:
    static constexpr int32_t kClockBackTolerated = 7;  // days

    struct Days {
        int32_t lastReset = 0;    // the date of the last reset
        int32_t latestReset = 0;  // the latest date ever reset (never moves back)
        friend bool operator==(const Days&, const Days&) = default;
    };
    struct Verdict {
        bool reset = false;
        Days next;  // the days to keep from now on
    };
    static Verdict Decide(const Days& days, int32_t today);

    // The local date of a moment, in the device's time zone.
    static int32_t LocalDay(int64_t stamp);

    // The days kept in the key-value store; a store without them (an older game, a store lost with
    // its backup) takes the date of the last login for both.
    static Days Stored(int64_t lastLoginTime);
    // Writes Stored(lastLoginTime) when the store has no days yet; called before any stamp moves.
    static void KeepStored(int64_t lastLoginTime);
    static void Store(const Days& days);
    static constexpr int64_t kLatestStamp = 253402300799;  // 9999-12-31 23:59:59 UTC
};
