// The tutorial as a new player meets it: the overlay's highlight, its next button, restarts in the
// middle of a chapter, the stand-alone prompts, and a bot that follows the finger to the end.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "TestPaths.h"
#include "core/GameRoot.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "save/DataObject.h"
#include "tasks/GuideMgr.h"
#include "tasks/GuidePanel.h"
#include "tasks/RectGuidanceController.h"
#include "ui/PopTips.h"

namespace {

HarnessOptions WithGuide(bool on = true) {
    HarnessOptions o;
    o.config.guide = on;
    return o;
}

// Starts a game with the tutorial on or off and enters it before each test. Tests then either
// follow the tutorial from its first step, or close the overlay and call one GuideMgr step or
// prompt directly.
class GuideTest : public ::testing::Test {
protected:
    // The options have to arrive through the constructor, because the harness is built from them
    // before SetUp() runs. A derived fixture uses this to start with other settings.
    explicit GuideTest(HarnessOptions options = WithGuide()) : h(options) {}
    void SetUp() override {
        h.EnterGame();
        // The opening line is still being typed after these 0.6 seconds, which the first test
        // relies on.
        h.Advance(0.6);
    }
    LocalData& r() { return h.data(); }
    GuidePanel* panel() { return h.ui().GetUI<GuidePanel>(); }
    bool Shown() { return h.ui().GetUIState<GuidePanel>() == UIState::Show; }
    // Taps a canvas point through the event system; the object that took it (null: nothing).
    engine::GameObject* TapAt(engine::Vector2 p) {
        // Looks up the hit before clicking, because the click may open, close or move what lies at
        // this point.
        engine::GameObject* hit = engine::EventSystem::Current().RaycastTop(p);
        engine::EventSystem::Current().Click(p);
        h.Advance(0);
        return hit;
    }
    static engine::Vector2 Centre(const engine::GameObject* go) {
        // Uses the overlay controller's own conversion, so a tap at this point is measured the way
        // the hole is.
        return RectGuidanceController::GetPointPos(go->transform());
    }
    GameHarness h;
};

TEST_F(GuideTest, ANewGameStartsWithTheTopLineAndNextFinishesTypingBeforeItMovesOn) {
    ASSERT_EQ(r().guideStep, 1);
    ASSERT_TRUE(Shown());
    EXPECT_TRUE(h.Active("GuidePanel/contentObj/topObj"));
    EXPECT_FALSE(h.Active("GuidePanel/contentObj/bottomObj"));
    EXPECT_TRUE(h.Active("GuidePanel/nextBtn"));
    ASSERT_TRUE(panel()->IsTyping());
    const std::string line = "哇，这就是Boss投资的澡堂，看来我们需要好好收拾一下了。";
    // Only part of the line is visible while it is being typed.
    EXPECT_NE(h.Text("GuidePanel/contentObj/topObj/top_showText"), line);

    h.Click("GuidePanel/nextBtn");  // completes the line only
    EXPECT_FALSE(panel()->IsTyping());
    EXPECT_EQ(h.Text("GuidePanel/contentObj/topObj/top_showText"), line);
    h.Click("GuidePanel/nextBtn");  // within half a second: ignored
    EXPECT_EQ(r().guideStep, 1);
    // Goes past the half second in which a second press is ignored, so the same button now moves
    // on to step 2.
    h.Advance(0.6);
    h.Click("GuidePanel/nextBtn");
    EXPECT_EQ(r().guideStep, 2);
    EXPECT_TRUE(h.Active("GuidePanel/contentObj/bottomObj"));
}

TEST_F(GuideTest, TheHighlightPassesInputOnlyToItsTargetAndFollowsItWhenItMoves) {
    // Closes the opening line first, so that step 7 can be started directly without playing the
    // steps before it.
    panel()->Close();
    GuideMgr::Instance()->GuideStep7();  // the bottom bar's production button
    h.Advance(0.5);
    engine::GameObject* creat = h.Find("BottomPanel/Bar/creatBtn");
    engine::GameObject* task = h.Find("BottomPanel/Bar/taskBtn");  // beside it
    ASSERT_TRUE(creat && task);
    ASSERT_EQ(panel()->HighlightTarget(), creat->transform());

    // The panel-opened check below must see only what is logged from here on.
    h.ClearLog();
    EXPECT_NE(TapAt(Centre(task)), task) << "outside the hole the overlay takes the tap";
    EXPECT_FALSE(h.Logged("进入UI面板:GameTaskPanel"));
    h.Back();
    EXPECT_TRUE(Shown()) << "the back key closes nothing under the overlay";
    engine::GameObject* hit = TapAt(Centre(creat));
    // The ray may end on a graphic inside the button, so a child counts as a hit on the button.
    EXPECT_TRUE(hit == creat || (hit && hit->IsChildOf(creat)));
    h.Advance(0.3);
    EXPECT_EQ(r().guideStep, 8) << "the production button moved the tutorial on";

    // Step 8 points at the production view's order button; the hole goes where the button goes.
    engine::GameObject* order = h.Find("CreatPanel/Right/orderBtn");
    ASSERT_TRUE(order);
    // Copied by value, since the controller moves its centre along with the button.
    const engine::Vector2 before = panel()->rectController->center;
    order->transform()->SetAnchoredPosition(order->transform()->anchoredPosition() +
                                            engine::Vector2{-40, -60});
    h.Advance(0.3);
    const engine::Vector2 after = panel()->rectController->center;
    // The hole must make the same move as the button: a centre at (100, 50) would end at (60,
    // -10), give or take 0.5.
    EXPECT_NEAR(after.x - before.x, -40, 0.5);
    EXPECT_NEAR(after.y - before.y, -60, 0.5);
    EXPECT_NEAR(panel()->rectController->currentOffsetX, panel()->rectController->targetOffsetX, 0.5)
        << "the hole has shrunk onto the target";
}

// The highlight can end in two ways, by a plain line taking its place or by closing the overlay.
// Both must clear the target in the controller and in its input filter, or taps would still pass
// where the hole used to be.
TEST_F(GuideTest, AClosedOverlayOrALineAfterAHighlightLeavesNoStaleTarget) {
    panel()->Close();
    GuideMgr::Instance()->GuideStep7();
    h.Advance(0.5);
    engine::GameObject* creat = h.Find("BottomPanel/Bar/creatBtn");
    ASSERT_EQ(panel()->HighlightTarget(), creat->transform());

    // A line removes the highlight: the old hole takes no tap through.
    panel()->ShowContent("再升一级会是啥样呢？", nullptr, false, false);
    EXPECT_EQ(panel()->HighlightTarget(), nullptr);
    EXPECT_EQ(panel()->rectController->eventPenetrate.targetImage.get(), nullptr);
    EXPECT_NE(TapAt(Centre(creat)), creat);

    // Sets a new highlight right before closing, so that Close() itself has a target to clear.
    panel()->ShowForces(creat->transform());
    panel()->Close();
    EXPECT_EQ(panel()->rectController->target.get(), nullptr);
    EXPECT_EQ(panel()->rectController->eventPenetrate.targetImage.get(), nullptr);
    // Asked at the middle of the former hole: with no target left, the filter treats this point
    // like the rest of the overlay.
    EXPECT_TRUE(panel()->rectController->eventPenetrate.IsRaycastLocationValid(Centre(creat)));
}

TEST_F(GuideTest, ThePointingFingerSitsBesideItsTargetMirroredOnTheRightHalf) {
    struct Case {
        const char* path;
        bool left;
    } cases[] = {{"BottomPanel/Bar/shopBtn", true}, {"BottomPanel/Bar/workerBtn", false}};
    for (const Case& c : cases) {
        engine::GameObject* target = h.Find(c.path);
        ASSERT_TRUE(target) << c.path;
        const engine::Vector2 p = Centre(target);
        // Canvas x is 0 in the middle, so the sign tells the half. This guards the premise of each
        // case in case the bottom bar is rearranged.
        ASSERT_EQ(p.x < 0, c.left) << c.path;
        panel()->ShowPointHand(target->transform(), "结算刷新订单，超级结算可获得高额回报哦", false, 150,
                               true);
        h.Advance(0);
        const engine::RectTransform* finger = panel()->pointToHand->transform();
        const engine::RectTransform* bubble = panel()->singleDescBg->transform();
        // The finger stands on the side towards the middle: for a target at x = -200 it is near
        // -50, for one at 200 near 50. The bubble below shares this x and sits 200 higher than the
        // target.
        EXPECT_NEAR(finger->position().x, c.left ? p.x + 150 : p.x - 150, 12) << c.path;
        EXPECT_EQ(finger->localEulerAngles().z < 0, c.left) << c.path << ": turned towards the target";
        EXPECT_NEAR(bubble->position().x, c.left ? p.x + 150 : p.x - 150, 0.5) << c.path;
        EXPECT_NEAR(bubble->position().y, p.y + 200, 0.5) << c.path;
        EXPECT_TRUE(panel()->pointToHand->activeSelf());
    }
}

class GuideRestartTest : public GuideTest {};

// A step saved inside a chapter moves forward to that chapter's last step, so the player is not
// dropped into the middle of a sequence whose panels are no longer open.
TEST_F(GuideRestartTest, ARestartInsideAChapterWaitsAtTheChapterEnd) {
    struct Case {
        int saved, after;
    } cases[] = {{1, 18},  {12, 18}, {18, 18}, {19, 20}, {21, 23}, {23, 23},  {24, 34},  {30, 34},
                 {35, 43}, {40, 43}, {44, 46}, {46, 46}, {47, 53}, {48, 100}, {49, 100}, {-3, 100}};
    // Each step goes through a real save and relaunch. Saved at 1 or 12 the game resumes at 18,
    // and 18 itself stays; 21 goes to 23. 47 still resumes at 53, while 48, 49 and -3 give 100.
    for (const Case& c : cases) {
        r().guideStep = c.saved;
        h.root().SaveData();
        h.Relaunch();
        h.EnterGame();
        h.Advance(0.3);
        EXPECT_EQ(r().guideStep, c.after) << "saved at " << c.saved;
        EXPECT_FALSE(Shown()) << "nothing is shown after a restart at " << c.saved;
    }
}

class GuideOffTest : public GuideTest {
protected:
    // The tutorial has to be off before the game is launched, so the setting goes through the base
    // constructor.
    GuideOffTest() : GuideTest(WithGuide(false)) {}
};

TEST_F(GuideOffTest, SwitchedOffTheTutorialCountsAsFinishedAndNoHookFires) {
    EXPECT_EQ(r().guideStep, GuideMgr::kDone);
    EXPECT_FALSE(Shown());
    // Switching to production is a scene change the tutorial could react to; here it must neither
    // move the step nor report an event.
    SceneRoot::Instance()->ShowCreat();
    h.Advance(0.3);
    EXPECT_EQ(r().guideStep, GuideMgr::kDone);
    EXPECT_TRUE(h.Analytics("kivaro_game_guide").empty());
}

TEST_F(GuideTest, TheDoubledSettlementPromptRunsOnceAndPaysWithoutAnAdvertisement) {
    panel()->Close();
    // With the chapters marked as finished, what appears next can only come from the prompt under
    // test.
    r().guideStep = GuideMgr::kDone;
    r().curCdOrderOverNum = 6;  // the cycle's sixth order was just collected
    // The prompt points at a button inside this panel, so the panel has to be open before
    // GuideOverOrder() is called.
    h.ui().OpenUI("OrderPanel", h.ui().popTrans);
    h.Advance(0.6);
    GuideMgr::Instance()->GuideOverOrder();
    h.Advance(0.5);
    engine::GameObject* dbl = h.Find("OrderPanel/Window/Settle/doubleNode/doubleOverBtn");
    ASSERT_TRUE(dbl);
    EXPECT_EQ(panel()->HighlightTarget(), dbl->transform());
    EXPECT_EQ(h.Text("GuidePanel/singleDescBg/singleDescText"), "结算刷新订单，超级结算可获得高额回报哦");
    const auto events = h.Analytics("kivaro_game_guide");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["params"]["guideid"], 1002);

