/*
 * Compares two stamps by local calendar date rather than elapsed time, so 23:59 followed by 00:01
 * counts as a new day.
 */
#include "core/LoginDay.h"

#include <tuple>

#include "core/NumberUtil.h"

bool LoginDay::IsNewDay(int64_t lastLogin, int64_t now) {
    if (now < lastLogin) return lastLogin - now > kClockBackTolerated;
    const DateTime a = NumberUtil::ConvertLongtoDataTime(now),
                   b = NumberUtil::ConvertLongtoDataTime(lastLogin);
    // The tuples compare year first, then month, so day 1 of a later month beats day 31.
    return std::tuple(a.Year(), a.Month(), a.Day()) > std::tuple(b.Year(), b.Month(), b.Day());
}

int64_t LoginDay::NextLoginStamp(int64_t lastLogin, int64_t now) {
    return now < lastLogin && lastLogin - now <= kClockBackTolerated ? lastLogin : now;
}
