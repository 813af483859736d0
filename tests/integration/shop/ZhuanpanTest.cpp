/*
 * Plays the shop's prize wheel through the game harness, partly by clicking the panel's buttons
 * and partly by calling ShopMgr directly. A click decides the prize and stores it as pending.
 * Advancing frames then turns the wheel until the prize is paid, the pending entry is gone and
 * canOperate is true again. Landing on sector 0 pays nothing but leaves a token that multiplies
 * the next spin by ten. Spin counts, the cool-down stamp, the token and the pending prize outlive
 * a relaunch, so the tests also cover a new day and a game killed in mid-spin.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <map>
#include <string>

#include "GameHarness.h"
#include "ShopPanelSteps.h"
#include "core/NumberUtil.h"
#include "engine/DeviceClock.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/ui/Text.h"
#include "save/DataObject.h"
#include "shop/ShopMgr.h"
#include "shop/ZhuanpanPanel.h"
#include "staff/WorkerMgr.h"

using engine::DeviceClock;
using engine::PlayerPrefs;

namespace {
struct Roulette : ::testing::Test {
    GameHarness h;
    // Income depends on these values and keeps ticking during a spin. The payment tests allow only
    // 200 or 300 gold of drift, so a much higher goldSpeed here would break their upper bounds.
    void SetUp() override {
        h.data().goldSpeed = 10;
        h.data().soft = 20;
        h.EnterGame();
    }
    ZhuanpanPanel* Open() { return shopsteps::Open<ZhuanpanPanel>(h); }
    void ClearTip() { shopsteps::ClearTip(h); }
    std::string Tip() const { return shopsteps::Tip(h); }
    // Frames until the spin has been paid (the wheel takes up to about 17 s).
    void FinishSpin(ZhuanpanPanel* panel) {
        // The limit is 1500 frames of 1/60 s, or 25 s, which leaves about 8 s beyond the longest
        // spin. A wheel that never stops therefore fails the assertion instead of hanging the run.
        for (int frames = 0; !panel->canOperate && frames < 25 * 60; ++frames) h.Advance(1.0 / 60);
        ASSERT_TRUE(panel->canOperate);
    }
    void ConfirmRewardIfShown() { shopsteps::ConfirmRewardIfShown(h); }
};

// A snapshot by value, taken before and after a payment so that the two can be subtracted. It has
// to be taken before the click or relaunch that may pay.
struct Paid {
    int64_t gold;
    int32_t diamonds;
    size_t staff;
    static Paid Of(const GameHarness& h) {
        return {h.data().gold, h.data().rareDiamond, h.data().workerList.size()};
    }
};
}  // namespace

TEST(RouletteOdds, EachSectorHasItsShareOfTheHundredRolls) {
    struct Case {
        bool token, staffLeft;
        std::map<int32_t, int> counts;  // sector -> rolls of 0 ... 99
    };
    // Each row adds up to 100. With a token, sectors 0 and 4 are missing and staffLeft changes
    // nothing. Without one, sector 4 appears only while there is a staff member left to win.
    const Case cases[] = {
        {true, true, {{1, 41}, {3, 20}, {2, 39}}},
        {true, false, {{1, 41}, {3, 20}, {2, 39}}},
        {false, true, {{5, 31}, {7, 10}, {6, 12}, {4, 8}, {0, 39}}},
        {false, false, {{5, 37}, {7, 5}, {6, 24}, {0, 34}}},
    };
    for (const Case& c : cases) {
        std::map<int32_t, int> counts;
        // Going through all 100 rolls gives exact counts, with no randomness. A sector gets an
        // entry only when it is hit, so the map comparison also fails on a sector that should be
        // impossible.
        for (int32_t a = 0; a < 100; ++a) ++counts[ShopMgr::RouletteSector(a, c.token, c.staffLeft)];
        EXPECT_EQ(counts, c.counts) << c.token << c.staffLeft;
    }
    // The edges: 41 is sector 6 with a staff member to win, 7 without; 30 is 5 either way.
    EXPECT_EQ(ShopMgr::RouletteSector(41, false, true), 6);
    // Taking the sectors in the table's order, 5 and 7 cover 31 + 10 = 41 rolls with staff left,
    // so roll 41 is the first of sector 6. Without staff they cover 37 + 5 = 42, so roll 41 is the
    // last of sector 7.
    EXPECT_EQ(ShopMgr::RouletteSector(41, false, false), 7);
    EXPECT_EQ(ShopMgr::RouletteSector(30, false, true), 5);
    EXPECT_EQ(ShopMgr::RouletteSector(30, false, false), 5);
}

TEST_F(Roulette, SeededSpinsLandInTheirSharesAndNeverOnAStaffMemberOwnedAlready) {
    constexpr int kSpins = 500;
    struct Case {
        bool ownAll;
        std::map<int32_t, double> share;
    };
    // The order matters: the second row takes on the whole staff list and nothing undoes that, so
    // the row with staff still to win must run first.
    const Case cases[] = {{false, {{5, .31}, {7, .10}, {6, .12}, {4, .08}, {0, .39}}},
                          {true, {{5, .37}, {7, .05}, {6, .24}, {0, .34}}}};
    for (const Case& c : cases) {
        if (c.ownAll)
            for (int32_t id : WorkerMgr::Instance()->baseZhuanpanWorkerIdList)
                WorkerMgr::Instance()->GetWoker(id);
        std::map<int32_t, int> counts;
        // Decided and never paid, so no token is ever set.
        for (int i = 0; i < kSpins; ++i) ++counts[ShopMgr::DecideSpin().sector];
        for (const auto& [sector, n] : counts) {
            // Sector 4 has no share once all staff are owned, so a single landing there stops the
            // test here, before at() could throw on the missing key.
            ASSERT_TRUE(c.share.contains(sector)) << "sector " << sector << " own all " << c.ownAll;
            // A tolerance of 0.06 is 30 spins out of 500: sector 5 at .31 expects 155 and passes
            // from 125 to 185. Fewer spins would scatter more and need a wider margin.
            EXPECT_NEAR(n / static_cast<double>(kSpins), c.share.at(sector), 0.06) << "sector " << sector;
        }
    }
}

TEST_F(Roulette, FreeSpinsWaitOneHundredEightySecondsThreeADayAndVideoSpinsSevenADay) {
    ZhuanpanPanel* panel = Open();
    EXPECT_EQ(h.Text("ZhuanpanPanel/Window/FreeTimes"), "今日剩余次数：3");
    EXPECT_EQ(h.Text("ZhuanpanPanel/Window/AdTimes"), "今日剩余次数：7");
    EXPECT_TRUE(h.Active("ZhuanpanPanel/Window/FreeBtn/FreeMark"));
    EXPECT_FALSE(h.Active("ZhuanpanPanel/Window/FreeCd"));
    struct Step {
        const char* what;
        int64_t wait;  // seconds on the device clock since the last free spin
        const char* tip;
        int32_t freeLeft;
    };
    const Step steps[] = {
        {"first", 0, "", 2},
        {"179 s later", 179, "请等待倒计时结束", 2},
        {"180 s later", 180, "", 1},
        {"third", 180, "", 0},
        {"fourth, after the cool-down", 180, "今日免费抽取已达上限", 0},
    };
    for (const Step& s : steps) {
        DeviceClock::Advance(static_cast<double>(s.wait));
        // Without this, a message left by an earlier row could be taken for the answer to this
        // click.
        ClearTip();
        h.Click("ZhuanpanPanel/Window/FreeBtn");
        EXPECT_EQ(Tip(), s.tip) << s.what;
        EXPECT_EQ(ShopMgr::RouletteFreeSpins(), s.freeLeft) << s.what;
        // An empty tip marks a row whose spin starts. Refused rows end after the checks above,
        // since there is no wheel to wait for.
        if (*s.tip == 0) {
            EXPECT_FALSE(panel->canOperate) << s.what;
            EXPECT_EQ(h.Text("ZhuanpanPanel/Window/FreeCd"), "03:00") << s.what;
            // Pressing again, or closing, during the spin does nothing.
            h.Click("ZhuanpanPanel/Window/FreeBtn");
            h.Click("ZhuanpanPanel/Window/AdBtn");
            h.Click("ZhuanpanPanel/Window/CloseBtn");
            EXPECT_TRUE(h.Active("ZhuanpanPanel")) << s.what;
            EXPECT_EQ(ShopMgr::RouletteAdSpins(), 7) << s.what;
            // The spin has to end before the next row can click. If the cool-down then reads 168,
            // 12 s have gone by, and the clock is set back by 12 so that the next wait counts from
            // a full 180.
            FinishSpin(panel);
            ConfirmRewardIfShown();
            // The countdown went on while the wheel turned; the rest is device-clock time.
            DeviceClock::Advance(-static_cast<double>(180 - ShopMgr::RouletteCdLeft()));
        }
    }
    // The count drops at the click, not at the payment, so it is checked before the spin is
    // finished. The clock is not moved between these spins, as the cool-down applies to free spins
    // only.
    for (int32_t left = 6; left >= 0; --left) {
        h.Click("ZhuanpanPanel/Window/AdBtn");
        EXPECT_EQ(ShopMgr::RouletteAdSpins(), left);
        EXPECT_EQ(h.Text("ZhuanpanPanel/Window/AdTimes"), "今日剩余次数：" + std::to_string(left));
        FinishSpin(panel);
        ConfirmRewardIfShown();
    }
    // Gold can be compared exactly here because no frame is advanced between the reading and the
    // check, so no income is added.
    const int64_t gold = h.data().gold;
    h.Click("ZhuanpanPanel/Window/AdBtn");  // none left: nothing happens
    EXPECT_TRUE(panel->canOperate);
    EXPECT_EQ(h.data().gold, gold);
    // A new day: three and seven again.
    panel->Close();
    h.Relaunch(24 * 3600);
    EXPECT_EQ(ShopMgr::RouletteFreeSpins(), 3);
    EXPECT_EQ(ShopMgr::RouletteAdSpins(), 7);
}

TEST_F(Roulette, CoolDownStaysBetweenZeroAndItsLengthWhateverTheStoredStampOrTheClock) {
    const int64_t now = NumberUtil::GetCurTimeSeconds();
    struct Case {
        std::string stored;
        int64_t left;
    };
    // The result is 180 minus the stamp's age, held between 0 and 180. An age of 179 leaves 1,
    // while a stamp a day ahead would give 86580 and is cut to 180. Text that is not a whole
    // number counts as no wait.
    const Case cases[] = {
        {std::to_string(now), 180},
        {std::to_string(now - 179), 1},
        {std::to_string(now - 180), 0},
        {std::to_string(now + 86400), 180},  // the clock was moved back a day after a spin
        {std::to_string(now - 365 * 86400), 0},
        {"", 0},
        {"soon", 0},
        {"12x", 0},
    };
    for (const Case& c : cases) {
        PlayerPrefs::SetString(DataObject::ZhuanpanCdTime, c.stored);
        EXPECT_EQ(ShopMgr::RouletteCdLeft(), c.left) << c.stored;
    }
    // The start-up repair replaces a stamp that does not read.
    PlayerPrefs::SetString(DataObject::ZhuanpanCdTime, "soon");
    h.Relaunch();
    EXPECT_EQ(PlayerPrefs::GetString(DataObject::ZhuanpanCdTime), std::to_string(NumberUtil::LongAgo()));
}

TEST_F(Roulette, EachPrizeIsPaidAsShownAndTheTokenMultipliesOnlyTheNextSpin) {
    ZhuanpanPanel* panel = Open();
    std::map<int32_t, int> seen;
    bool tokenBefore = false;
    for (int spin = 0; spin < 24 && seen.size() < 8; ++spin) {
        // Refilled before every spin, because the daily limit of seven would otherwise end the
        // loop long before 24 spins.
        PlayerPrefs::SetInt(DataObject::ZhuanPanTimes, 7);
        const Paid before = Paid::Of(h);
        h.Click("ZhuanpanPanel/Window/AdBtn");
        // The pending prize can be read only between the click and the payment, which clears it,
        // so it is copied here for the checks below.
        const auto prize = ShopMgr::PendingSpin();
        ASSERT_TRUE(prize);
        // The rate comes from the spin before this one: landing on sector 0 makes the next prize
        // ten times as large, and the one after that is normal again.
        const int32_t rate = tokenBefore ? 10 : 1;
        // Decided when the spin starts: the wheel only shows it.
        EXPECT_EQ(prize->num, ShopMgr::SectorPrize(prize->sector, prize->num).num) << prize->sector;
        FinishSpin(panel);
        EXPECT_FALSE(ShopMgr::PendingSpin());
        ++seen[prize->sector];
        const Paid after = Paid::Of(h);
        const std::string at = "sector " + std::to_string(prize->sector);
        if (tokenBefore) {
            EXPECT_TRUE(prize->sector >= 1 && prize->sector <= 3) << at;
        }
        switch (prize->sector) {
            case 0:
                EXPECT_FALSE(tokenBefore) << at;
                EXPECT_FALSE(h.Active("ComGetRewardPanel")) << at;
                break;
            case 4:
                EXPECT_EQ(after.staff, before.staff + 1) << at;
                break;
            case 2:
            case 6:
                // Sector 2 comes up only with a token, so it pays 10 × 23 = 230. Sector 6 comes up
                // only without one and pays 210.
                EXPECT_EQ(after.diamonds - before.diamonds, rate * (prize->sector == 2 ? 23 : 210)) << at;
                EXPECT_EQ(h.Text("ComGetRewardPanel/Window/NumText"),
                          NumberUtil::Times(after.diamonds - before.diamonds))
                    << at;
                break;
            default: {
                // Indexed by sector. The zeros at 0, 2, 4 and 6 are never used, as those sectors
                // have their own cases above.
                const float share[] = {0, 0.3f, 0, 0.4f, 0, 4, 0, 5};
                const int64_t gold = int64_t{rate} * h.root().GetSupplyByType(2, share[prize->sector]);
                EXPECT_EQ(h.Text("ComGetRewardPanel/Window/NumText"), NumberUtil::Times(gold))
                    << at;
                // Income ticks on while the wheel turns.
                EXPECT_GE(after.gold - before.gold, gold) << at;
                EXPECT_LE(after.gold - before.gold, gold + 300) << at;
            }
        }
        // Any sector but 0 uses the token up. A spin with a token cannot land on 0, so two tokens
        // never follow each other.
        tokenBefore = prize->sector == 0;
        EXPECT_EQ(ShopMgr::RouletteTokenPending(), tokenBefore) << at;
        EXPECT_EQ(h.Active("ZhuanpanPanel/Window/Token"), tokenBefore) << at;
        EXPECT_EQ(panel->wheel->localEulerAngles().z, 0) << at;
        ConfirmRewardIfShown();
    }
    EXPECT_GE(seen.size(), 5u);  // the seeded run meets nearly every sector
}

TEST_F(Roulette, DiamondPrizesDoNotGrowWithTheIncomeAndASavedPrizeStopsAtTheLimit) {
    // Diamonds scaled by the income would pay millions once the bathhouse earns.
    for (const float goldSpeed : {0.0f, 10.0f, 5e4f, 1e9f})
        for (const bool token : {false, true}) {
            h.data().goldSpeed = goldSpeed;
            PlayerPrefs::SetInt(DataObject::ZhuanpanRate, token ? 1 : 0);
            const int32_t rate = token ? 10 : 1;
            // Sector 6 is checked with a token too, although the wheel does not pick it then,
            // because SectorPrize applies the rate to whatever sector it is given.
            EXPECT_EQ(ShopMgr::SectorPrize(2).num, rate * 23) << goldSpeed << " token " << token;
            EXPECT_EQ(ShopMgr::SectorPrize(6).num, rate * 210) << goldSpeed << " token " << token;
        }
    // A prize saved before its payment is paid as saved, up to the diamonds' limit.
    h.data().rareDiamond = std::numeric_limits<int32_t>::max() - 5;
    // The saved text holds the sector, the dropId and the amount, here 10 × 210. Only 5 diamonds
    // fit below the limit, so a plain 32-bit addition would overflow. The loop above left a token
    // set, and paying this prize must clear it.
    PlayerPrefs::SetString(ShopMgr::kSpinPendingKey, "6,1,2100");
    const RewardGrant paid = ShopMgr::PaySpin();
    EXPECT_EQ(h.data().rareDiamond, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(paid.dropId, 1);
    EXPECT_FALSE(ShopMgr::RouletteTokenPending());
}

TEST_F(Roulette, ASpinCutOffByAKillIsPaidOnceOnTheNextStartAndTheTokenSurvives) {
    PlayerPrefs::SetInt(DataObject::ZhuanpanRate, 1);  // a token waiting: a gold or diamond sector
    ZhuanpanPanel* panel = Open();
    h.Click("ZhuanpanPanel/Window/FreeBtn");
    ASSERT_FALSE(panel->canOperate);
    const auto prize = ShopMgr::PendingSpin();
    ASSERT_TRUE(prize);
    // Two seconds in, the wheel is still turning, so the relaunch comes after the decision but
    // before the payment.
    h.Advance(2);
    const Paid before = Paid::Of(h);
    h.Relaunch(10);
    EXPECT_TRUE(ShopMgr::RouletteTokenPending());  // not used up until the prize is paid
    h.EnterGame();
    h.Advance(0.5);
    const Paid after = Paid::Of(h);
    // A dropId of 1 means diamonds, which must match exactly. The token rules out staff and the
    // empty sector, so anything else here is gold.
    if (prize->dropId == 1) {
        EXPECT_EQ(after.diamonds - before.diamonds, prize->num);
    } else {
        // Income ticks on as the game starts again.
        EXPECT_GE(after.gold - before.gold, prize->num);
        EXPECT_LE(after.gold - before.gold, prize->num + 200);
    }
    EXPECT_TRUE(h.Active("ComGetRewardPanel"));
    EXPECT_FALSE(ShopMgr::RouletteTokenPending());
    ConfirmRewardIfShown();
    h.Advance(0.5);
    // A second restart, this time with the panel opened as well, shows that the payment removed
    // the pending entry for good and that neither step pays it again.
    h.Relaunch(10);
    h.EnterGame();
    Open();
    h.Advance(0.5);
    EXPECT_FALSE(h.Active("ComGetRewardPanel"));
    EXPECT_EQ(Paid::Of(h).diamonds, after.diamonds);
    EXPECT_LE(Paid::Of(h).gold - after.gold, 200);  // the income tick, not the prize again
}