    // Gives the settlement something to pay out, so the gold compared below has a reason to rise.
    r().curCdOrderBenefit = 1000;
    const int64_t gold = r().gold;
    EXPECT_TRUE(h.Click("OrderPanel/Window/Settle/doubleNode/doubleOverBtn"));
    h.Advance(0.6);
    // The record itself remembers that the prompt has run, which is why the second call below
    // shows nothing.
    EXPECT_TRUE(r().OverOrderGuide);
    EXPECT_FALSE(Shown());
    EXPECT_GT(r().gold, gold);
    GuideMgr::Instance()->GuideOverOrder();
    EXPECT_FALSE(Shown()) << "the prompt runs once";
}

TEST_F(GuideTest, TheShopGoldPromptRunsOnceAfterTheFirstShortage) {
    panel()->Close();
    r().guideStep = GuideMgr::kDone;
    GameControl::Instance()->goldPopTimes = 1;
    GuideMgr::Instance()->GuideGetGold();
    h.Advance(0.3);
    EXPECT_TRUE(Shown());
    // The preference is already set while the prompt is still on screen, before the player has
    // dismissed it.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(DataObject::GuideGetDiamond, 0), 1);
    h.Advance(2.1);
    EXPECT_TRUE(h.Click("GuidePanel/nextBtn"));
    h.Advance(0.6);
    EXPECT_FALSE(Shown());
    GuideMgr::Instance()->GuideGetGold();
    EXPECT_FALSE(Shown()) << "the prompt runs once";
}

}  // namespace

