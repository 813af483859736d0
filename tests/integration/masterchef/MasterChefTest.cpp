// Master-chef orders as the player meets them: bowls filled from the warehouse, the craft and its
// frozen sale, the handbook's dishes and groups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "GameHarness.h"
#include "bathhouse/RelaxationSceneView.h"
#include "bathhouse/RelaxationMgr.h"
#include "bathhouse/RelaxationMap.h"
#include "bathhouse/RelaxationObjItem.h"
#include "core/GameRoot.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "masterchef/MaxOrderMgr.h"
#include "masterchef/MaxOrderPanel.h"
#include "orders/OrderMgr.h"
#include "production/CreatMgr.h"
#include "production/CreatSceneView.h"
#include "rewards/ComGetRewardPanel.h"
#include "save/DataObject.h"

namespace {

// ZT_SHOT_DIR chooses where pictures go; when it is not set they land in a folder under the
// system's temporary directory.
std::filesystem::path ShotDir() {
    const char* dir = std::getenv("ZT_SHOT_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "zt_masterchef_shots";
}

// Holds a running game and the order manager for each test. After a Relaunch a test calls Enter
// again before it touches mgr or the bowls.
class MasterChefTest : public ::testing::Test {
protected:
    void SetUp() override { Enter(); }
    void Enter() {
        h.EnterGame();
        h.Advance(0.2);
        // Set on each entry, so a test that needs another happiness must change it after Enter,
        // and a value set before a relaunch is replaced here.
        r().soft = 30;  // unit values × 4
        mgr = MaxOrderMgr::Instance();
        // Empties the bowls but leaves a crafted dish that waits for its sale; the restart test
        // relies on that.
        mgr->ClearBowls();
    }
    LocalData& r() { return h.data(); }
    int32_t& stock(int32_t food) { return r().wareHouseData[food]; }
    // Stocks the warehouse and puts `num` of the dish into the bowl of its line.
    void Fill(int bowl, int32_t food, int num) {
        // The stock has to be there first, since ChooseDish refuses a dish the warehouse lacks. It
        // is added to what is already held, so repeated fills pile up.
        stock(food) += num;
        ASSERT_EQ(mgr->ChooseDish(bowl, food), MaxOrderMgr::Choice::Ok) << food;
        // Choosing a dish already puts one into the bowl, so the loop starts at 1: for num 3 it
        // adds two more.
        for (int i = 1; i < num; ++i) mgr->AddNum(bowl);
        ASSERT_EQ(mgr->bowls[static_cast<size_t>(bowl)].num, num);
    }
    // 0 means not made yet, 1 made with its reward waiting, 2 reward taken.
    int32_t& dishState(int32_t id) { return (*r().maxFoodHandBookStateDic)[id]; }
    // Unlike a dish, a group goes straight from 0 to 1 when its reward is collected.
    int32_t& groupState(int32_t id) { return (*r().maxFoodGroupStateDic)[id]; }
    MaxOrderPanel* OpenPanel() {
        SceneRoot::Instance()->ShowCreat();
        h.Advance(0.3);
        // Below happiness 19 the button is hidden; a tap that reaches it anyway is refused.
        if (r().soft >= 19)
            EXPECT_TRUE(h.Click("World/creatBase/CreatScene(Clone)/maxOrderBtn"));
        else
            CreatMgr::Instance()->MaxOrderBtnClick();
        // Gives the panel time to open before it is looked up. Tests below the gate ignore the
        // pointer returned.
        h.Advance(0.6);
        return h.ui().GetUI<MaxOrderPanel>();
    }
    GameHarness h;
    MaxOrderMgr* mgr = nullptr;
};

// Each dish's price is cut to a whole number before it is multiplied by its quantity, and the
// bowls are then added: 266 + 240 + 220 = 726 for the third case.
TEST_F(MasterChefTest, BowlsPayValuePerProductionSecondAndMakeTheLastMatchingRecipe) {
    // Happiness 30: dish 1 = 90 / 3 s × 4 = 120, 2 = trunc(400 / 6 × 4) = 266, 101 = 300 / 5 × 4 = 240,
    // 201 = 220 / 4 × 4 = 220.
    struct Case {
        std::vector<std::pair<int32_t, int>> bowls;  // dish and quantity, bowl by bowl
        int32_t gold;
        std::vector<int32_t> results;  // any of these
    } cases[] = {
        {{{1, 3}, {101, 2}}, 3 * 120 + 2 * 240, {1}},
        {{{1, 1}, {101, 1}, {201, 1}}, 580, {3}},  // recipes 1 and 3 match; the later wins
        {{{2, 1}, {101, 1}, {201, 1}}, 726, {4}},
        {{{1, 1}, {102, 1}}, 120 + 840 / 8 * 4, {21, 22, 23}},  // no recipe: a dish of group 6
        {{{1, 2}}, 240, {0}},                                   // one bowl makes nothing
    };
    for (const Case& c : cases) {
        mgr->ClearBowls();
        for (const auto& [food, num] : c.bowls) {
            // The id tells the line and so the bowl: 1 / 100 = 0, 101 / 100 = 1, 201 / 100 = 2.
            const int bowl = food / 100;
            Fill(bowl, food, num);
        }
        EXPECT_EQ(mgr->rewardGoldNum, c.gold) << c.bowls.front().first << "+" << c.bowls.size();
        // Without a recipe the result may be any of three dishes, so the check accepts each of the
        // listed ids.
        EXPECT_NE(std::find(c.results.begin(), c.results.end(), mgr->curFoodId), c.results.end())
            << mgr->curFoodId;
        // Two filled bowls are the least a craft needs; a single bowl has a price but cannot be
        // cooked.
        EXPECT_EQ(mgr->CanCraft(), c.bowls.size() >= 2);
    }
}

TEST_F(MasterChefTest, ProductionTimesCutToNothingStillGiveAFiniteSale) {
    // Forty cards of 3 % faster production: the time is floored, the sale neither divides by zero
    // nor overflows.
    r().skillGetIdList.assign(40, 3);
    Fill(0, 1, 1);
    Fill(1, 101, 1);
    // The same two dishes with each production time at its floor, kMinTimeFactor of the normal
    // one. Without cards they would bring 120 + 240 = 360, the bound checked next.
    const int32_t fastest = static_cast<int32_t>(90 / (3 * CreatMgr::kMinTimeFactor) * 4 +
                                                 300 / (5 * CreatMgr::kMinTimeFactor) * 4);
    EXPECT_GT(mgr->rewardGoldNum, 360);
    // One percent of slack covers the rounding down of each dish's price, which this single sum
    // does not repeat.
    EXPECT_NEAR(mgr->rewardGoldNum, fastest, fastest / 100);
}

TEST_F(MasterChefTest, QuantitiesStayWithinTheWarehouseAndADishGoesInOneBowlOnly) {
    stock(1) = 2;
    ASSERT_EQ(mgr->ChooseDish(0, 1), MaxOrderMgr::Choice::Ok);
    // The bowl starts at 1, so four taps would make 5; with two in the warehouse it stops at 2.
    for (int i = 0; i < 4; ++i) mgr->AddNum(0);
    EXPECT_EQ(mgr->bowls[0].num, 2) << "plus stops at the warehouse count";
    for (int i = 0; i < 4; ++i) mgr->ReduceNum(0);
    EXPECT_EQ(mgr->bowls[0].num, 0) << "minus stops at 0";
    stock(1) = 7;
    // At quantity 0 the bowl still keeps its dish, so the maximum button can fill it again without
    // a new choice.
    mgr->MaxNum(0);
    EXPECT_EQ(mgr->bowls[0].num, 7);
    EXPECT_EQ(mgr->ChooseDish(0, 1), MaxOrderMgr::Choice::Duplicate);
    // Dish 1 already lies in the first bowl, yet the answer is Refused and not Duplicate: the
    // wrong line counts before the repeat.
    EXPECT_EQ(mgr->ChooseDish(1, 1), MaxOrderMgr::Choice::Refused) << "bowl 2 takes dishes of line 2";
    EXPECT_EQ(mgr->ChooseDish(1, 102), MaxOrderMgr::Choice::Refused) << "not in the warehouse";
}

TEST_F(MasterChefTest, ACraftTakesOnlyWhatTheWarehouseHoldsAndFreezesItsSale) {
    Fill(0, 1, 3);
    Fill(1, 101, 2);
    // The bowl still says 3 while one is left, so the craft takes 1 and the sale comes to 1 × 120
    // + 2 × 240 = 600.
    stock(1) = 1;  // sold elsewhere after the bowl was filled
    const int32_t bankBefore = engine::PlayerPrefs::GetInt(DataObject::SaveBankExp, 0);
    const int32_t dailyBefore = r().dailyTask_bossOrderNum;
    bool isNew = false;
    ASSERT_TRUE(mgr->Craft(&isNew));
    EXPECT_TRUE(isNew);
    EXPECT_EQ(stock(1), 0);
    EXPECT_EQ(stock(101), 0);
    ASSERT_TRUE(mgr->pendingSale);
    EXPECT_EQ(mgr->pendingSale->gold, 1 * 120 + 2 * 240)
        << "paid for the dishes taken, not the bowl's old count";
    EXPECT_EQ(mgr->pendingSale->foodId, 1);
    EXPECT_EQ(dishState(1), 1);
    EXPECT_EQ(r().dailyTask_bossOrderNum, dailyBefore + 1);
    // A craft adds 10 to the bank's experience, which stops at 100: from 95 it would go to 100,
    // not 105.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(DataObject::SaveBankExp, 0), std::min(bankBefore + 10, 100));
    ASSERT_FALSE(h.Analytics("kivaro_game_orderform").empty());
    EXPECT_EQ(h.Analytics("kivaro_game_orderform").back()["params"]["finish"], "3");
    EXPECT_TRUE(GameControl::Instance()->CheckMaxHandBookRedHot());

    // While the dish waits: no edits, no second craft.
    stock(2) = 5;
    // Dish 2 is in stock and belongs to this bowl's line, so the refusal comes from the waiting
    // dish and not from those two rules.
    EXPECT_EQ(mgr->ChooseDish(0, 2), MaxOrderMgr::Choice::Refused);
    EXPECT_FALSE(mgr->Craft());

    // Happiness changes and the game restarts: the sale keeps its amount.
    r().soft = 90;
    h.Relaunch(120);
    Enter();
    // The waiting sale comes back from the save and outlasts the clearing of the bowls in Enter.
    ASSERT_TRUE(mgr->pendingSale);
    EXPECT_EQ(mgr->pendingSale->gold, 600);
    EXPECT_EQ(r().wareHouseData[101], 0) << "the dishes stayed taken";
    const int64_t gold0 = r().gold;
    // The argument multiplies the frozen amount, 600 × 2 = 1200. Selling also removes the waiting
    // dish, which is why the next call pays 0.
    EXPECT_EQ(mgr->Sell(2), 1200);
    EXPECT_EQ(r().gold, gold0 + 1200);
    EXPECT_EQ(mgr->Sell(1), 0) << "sold once";
    EXPECT_EQ(r().gold, gold0 + 1200);
}

TEST_F(MasterChefTest, ACraftWhoseBowlsTheWarehouseNoLongerCoversIsRefused) {
    Fill(0, 1, 2);
    Fill(1, 101, 2);
    // With one dish gone, a single bowl can still be covered, fewer than the two a craft needs.
    // The refusal must come before anything is taken, or the other dish would be lost for no sale.
    stock(101) = 0;
    EXPECT_FALSE(mgr->Craft());
    EXPECT_FALSE(mgr->pendingSale);
    EXPECT_EQ(stock(1), 2) << "nothing taken";
    EXPECT_EQ(dishState(1), 0);
}

// Goes through the real buttons from the empty bowls to the sale, with a back press during the
// cooking and a closing of the panel before the dish is sold.
TEST_F(MasterChefTest, ThePanelCooksForThreeSecondsThenSellsTwiceForAVideo) {
    stock(1) = 3;
    stock(101) = 3;
    MaxOrderPanel* panel = OpenPanel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(h.Active("MaxOrderPanel/Window"));
    EXPECT_FALSE(h.Active("MaxOrderPanel/Window/cangkuNode/Foods/Food0"))
        << "warehouse hidden until a bowl is chosen";
    ASSERT_TRUE(h.Click("MaxOrderPanel/Window/Bowls/Wan0/selectBtn"));
    ASSERT_TRUE(h.Click("MaxOrderPanel/Window/cangkuNode/Foods/Food0"));
    ASSERT_TRUE(h.Click("MaxOrderPanel/Window/Bowls/Wan1/selectBtn"));
    // The first warehouse slot shows dishes of the chosen bowl's line, so the same button gave
    // dish 1 before and gives dish 101 now.
    ASSERT_TRUE(h.Click("MaxOrderPanel/Window/cangkuNode/Foods/Food0"));
    ASSERT_TRUE(h.Click("MaxOrderPanel/Window/Bowls/Wan1/maxBtn"));
    // One of dish 1 and, after the maximum button, three of dish 101: 120 + 3 × 240 = 840.
    EXPECT_EQ(h.Text("MaxOrderPanel/Window/Kitchen/goldRow/rewardGoldText"), "840");
    ASSERT_TRUE(h.Click("MaxOrderPanel/Window/operateBtn"));
    h.Advance(1.2);
    EXPECT_TRUE(h.Active("MaxOrderPanel/Window/Kitchen/chefWorking"));
    // 1.2 s into the three seconds of cooking, so the back press must not close the panel. The
    // next two steps bring the time to 4.7 s, past the end.
    h.Back();
    h.Advance(0.5);
    EXPECT_TRUE(h.Active("MaxOrderPanel/Window")) << "the panel stays while the chef cooks";
    EXPECT_FALSE(h.Active("MaxOrderPanel/Window/rewardNode"));
    h.Advance(3);
    ASSERT_TRUE(h.Active("MaxOrderPanel/Window/rewardNode"));
    EXPECT_EQ(h.Text("MaxOrderPanel/Window/rewardNode/goldRow/rewardNumText"), "840");

    // Closed with the dish waiting, it reopens on the dish.
    ASSERT_TRUE(h.Click("MaxOrderPanel/Window/CloseBtn"));
    h.Advance(0.6);
    EXPECT_FALSE(h.Active("MaxOrderPanel/Window"));
    OpenPanel();
    ASSERT_TRUE(h.Active("MaxOrderPanel/Window/rewardNode"));
    // Read just before the tap, so the difference is what the doubled sale pays: 2 × 840 = 1680.
    const int64_t gold0 = r().gold;
    ASSERT_TRUE(h.Click("MaxOrderPanel/Window/rewardNode/rewardAdBtn"));
    h.Advance(0.5);
    EXPECT_EQ(r().gold, gold0 + 2 * 840);
    EXPECT_FALSE(h.Active("MaxOrderPanel/Window/rewardNode"));
    EXPECT_EQ(mgr->FilledBowls(), 0) << "bowls emptied for the next dish";
}

TEST_F(MasterChefTest, TheButtonOpensTheKitchenFromHappiness19) {
    r().soft = 18;
    // At 18 the helper calls the button's handler directly, because the button itself is not
    // shown. This proves that the handler checks the happiness too.
    OpenPanel();
    EXPECT_FALSE(h.Active("World/creatBase/CreatScene(Clone)/maxOrderBtn"));
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "愉悦度达到19解锁，快去升级澡堂吧！");
    EXPECT_FALSE(h.Active("MaxOrderPanel/Window"));
    r().soft = 19;
    OpenPanel();
    EXPECT_TRUE(h.Active("MaxOrderPanel/Window"));
    EXPECT_FALSE(h.Analytics("Button_in_Advfood").empty());
}

TEST_F(MasterChefTest, TheProductionBadgeShowsWhileTheWarehouseHoldsARecipeNotYetMade) {
    constexpr const char* kBadge = "CreatPanel/Left/maxOrderRedHot";
    auto stockOnly = [&](std::initializer_list<int32_t> foods) {
        // Entries are set to zero and not removed, so after each call the named dishes are in
        // stock with one each and everything else counts as used up.
        for (auto& [food, count] : r().wareHouseData) count = 0;
        for (int32_t food : foods) stock(food) = 1;
    };
    // The production screen checks its badges as it comes up.
    auto badgeShown = [&] {
        // Leaving for the bathhouse first makes the following switch a fresh arrival at the
        // production screen, which is when the badge is worked out.
        SceneRoot::Instance()->ShowRelaxation();
        h.Advance(0.3);
        SceneRoot::Instance()->ShowCreat();
        h.Advance(0.3);
        return h.Active(kBadge);
    };

    // This game passed the aims' gate while it ran: the bathhouse upgrade that did it sets them.
    stockOnly({1, 101});
    SceneRoot::Instance()->ShowRelaxation();
    h.Advance(0.3);
    RelaxationMgr::Instance()->UpLevel(RelaxationSceneView::Get()->curMap->Item(1)->useData);
    h.Advance(0.3);
    ASSERT_GE(r().soft, 19);
    EXPECT_TRUE(badgeShown()) << "兔兔烤翅拼盘 can be made";
    ASSERT_TRUE(h.Screenshot(ShotDir() / "production-masterchef-badge.png"));

    // Made once, it is no longer an aim; the badge goes as the kitchen closes.
    OpenPanel();
    // Fill adds one of each to the one already there, and the craft takes one of each. The
    // warehouse can still cover the recipe, so the badge goes because the dish was made and not
    // because stock ran out.
    Fill(0, 1, 1);
    Fill(1, 101, 1);
    ASSERT_TRUE(mgr->Craft());
    ASSERT_GT(mgr->Sell(1), 0);
    ASSERT_TRUE(h.Click("MaxOrderPanel/Window/CloseBtn"));
    h.Advance(0.6);
    EXPECT_FALSE(h.Active(kBadge));
    stockOnly({1, 101});
    EXPECT_FALSE(badgeShown());

    // The table runs after a restart: its first row depends on the saved mark of the dish made
    // above, and the rows that show the badge on the aims being there again.
    h.Relaunch();
    Enter();
    struct Case {
        std::initializer_list<int32_t> warehouse;
        bool shown;
        const char* why;
    } cases[] = {
        {{1, 101}, false, "made already"},
        {{2, 102}, true, "山楂羊肉串 is new"},
        {{2}, false, "one ingredient of it"},
        {{1, 102}, false, "no recipe: only a dark-cuisine surprise"},
        {{4, 7}, false, "both of line 1: one bowl takes them"},
        {{2, 101, 201}, true, "三味小聚餐 is new"},
    };
    for (const Case& c : cases) {
        stockOnly(c.warehouse);
        EXPECT_EQ(badgeShown(), c.shown) << c.why;
    }
    // This is the stock that showed the badge in the second row, so happiness is the one thing
    // that hides it now.
    r().soft = 18;
    stockOnly({2, 102});
    EXPECT_FALSE(badgeShown()) << "below the kitchen's gate";
}

TEST_F(MasterChefTest, HandBookDishesPayOnceAfterTheyAreMade) {
    // The gold reward follows income: 120 s × 10.5 gold/s = 1260, the amount expected for dish 2.
    r().goldSpeed = 10.5f;
    dishState(2) = 1;  // reward: 120 s of income
    dishState(1) = 1;  // reward: 10 diamonds
    struct Case {
        int32_t dish;
        MaxOrderMgr::Collect answer;
        int32_t drop;
        int64_t amount;
    } cases[] = {
        {5, MaxOrderMgr::Collect::Locked, 0, 0},
        {2, MaxOrderMgr::Collect::Ok, 2, 1260},
        {2, MaxOrderMgr::Collect::Already, 0, 0},
        {1, MaxOrderMgr::Collect::Ok, 1, 10},
    };
    for (const Case& c : cases) {
        const int64_t gold0 = r().gold;
        const int32_t gems0 = r().rareDiamond;
        // A new grant for each case, so a refused collection shows zeros and not what an earlier
        // one paid.
        RewardGrant paid;
        EXPECT_EQ(mgr->CollectDish(c.dish, &paid), c.answer) << c.dish;
        EXPECT_EQ(paid.dropId, c.drop);
        EXPECT_EQ(paid.amount, c.amount);
        // Drop 2 pays gold and drop 1 diamonds. Adding both gains checks either kind with one
        // line, and shows that a refusal pays neither.
        EXPECT_EQ(r().gold - gold0 + (r().rareDiamond - gems0), c.amount);
    }
    EXPECT_EQ(dishState(2), 2);
}

TEST_F(MasterChefTest, AGroupIsMarkedBeforeItPaysAndBothSurviveARestart) {
    r().goldSpeed = 2.0f;
    // Callers that do not need the list of rewards may pass null; the group is locked while its
    // dishes are not made.
    EXPECT_EQ(mgr->CollectGroup(1, nullptr), MaxOrderMgr::Collect::Locked);
    for (int32_t id : OrderMgr::Instance()->GetAdvFoodGroup(1)->members) dishState(id) = 1;
    EXPECT_TRUE(GameControl::Instance()->CheckMaxHandBookRedHot());
    const int64_t gold0 = r().gold;
    std::vector<RewardGrant> paid;
    ASSERT_EQ(mgr->CollectGroup(1, &paid), MaxOrderMgr::Collect::Ok);
    ASSERT_EQ(paid.size(), 1u);
    EXPECT_EQ(paid[0].amount, 1200);  // 600 s × 2 gold/s
    EXPECT_EQ(r().gold, gold0 + 1200);
    EXPECT_EQ(mgr->CollectGroup(1, &paid), MaxOrderMgr::Collect::Already);
    EXPECT_TRUE(CreatSceneView::Current()->maxHandBookTXList.at(0)->activeSelf())
        << "the group's celebration on the production screen";
    h.Relaunch(5);
    Enter();
    EXPECT_EQ(groupState(1), 1);
    // A lower bound, since gold may also come in around the restart; the collected 1200 must not
    // be missing.
    EXPECT_GE(r().gold, gold0 + 1200) << "the gold was saved with the mark";
    EXPECT_EQ(mgr->CollectGroup(1, nullptr), MaxOrderMgr::Collect::Already);
}

TEST_F(MasterChefTest, TheDarkGroupHiresAHelperAndTheLegendNeedsTheFiveFirstGroups) {
    for (int32_t id : OrderMgr::Instance()->GetAdvFoodGroup(6)->members) dishState(id) = 1;
    ASSERT_EQ(mgr->CollectGroup(6, nullptr), MaxOrderMgr::Collect::Ok);
    EXPECT_TRUE(r().gameToolsData[4].isUsing) << "the helper works at once";

    // The dishes of group 6 alone do not open group 7.
    EXPECT_FALSE(mgr->GroupCollectable(7));
    // The dishes are marked as made but their groups are not collected, so the last group asks for
    // the dishes and not for the other groups' rewards.
    for (int32_t g = 1; g <= 5; ++g)
        for (int32_t id : OrderMgr::Instance()->GetAdvFoodGroup(g)->members) dishState(id) = 1;
    EXPECT_TRUE(mgr->GroupCollectable(7)) << "its own dish is not needed";
    std::vector<RewardGrant> paid;
    ASSERT_EQ(mgr->CollectGroup(7, &paid), MaxOrderMgr::Collect::Ok);
    ASSERT_EQ(paid.size(), 2u);
    EXPECT_EQ(paid[0].staffId, 1012);
    EXPECT_EQ(paid[1].staffId, 1013);
    EXPECT_TRUE(r().workerList.contains(1012));
    EXPECT_TRUE(r().workerList.contains(1013));
    // Collecting this group also leaves dish 24 in the state of a dish whose reward is taken, so
    // it cannot be collected a second time by itself.
    EXPECT_EQ(dishState(24), 2);
}

}  // namespace

