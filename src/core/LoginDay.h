#pragma once
#include <cstdint>

// The daily reset's rule. A local date later than the last login's starts a new day. A clock set
// back (by up to kClockBackTolerated) does not, so a day's claims can never be made twice; one set
// back further is taken as a corrected clock and starts a new day.
class LoginDay {
public:
    static constexpr int64_t kClockBackTolerated = 7 * 86400;
    static bool IsNewDay(int64_t lastLogin, int64_t now);
    // The login stamp to keep: the later of the two, unless the clock was corrected as above.
    static int64_t NextLoginStamp(int64_t lastLogin, int64_t now);
};
