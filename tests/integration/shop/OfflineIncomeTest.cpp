#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "GameHarness.h"
#include "game/GameControl.h"
#include "save/Save.h"
#include "shop/HuodongMgr.h"
#include "shop/OfflineBenefitPanel.h"

namespace {
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// A game past the tutorial on the bathhouse screen, earning 10 gold a second.
struct Returning : ::testing::Test {
    GameHarness h;
    void SetUp() override {
        h.data().guideStep = 100;
        h.data().goldSpeed = 10;
        h.EnterGame();
        h.Advance(2);
    }
};
}  // namespace

TEST(OfflineIncome, AmountAndMultiplierByTimeAway) {
    struct Case {
        int32_t away;
        float goldSpeed;
        int32_t rate;
        int64_t gold, multiplied;
    };
    const Case cases[] = {
        {600, 10, 5, 600, 3000},  // 60 x goldSpeed
        {900, 10, 5, 900, 4500},
        {901, 10, 4, 901, 3604},
        {1800, 10, 4, 1800, 7200},
        {1801, 10, 3, 1801, 5403},
        {3600, 10, 3, 3600, 10800},
        {3601, 10, 2, 3601, 7202},
        {5 * 3600, 10, 2, 10800, 21600},  // pays as three hours
        {700, 0.33f, 5, 23, 115},           // truncated toward zero
        {-5, 10, 5, 0, 0},                  // a clock moved back pays nothing
    };
    for (const Case& c : cases) {
        const auto o = HuodongMgr::ComputeOffline(c.away, c.goldSpeed);
        EXPECT_EQ(o.rate, c.rate) << c.away;
        EXPECT_EQ(o.goldNum, c.gold) << c.away;
        EXPECT_EQ(o.multiplied, c.multiplied) << c.away;
    }
    // Rates that would wrap a 32- or 64-bit amount saturate.
    const auto huge = HuodongMgr::ComputeOffline(10800, std::numeric_limits<float>::max());
    EXPECT_EQ(huge.goldNum, kMax);
    EXPECT_EQ(huge.multiplied, kMax);
    const auto large = HuodongMgr::ComputeOffline(10800, 5e15f);  // 5.4e18 plain, x2 wraps
    EXPECT_GT(large.goldNum, int64_t{5'000'000'000'000'000'000});
    EXPECT_EQ(large.multiplied, kMax);
}

TEST_F(Returning, TheOfferShowsTimeRateAndBothAmounts) {
    h.PauseFor(7200);
    ASSERT_TRUE(h.Active("OfflineBenefitPanel"));
    EXPECT_EQ(h.Text("OfflineBenefitPanel/Window/TimeText"), "离线时长：120:00");
    EXPECT_EQ(h.Text("OfflineBenefitPanel/Window/DoubleBtn/Rate/Text"), "+200%");
    auto* panel = h.ui().GetUI<OfflineBenefitPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->goldNum, 7200);
    EXPECT_EQ(h.Text("OfflineBenefitPanel/Window/SingleNum").substr(0, 2), "×");
}

TEST_F(Returning, EachChoicePaysItsAmountOnceAndSavesClosingPaysNothing) {
    struct Case {
        const char* button;  // "" closes
        int64_t paid;
    };
    // Away two hours at 10 gold a second: 7,200 plain (a tenth of the income), x2 for the video.
    for (const Case c : {Case{"SingleBtn", 7200}, Case{"DoubleBtn", 14400}, Case{"CloseBtn", 0}}) {
        h.PauseFor(7200);
        ASSERT_TRUE(h.Active("OfflineBenefitPanel")) << c.button;
        const int64_t before = h.data().gold;
        ASSERT_TRUE(h.Click(std::string("OfflineBenefitPanel/Window/") + c.button)) << c.button;
        h.Advance(1);
        EXPECT_FALSE(h.Active("OfflineBenefitPanel")) << c.button;
        // Income ticks may land inside that second; the offer's part is exact.
        const int64_t gained = h.data().gold - before;
        EXPECT_GE(gained, c.paid) << c.button;
        EXPECT_LT(gained, c.paid + 200) << c.button;
        const auto onDisk = Save::ReadData();
        ASSERT_TRUE(onDisk);
        EXPECT_GE(onDisk->gold, before + c.paid) << c.button;
        h.Advance(2);
    }
}

TEST_F(Returning, APaidOfferCannotBePaidAgain) {
    h.PauseFor(3600);
    auto* panel = h.ui().GetUI<OfflineBenefitPanel>();
    ASSERT_NE(panel, nullptr);
    const int64_t before = h.data().gold;
    panel->SingleBtnClick();
    panel->DoubleBtnClick();
    panel->SingleBtnClick();
    EXPECT_EQ(h.data().gold - before, 3600);
}