namespace {

// Follows one chain of highlights: the pop-up's button, then the shop button, then the free gold
// inside the shop. The first two are tapped through the overlay at their centres, so each hole has
// to let the tap reach its target for the next one to appear.
TEST_F(GuideTest, AGoldShortageWhileTheShopGiftIsUnclaimedLeadsToTheShopsFreeGold) {
    panel()->Close();
    r().guideStep = GuideMgr::kDone;
    // The chain depends on the shop's prompt not having run yet; 1 here would mean it has.
    ASSERT_EQ(engine::PlayerPrefs::GetInt(DataObject::GuideGetDiamond, 0), 0);
    auto* pop = h.ui().OpenUI<PopTips>("", h.ui().popTrans);
    pop->SetData(PopTipsType::Gold, nullptr);
    h.Advance(0.3);
    ASSERT_TRUE(Shown());
    EXPECT_EQ(panel()->HighlightTarget(), pop->operateBtn->transform()) << "the pop-up's own button";
    TapAt(Centre(pop->operateBtn->gameObject()));
    h.Advance(0.3);
    engine::GameObject* shop = h.Find("BottomPanel/Bar/shopBtn");
    ASSERT_TRUE(Shown());
    EXPECT_EQ(panel()->HighlightTarget(), shop->transform()) << "then the shop button";
    TapAt(Centre(shop));
    h.Advance(0.5);
    // The shop opens and offers its free gold, once.
    ASSERT_TRUE(h.Active("ShopPanel"));
    ASSERT_TRUE(Shown());
    EXPECT_EQ(panel()->HighlightTarget(), h.Find("ShopPanel/Window/CurrencyView")->transform());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(DataObject::GuideGetDiamond, 0), 1);
    // After 2.1 seconds the line is fully typed, so a single click on nextBtn closes the prompt
    // instead of just completing the text.
    h.Advance(2.1);
    EXPECT_EQ(h.Text("GuidePanel/contentObj/bottomObj/bottom_showText"), "在这里你可以领取福利包");
    EXPECT_TRUE(h.Click("GuidePanel/nextBtn"));
    h.Advance(0.3);
    EXPECT_FALSE(Shown());
}

