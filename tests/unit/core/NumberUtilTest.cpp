/*
 * Checks NumberUtil's number texts, shuffling, time conversions and canvas positions against fixed
 * expected values. The text tests depend on neither clock nor zone. The time tests set DeviceClock
 * to a known zone or second first and share a fixture that puts both back, because the clock is
 * common to the whole test program. The last test builds a small object tree in the equally shared
 * World and clears it on both sides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <numeric>

#include "core/NumberUtil.h"
#include "engine/DeviceClock.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"

using engine::DeviceClock;

// The unit is chosen before rounding: 999999 is 999.999 thousand, which rounds to 1000.0 and stays
// "1000K" instead of becoming "1M". A zero decimal is dropped, as in 99999 giving "100K", and
// numbers below 1000 get no unit. The largest 64-bit value, about 9.2 × 10^18, must still have
// one.
TEST(NumberUtil, NumdisposeRoundsHalfUpAfterDividing) {
    struct Case {
        int64_t num;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-5, "-5"},
        {999, "999"},
        {1000, "1K"},
        {1050, "1.1K"},
        {1499, "1.5K"},
        {12345, "12.3K"},
        {99999, "100K"},
        {999999, "1000K"},
        {1000000, "1M"},
        {1234567, "1.2M"},
        {123456789012, "123.5B"},
        {std::numeric_limits<int64_t>::max(), "9.2ab"},
    };
    for (const auto& c : cases) EXPECT_EQ(NumberUtil::Numdispose(c.num, 1), c.text) << c.num;
}

// Every count, share and level on the screens is written one way.
TEST(NumberUtil, CountsSharesAndLevelsHaveOneStyle) {
    EXPECT_EQ(NumberUtil::Times(9), "×9");
    EXPECT_EQ(NumberUtil::Times(15540), "×15.5K");  // the short form, as everywhere else
    EXPECT_EQ(NumberUtil::Times(1600000), "×1.6M");
    // The float entries widen to doubles slightly off the decimal, yet must print as round
    // figures. Two decimals are kept at most: 0.0025 gives "0.25%", while 0.00004 is 0.004% and
    // comes out as "0%".
    const std::pair<double, const char*> shares[] = {
        {0.12, "12%"}, {0.06f, "6%"}, {0.125, "12.5%"}, {0.0025f, "0.25%"}, {0.00004, "0%"}, {-0.04, "-4%"}, {2, "200%"}};
    for (const auto& [fraction, text] : shares) EXPECT_EQ(NumberUtil::Percent(fraction), text) << fraction;
    EXPECT_EQ(NumberUtil::Level(3), "Lv.3");
    EXPECT_EQ(NumberUtil::Level(10, "足浴"), "足浴 Lv.10");
}

// The short form has no hours, so 6000 seconds read "100:00"; the long one splits 3725 into 1 h, 2
// min and 5 s. Both show negative input as zero. INT32_MIN is listed because it has no positive
// counterpart in 32 bits, so negating it would overflow.
TEST(NumberUtil, CountdownTexts) {
    struct Case {
        int32_t s;
        const char* text;
    } minutes[] = {{0, "00:00"},   {65, "01:05"},  {599, "09:59"},
                   {600, "10:00"}, {6000, "100:00"}, {-5, "00:00"},
                   {-61, "00:00"}, {INT32_MIN, "00:00"}};
    for (const auto& c : minutes) EXPECT_EQ(NumberUtil::UpdateTime(c.s), c.text) << c.s;
    struct HourCase {
        int64_t s;
        const char* text;
    } hours[] = {{3725, "01:02:05"},
                 {36000, "10:00:00"},
                 {0, "00:00:00"},
                 {-3725, "00:00:00"},
                 {int64_t{3600} * 3000000000, "3000000000:00:00"},  // beyond 32-bit hours
                 {INT64_MAX, "2562047788015215:30:07"}};
    for (const auto& c : hours) EXPECT_EQ(NumberUtil::UpdateTimeHour(c.s), c.text) << c.s;
}

TEST(NumberUtil, RandomSortListIsAPermutationAndHonoursCount) {
    // A fixed seed makes the shuffle the same on each run, so the check for a changed order cannot
    // fail now and then.
    engine::Random::InitState(7);
    std::vector<int> input(20);
    std::iota(input.begin(), input.end(), 0);
    auto all = NumberUtil::RandomSortList(input, input.size());
    ASSERT_EQ(all.size(), input.size());
    EXPECT_TRUE(std::is_permutation(all.begin(), all.end(), input.begin()));
    EXPECT_NE(all, input);  // 20 elements left in order by chance: 1 in 20!
    // A count below the input's size cuts the result to that many elements.
    EXPECT_EQ(NumberUtil::RandomSortList(input, 3).size(), 3u);
}

// Time stamps and local dates, in the time zones players actually run.
class LocalTimeTest : public ::testing::Test {
protected:
    void TearDown() override {
        DeviceClock::SetTimeZone(savedZone_);
        DeviceClock::UseSystemClock();
    }
    std::string savedZone_ = DeviceClock::TimeZone();
};

TEST_F(LocalTimeTest, NewYear2022AtUtcPlus8) {
    DeviceClock::SetTimeZone("Asia/Shanghai");
    // Without a stated kind the date is taken as local: midnight at UTC+8 is 16:00 UTC the day
    // before, 28800 seconds less than the UTC stamp 1640995200.
    EXPECT_EQ(NumberUtil::ConvertDataTimeLong(DateTime::Make(2022, 1, 1)), 1640966400);
    EXPECT_EQ(NumberUtil::LongAgo(), 1640966400);
    // A UTC value is not shifted.
    EXPECT_EQ(NumberUtil::ConvertDataTimeLong(DateTime::Make(2022, 1, 1, 0, 0, 0, DateTimeKind::Utc)),
              1640995200);
}

TEST_F(LocalTimeTest, ConvertDataTimeLongRoundsHalfSecondsToEven) {
    DeviceClock::SetTimeZone("UTC");
    DateTime t = DateTime::Make(2022, 1, 1, 0, 0, 0, DateTimeKind::Utc);
    // Half a second lies between ...200 and ...201 and goes down to the even one; one and a half
    // goes up to ...202.
    EXPECT_EQ(NumberUtil::ConvertDataTimeLong({t.ticks + DateTime::TicksPerSecond / 2, t.kind}), 1640995200);
    EXPECT_EQ(NumberUtil::ConvertDataTimeLong({t.ticks + 3 * DateTime::TicksPerSecond / 2, t.kind}),
              1640995202);
    // Past the half the nearest second wins, even though it is odd.
    EXPECT_EQ(NumberUtil::ConvertDataTimeLong({t.ticks + 6'000'000, t.kind}), 1640995201);
}

TEST_F(LocalTimeTest, LocalDateUsesTheOffsetInForceAtThatMoment) {
    DeviceClock::SetTimeZone("Europe/Berlin");
    // 00:30 summer time on 1 July is 22:30 UTC the day before; the zone's 1970 offset (+1) would
    // put it on 30 June.
    int64_t ts = DeviceClock::FromLocal(2026, 7, 1, 0, 30, 0);
    EXPECT_EQ(ts, NumberUtil::ConvertDataTimeLong(DateTime::Make(2026, 6, 30, 22, 30, 0, DateTimeKind::Utc)));
    DateTime local = NumberUtil::ConvertLongtoDataTime(ts);
    // The kind matters for the way back: ConvertDataTimeLong shifts local values and leaves UTC
    // ones alone, so a wrong kind would break the round trip below.
    EXPECT_EQ(local.kind, DateTimeKind::Local);
    EXPECT_EQ(local.Month(), 7);
    EXPECT_EQ(local.Day(), 1);
    EXPECT_EQ(local.Hour(), 0);
    EXPECT_EQ(local.Minute(), 30);
    EXPECT_EQ(NumberUtil::ConvertDataTimeLong(local), ts);
    // Winter time in the same zone.
    DateTime winter = NumberUtil::ConvertLongtoDataTime(DeviceClock::FromLocal(2026, 1, 15, 0, 30, 0));
    EXPECT_EQ(winter.Day(), 15);
    EXPECT_EQ(winter.Hour(), 0);
}

TEST_F(LocalTimeTest, StampsBeyondTheCalendarStopAtItsEnds) {
    // An edited save may hold any 64-bit stamp; it must still give a date.
    DeviceClock::SetTimeZone("UTC");
    // The second and fourth stamps are the last second of year 9999 and the first of year 1.
    // Anything further out is held at those days.
    struct Case {
        int64_t stamp;
        int year, month, day;
    } cases[] = {
        {std::numeric_limits<int64_t>::max(), 9999, 12, 31},
        {253402300799, 9999, 12, 31},
        {std::numeric_limits<int64_t>::min(), 1, 1, 1},
        {-62135596800, 1, 1, 1},
        {0, 1970, 1, 1},
    };
    for (const auto& c : cases) {
        DateTime d = NumberUtil::ConvertLongtoDataTime(c.stamp);
        EXPECT_EQ((std::array{d.Year(), d.Month(), d.Day()}), (std::array{c.year, c.month, c.day})) << c.stamp;
    }
}

TEST_F(LocalTimeTest, IsSameDayAcrossMidnight) {
    // One second apart but on two dates, so the elapsed time must not decide.
    EXPECT_FALSE(NumberUtil::IsSameDay(DateTime::Make(2026, 3, 28, 23, 59, 59), DateTime::Make(2026, 3, 29)));
    EXPECT_TRUE(NumberUtil::IsSameDay(DateTime::Make(2026, 3, 29), DateTime::Make(2026, 3, 29, 23, 59, 59)));
    // Same day and month in different years: the year has to count as well.
    EXPECT_FALSE(NumberUtil::IsSameDay(DateTime::Make(2025, 3, 29), DateTime::Make(2026, 3, 29)));
}

// A stamp ahead of the device clock (clock set back, edited save) counts as now: nothing measured
// from it waits longer than its own length.
TEST_F(LocalTimeTest, DurationsFromStampsNeverExceedTheirLength) {
    const int64_t now = 1700000000;
    DeviceClock::SetFixedSeconds(now);
    struct Case {
        int64_t stamp;
        int64_t duration;
        int64_t since;
        int64_t left;
    } cases[] = {
        {now - 100, 300, 100, 200},           // running
        {now - 300, 300, 300, 0},             // just over
        {now - 5000, 300, 5000, 0},           // long over
        {now, 300, 0, 300},                   // just begun
        {now + 86400 * 365, 300, 0, 300},     // a year in the future: a full period, no more
        {INT64_MAX, 300, 0, 300},
        {INT64_MIN, 300, INT64_MAX, 0},       // the difference would overflow
        {now - 100, 0, 100, 0},               // no length
        {now - 100, -50, 100, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberUtil::SecondsSince(c.stamp), c.since) << c.stamp;
        EXPECT_EQ(NumberUtil::SecondsLeft(c.stamp, c.duration), c.left) << c.stamp << " " << c.duration;
    }
}

TEST_F(LocalTimeTest, NowFollowsTheInjectedClockAndZone) {
    DeviceClock::SetTimeZone("Asia/Shanghai");
    DeviceClock::SetFixedSeconds(1640966400);
    EXPECT_EQ(NumberUtil::GetCurTimeSeconds(), 1640966400);
    DateTime now = DateTime::Now();
    EXPECT_EQ(now.Year(), 2022);
    EXPECT_EQ(now.Day(), 1);
    EXPECT_EQ(now.Hour(), 0);
    // The fraction is cut off, not rounded: 86399.4 seconds after midnight is still 23:59:59,
    // where rounding up at a later fraction would reach the next day too early.
    DeviceClock::Advance(86399.4);
    EXPECT_EQ(NumberUtil::GetCurTimeSeconds(), 1640966400 + 86399);
    EXPECT_EQ(DateTime::Now().Hour(), 23);
}

TEST_F(LocalTimeTest, CurrentSecondIsExactInTheRepeatedDstHour) {
    DeviceClock::SetTimeZone("Europe/Berlin");
    // 2026-10-25 00:30 UTC is 02:30 summer time; an hour later it is 02:30 winter time again.
    const int64_t first = 1792888200;
    // Both stamps show the same local hour, so a current second worked out from local time could
    // not tell them apart; it has to come straight from the clock.
    for (int64_t ts : {first, first + 3600}) {
        DeviceClock::SetFixedSeconds(ts);
        EXPECT_EQ(NumberUtil::GetCurTimeSeconds(), ts);
        EXPECT_EQ(DateTime::Now().Hour(), 2);
    }
}

TEST(NumberUtil, ScreenPositionOfAWorldObjectIsItsCanvasPoint) {
    engine::World::Get().Reset();
    engine::Canvas::Create();
    engine::GameObject* world = engine::Canvas::CreateWorldLayer();
    engine::GameObject* line = engine::GameObject::Create("line", world);
    engine::GameObject* seat = engine::GameObject::Create("seat", line);
    line->transform()->SetLocalPosition({-120, 300, 0});
    seat->transform()->SetLocalPosition({40, -25, 0});
    // The offsets of the parents add up: -120 + 40 = -80 and 300 - 25 = 275.
    engine::Vector3 p = NumberUtil::GetScreenPosition(*seat);
    EXPECT_FLOAT_EQ(p.x, -80);
    EXPECT_FLOAT_EQ(p.y, 275);
    EXPECT_FLOAT_EQ(p.z, 0);
    engine::World::Get().Reset();
}
