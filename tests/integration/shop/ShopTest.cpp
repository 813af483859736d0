/*
 * Plays the shop as a player would: free pick-ups, the tool shelf, the prize draw and the points
 * exchange. Tests set balances, stamps and tables directly, act through clicks or panel methods,
 * and compare Wallet snapshots taken around the action. Time moves in two ways: DeviceClock jumps
 * the clock, while GameHarness::Advance runs the game so that countdowns and animations can react.
 * A draw is decided and recorded at the click, shown by a moving highlight, and paid when that
 * stops or on the next start, so several tests look at the state between these points.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "ShopPanelSteps.h"
#include "core/NumberUtil.h"
#include "engine/DeviceClock.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameControl.h"
#include "save/Save.h"
#include "shop/ShopMgr.h"
#include "shop/ShopPanel.h"

using engine::DeviceClock;

namespace {
constexpr int32_t kBooks = 8;   // experience books, boost item 8
constexpr int32_t kHelper = 4;  // the production helper item

// A copy of the four balances the shop can change. Two snapshots around an action give what it
// paid or cost, unaffected by later changes to the save.
struct Wallet {
    int64_t gold;
    int32_t diamonds, points, books;
    // The values fill the members in the order they are declared: gold, diamonds, points, books.
    // Reordering either side would swap balances without a compile error for the int32_t ones.
    static Wallet Of(const GameHarness& h) {
        const LocalData& d = h.data();
        return {d.gold, d.rareDiamond, d.shop_Grade, d.gameToolsData.at(kBooks).num};
    }
};

struct ShopFixture : ::testing::Test {
    GameHarness h;
    void SetUp() override {
        h.data().goldSpeed = 10;
        h.EnterGame();
    }
    ShopPanel* Open() { return shopsteps::Open<ShopPanel>(h); }
    // Call this before an action whose tip is checked. An empty Tip() afterwards then means the
    // action showed none, and not that an old one was left over.
    void ClearTip() { shopsteps::ClearTip(h); }
    std::string Tip() const { return shopsteps::Tip(h); }
    // A missing object reads as an empty name, which fails the comparison with a real sprite name
    // without a crash.
    std::string Sprite(const std::string& path) const {
        engine::GameObject* go = h.Find(path);
        return go ? go->GetComponent<engine::Image>()->sprite() : "";
    }
    bool RewardShown() const { return h.Active("ComGetRewardPanel"); }
    std::string RewardNum() const { return h.Text("ComGetRewardPanel/Window/NumText"); }
    // ASSERT_TRUE leaves only this helper when no pop-up is open; the calling test records the
    // failure and carries on.
    void ConfirmReward() {
        ASSERT_TRUE(RewardShown());
        h.Click("ComGetRewardPanel/Window/OperateBtn");
    }
    void SetClock(int64_t t) { DeviceClock::SetFixedSeconds(t); }
};

int64_t Now() {
    return NumberUtil::GetCurTimeSeconds();
}
}  // namespace

// Both offers are clicked at the same moment in each step and must both pay, so each keeps a
// cooldown of its own.
TEST_F(ShopFixture, FreePickUpsCoolDownTwentyMinutesWhateverTheClockDoes) {
    Open();
    const int64_t t0 = Now();
    struct Step {
        const char* what;
        // Measured from t0 and not from the step before, so a smaller value than the last one sets
        // the clock back.
        int64_t at;  // seconds after the first pick-up
        bool pays;
        const char* buttonAfter;
    };
    // The pick-up at 1200 sets the next one for 2400. Setting the clock back a day shows a wait
    // capped at 20:00 and pays nothing, and it must not move the stamp: at 2399 one second is
    // still left, and at 2400 the offer pays.
    const Step steps[] = {
        {"first pick-up", 0, true, "20:00"},
        {"one second early", 1199, false, "00:01"},
        {"twenty minutes on", 1200, true, "20:00"},
        // A clock set back a day does not make the wait longer than twenty minutes from now.
        {"clock back a day", 1200 - 86400, false, "20:00"},
        {"back at the stamp, one second early", 2399, false, "00:01"},
        {"back at the stamp, on time", 2400, true, "20:00"},
        {"a year later", 2400 + 365 * 86400, true, "20:00"},
    };
    for (const Step& s : steps) {
        for (const char* offer : {"Gold", "Diamond"}) {
            const std::string at = std::string(s.what) + " " + offer;
            SetClock(t0 + s.at);
            ClearTip();
            const Wallet before = Wallet::Of(h);
            h.Click(std::string("ShopPanel/Window/CurrencyView/") + offer + "/Btn");
            const Wallet after = Wallet::Of(h);
            const bool gold = offer[0] == 'G';
            // The condition groups as (s.pays && gold), so the gold offer is expected to give 120
            // seconds of income, 1200, and the diamond offer to leave gold alone.
            EXPECT_EQ(after.gold - before.gold, s.pays && gold ? 10 * 120 : 0) << at;
            EXPECT_EQ(after.diamonds - before.diamonds, s.pays && !gold ? 10 : 0) << at;
            EXPECT_EQ(Tip(), s.pays ? "" : "领取时间还没到") << at;
            EXPECT_EQ(h.Text(std::string("ShopPanel/Window/CurrencyView/") + offer + "/Btn/Text"),
                      s.buttonAfter)
                << at;
            // Expected on every step: a refused click leaves the button waiting, and a paid one
            // starts a new wait at once.
            EXPECT_EQ(Sprite(std::string("ShopPanel/Window/CurrencyView/") + offer + "/Btn"),
                      "ui_btn_disabled")
                << at;
        }
    }
    // The pick-up reaches the disk with its stamp.
    h.Advance(0.1);
    const auto onDisk = Save::ReadData();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->lastShop_goldGetTime, t0 + 2400 + 365 * 86400);
    EXPECT_EQ(onDisk->gold, h.data().gold);
    // Ready again after twenty minutes on the once-a-second countdown, with the panel open.
    DeviceClock::Advance(1199);
    h.Advance(1.1);
    EXPECT_EQ(h.Text("ShopPanel/Window/CurrencyView/Gold/Btn/Text"), "免费领取");
    EXPECT_EQ(Sprite("ShopPanel/Window/CurrencyView/Gold/Btn"), "ui_btn_confirm");
    EXPECT_EQ(h.Text("ShopPanel/Window/CurrencyView/Gold/Num"), NumberUtil::Times(1200));
}

TEST_F(ShopFixture, ToolShelfRenewsAfterFiveMinutesOpenOrClosedAndForTenDiamonds) {
    h.data().rareDiamond = 1000;
    ShopPanel* panel = Open();
    h.Click("ShopPanel/Window/ToolBtn");
    // A reference to the live save, so the checks further down see each renewal and purchase
    // without fetching it again.
    const LocalData& d = h.data();
    const auto& goods = GameControl::Instance()->shop_toolBuy_dataList;
    ASSERT_TRUE(d.shop_toolBuyNumList);
    ASSERT_EQ(d.shop_toolBuyNumList->size(), 6u);
    for (const auto& [id, left] : *d.shop_toolBuyNumList) {
        EXPECT_TRUE(goods.contains(id)) << id;
        EXPECT_EQ(left, 10) << id;
    }
    EXPECT_EQ(d.lastShop_refreshTime, Now());
    EXPECT_EQ(h.Text("ShopPanel/Window/ToolView/CdText"), "刷新倒计时：05:00");
    size_t shown = 0;
    // The panel may hold more slots than goods, so the active ones are counted and not the length
    // of the list.
    for (const Shop_changeItem& item : panel->toolItems) shown += item.obj->activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 6u);

    // One purchase brings the good from 10 to 9. A renewed shelf starts at 10, so a remaining 9
    // later proves that the goods were not replaced.
    panel->BuyTool(0);
    const int32_t first = panel->toolItems[0].data.id;
    EXPECT_EQ(d.shop_toolBuyNumList->at(first), 9);
    h.Click("ComGetRewardPanel/Window/OperateBtn");

    // 299 seconds: the same goods; 300: six new goods, each with ten purchases, while open.
    DeviceClock::Advance(298);
    h.Advance(1.05);
    EXPECT_EQ(d.shop_toolBuyNumList->at(first), 9);
    DeviceClock::Advance(1);
    h.Advance(1.05);
    EXPECT_EQ(d.lastShop_refreshTime, Now());
    for (const auto& [id, left] : *d.shop_toolBuyNumList) EXPECT_EQ(left, 10) << id;

    // Closed for ten minutes: the shelf is renewed as the tab is shown again.
    panel->Close();
    DeviceClock::Advance(600);
    // The panel pointer is fetched again after closing and reopening.
    panel = Open();
    h.Click("ShopPanel/Window/ToolBtn");
    EXPECT_EQ(d.lastShop_refreshTime, Now());

    // Leaves one good at 9, so that the refused refresh below has a shelf that differs from a
    // fresh one.
    panel->BuyTool(0);
    h.Click("ComGetRewardPanel/Window/OperateBtn");
    struct Case {
        int32_t diamonds;
        bool renews;
    };
    for (const Case c : {Case{9, false}, Case{10, true}}) {
        // Moves the clock on from the last stamp. Without it a renewal would write the same
        // second, and the stamp could not tell the two cases apart.
        DeviceClock::Advance(5);
        h.data().rareDiamond = c.diamonds;
        // A copy, to be compared with the shelf after the click.
        const auto shelf = *d.shop_toolBuyNumList;
        const int64_t stamp = d.lastShop_refreshTime;
        h.Click("ShopPanel/Window/ToolView/RefreshBtn");
        // A refresh costs 10 diamonds: 10 become 0, while 9 are too few and stay 9.
        EXPECT_EQ(h.data().rareDiamond, c.renews ? 0 : 9) << c.diamonds;
        EXPECT_EQ(d.lastShop_refreshTime, c.renews ? Now() : stamp) << c.diamonds;
        EXPECT_EQ(h.Active("PopTips"), !c.renews) << c.diamonds;
        if (c.renews)
            for (const auto& [id, left] : *d.shop_toolBuyNumList) EXPECT_EQ(left, 10) << id;
        else
            EXPECT_EQ(*d.shop_toolBuyNumList, shelf);
        // Closes the shortage pop-up so that the next case does not find it still open.
        h.ui().CloseUI("PopTips");
        h.Advance(0.5);
    }
}

TEST_F(ShopFixture, EachShelfGoodPaysWhatItShowsAndUnpayableGoodsAreRefusedBeforePayment) {
    LocalData& d = h.data();
    d.rareDiamond = 1000;
    // A current stamp keeps the shelf from being renewed on opening, which would replace the goods
    // set up here.
    d.lastShop_refreshTime = Now();
    // Id 0 is a good the tables no longer sell: the shelf shows the five there are.
    d.shop_toolBuyNumList.emplace();
    for (auto [id, left] :
         std::vector<std::pair<int32_t, int32_t>>{{1, 10}, {3, 10}, {5, 1}, {6, 10}, {0, 10}, {7, 10}})
        d.shop_toolBuyNumList->insert_or_assign(id, left);
    // Good 7 names a dish nobody makes.
    GameControl::Instance()->shop_toolBuy_dataList.at(7).rewardId = 99999;
    ShopPanel* panel = Open();
    h.Click("ShopPanel/Window/ToolBtn");
    size_t shown = 0;
    for (const Shop_changeItem& item : panel->toolItems) shown += item.obj->activeSelf() ? 1 : 0;
    // Good 0 is left out without a gap, so goods 1, 3, 5, 6 and 7 sit in slots 0 to 4, as the
    // cases below expect.
    ASSERT_EQ(shown, 5u);

    struct Case {
        size_t slot;
        // A price of 0 marks a purchase that must be refused; the number left must then stay the
        // same too.
        int32_t id, price;
        int64_t gold;
        int32_t books, helpers, dishes;
        std::string shown;  // the reward pop-up's amount; "" when none opens
        const char* tip;
    };
    const int32_t dish8 = d.wareHouseData.at(8);
    // Good 5 starts with a single purchase left: the first one costs 50 diamonds and the second is
    // refused. Good 7 still has 10 left and there are diamonds enough, so its refusal comes from
    // the unknown dish alone and must come before payment.
    const Case cases[] = {
        {0, 1, 20, 1200, 0, 0, 0, NumberUtil::Times(1200), ""},
        {1, 3, 30, 0, 10, 0, 0, "×10", ""},
        {2, 5, 50, 0, 0, 1, 0, "×1", ""},
        {2, 5, 0, 0, 0, 0, 0, "", "购买次数用完了，尝试刷新一下把"},
        {3, 6, 15, 0, 0, 0, 1, "×1", ""},
        {4, 7, 0, 0, 0, 0, 0, "", "这件商品暂时无法购买"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(panel->toolItems[c.slot].data.id, c.id);
        ClearTip();
        const Wallet before = Wallet::Of(h);
        const int32_t helpers = d.gameToolsData.at(kHelper).num;
        const int32_t dishes = d.wareHouseData.at(8);
        // Read before the purchase, since the expected number is one less for a paid case and
        // unchanged for a refused one.
        const int32_t left = d.shop_toolBuyNumList->at(c.id);
        panel->BuyTool(c.slot);
        const Wallet after = Wallet::Of(h);
        EXPECT_EQ(before.diamonds - after.diamonds, c.price) << c.id;
        EXPECT_EQ(after.gold - before.gold, c.gold) << c.id;
        EXPECT_EQ(after.books - before.books, c.books) << c.id;
        EXPECT_EQ(d.gameToolsData.at(kHelper).num - helpers, c.helpers) << c.id;
        EXPECT_EQ(d.wareHouseData.at(8) - dishes, c.dishes) << c.id;
        EXPECT_EQ(d.shop_toolBuyNumList->at(c.id), left - (c.price > 0 ? 1 : 0)) << c.id;
        EXPECT_EQ(Tip(), c.tip) << c.id;
        EXPECT_EQ(RewardShown(), !c.shown.empty()) << c.id;
        if (RewardShown()) {
            EXPECT_EQ(RewardNum(), c.shown) << c.id;
            ConfirmReward();
        }
    }
    EXPECT_EQ(d.wareHouseData.at(8), dish8 + 1);
    // The last purchase greys the button; the others stay as they were.
    EXPECT_EQ(panel->toolItems[2].leftText->text(), "剩余数量：0");
    EXPECT_EQ(panel->toolItems[2].btnImg->sprite(), "ui_btn_disabled");
    EXPECT_EQ(panel->toolItems[1].btnImg->sprite(), "ui_btn_confirm");
    // With too few diamonds the shortage pop-up opens and nothing changes.
    d.rareDiamond = 5;
    // Slot 1 holds good 3, which costs 30 diamonds against the 5 in hand. Its 9 left come from the
    // purchase made in the loop.
    panel->BuyTool(1);
    EXPECT_TRUE(h.Active("PopTips"));
    EXPECT_EQ(d.rareDiamond, 5);
    EXPECT_EQ(d.shop_toolBuyNumList->at(3), 9);
}

// The last number of a row that matters here is its running upper limit, inclusive: 19, 39 and 90
// give rolls 0 to 19 to the first row, 20 to 39 to the second and 40 to 90 to the third. Rolls 91
// to 99 reach no limit and fall to the last row.
TEST(ShopDraw, ARollWinsTheFirstPrizeThatReachesItOrTheLastWhenNoneDoes) {
    const std::vector<Shop_TurnData> rows = {{1, 1, 5, 19, ""}, {2, 2, 300, 39, ""}, {3, 8, 5, 90, ""}};
    struct Case {
        int32_t roll;
        size_t target;
    };
    for (const Case c : {Case{0, 0}, Case{19, 0}, Case{20, 1}, Case{39, 1}, Case{40, 2}, Case{90, 2},
                         Case{91, 2}, Case{99, 2}})
        EXPECT_EQ(ShopMgr::DrawTarget(rows, c.roll), c.target) << c.roll;
}

// The interval starts at 0.8 and drops by 0.1 for each full tenth of a second: at 0.65 six tenths
// have passed, giving 0.2. It holds at 0.1 until 2.8, then grows again to 0.6 at 3.2 and stays
// there.
TEST(ShopDraw, HighlightStepsSlowDownAfterTheirRushAndMayStopAfterTheScript) {
    struct Case {
        float t, interval;
    };
    for (const Case c :
         {Case{0, 0.8f}, Case{0.05f, 0.8f}, Case{0.1f, 0.7f}, Case{0.65f, 0.2f}, Case{0.7f, 0.1f},
          Case{2.75f, 0.1f}, Case{2.8f, 0.2f}, Case{3.15f, 0.5f}, Case{3.2f, 0.6f}, Case{9, 0.6f}})
        EXPECT_NEAR(ShopPanel::StepInterval(c.t), c.interval, 1e-4) << c.t;
    EXPECT_FALSE(ShopPanel::MayStop(4.1f));
    EXPECT_TRUE(ShopPanel::MayStop(4.2f));
}

TEST_F(ShopFixture, TenDrawsADayTheFirstFreeEachPaidOnceWhereTheHighlightStops) {
    LocalData& d = h.data();
    // The counter drops by one per draw. Five draws bring the bonus, after which it starts again
    // at 10, and the other five leave it at 5, the value checked at the end.
    d.gradeOverTimes = 5;  // the fifth draw of the day brings the bonus
    ShopPanel* panel = Open();
    h.Click("ShopPanel/Window/BusinessBtn");
    const auto& rows = GameControl::Instance()->shop_turn_dataList;
    auto drawLook = [&] { return panel->drawBtnImg->sprite(); };
    EXPECT_EQ(ShopMgr::NextDrawCost(), ShopMgr::DrawCost::Free);
    EXPECT_EQ(drawLook(), "ui_btn_confirm");
    EXPECT_EQ(h.Text("ShopPanel/Window/BusinessView/BonusText"), "再抽5次额外获得80积分");
    // Counts the click events that mention the draw's video. The first draw is free, so after draw
    // i + 1 there must be exactly i of them.
    auto adClicks = [&] {
        size_t n = 0;
        for (const auto& e : h.Analytics("kivaro_game_button_click"))
            n += e.dump().find("商城抽奖") != std::string::npos;
        return n;
    };
    for (int32_t i = 0; i < 10; ++i) {
        const std::string at = "draw " + std::to_string(i + 1);
        const Wallet before = Wallet::Of(h);
        ClearTip();
        h.Click("ShopPanel/Window/BusinessView/DrawBtn");
        ASSERT_TRUE(panel->isOnClickPlaying) << at;
        EXPECT_EQ(adClicks(), static_cast<size_t>(i)) << at;  // the first draw needs no video
        // The attempt is spent at the click, before the highlight stops, so the number left
        // already shows 9 after the first draw.
        EXPECT_EQ(d.shop_zhuanpanTimes, 9 - i) << at;
        EXPECT_EQ(h.Text("ShopPanel/Window/BusinessView/RemainText"), "剩余次数：" + std::to_string(9 - i))
            << at;
        // The next one needs a video: the advertisement look; once none is left, greyed.
        EXPECT_EQ(ShopMgr::NextDrawCost(), i < 9 ? ShopMgr::DrawCost::Video : ShopMgr::DrawCost::NoneLeft)
            << at;
        // After the last draw the button goes back to the plain sprite, and its greyed state is
        // read from looksDisabled instead.
        EXPECT_EQ(drawLook(), i < 9 ? "ui_btn_ad" : "ui_btn_confirm") << at;
        EXPECT_EQ(panel->choujiangBtn->looksDisabled(), i == 9) << at;
        const bool bonus = i == 4;
        EXPECT_EQ(Tip(), bonus ? "获得额外80积分" : "") << at;
        // The winning index is already fixed while the highlight runs. It is kept here to check
        // later that the animation stops on that very cell.
        const auto target = ShopMgr::PendingDraw();
        ASSERT_TRUE(target) << at;
        if (i == 0) {
            // Locked while the highlight runs: tabs, the exchange and closing do nothing.
            h.Click("ShopPanel/Window/ToolBtn");
            h.Click("ShopPanel/Window/BusinessView/ExchangeBtn");
            h.Click("ShopPanel/Window/CloseBtn");
            h.Back();
            EXPECT_EQ(panel->curShow, 3);
            EXPECT_FALSE(h.Active("ShopPanel/Window/GradeExchange"));
            EXPECT_TRUE(h.Active("ShopPanel"));
        }
        // Runs at 60 frames a second for at most 20 seconds, so a highlight that fails to stop
        // ends in the assertion below and not in an endless loop.
        for (int frames = 0; panel->isOnClickPlaying && frames < 20 * 60; ++frames) h.Advance(1.0 / 60);
        ASSERT_FALSE(panel->isOnClickPlaying) << at;
        EXPECT_GE(panel->drawTime, ShopPanel::kStopAfter) << at;
        EXPECT_EQ(panel->curSelectBusinessItemIndex, *target) << at;
        // Once the prize is paid the record is gone, so the draw cannot be paid again on a later
        // start.
        EXPECT_FALSE(ShopMgr::PendingDraw()) << at;
        const Shop_TurnData& row = rows[*target];
        const Wallet after = Wallet::Of(h);
        // Changes in balance keyed by reward type. The 80 bonus points are given at the click,
        // between the two snapshots, so they are taken out before the points are compared with the
        // prize.
        std::map<int32_t, int64_t> got = {{1, after.diamonds - before.diamonds},
                                          {2, after.gold - before.gold},
                                          {8, after.books - before.books},
                                          {10, after.points - before.points - (bonus ? 80 : 0)}};
        for (const auto& [kind, delta] : got) {
            // Types other than the one won must not change. Gold prizes are counted in seconds of
            // income, so a row of 60 pays 10 x 60 = 600; the other types pay their number as it
            // stands.
            const int64_t want =
                kind == row.rewardType ? (kind == 2 ? 10 * row.rewardNum : row.rewardNum) : 0;
            // Income ticks on while the highlight runs.
            EXPECT_GE(delta, want) << at << " kind " << kind;
            // Gold gets 200 of slack, 20 seconds of income at 10 a second. For the other types
            // both bounds are equal, which makes the check exact.
            EXPECT_LE(delta, want + (kind == 2 ? 200 : 0)) << at << " kind " << kind;
        }
        EXPECT_EQ(RewardNum(),
                  NumberUtil::Times(row.rewardType == 2 ? 10 * row.rewardNum : row.rewardNum))
            << at;
        ConfirmReward();
    }
    EXPECT_EQ(d.gradeOverTimes, 5);
    ClearTip();
    h.Click("ShopPanel/Window/BusinessView/DrawBtn");
    EXPECT_FALSE(panel->isOnClickPlaying);
    EXPECT_EQ(Tip(), "今日抽奖次数已用完，明天再来哦~");
    // The next day brings ten draws again, the first one free; the points stay.
    const int32_t points = d.shop_Grade;
    panel->Close();
    // After the restart the values are read through h.data() and not through the reference taken
    // before it.
    h.Relaunch(24 * 3600);
    EXPECT_EQ(h.data().shop_zhuanpanTimes, 10);
    EXPECT_EQ(h.data().shop_Grade, points);
    EXPECT_EQ(h.data().gradeOverTimes, 5);
}

TEST_F(ShopFixture, ADrawCutOffByAKillIsPaidOnceOnTheNextStart) {
    ShopPanel* panel = Open();
    h.Click("ShopPanel/Window/BusinessBtn");
    h.Click("ShopPanel/Window/BusinessView/DrawBtn");
    ASSERT_TRUE(panel->isOnClickPlaying);
    const auto target = ShopMgr::PendingDraw();
    ASSERT_TRUE(target);
    h.Advance(1);  // mid-animation
    // A copy, because the row is still needed after the relaunch.
    const Shop_TurnData row = GameControl::Instance()->shop_turn_dataList[*target];
    // Taken in the middle of the animation, with the prize decided but not paid, so the difference
    // after the restart is the late payment.
    const Wallet before = Wallet::Of(h);

    h.Relaunch(5);
    EXPECT_EQ(h.data().shop_zhuanpanTimes, 9);  // the draw stays spent
    h.EnterGame();
    h.Advance(0.5);
    const Wallet after = Wallet::Of(h);
    const int64_t paid = row.rewardType == 2 ? 10 * row.rewardNum : row.rewardNum;
    // Picks the balance that matches the row's type: 1 diamonds, 2 gold, 8 books, and points for
    // the rest.
    EXPECT_EQ(row.rewardType == 1   ? after.diamonds - before.diamonds
              : row.rewardType == 2 ? after.gold - before.gold
              : row.rewardType == 8 ? after.books - before.books
                                    : after.points - before.points,
              paid);
    EXPECT_EQ(RewardNum(), NumberUtil::Times(paid));
    ConfirmReward();

    // Neither a second start nor opening the shop pays it again.
    h.Advance(0.5);
    // The first start must have cleared the record as it paid. If it were still there, this start
    // or opening the shop would show the reward again.
    h.Relaunch(5);
    h.EnterGame();
    Open();
    h.Advance(0.5);
    EXPECT_FALSE(RewardShown());
    const Wallet later = Wallet::Of(h);
    EXPECT_EQ(later.diamonds, after.diamonds);
    EXPECT_EQ(later.books, after.books);
    EXPECT_EQ(later.points, after.points);
}

TEST_F(ShopFixture, DrawsFollowThePrizeChancesOverASeededSample) {
    const auto& rows = GameControl::Instance()->shop_turn_dataList;
    std::vector<int> wins(rows.size(), 0);
    constexpr int kDraws = 250;
    for (int i = 0; i < kDraws; ++i) {
        // Refilled on each pass, since StartDraw uses up an attempt and ten would not last for 250
        // draws.
        h.data().shop_zhuanpanTimes = 10;
        const auto start = ShopMgr::StartDraw();
        ASSERT_TRUE(start);
        ++wins[start->target];
        engine::PlayerPrefs::DeleteKey(ShopMgr::kDrawPendingKey);  // decided, never paid
    }
    // Limits are inclusive and rolls start at 0, so the range before the first row ends at -1. A
    // first limit of 19 then covers 19 - (-1) = 20 rolls, a share of 0.20, and a limit above 99 is
    // cut to the highest roll.
    int32_t below = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
        const double expected = (std::min(rows[i].chance, 99) - below) / 100.0;
        below = rows[i].chance;
        // A margin of 0.07 is about 17 of the 250 draws, room for chance while a clearly wrong
        // share still fails.
        EXPECT_NEAR(wins[i] / static_cast<double>(kDraws), expected, 0.07) << "row " << rows[i].id;
    }
}

TEST_F(ShopFixture, PointsExchangeGivesAStaffMemberOnceAndOtherGoodsAgainAndAgain) {
    LocalData& d = h.data();
    d.shop_Grade = 700;
    ShopPanel* panel = Open();
    h.Click("ShopPanel/Window/BusinessBtn");
    h.Click("ShopPanel/Window/BusinessView/ExchangeBtn");
    ASSERT_TRUE(h.Active("ShopPanel/Window/GradeExchange"));
    EXPECT_EQ(h.Text("ShopPanel/Window/GradeExchange/Box/GradeText"), "当前积分：700");
    // Finds the slot by id, so the cases do not depend on how the rows are sorted. It is looked up
    // again after an exchange, and an unknown id records a failure and falls back to slot 0.
    auto slot = [&](int32_t id) {
        for (size_t i = 0; i < panel->gradeItems.size(); ++i)
            if (panel->gradeItems[i].data.id == id) return i;
        ADD_FAILURE() << "no exchange row " << id;
        return size_t{0};
    };
    ASSERT_EQ(panel->gradeItems.size(), GameControl::Instance()->shop_exchange_dataList.size());
    struct Case {
        int32_t id;  // 9: 30 diamonds for 120 points; 12: staff 115 for 300
        int32_t points, diamonds;
        const char* tip;
        const char* button;
    };
    // The points run 700 - 300 = 400, then three times 120 down to 40, which is too little for a
    // fourth. Staff 115 is refused the second time with 400 points still in hand, so the reason is
    // the earlier exchange and not the price.
    const Case cases[] = {
        {12, -300, 0, "", "已兑换"}, {12, 0, 0, "已经兑换过了", "已兑换"},
        {9, -120, 30, "", "兑换"},   {9, -120, 30, "", "兑换"},
        {9, -120, 30, "", "兑换"},   {9, 0, 0, "积分不足", "兑换"},  // 40 points left
    };
    for (const Case& c : cases) {
        ClearTip();
        const Wallet before = Wallet::Of(h);
        panel->ExchangeItem(slot(c.id));
        const Wallet after = Wallet::Of(h);
        EXPECT_EQ(after.points - before.points, c.points) << c.id;
        EXPECT_EQ(after.diamonds - before.diamonds, c.diamonds) << c.id;
        EXPECT_EQ(Tip(), c.tip) << c.id;
        EXPECT_EQ(panel->gradeItems[slot(c.id)].btnText->text(), c.button) << c.id;
        // Refused exchanges open no pop-up, so it is confirmed only when present.
        if (RewardShown()) ConfirmReward();
    }
    EXPECT_TRUE(d.workerList.contains(115));
    EXPECT_EQ(d.shop_grade_exchangeList->at(12), 1);
    EXPECT_EQ(h.Text("ShopPanel/Window/GradeExchange/Box/GradeText"), "当前积分：40");
    EXPECT_EQ(h.Text("ShopPanel/Window/BusinessView/GradeText"), "当前积分：40");
    h.Click("ShopPanel/Window/GradeExchange/Box/CloseBtn");
    EXPECT_FALSE(h.Active("ShopPanel/Window/GradeExchange"));
}

TEST_F(ShopFixture, GoldAndDiamondPacksShowTheirSize) {
    // A small bag of gold, a chest, a cart: the picture grows with the amount, on every shelf.
    LocalData& d = h.data();
    // With a fresh stamp the three goods chosen here stay on the shelf when the panel opens.
    d.lastShop_refreshTime = Now();
    d.shop_toolBuyNumList.emplace();
    for (int32_t id : {1, 2, 3}) d.shop_toolBuyNumList->insert_or_assign(id, 10);
    ShopPanel* panel = Open();
    h.Click("ShopPanel/Window/ToolBtn");
    std::map<int32_t, std::string> shelf;  // good id → its picture
    for (const Shop_changeItem& item : panel->toolItems)
        if (item.obj->activeSelf()) shelf[item.data.id] = item.icon->sprite();
    // A good that is not shown gives an empty name through operator[], so it fails here as a
    // mismatch.
    EXPECT_EQ(shelf[1], "pack_gold_1");  // 一小袋金币, two minutes of income
    EXPECT_EQ(shelf[2], "pack_gold_2");  // 一大袋金币, twelve minutes
    EXPECT_EQ(shelf[3], "drop_book");    // other goods keep their own picture

    h.Click("ShopPanel/Window/BusinessBtn");
    std::map<std::string, std::string> prizes;  // prize → its picture
    const auto& rows = GameControl::Instance()->shop_turn_dataList;
    // Bounded by both lists, so a table and a wheel of different lengths cannot be read past the
    // end.
    for (size_t i = 0; i < rows.size() && i < panel->cells.size(); ++i)
        prizes[std::to_string(rows[i].rewardType) + "," + std::to_string(rows[i].rewardNum)] = panel->cells[i].icon->sprite();
    EXPECT_EQ(prizes["1,5"], "pack_diamond_1");
    EXPECT_EQ(prizes["1,20"], "pack_diamond_2");
    EXPECT_EQ(prizes["2,60"], "pack_gold_1");
    // Four minutes of income still count as a small bag, as do the six in the exchange below,
    // while the twelve on the shelf give the bigger picture.
    EXPECT_EQ(prizes["2,240"], "pack_gold_1");

    h.Click("ShopPanel/Window/BusinessView/ExchangeBtn");
    std::map<int32_t, std::string> exchange;
    for (const Shop_gradeItem& item : panel->gradeItems) exchange[item.data.id] = item.icon->sprite();
    EXPECT_EQ(exchange[9], "pack_diamond_3");  // 30 diamonds
    EXPECT_EQ(exchange[11], "pack_gold_1");    // six minutes of income
}