TEST_F(GuideTest, TheBathhousePoolPromptPointsAtAHalfFullPoolOnceTheShopPromptHasRun) {
    panel()->Close();
    r().guideStep = GuideMgr::kDone;
    // Goes to production and back, because the prompt is considered when the bathhouse is shown;
    // changing the pool alone would not bring it up.
    auto bathhouseShown = [&] {
        SceneRoot::Instance()->ShowCreat();
        h.Advance(0.3);
        SceneRoot::Instance()->ShowRelaxation();
        h.Advance(0.3);
        return Shown();
    };
    const int32_t poolSize = SceneRoot::Instance()->maxTempDiamond;
    // With a capacity of 1 the "under half full" case below would come out as 1 / 2 - 1 = -1.
    ASSERT_GT(poolSize, 1);
    struct Case {
        int shopPrompt;
        int32_t pool;
        const char* why;
    } quiet[] = {
        {0, poolSize, "the shop's prompt has not run: no doubled collection yet"},
        {1, poolSize / 2 - 1, "under half full"},
        {1, 0, "empty"},
    };
    // The last case leaves the shop preference at 1, which the prompt after the loop needs in
    // order to appear.
    for (const Case& c : quiet) {
        engine::PlayerPrefs::SetInt(DataObject::GuideGetDiamond, c.shopPrompt);
        r().tempDiamond = c.pool;
        EXPECT_FALSE(bathhouseShown()) << c.why;
    }

    // Rounded up, so it is at least half: a capacity of 10 gives 5 and 11 gives 6, against 4 for
    // both in the case that stays quiet.
    r().tempDiamond = (poolSize + 1) / 2;
    ASSERT_TRUE(bathhouseShown());
    engine::GameObject* node = h.Find("RelaxationPanel/Pool/guideNode");
    ASSERT_TRUE(node);
    EXPECT_EQ(panel()->HighlightTarget(), node->transform());
    EXPECT_TRUE(h.Active("GuidePanel/contentObj/descImg3"));
    const auto events = h.Analytics("kivaro_game_guide");
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back()["params"]["guideid"], 1001);
    ASSERT_TRUE(h.Screenshot(testpaths::BinaryDir() / "screenshots" / "guide-bathhouse-pool.png"));

    // The pool's collect button takes the tap through the highlight: the doubled collection is
    // offered and the prompt ends.
    TapAt(Centre(h.Find("RelaxationPanel/Pool/GetBtn")));
    h.Advance(0.5);
    EXPECT_FALSE(Shown());
    EXPECT_TRUE(h.Active("DoubleGetDiamondPanel"));
    // Closes the doubled collection's panel, so the last visit to the bathhouse starts without it.
    h.Back();
    h.Advance(0.5);
    EXPECT_FALSE(bathhouseShown()) << "the prompt runs once";
}
}  // namespace