namespace {

TEST_F(MasterChefTest, HandBookButtonsAnswerByStateAndTheRedDotFollows) {
    // Set before the panel opens, so the red dot is already there when the panel first shows.
    dishState(1) = 1;
    OpenPanel();
    EXPECT_TRUE(h.Active("MaxOrderPanel/Window/handBookBtn/RedHot")) << "a made dish waits for its reward";
    ASSERT_TRUE(h.Click("MaxOrderPanel/Window/handBookBtn"));
    h.Advance(0.2);
    ASSERT_TRUE(h.Active("MaxOrderPanel/Window/handBookNode"));
    const std::string group1 = "MaxOrderPanel/Window/handBookNode/List/Viewport/content/Group1/";
    struct Case {
        std::string button;
        std::string tip;  // "" = paid
    } cases[] = {
        {group1 + "bookGrid/Book1/getBtn", "还未解锁"},
        {group1 + "bookGrid/Book0/getBtn", ""},
        {group1 + "bookGrid/Book0/getBtn", "请勿重复领取"},
        {group1 + "getBtn", "条件不满足"},
    };
    // The order of the cases matters: the second pays dish 1, and the third taps the same button
    // to meet the refusal. The group's own button fails because its other dishes are not made.
    for (const Case& c : cases) {
        const int32_t gems0 = r().rareDiamond;
        // Closes the reward panel that a paid case may have left open, so the next button is
        // tapped with nothing of it on top.
        h.ui().CloseUI<ComGetRewardPanel>();
        h.Advance(0.6);
        ASSERT_TRUE(h.Click(c.button)) << c.button;
        h.Advance(0.1);
        if (c.tip.empty()) {
            EXPECT_EQ(r().rareDiamond, gems0 + 10) << "dish 1 gives 10 diamonds";
        } else {
            EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), c.tip);
            EXPECT_EQ(r().rareDiamond, gems0);
        }
    }
    h.ui().CloseUI<ComGetRewardPanel>();
    h.Advance(0.6);
    ASSERT_TRUE(h.Click("MaxOrderPanel/Window/handBookNode/closeHandBookBtn"));
    h.Advance(0.1);
    EXPECT_FALSE(h.Active("MaxOrderPanel/Window/handBookNode"));
    // Dish 1 was the one reward waiting, and it has been paid, so nothing is left for the dot to
    // announce.
    EXPECT_FALSE(h.Active("MaxOrderPanel/Window/handBookBtn/RedHot"));
}

TEST_F(MasterChefTest, TheTutorialOpeningGivesTheFirstDishOfEachLineOnce) {
    // At this step, opening the kitchen hands out one dish for each of the three bowls, enough for
    // the player's first craft.
    r().guideStep = 24;
    OpenPanel();
    EXPECT_EQ(stock(1), 1);
    EXPECT_EQ(stock(101), 1);
    EXPECT_EQ(stock(201), 1);
    h.Back();
    h.Advance(0.6);
    // The test moves the step on by hand. The second opening must then add nothing, so the stock
    // stays at 1 instead of rising to 2.
    r().guideStep = 25;  // the tutorial moved on
    OpenPanel();
    EXPECT_EQ(stock(1), 1);
}

}  // namespace
