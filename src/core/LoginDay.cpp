#include "core/LoginDay.h"

#include <algorithm>
#include <cstdint>

#include "engine/DeviceClock.h"
#include "engine/PlayerPrefs.h"
#include "save/DataObject.h"

using engine::PlayerPrefs;

namespace {
// Days from 1970-01-01 to a calendar date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}
}  // namespace

LoginDay::Verdict LoginDay::Decide(const Days& days, int32_t today) {
    if (today > days.lastReset) {
        // The latest date reset comes round again only after the clock went back past the
        // tolerance: it has been handed out.
        if (today == days.latestReset) return {false, {today, days.latestReset}};
        return {true, {today, std::max(today, days.latestReset)}};
    }
    if (int64_t{days.lastReset} - today > kClockBackTolerated) return {true, {today, days.latestReset}};
    return {false, days};
}

int32_t LoginDay::LocalDay(int64_t stamp) {
    const engine::LocalTime t = engine::DeviceClock::ToLocal(stamp);
    const int64_t day = DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
    return static_cast<int32_t>(std::clamp<int64_t>(day, INT32_MIN, INT32_MAX));
}

LoginDay::Days LoginDay::Stored(int64_t lastLoginTime) {
    if (!PlayerPrefs::HasKey(DataObject::DailyResetDay)) {
        // Within the years a calendar of the C library knows, whatever an edited record says.
        const int32_t day = LocalDay(std::clamp<int64_t>(lastLoginTime, 0, kLatestStamp));
        return {day, day};
    }
    Days d;
    d.lastReset = PlayerPrefs::GetInt(DataObject::DailyResetDay, 0);
    d.latestReset = std::max(d.lastReset, PlayerPrefs::GetInt(DataObject::LatestResetDay, d.lastReset));
    return d;
}

void LoginDay::KeepStored(int64_t lastLoginTime) {
    if (!PlayerPrefs::HasKey(DataObject::DailyResetDay)) Store(Stored(lastLoginTime));
}

void LoginDay::Store(const Days& days) {
    PlayerPrefs::SetInt(DataObject::DailyResetDay, days.lastReset);
    PlayerPrefs::SetInt(DataObject::LatestResetDay, days.latestReset);
}
