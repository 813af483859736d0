/*
 * Checks the bathhouse's rules by their numbers: prices, incomes, happiness needs, map unlocks and
 * what survives a restart. The first tests work on `RelaxationData` alone, with rows made by
 * `Row`. The later ones run the whole game on a harness and upgrade through `Upgrade`, which calls
 * the manager directly and leaves the dialog out. The levels are the source that happiness and
 * income follow from; `ExpectInvariants` adds both up again from the tables and compares them with
 * the stored totals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Bathhouse.h"
#include "bathhouse/RelaxationSceneView.h"
#include "bathhouse/RelaxationData.h"
#include "bathhouse/RelaxationMap.h"
#include "bathhouse/RelaxationObjItem.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace {
// Goes through `FromRow`, the same conversion the game's own rows take. Fields that are not set
// here keep the defaults of `Bath`, so a test may rely only on the four values passed in.
RelaxationData Row(int32_t map, int32_t consume, float factor, float output) {
    Bath b;
    b.id = 1;
    b.map = map;
    b.consumelv = consume;
    b.factor = factor;
    b.output = output;
    return RelaxationData::FromRow(b);
}

// The invariants of the record: happiness is the sum of level x cheerful, income the sum of the
// built decorations' income.
void ExpectInvariants(GameHarness& h) {
    // Summed in wider types than the record holds and narrowed only for the comparison, so that
    // the check adds no rounding or overflow of its own.
    int64_t soft = 0;
    double speed = 0;
    for (const auto& [map, rows] : h.root().bathDicData) {
        for (const Bath& row : rows) {
            const int32_t level = RelaxationMgr::Level(h.data(), map, row.id);
            soft += int64_t{level} * row.cheerful_up;
            // Level 0 has to be left out. On map 2 and above the income formula gives a value even
            // there, such as 20 for an output of 2, though nothing is built.
            if (level >= 1) speed += static_cast<double>(RelaxationData::FromRow(row).GetBenefitGold(level));
        }
    }
    EXPECT_EQ(h.data().soft, soft);
    EXPECT_FLOAT_EQ(h.data().goldSpeed, static_cast<float>(speed));
}

// Works only for a decoration of the shown map, since the item is looked up there. The assertion
// ends this helper and not the calling test.
void Upgrade(GameHarness& h, int32_t id) {
    RelaxationObjItem* item = RelaxationSceneView::Get()->curMap->Item(id);
    ASSERT_NE(item, nullptr);
    RelaxationMgr::Instance()->UpLevel(item->useData);
}
}  // namespace

// With n = level + 10 x (map - 1), the price is consumelv x factor^n and the income output x n,
// both cut to whole gold. Map 1, level 9: 100 x 1.5^9 = 3844.3, so 3844, and 2 x 9 = 18. Map 2,
// level 0: n is 10, so 5766 and 20.
TEST(RelaxationData, PriceAndIncomeFollowTheLevelAndTheMap) {
    struct Case {
        int32_t map, level;
        int64_t cost, benefit;
    };
    // consumelv 100, factor 1.5, output 2: the exponent and the income step grow by 10 per map.
    const Case cases[] = {
        {1, 0, 100, 0},   {1, 1, 150, 2},   {1, 9, 3844, 18},
        {2, 0, 5766, 20}, {2, 1, 8649, 22}, {3, 0, 332525, 40},
    };
    for (const Case& c : cases) {
        const RelaxationData d = Row(c.map, 100, 1.5f, 2);
        EXPECT_EQ(d.GetUpLevelCost(c.level), c.cost) << "map " << c.map << " level " << c.level;
        EXPECT_EQ(d.GetBenefitGold(c.level), c.benefit) << "map " << c.map << " level " << c.level;
    }
}

TEST(RelaxationData, MapFourPricesPastThirtyTwoBitsStayExact) {
    // Exponent 39 on map 4: a price that a 32-bit integer would wrap.
    const RelaxationData d = Row(4, 33059158, 1.3f, 150);
    const int64_t cost = d.GetUpLevelCost(9);
    EXPECT_GT(cost, int64_t{std::numeric_limits<int32_t>::max()});
    // The expected price is worked out in single precision too. At this size a float no longer
    // holds single units, so a calculation in double could end on another whole number.
    EXPECT_EQ(cost, static_cast<int64_t>(std::pow(1.3f, 39.0f) * 33059158.0f));
    EXPECT_EQ(RelaxationData::DiscountedPrice(cost, 0, 0), cost);
    EXPECT_GT(RelaxationData::DiscountedPrice(cost, 0.1f, 0.05), 0);
}

// The price is cost x (1 - staff - card), cut to whole gold and held at 0 once the reductions
// reach the whole. The single-precision step shows at 100 with 0.1f: 1 - 0.1f lies just below 0.9,
// so the product is 89.99… and the price 89.
TEST(RelaxationData, ReductionsLowerThePriceButNeverBelowZero) {
    struct Case {
        int64_t cost;
        float staff;
        double card;
        int64_t price;
    };
    // 1 - w is single precision: 1 - 0.3f lies just below 0.7, so 1000 x (0.7 - 0.2) truncates to 499.
    const Case cases[] = {
        {100, 0, 0, 100},       {100, 0.1f, 0, 89},   {3844, 0.1f, 0, 3459}, {3844, 0, 0.1, 3459},
        {1000, 0.3f, 0.2, 499}, {1000, 0.7f, 0.5, 0}, {1000, 1.0f, 0, 0},    {1000, 2.0f, 0.5, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RelaxationData::DiscountedPrice(c.cost, c.staff, c.card), c.price)
            << c.cost << " staff " << c.staff << " card " << c.card;
}

// Levels 0 to 9 have a next level. Outside them the need is the largest 32-bit number, so a plain
// comparison with the player's happiness refuses and no caller has to test the range first.
TEST(RelaxationData, LevelsPastTheTableReadAsOutOfReach) {
    const RelaxationData d = Row(1, 100, 1.5f, 2);
    EXPECT_EQ(d.NeedSoft(10), std::numeric_limits<int32_t>::max());
    EXPECT_EQ(d.NeedSoft(-1), std::numeric_limits<int32_t>::max());
}

TEST(RelaxationMgr, NewGameShowsMapOneWithNothingBuilt) {
    GameHarness h;
    bath::Show(h);
    EXPECT_EQ(RelaxationMgr::Instance()->ShownMapId(), 1);
    EXPECT_EQ(h.data().maxRelationMapID, 1);
    for (int id = 1; id <= 10; ++id) {
        EXPECT_TRUE(h.Active(bath::Deco(1, id, "UnlockObj"))) << id;
        EXPECT_FALSE(h.Active(bath::Deco(1, id, "BenefitObj"))) << id;
    }
    // The build sign shows the happiness needed for the first level, not the gold price.
    EXPECT_EQ(h.Text(bath::Deco(1, 1, "UnlockObj/Text")), "×0");
    EXPECT_EQ(h.Text(bath::Deco(1, 4, "UnlockObj/Text")), "×3");
    EXPECT_TRUE(RelaxationSceneView::Get()->fingerAni->activeSelf());

    // While the tutorial's overlay is up its hand is the only one pointing.
    h.ui().OpenUI("GuidePanel", h.ui().popTrans);
    // Time has to move before each look, because the finger follows the overlay's opening and
    // closing on later frames.
    h.Advance(0.3);
    EXPECT_FALSE(RelaxationSceneView::Get()->fingerAni->activeSelf());
    h.ui().CloseUI("GuidePanel");
    h.Advance(1);
    EXPECT_TRUE(RelaxationSceneView::Get()->fingerAni->activeSelf());
}

// The price follows the level reached so far: 331 x 1.925^0 = 331 to build, then 331 x 1.925 =
// 637.2, paid as 637. Income rises by 2 each time.
TEST(RelaxationMgr, BuildingAndUpgradingPaysAndRaisesIncomeAndHappiness) {
    GameHarness h;
    bath::Show(h);
    const int64_t gold = h.data().gold;
    Upgrade(h, 1);  // 大浴池: consumelv 331, output 2
    EXPECT_EQ(bath::Levels(h, 1)[0], 1);
    EXPECT_EQ(h.data().gold, gold - 331);
    EXPECT_EQ(h.data().soft, 1);
    EXPECT_FLOAT_EQ(h.data().goldSpeed, 2);
    EXPECT_EQ(h.data().dailyTask_upLevelRelaxNum, 1);
    EXPECT_TRUE(h.Logged("kivaro_game_decorate"));
    h.data().gold = 1'000'000;
    Upgrade(h, 1);
    EXPECT_EQ(h.data().gold, 1'000'000 - 637);  // 1.925 x 331
    EXPECT_FLOAT_EQ(h.data().goldSpeed, 4);
    // The record is already right at this point; the wait lets the upgrade's effect run before the
    // sign is read.
    h.Advance(1.5);
    EXPECT_TRUE(h.Active(bath::Deco(1, 1, "BenefitObj")));
    EXPECT_EQ(h.Text(bath::Deco(1, 1, "BenefitObj/BenefitText")), "4/秒");
    EXPECT_EQ(h.Text(bath::Deco(1, 1, "BenefitObj/LevelText")), "Lv.2");
}

// The order is picked so that each step's happiness need is met by the steps before it. The gold
// is more than a signed 32-bit integer holds and covers the whole sequence.
TEST(RelaxationMgr, InvariantsHoldAfterASequenceOfUpgradesAndARestart) {
    GameHarness h;
    bath::Show(h);
    h.data().gold = 4'000'000'000LL;
    h.data().soft = 0;
    const int order[] = {1, 2, 1, 3, 2, 1, 4, 1, 2, 5, 3, 1, 6, 2, 3};
    for (int id : order) {
        RelaxationObjItem* item = RelaxationSceneView::Get()->curMap->Item(id);
        // `Upgrade` goes past the dialog, so the need is checked here to keep the sequence one
        // that a player could have made.
        ASSERT_GE(h.data().soft, item->useData.NeedSoft(item->Level())) << id;
        Upgrade(h, id);
    }
    ExpectInvariants(h);
    const float speed = h.data().goldSpeed;
    const int32_t soft = h.data().soft;
    h.Relaunch();
    // The start-up repair runs again on the restart and has to arrive at the same totals, not add
    // to them.
    EXPECT_FLOAT_EQ(h.data().goldSpeed, speed);
    EXPECT_EQ(h.data().soft, soft);
}

TEST(RelaxationMgr, StartUpRepairRebuildsIncomeAndHappinessFromTheLevels) {
    GameHarness h;
    // A copy and not a reference, because the rows are read again after the restart.
    const std::vector<Bath> map2 = h.root().bathDicData.at(2);
    // Damages the record in three ways: one map's list is missing, the income is zero and the
    // happiness fits no levels. Map 2 has levels although only map 1 is open, so the repair has to
    // count maps that are still locked.
    h.data().relaxationData.levelData.erase(4);
    h.data().relaxationData.levelData[2] = {3, 1, 1, 0, 0, 0, 0, 0, 0, 0};
    h.data().goldSpeed = 0;
    h.data().soft = 77;
    h.root().SaveData();
    h.Relaunch();
    // Whole gold a second per decoration, as its upgrades add it up (the second's 13.2 a step
    // makes 145.2 at level 1 of map 2: 145).
    auto whole = [](float output, float step) { return std::trunc(output * step); };
    // The steps are 10 for map 2 plus the level: 13, 11 and 11. Each product is cut on its own
    // before the sum, since cutting only the total could give more. Happiness is 3 + 1 + 1 = 5.
    EXPECT_FLOAT_EQ(h.data().goldSpeed,
                    whole(map2[0].output, 13) + whole(map2[1].output, 11) + whole(map2[2].output, 11));
    EXPECT_EQ(h.data().soft, 5);
    ASSERT_TRUE(h.data().relaxationData.levelData.contains(4));
    EXPECT_EQ(bath::Levels(h, 4), std::vector<int32_t>(10, 0));
}

// A full day's jump passes the end of a day whatever hour the test starts at.
TEST(RelaxationMgr, DailyResetClearsTheUpgradeCounter) {
    GameHarness h;
    h.data().dailyTask_upLevelRelaxNum = 5;
    h.root().SaveData();
    h.Relaunch(24 * 3600);
    EXPECT_EQ(h.data().dailyTask_upLevelRelaxNum, 0);
}

// Maps 2, 3 and 4 need 100, 200 and 300. One check opens at most one map: with 400 the first gives
// map 2 and the second map 3, though the happiness would do for map 4.
TEST(RelaxationMgr, NextMapUnlocksAtItsHappinessOnePerCheck) {
    struct Case {
        int32_t soft;
        int32_t afterFirst, afterSecond;
    };
    const Case cases[] = {{99, 1, 1}, {100, 2, 2}, {250, 2, 3}, {400, 2, 3}};
    for (const Case& c : cases) {
        GameHarness h;
        bath::Show(h);
        h.data().soft = c.soft;
        // Drops what the start-up wrote, so that the log line looked for below can come only from
        // the check.
        h.ClearLog();
        RelaxationMgr::Instance()->CheckUnlockNewMap();
        EXPECT_EQ(h.data().maxRelationMapID, c.afterFirst) << c.soft;
        EXPECT_EQ(h.Logged("kivaro_game_scenemap"), c.afterFirst > 1) << c.soft;
        RelaxationMgr::Instance()->CheckUnlockNewMap();
        EXPECT_EQ(h.data().maxRelationMapID, c.afterSecond) << c.soft;
    }
}

// Decoration 1 adds 1 happiness, which takes 99 to exactly the 100 that map 2 needs. The unlock
// therefore has to happen inside the upgrade, with no separate call.
TEST(RelaxationMgr, UnlockDuringAnUpgradeSignalsOnceAndTellsThePlayer) {
    GameHarness h;
    bath::Show(h);
    h.data().soft = 99;
    h.data().gold = 1'000'000;
    int unlocked = 0;
    RelaxationMgr::Instance()->unlockNewMap.AddListener([&](int32_t id) { unlocked += id == 2; });
    Upgrade(h, 1);
    EXPECT_EQ(h.data().maxRelationMapID, 2);
    EXPECT_EQ(unlocked, 1);
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "解锁了新的澡堂，点击地图查看");
}

// Of the decorations whose need is met, the one with the highest id wins. The text names the level
// to be reached, so an unbuilt one reads Lv.1.
TEST(RelaxationMgr, FingerPointsAtTheLastDecorationHappinessAllowsAndHidesWhenNone) {
    GameHarness h;
    bath::Show(h);
    RelaxationMgr& mgr = *RelaxationMgr::Instance();
    RelaxationSceneView& view = *RelaxationSceneView::Get();
    // soft 0: decorations 1 and 2 need 0 to build.
    EXPECT_EQ(view.GetCanUpLevelRelax(), view.curMap->Item(2));
    EXPECT_EQ(view.fingerRelaxText->text(), "淋浴间 Lv.1");
    // At level 10 the need is out of reach for any happiness, so no candidate is left.
    for (int32_t& level : bath::Levels(h, 1)) level = 10;
    h.data().soft = 1000;
    // With the last map open the check has nothing to unlock, and what is seen is only its refresh
    // of the finger and the tip.
    h.data().maxRelationMapID = 4;
    mgr.CheckUnlockNewMap();
    EXPECT_FALSE(view.fingerAni->activeSelf());
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "当前地图没有可以升级的建筑了,请移步下一个澡堂");
}

TEST(RelaxationMgr, UpgradeOfADecorationNotOnTheShownMapChangesNothing) {
    GameHarness h;
    bath::Show(h);
    RelaxationData other = RelaxationData::FromRow(h.root().bathDicData.at(2)[0]);
    const int64_t gold = h.data().gold;
    RelaxationMgr::Instance()->UpLevel(other);
    EXPECT_TRUE(h.Logged("地图信息不匹配"));
    EXPECT_EQ(h.data().gold, gold);
    EXPECT_EQ(bath::Levels(h, 2)[0], 0);
}

// Both upgrades count at the call, not when their effect ends. Otherwise the second could replace
// the first one's effect, or the map change could remove it, and a count would be lost.
TEST(RelaxationMgr, CountersAreKeptWhenTheMapChangesOrASecondUpgradeComesDuringTheEffect) {
    GameHarness h;
    bath::Show(h);
    h.data().gold = 1'000'000;
    h.data().maxRelationMapID = 2;
    Upgrade(h, 1);
    Upgrade(h, 1);  // during the first one's effect
    EXPECT_EQ(h.data().dailyTask_upLevelRelaxNum, 2);
    RelaxationMgr::Instance()->ChangeMap(2);  // the effect's object goes with the map
    // Long enough for an effect to end, so a count added late would show up as a 3.
    h.Advance(2);
    EXPECT_EQ(bath::Levels(h, 1)[0], 2);
    EXPECT_EQ(h.data().dailyTask_upLevelRelaxNum, 2);
    EXPECT_FLOAT_EQ(h.data().goldSpeed, 4);
    h.Relaunch();
    EXPECT_EQ(h.data().dailyTask_upLevelRelaxNum, 2);
}

TEST(RelaxationMgr, LockedAndMissingMapsCannotBeShown) {
    GameHarness h;
    bath::Show(h);
    RelaxationMgr& mgr = *RelaxationMgr::Instance();
    mgr.ChangeMap(2);
    EXPECT_EQ(mgr.ShownMapId(), 1);
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "还没解锁，确认下状态！！！");
    // Tables without map 3: it reads as locked and never unlocks.
    h.root().bathDicData.erase(3);
    h.data().soft = 1000;
    mgr.CheckUnlockNewMap();
    mgr.CheckUnlockNewMap();
    EXPECT_EQ(h.data().maxRelationMapID, 2);
    // Even a record that calls map 3 open does not help without its table: the change is refused
    // and the shown map stays.
    h.data().maxRelationMapID = 3;
    mgr.ChangeMap(3);
    EXPECT_EQ(mgr.ShownMapId(), 1);
    EXPECT_FALSE(mgr.HasCanUpLevelRelax(3));
}

// Decoration 1 needs no happiness and costs 331, so one gold less turns the answer over. The
// question is asked per map, and the same gold leaves map 2 at no.
TEST(RelaxationMgr, RedDotAnswerNeedsHappinessAndTheFullPrice) {
    GameHarness h;
    bath::Show(h);
    RelaxationMgr& mgr = *RelaxationMgr::Instance();
    h.data().gold = 330;
    EXPECT_FALSE(mgr.HasCanUpLevelRelax(1));
    h.data().gold = 331;
    EXPECT_TRUE(mgr.HasCanUpLevelRelax(1));
    EXPECT_FALSE(mgr.HasCanUpLevelRelax(2));
}
