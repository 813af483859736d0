// Orders as the player meets them: the normal cycle, boss slots on their timers, takeaway orders.
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "game/SceneRoot.h"
#include "orders/OrderMgr.h"
#include "orders/OrderPanel.h"
#include "production/CreatMgr.h"
#include "save/Save.h"

namespace {

// Each test gets its own harness with a game already entered. The order manager is reached through
// mgr, and the saved values through r(), so a test can set happiness or counters directly and then
// ask the manager what follows.
class OrdersTest : public ::testing::Test {
protected:
    void SetUp() override { EnterGame(); }
    // Besides SetUp, the restart test calls this after Relaunch, which takes mgr anew from the
    // running game. The check on six slots matters because the tests index slots 0 to 5 without
    // looking at the size.
    void EnterGame() {
        h.EnterGame();
        h.Advance(0.2);
        mgr = OrderMgr::Instance();
        ASSERT_EQ(mgr->GetOrderDatas().size(), 6u);
    }
    LocalData& r() { return h.data(); }
    // Adds to what the warehouse already holds, so calls pile up. The extra is added per pair: an
    // order for 5 of a dish with extra 1 stocks 6.
    void Stock(const std::vector<KeyValue>& pairs, int extra = 0) {
        for (const KeyValue& p : pairs) r().wareHouseData[p.key] += p.value + extra;
    }
    void Stock(const OrderedMap<int32_t, int32_t>& aims) {
        for (const auto& [dish, n] : aims) r().wareHouseData[dish] += n;
    }
    GameHarness h;
    OrderMgr* mgr = nullptr;
};

// A row's cheerful_range is the last happiness value that still belongs to it. The cases sit on
// that limit and one above it, where the next row takes over; 1000 past the last row must still
// give the last group.
TEST_F(OrdersTest, OrderGroupFollowsHappinessBandsAndStaysOnTheLastPastTheTable) {
    const auto& rows = h.root().ExcelData().orderRangesBaseDatas;
    ASSERT_GE(rows.size(), 3u);
    struct Case {
        int soft, group;
    } cases[] = {{0, rows[0].cf_id},
                 {rows[0].cheerful_range, rows[0].cf_id},
                 {rows[0].cheerful_range + 1, rows[1].cf_id},
                 {rows[1].cheerful_range, rows[1].cf_id},
                 {rows.back().cheerful_range + 1000, rows.back().cf_id}};
    for (const Case& c : cases) {
        r().soft = c.soft;
        EXPECT_EQ(h.root().GetNormalOrderGroupId(), c.group) << "soft " << c.soft;
    }
}

TEST_F(OrdersTest, RewardIsValuePerProductionSecondScaledByHappinessPlusBonuses) {
    // Dish 1: benefit 90, made in 3 s on a level-1 line with nobody dispatched.
    ASSERT_FLOAT_EQ(CreatMgr::Instance()->GetRealCreatTime(1), 3.0f);
    // These two asserts pin the inputs of the arithmetic below. If the tables change, the test
    // stops here instead of failing on a reward that is hard to explain.
    ASSERT_FLOAT_EQ(SceneRoot::Instance()->orderBenefitFromBath, 0.1f);
    OrderData o;
    o.aimNum = {{1, 5}};
    r().soft = 10;  // ×2
    mgr->ComputeReward(o);
    EXPECT_EQ(o.baseBenefit, 300);  // 5 × (90 / 3 × 2)
    EXPECT_EQ(o.benifit, 330);      // + 10 % from the bathhouse
    // The unit value is cut per dish before the count multiplies it: 90 / 3 × 1.1 = 33.000002 → 33.
    r().soft = 1;
    o.aimNum = {{1, 3}};
    mgr->ComputeReward(o);
    EXPECT_EQ(o.baseBenefit, 99);
}

TEST_F(OrdersTest, AnOrderIsPaidOnceAndOnlyWhenTheWarehouseCoversIt) {
    // A copy, so the aims and the pay can still be compared after the slot has been paid.
    const OrderData order = mgr->GetOrderDatas()[2];
    ASSERT_NE(order.id, 0);
    const int64_t gold0 = r().gold;
    EXPECT_FALSE(mgr->GetOrderReward(2)) << "nothing in the warehouse";
    EXPECT_EQ(r().gold, gold0);

    // One more of each dish than asked, so that the check after payment can show that no more than
    // the aims was taken.
    Stock(order.aimNum, 1);
    EXPECT_TRUE(mgr->ShowOrderRedHot());
    EXPECT_TRUE(mgr->GetOrderReward(2));
    EXPECT_EQ(r().gold, gold0 + order.benifit);
    EXPECT_EQ(r().curCdOrderOverNum, 1);
    EXPECT_EQ(r().curCdOrderBenefit, order.benifit);
    // Id 0 marks a slot that has been paid; an open slot has another id.
    EXPECT_EQ(r().orderIdList[2], 0);
    for (const KeyValue& p : order.aimNum) EXPECT_GE(r().wareHouseData[p.key], 1);

    // The warehouse covers the order again, so the refusal below comes from the slot being done
    // and not from missing dishes.
    Stock(order.aimNum);
    EXPECT_FALSE(mgr->GetOrderReward(2)) << "a done slot pays nothing";
    // 6 and -1 lie just outside the slots 0 to 5. They are answered with false and change nothing.
    EXPECT_FALSE(mgr->GetOrderReward(6));
    EXPECT_FALSE(mgr->GetOrderReward(-1));
    EXPECT_EQ(r().gold, gold0 + order.benifit);
}

TEST_F(OrdersTest, SettlingNeedsAFullCycleThenRefillsEverySlot) {
    EXPECT_FALSE(mgr->OverAllBenefit(0.1f));
    for (int i = 0; i < 6; ++i) {
        Stock(mgr->GetOrderDatas()[static_cast<size_t>(i)].aimNum);
        ASSERT_TRUE(mgr->GetOrderReward(i));
    }
    EXPECT_TRUE(mgr->OrderBadge()) << "a full cycle lights the badge with nothing to complete";
    // A tenth of 1005 is 100.5, and 100 is paid: the fraction is dropped.
    r().curCdOrderBenefit = 1005;
    const int64_t gold0 = r().gold;
    EXPECT_TRUE(mgr->OverAllBenefit(0.1f));
    EXPECT_EQ(r().gold, gold0 + 100);
    EXPECT_EQ(r().curCdOrderOverNum, 0);
    EXPECT_EQ(r().curCdOrderBenefit, 0);
    for (int id : r().orderIdList) EXPECT_EQ(id, 1);
    // The first settlement put the counter back to 0, so the cycle no longer counts as full and
    // even a larger share pays nothing.
    EXPECT_FALSE(mgr->OverAllBenefit(2.0f)) << "a late advertisement reward pays nothing";
    EXPECT_EQ(r().gold, gold0 + 100);
}

// Settling is the manager's rule, whether or not the order panel is open: the tenth and the
// doubled settlement stamp the time; the first whole one, free, ends the tutorial's prompt and
// leaves the doubled one behind a video from then on.
TEST_F(OrdersTest, SettlingACycleRunsWithoutThePanelAndStampsItAsThePanelDid) {
    using Way = OrderMgr::Settlement;
    // Each way is tried on a cycle worth 1000: a tenth pays 100, double 2000 and the first whole
    // one 1000. The first whole one is also the case that leaves the settlement time as it was.
    struct Case {
        Way way;
        bool promptDone;  // OverOrderGuide before
        int64_t paid;
        bool stamped;
    } cases[] = {{Way::Tenth, true, 100, true},
                 {Way::Double, true, 2000, true},
                 {Way::FirstWhole, false, 1000, false}};
    const int64_t longAgo = NumberUtil::LongAgo();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.way));
        r().OverOrderGuide = c.promptDone;
        r().lastOrderOverTime = longAgo;
        // Tried before any order is paid. A refused settlement must leave the old time in place,
        // otherwise it would look like a finished one.
        EXPECT_FALSE(mgr->SettleCycle(c.way)) << "the cycle is not done";
        EXPECT_EQ(r().lastOrderOverTime, longAgo);
        for (int i = 0; i < 6; ++i) {
            Stock(mgr->GetOrderDatas()[static_cast<size_t>(i)].aimNum);
            ASSERT_TRUE(mgr->GetOrderReward(i));
        }
        EXPECT_EQ(mgr->FirstSettlementPromptDue(), !c.promptDone);
        EXPECT_EQ(mgr->DoubleSettlement(), c.promptDone ? Way::Double : Way::FirstWhole);
        // Overwrites what the six orders really earned, so the expected payments do not depend on
        // which orders were drawn.
        r().curCdOrderBenefit = 1000;
        const int64_t gold0 = r().gold;
        ASSERT_FALSE(h.Active("OrderPanel"));
        EXPECT_TRUE(mgr->SettleCycle(c.way));
        EXPECT_EQ(r().gold, gold0 + c.paid);
        EXPECT_EQ(r().curCdOrderOverNum, 0);
        EXPECT_TRUE(r().OverOrderGuide);
        EXPECT_EQ(mgr->DoubleSettlement(), Way::Double);
        // Read back from the save file without the test asking for a save, which shows that
        // SettleCycle writes its result itself.
        const auto onDisk = Save::ReadData();
        ASSERT_TRUE(onDisk);
        EXPECT_EQ(onDisk->lastOrderOverTime, c.stamped ? NumberUtil::GetCurTimeSeconds() : longAgo);
        EXPECT_TRUE(onDisk->OverOrderGuide);
    }
}

