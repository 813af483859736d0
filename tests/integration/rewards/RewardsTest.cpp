/*
 * Calls Rewards::Grant directly, without any panel, and compares the record before and after. A
 * grant reports what was really paid, which can be less than was asked for, and it tests false
 * when nothing was paid. Gold is counted in seconds of income unless the caller asks for coins, so
 * these tests set goldSpeed before granting it. The conversion from seconds to gold is also tested
 * on its own, without a harness.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "GameHarness.h"
#include "core/Rewards.h"

namespace {
// Needs a warehouse with at least one dish, since it reads the first entry without checking for an
// empty map.
int32_t FirstDish(GameHarness& h) {
    return h.data().wareHouseData.begin()->first;
}

}  // namespace

TEST(Rewards, PaysEachKindIntoItsField) {
    GameHarness h;
    LocalData& d = h.data();
    d.goldSpeed = 2.5f;
    const int32_t dish = FirstDish(h);
    struct Case {
        int32_t dropId;
        int64_t num;
        int32_t foodId;
        Rewards::GoldIn goldIn;
        int64_t paid;
        // Reads the one field the kind pays into. The lambdas capture nothing, so they convert to
        // plain function pointers, and the dish id is passed in as an argument.
        int64_t (*field)(const LocalData&, int32_t dish);
    };
    // The two gold rows ask for the same 120: as seconds at 2.5 a second they pay 300, as coins
    // they pay 120.
    const Case cases[] = {
        {1, 5, 0, Rewards::GoldIn::IncomeSeconds, 5,
         [](const LocalData& r, int32_t) { return int64_t{r.rareDiamond}; }},
        {2, 120, 0, Rewards::GoldIn::IncomeSeconds, 300, [](const LocalData& r, int32_t) { return r.gold; }},
        {2, 120, 0, Rewards::GoldIn::Coins, 120, [](const LocalData& r, int32_t) { return r.gold; }},
        {8, 3, 0, Rewards::GoldIn::IncomeSeconds, 3,
         [](const LocalData& r, int32_t) { return int64_t{r.gameToolsData.at(8).num}; }},
        {9, 2, dish, Rewards::GoldIn::IncomeSeconds, 2,
         [](const LocalData& r, int32_t f) { return int64_t{r.wareHouseData.at(f)}; }},
        {10, 7, 0, Rewards::GoldIn::IncomeSeconds, 7,
         [](const LocalData& r, int32_t) { return int64_t{r.shop_Grade}; }},
        {5, 1, 0, Rewards::GoldIn::IncomeSeconds, 1,
         [](const LocalData& r, int32_t) { return int64_t{r.gameToolsData.at(5).num}; }},
        {3, 4, 0, Rewards::GoldIn::IncomeSeconds, 4,
         [](const LocalData& r, int32_t) { return int64_t{r.gameToolsData.at(3).num}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.dropId << " num " << c.num);
        const int64_t before = c.field(d, dish);
        const RewardGrant g = Rewards::Grant(c.dropId, c.num, c.foodId, c.goldIn);
        EXPECT_EQ(g.dropId, c.dropId);
        EXPECT_EQ(g.amount, c.paid);
        // Checks the difference, because several kinds pay into the same field and the record
        // carries over from case to case.
        EXPECT_EQ(c.field(d, dish) - before, c.paid);
        EXPECT_EQ(g.foodId, c.dropId == 9 ? dish : 0);
    }
    // Paid means saved: a restart finds it.
    const int64_t gold = d.gold;
    // The expected gold is copied before the restart, and the record is fetched again from the
    // harness afterwards.
    h.Relaunch();
    EXPECT_EQ(h.data().gold, gold);
    EXPECT_EQ(h.data().shop_Grade, 7);
}

TEST(Rewards, NothingForCountsOfZeroOrBelowOrUnknownTargets) {
    GameHarness h;
    // A positive rate, so that the gold rows are refused for their counts and not for lack of
    // income.
    h.data().goldSpeed = 10.0f;
    const LocalData before = h.data();
    struct Case {
        int32_t dropId;
        int64_t num;
        int32_t foodId;
    };
    const Case cases[] = {
        {1, 0, 0},    {1, -5, 0}, {2, 0, 0},      {2, -60, 0}, {8, -1, 0}, {9, 0, FirstDish(h)},
        {10, -3, 0},  {5, 0, 0},  {9, 1, 987654},  // no such dish
        {99, 1, 0},                                // no such item
        {7, 987654, 0},                            // no such staff member
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.dropId << " num " << c.num);
        const RewardGrant g = Rewards::Grant(c.dropId, c.num, c.foodId);
        EXPECT_FALSE(g);
        EXPECT_EQ(g.amount, 0);
    }
    // Comparing whole records also catches a refused grant that leaves an empty entry behind for
    // an unknown dish or item.
    EXPECT_TRUE(h.data() == before);
    EXPECT_TRUE(h.Logged("没有这个员工"));
}

// A negative rate must not take gold away: 600 seconds at -3 would otherwise cost 1800.
TEST(Rewards, GoldAtAZeroOrNegativeRateIsNothing) {
    GameHarness h;
    for (float rate : {0.0f, -3.0f}) {
        h.data().goldSpeed = rate;
        const int64_t gold = h.data().gold;
        EXPECT_FALSE(Rewards::Grant(2, 600));
        EXPECT_EQ(h.data().gold, gold);
    }
}

TEST(Rewards, LargeCountsSaturateAndReportWhatWasPaid) {
    GameHarness h;
    LocalData& d = h.data();
    constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();
    constexpr int32_t kMax32 = std::numeric_limits<int32_t>::max();

    d.rareDiamond = kMax32 - 10;
    // With room for 10 more diamonds, the grant pays and reports 10, however large the request.
    EXPECT_EQ(Rewards::Grant(1, kHuge).amount, 10);
    EXPECT_EQ(d.rareDiamond, kMax32);

    d.gold = 1000;
    d.goldSpeed = 1.0e12f;
    const RewardGrant gold = Rewards::Grant(2, kHuge);
    EXPECT_EQ(d.gold, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(gold.amount, std::numeric_limits<int64_t>::max() - 1000);

    d.gameToolsData.at(8).num = kMax32 - 1;
    // Four times the 32-bit maximum would become -4 if cut to 32 bits, so the limit has to be
    // applied to the wide value. There is room for one more, so 1 is paid.
    EXPECT_EQ(Rewards::Grant(8, int64_t{kMax32} * 4).amount, 1);
    EXPECT_EQ(d.gameToolsData.at(8).num, kMax32);

    d.shop_Grade = 5;
    EXPECT_EQ(Rewards::Grant(10, kHuge).amount, kMax32 - 5);
    EXPECT_EQ(d.shop_Grade, kMax32);
}

TEST(Rewards, GoldForSecondsTruncatesAndSaturates) {
    struct Case {
        float rate;
        int64_t seconds;
        int64_t gold;
    };
    // Fractions are dropped, so 1.7 gives 1. The largest row comes to 1e24, far beyond 64 bits,
    // and stops at the maximum. NaN gives 0 and has to be caught before the conversion, as
    // converting it to an integer is undefined.
    const Case cases[] = {
        {2.5f, 120, 300},
        {0.3f, 10, 3},
        {1.7f, 1, 1},
        {0.0f, 600, 0},
        {-2.0f, 600, 0},
        {1.0e15f, 1000000000, std::numeric_limits<int64_t>::max()},
        {std::numeric_limits<float>::quiet_NaN(), 10, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rewards::GoldForSeconds(c.rate, c.seconds), c.gold) << c.rate << " x " << c.seconds;
}

TEST(Rewards, StaffJoinTheRoster) {
    GameHarness h;
    // Makes sure the member is not there beforehand, so that the entry found later comes from the
    // grant.
    ASSERT_FALSE(h.data().workerList.contains(1001));
    const RewardGrant ok = Rewards::Grant(7, 1001);
    EXPECT_EQ(ok.amount, 1);
    EXPECT_EQ(ok.staffId, 1001);
    EXPECT_TRUE(h.data().workerList.contains(1001));
    EXPECT_FALSE(Rewards::Grant(7, 4242));               // no such staff member
    // 2^40 cut to 32 bits would be 0, so the id has to be judged at its full width.
    EXPECT_FALSE(Rewards::Grant(7, int64_t{1} << 40));  // not a staff id at all
}
