// The production screen's entry buttons and boost figure as a player meets them: tapped on screen.
#include "ProductionFixture.h"
#include "core/GameRules.h"
#include "orders/OrderMgr.h"
#include "save/ToolData.h"
#include "shop/HuodongMgr.h"

namespace {
const std::string kScene = "World/creatBase/CreatScene(Clone)/";
}

class SceneButtonsTest : public ProductionTest {
protected:
    // The game as it starts at happiness `soft`.
    void StartAt(int32_t soft) {
        data().soft = soft;
        data().goldSpeed = 1;  // keeps the start-up repair from recomputing happiness
        GameRoot::Instance()->SaveNow();
        game_.Relaunch(0);
        OpenScreen();
        game_.Advance(1.5);
    }
};

// Between two takeaway orders (30 minutes) the button stays; only its countdown goes, and a tap
// shows how long the next order is away.
TEST_F(SceneButtonsTest, TheTakeawayButtonStaysBetweenOrdersAndLeadsToTheWaitingView) {
    data().outFoodOrderId = 0;
    data().outFoodOrderOverTime = now() - 60;
    StartAt(GameRules::Gate::kTakeaway);
    EXPECT_TRUE(game_.Active(kScene + "outFoodOrderBtn"));
    EXPECT_FALSE(game_.Active(kScene + "outFoodOrderBtn/CdText"));
    ASSERT_TRUE(game_.Click(kScene + "outFoodOrderBtn"));
    game_.Advance(0.2);
    EXPECT_TRUE(game_.Active("OutFoodOrderPanel/Window/waitNode"));
    EXPECT_GT(OrderMgr::Instance()->OutFoodWaitSecondsLeft(), 28 * 60);
    EXPECT_EQ(game_.Text("OutFoodOrderPanel/Window/waitNode/waitText").rfind("下一次订单倒计时:28:5", 0), 0u);
    game_.Back();

    // An order comes after the wait: the countdown shows on the button.
    data().outFoodOrderOverTime = now() - 1801;
    game_.Advance(1.1);
    ASSERT_NE(data().outFoodOrderId, 0);
    EXPECT_TRUE(game_.Active(kScene + "outFoodOrderBtn/CdText"));
    // The countdown is written once a second: it reads the time left or one second more.
    const auto left = static_cast<int32_t>(OrderMgr::Instance()->OutFoodSecondsLeft());
    const std::string shown = game_.Text(kScene + "outFoodOrderBtn/CdText");
    EXPECT_TRUE(shown == NumberUtil::UpdateTime(left) || shown == NumberUtil::UpdateTime(left + 1)) << shown;
    // It runs out: the countdown goes, the button stays.
    data().outFoodOrderCreatTime = now() - 100000;
    game_.Advance(1.1);
    EXPECT_EQ(data().outFoodOrderId, 0);
    EXPECT_TRUE(game_.Active(kScene + "outFoodOrderBtn"));
    EXPECT_FALSE(game_.Active(kScene + "outFoodOrderBtn/CdText"));
}

// Above happiness 36 the boss button carries its badge; its dot shows only while there is
// something to hand in or open.
TEST_F(SceneButtonsTest, TheBossBadgeDotShowsOnlyWhileThereIsSomethingToCollect) {
    StartAt(GameRules::Gate::kBossOrders);
    const std::string dot = kScene + "bossOrderBtn/numNode/dot";
    EXPECT_TRUE(game_.Active(kScene + "bossOrderBtn/numNode"));
    EXPECT_FALSE(OrderMgr::Instance()->BossOrderRedHot());
    EXPECT_FALSE(game_.Active(dot));
    mgr_->ShowBossOrderRedHot(true);
    game_.Advance(0.1);
    EXPECT_TRUE(game_.Active(dot));
    mgr_->ShowBossOrderRedHot(false);
    game_.Advance(0.1);
    EXPECT_FALSE(game_.Active(dot));
}