// The panel's two buttons after the tutorial: a tenth at once, or double after the video; either
// stamps the settlement, refills the cycle and takes the buttons away.
TEST_F(OrdersTest, ThePanelsSettleButtonsPayATenthOrDoubleForAVideo) {
    r().OverOrderGuide = true;
    struct Case {
        const char* button;
        int64_t paid;
    } cases[] = {{"singleNode/singleOverBtn", 100}, {"doubleNode/doubleOverBtn", 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        for (int i = 0; i < 6; ++i) {
            Stock(mgr->GetOrderDatas()[static_cast<size_t>(i)].aimNum);
            ASSERT_TRUE(mgr->GetOrderReward(i));
        }
        // A round total in place of the drawn orders' earnings: 1000 gives 100 for the single
        // button and 2000 for the double one.
        r().curCdOrderBenefit = 1000;
        r().lastOrderOverTime = NumberUtil::LongAgo();
        h.Open<OrderPanel>();
        h.Advance(0.6);
        ASSERT_TRUE(h.Active(std::string("OrderPanel/Window/Settle/") + c.button));
        const int64_t gold0 = r().gold;
        ASSERT_TRUE(h.Click(std::string("OrderPanel/Window/Settle/") + c.button));
        h.Advance(0.1);
        EXPECT_EQ(r().gold, gold0 + c.paid);
        EXPECT_EQ(r().lastOrderOverTime, NumberUtil::GetCurTimeSeconds());
        EXPECT_EQ(r().curCdOrderOverNum, 0);
        EXPECT_FALSE(h.Active("OrderPanel/Window/Settle/singleNode"));
        EXPECT_FALSE(h.Active("OrderPanel/Window/Settle/doubleNode"));
        // The next round opens the panel again after filling a new cycle, so this one is closed
        // and its closing given time to end.
        h.ui().GetUI<OrderPanel>()->Close();
        h.Advance(0.6);
    }
}

TEST_F(OrdersTest, ACycleFinishedAcrossMidnightCanStillBeSettledAndSurvivesARestart) {
    for (int i = 0; i < 6; ++i) {
        Stock(mgr->GetOrderDatas()[static_cast<size_t>(i)].aimNum);
        ASSERT_TRUE(mgr->GetOrderReward(i));
    }
    h.PauseFor(13 * 3600);  // past midnight
    h.Advance(1.1);
    // The new day must not clear a cycle that is full but not settled, unlike the day's count of
    // boss orders, which does go back to 0.
    EXPECT_EQ(r().curCdOrderOverNum, 6);
    EXPECT_TRUE(mgr->CycleReadyToSettle());
    h.Relaunch(60);
    EnterGame();
    EXPECT_TRUE(OrderMgr::Instance()->CycleReadyToSettle());
    // Settling after the restart works because the finished cycle was saved; no order is paid
    // again in between.
    EXPECT_TRUE(OrderMgr::Instance()->OverAllBenefit(0.1f));
}

TEST_F(OrdersTest, NewGameBossSlotIsTheScriptedOrderAndPaysTwiceItsValueWhenDrawn) {
    const BossOrderUseData first = mgr->curBossOrderData[0];
    EXPECT_EQ(first.benefit, 450);
    ASSERT_EQ(first.foodList.size(), 3u);
    EXPECT_EQ(first.foodAimList.at(201), 5);

    // A drawn order: unit values for the first two dishes, the plain value for the third, all doubled.
    const BossOrderUseData o = mgr->curBossOrderData[1];
    ASSERT_EQ(o.foodList.size(), 3u);
    int64_t sum = 0;
    // The count is widened to 64 bits before the multiplication, so a large order cannot overflow
    // a 32-bit product.
    for (size_t i = 0; i < 2; ++i) sum += int64_t{o.foodList[i].value} * mgr->UnitValue(o.foodList[i].key);
    sum += int64_t{h.root().foodBaseDic.at(o.foodList[2].key).benefit} * o.foodList[2].value;
    EXPECT_EQ(o.benefit, sum * 2);
}

TEST_F(OrdersTest, BossSlotRefillsMoreThanSixtySecondsAfterItsSubmissionAlsoWhileAway) {
    // Copied before the submission, because the slot is emptied by it and its benefit and dishes
    // are needed afterwards.
    const BossOrderUseData o = mgr->curBossOrderData[3];
    EXPECT_FALSE(mgr->BossOrder_Submit(3)) << "not covered";
    Stock(o.foodAimList);
    const int64_t gold0 = r().gold;
    ASSERT_TRUE(mgr->BossOrder_Submit(3));
    EXPECT_EQ(r().gold, gold0 + o.benefit);
    EXPECT_EQ(r().bossOrderIdList[3], 0);
    EXPECT_EQ(r().todayBossOrderOverNum, 1);
    EXPECT_FALSE(mgr->BossOrder_Submit(3)) << "paid once";
    // Half of the wait: the slot must still be empty. The pause that follows goes far beyond the
    // sixty seconds, and the refill shows once frames run again.
    h.Advance(30);
    EXPECT_EQ(r().bossOrderIdList[3], 0);
    h.PauseFor(3600);
    h.Advance(1.5);
    EXPECT_EQ(r().bossOrderIdList[3], 1);
    EXPECT_FALSE(mgr->curBossOrderData[3].foodList.empty());
}

TEST_F(OrdersTest, BossChestsOpenAtTheirThresholdOnceAndResetWithTheDay) {
    // Eleven orders reach the threshold of chest 0 but not that of chest 1. Opening returns the
    // diamonds paid, so 0 means refused.
    r().todayBossOrderOverNum = 11;
    EXPECT_TRUE(mgr->BossChestReady(0));
    EXPECT_FALSE(mgr->BossChestReady(1));
    EXPECT_EQ(mgr->OpenBossChest(1), 0);
    const int32_t d0 = r().rareDiamond;
    EXPECT_EQ(mgr->OpenBossChest(0), 5);
    EXPECT_EQ(mgr->OpenBossChest(0), 0);
    EXPECT_EQ(r().rareDiamond, d0 + 5);
    r().todayBossOrderOverNum = 30;
    // Chest 4 opens although chests 1 to 3 are still closed: each depends on the day's count, not
    // on the one before it.
    EXPECT_EQ(mgr->OpenBossChest(4), 25);
    h.PauseFor(13 * 3600);
    h.Advance(1.1);
    EXPECT_EQ(r().todayBossOrderOverNum, 0);
    EXPECT_FALSE(mgr->BossChestOpened(0));
}

TEST_F(OrdersTest, TakeawayOpensAtHappiness47LapsesAfterTenMinutesAndWaitsHalfAnHour) {
    // Two seconds of frames give an order time to appear, so its absence is due to happiness.
    h.Advance(2);
    EXPECT_EQ(r().outFoodOrderId, 0) << "below happiness 47";
    r().soft = 47;
    h.Advance(1.1);
    ASSERT_EQ(r().outFoodOrderId, 1);
    const int64_t created = r().outFoodOrderCreatTime;
    EXPECT_EQ(mgr->curOutFoodUse.foodList.size(), 4u);
    EXPECT_EQ(mgr->OutFoodSecondsLeft(), 600);
    h.PauseFor(601);
    h.Advance(1.1);
    EXPECT_EQ(r().outFoodOrderId, 0);
    // The end is counted from the creation, 600 s after it, and not from the later moment when the
    // lapse was noticed. The half hour of waiting starts there.
    EXPECT_EQ(r().outFoodOrderOverTime, created + 600);
    EXPECT_FALSE(mgr->SubmitOutFoodOrder(2)) << "a late advertisement reward pays nothing";
    // The next one waits 1800 s from the end, T + 600: about T + 2393 is too early, T + 2404 is not.
    h.PauseFor(1790);
    h.Advance(1.1);
    EXPECT_EQ(r().outFoodOrderId, 0);
    h.PauseFor(10);
    h.Advance(1.1);
    EXPECT_EQ(r().outFoodOrderId, 1);
}

TEST_F(OrdersTest, TakeawaySubmissionPaysItsMultipleOnceAndTakesItsDishes) {
    r().soft = 50;
    h.Advance(1.1);
    ASSERT_TRUE(mgr->HasOutFoodOrder());
    // A copy, since the submission ends the order whose benefit and dishes are compared below.
    const OutFoodOrderUseData o = mgr->curOutFoodUse;
    EXPECT_FALSE(mgr->SubmitOutFoodOrder(1)) << "not covered";
    Stock(o.foodAimList);
    const int64_t gold0 = r().gold;
    EXPECT_TRUE(mgr->SubmitOutFoodOrder(2));
    EXPECT_EQ(r().gold, gold0 + 2 * int64_t{o.benefit});
    EXPECT_FALSE(mgr->SubmitOutFoodOrder(2));
    EXPECT_EQ(r().gold, gold0 + 2 * int64_t{o.benefit});
    EXPECT_EQ(r().dailyTask_outFoodOrderNum, 1);
    // Exactly the asked amounts were stocked, so zero left means that the whole order was taken,
    // and taken once although the pay was doubled.
    for (const auto& [dish, n] : o.foodAimList) EXPECT_EQ(r().wareHouseData[dish], 0);
}

TEST_F(OrdersTest, TaskTextsParseIntoAlternativesAndSkipMalformedPairs) {
    // A semicolon parts the alternatives, a dash the pairs within one, and a comma the dish from
    // its count. So this text gives two alternatives, the first with two dishes.
    auto alts = OrderMgr::ParseAlternatives("1,5-101,3;2,4", "t");
    ASSERT_EQ(alts.size(), 2u);
    EXPECT_EQ(alts[0], (OrderAlternative{{1, 5}, {101, 3}}));
    EXPECT_EQ(alts[1], (OrderAlternative{{2, 4}}));
    // Here the semicolon parts the pairs. "x,3" has no numeric dish and "101,0" asks for none, so
    // both are dropped and the rest keep their order.
    EXPECT_EQ(OrderMgr::ParsePairs("201,5;x,3;101,0;1,2", "t"), (std::vector<KeyValue>{{201, 5}, {1, 2}}));
    EXPECT_TRUE(OrderMgr::ParseAlternatives("", "t").empty());
}

}  // namespace