// Boost item 4 used from the warehouse: the button says "已使用", the helper stands on the
// production screen, and tapping the helper pays a fifth of a second of income, once a second.
TEST_F(SceneButtonsTest, TheHelperUsedFromTheWarehouseStandsOnTheScreenAndPaysWhenTapped) {
    for (auto& [id, tool] : data().gameToolsData) tool.num = id == 4 ? 1 : 0;
    data().goldSpeed = 100;
    ASSERT_FALSE(game_.Active(kScene + "Tool_liugenghong"));
    ASSERT_TRUE(game_.Click("BottomPanel/Side/zhankaiBtnNode/zhankaiBtn"));
    ASSERT_TRUE(game_.Click("BottomPanel/Side/cangkuBtnNode/cangkuBtn"));
    game_.Advance(0.3);
    ASSERT_TRUE(game_.Click("WareHousePanel/Window/Tabs/toolBtn"));
    const std::string item = "WareHousePanel/Window/toolView/Viewport/Content/WarehouseItem(Clone)/";
    game_.Advance(0.1);
    EXPECT_EQ(game_.Text(item + "nameText"), data().gameToolsData.at(4).dropData.name.str());
    EXPECT_EQ(game_.Text(item + "useBtn/Text"), "使用");
    ASSERT_TRUE(game_.Click(item + "useBtn"));
    EXPECT_EQ(game_.Text(item + "useBtn/Text"), "已使用");
    EXPECT_TRUE(data().gameToolsData.at(4).isUsing);
    game_.Back();
    game_.Advance(0.3);

    ASSERT_TRUE(game_.Active(kScene + "Tool_liugenghong"));
    const int64_t gold = data().gold;
    ASSERT_TRUE(game_.Click(kScene + "Tool_liugenghong"));
    EXPECT_EQ(data().gold, gold + 20);
    EXPECT_TRUE(game_.Active(kScene + "Tool_liugenghong/Coin"));
    game_.Click(kScene + "Tool_liugenghong");  // within the second: nothing
    EXPECT_EQ(data().gold, gold + 20);
    game_.Advance(1.1);
    ASSERT_TRUE(game_.Click(kScene + "Tool_liugenghong"));
    EXPECT_EQ(data().gold, gold + 40);
    // In use it stays in use after a restart, and the helper stands there again.
    GameRoot::Instance()->SaveNow();
    game_.Relaunch(0);
    OpenScreen();
    EXPECT_TRUE(game_.Active(kScene + "Tool_liugenghong"));
}

// The overlay's sign-in dot says what the sign-in says, also after the clock went back.
TEST_F(SceneButtonsTest, TheSignInDotFollowsTheSignInEvenAfterTheClockWentBack) {
    const struct {
        int64_t lastSign;
        bool dot;
    } cases[] = {
        {now() + 2 * 86400, false},  // signed "in two days": the clock was set back since
        {now() - 2 * 86400, true},
        {now() - 60, false},
    };
    data().soft = GameRules::Gate::kSignIn;
    data().sevenDaySign = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastSign - now());
        data().lastSignTime = c.lastSign;
        SceneRoot::Instance()->ShowRelaxation();
        game_.Advance(0.2);
        SceneRoot::Instance()->ShowCreat();
        game_.Advance(0.2);
        EXPECT_EQ(HuodongMgr::CanSign(), c.dot);
        EXPECT_EQ(game_.Active("CreatPanel/Left/signBtn/RedHot"), c.dot);
    }
}

// The hand over the third line's lock comes when asked and goes when the line is unlocked.
TEST_F(SceneButtonsTest, TheUnlockHandPointsAtTheThirdLineUntilItOpens) {
    line(2).level = 1;
    data().soft = 100;
    mgr_->UnlockCreatLine(2);
    const std::string hand = kScene + "unlock2/unlockHandSpin";
    EXPECT_FALSE(game_.Active(hand));
    mgr_->ShowUnlockHand();
    EXPECT_TRUE(game_.Active(hand));
    ASSERT_TRUE(game_.Click(kScene + "unlock2"));
    game_.Advance(3);
    EXPECT_EQ(line(3).level, 1);
    EXPECT_FALSE(game_.Active(hand));
}
