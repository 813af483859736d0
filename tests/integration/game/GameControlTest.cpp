#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>

#include <SDL.h>
#include "GameHarness.h"
#include "bathhouse/RelaxationMgr.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ReadabilityCheck.h"
#include "engine/ui/Text.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "save/DataObject.h"
#include "save/Save.h"
#include "shop/HuodongMgr.h"
#include "staff/WorkerMgr.h"
#include "tasks/GameTaskMgr.h"
#include "ui/BottomPanel.h"
#include "ui/TopBarPanel.h"
#include "ui/UIManager.h"

using engine::PlayerPrefs;

namespace {
GameControl& Control() {
    return *GameControl::Instance();
}

// A game on the bathhouse screen with the tutorial over.
struct InGame : ::testing::Test {
    GameHarness h;
    void SetUp() override { h.EnterGame(); }
};
}  // namespace

TEST(IncomeTest, TickAmountsFromRateCardsStaffAndBoost) {
    struct Case {
        float goldSpeed;
        double cards;
        float staff;
        bool boost;
        int64_t tick;
    };
    const Case cases[] = {
        {12.5f, 0, 0, false, 125},
        {12.5f, 0, 0, true, 250},
        {0.33f, 0.1, 0, false, 3},  // 1.1 * 0.33 * 10 = 3.63
        {0, 0.5, 0.5f, true, 0},
        {10, 0.25, 0.5f, false, 175},
        // A late-game rate that a 32-bit amount would wrap: 64 bits, and the boost saturates.
        {1e9f, 0, 0, false, 10'000'000'000},
        {1e18f, 0, 0, true, std::numeric_limits<int64_t>::max()},
        {std::numeric_limits<float>::max(), 1, 0, false, std::numeric_limits<int64_t>::max()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SceneRoot::Income(c.goldSpeed, c.cards, c.staff, SceneRoot::kBenefitSeconds, c.boost),
                  c.tick)
            << c.goldSpeed << " cards " << c.cards << " staff " << c.staff << " boost " << c.boost;
}

TEST_F(InGame, IncomeTicksAtOnceAndEveryTenSecondsAndReachesTheDisk) {
    h.data().goldSpeed = 12.5f;
    const int64_t start = h.data().gold;
    h.Advance(9.9);
    EXPECT_EQ(h.data().gold, start);  // the first tick ran with the scene, at the old rate of 0
    h.Advance(0.2);
    EXPECT_EQ(h.data().gold, start + 125);
    EXPECT_EQ(h.Text("TopBarPanel/Gold/goldSpeedText"), "12/秒");
    const auto onDisk = Save::ReadData();
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->gold, start + 125);

    // The boost as its purchase starts it: the flag and the stamp the period is timed from.
    h.data().lastSuperAddSpeedStarTime = NumberUtil::GetCurTimeSeconds();
    SceneRoot::Instance()->SetSuperAddSpeed(true);
    h.Advance(10);
    EXPECT_EQ(h.data().gold, start + 125 + 250);
}

TEST_F(InGame, SaturatedGoldStaysAtTheLimitAndTheRateShowsInUnits) {
    h.data().gold = std::numeric_limits<int64_t>::max() - 5;
    h.data().goldSpeed = 3e15f;
    h.Advance(10.1);
    EXPECT_EQ(h.data().gold, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(h.Text("TopBarPanel/Gold/goldSpeedText"), "3aa/秒");
}

TEST_F(InGame, TopBarFollowsTheCurrencySignalAndPlaysTheRewardAnimations) {
    // Gold changed in the record shows once the change is announced.
    h.data().gold = 123456;
    h.root().NotifyCurrencyChanged();
    EXPECT_EQ(h.Text("TopBarPanel/Gold/goldText"), NumberUtil::Numdispose(123456, 1));
    struct {
        int kind;
        const char* shown;
    } cases[] = {{1, "TopBarPanel/goldSpinAni"}, {2, "TopBarPanel/goldSpinAni"}, {3, "TopBarPanel/Soft/softSpinAni"}};
    for (const auto& c : cases) {
        Notices::Get().rewardAnim.Invoke(c.kind);
        EXPECT_TRUE(h.Active(c.shown)) << c.kind;
        h.Advance(3);
        EXPECT_FALSE(h.Active(c.shown)) << c.kind;  // the animation ran to its end
    }
    EXPECT_FALSE(h.Logged("topBarRewardAnim"));
}

TEST(ReturnTest, OfflineIncomeIsOfferedFromSixHundredSecondsAwayOnceTheTutorialIsPast) {
    struct Case {
        int32_t guideStep;
        double away;
        bool offered;
    };
    for (const Case c :
         // A restart inside a tutorial chapter waits at its end: 39 becomes 43, 12 becomes 18.
         {Case{100, 599, false}, Case{100, 600, true}, Case{39, 3600, true}, Case{12, 3600, false}}) {
        HarnessOptions o;
        o.config.guide = true;
        GameHarness h(o);
        h.data().guideStep = c.guideStep;
        h.EnterGame();
        h.Advance(2);
        h.ClearLog();
        Control().offlineSeconds = 0;
        h.PauseFor(c.away);
        EXPECT_EQ(h.Active("OfflineBenefitPanel"), c.offered) << c.guideStep << " " << c.away;
        EXPECT_EQ(Control().offlineSeconds, c.offered ? static_cast<int32_t>(c.away) : 0);
    }
}

TEST_F(InGame, GoingToTheBackgroundWritesTheStampToDisk) {
    h.Advance(3);
    engine::Application::SetPaused(true);
    const auto onDisk = Save::ReadData();
    engine::Application::SetPaused(false);
    ASSERT_TRUE(onDisk);
    EXPECT_EQ(onDisk->lastOfflineTime, NumberUtil::GetCurTimeSeconds());
}

TEST_F(InGame, ReturningOnANewDayResetsTheDayAndItsStoredValues) {
    h.data().dailyTask_creatFoodNum = 7;
    h.data().todayOnlineTimes = 300;
    PlayerPrefs::SetInt(DataObject::ZhuanPanFreeTimes, 0);
    h.PauseFor(13 * 3600);  // 12:00 → 01:00 the next day
    EXPECT_EQ(h.data().dailyTask_creatFoodNum, 0);
    EXPECT_EQ(h.data().todayOnlineTimes, 0);
    EXPECT_EQ(h.data().lastLoginTime, NumberUtil::GetCurTimeSeconds());
    // The key-value store on disk already holds the new day's values.
    PlayerPrefs::Close();
    PlayerPrefs::Open(h.dataDir() / "prefs.json");
    EXPECT_EQ(PlayerPrefs::GetInt(DataObject::ZhuanPanFreeTimes, -1), 3);

    h.data().dailyTask_creatFoodNum = 2;
    h.PauseFor(60);  // the same day again
    EXPECT_EQ(h.data().dailyTask_creatFoodNum, 2);
}

// A clock set back a day (on return or at a restart) is no new day: the day's claimed rewards and
// counters stay, and the day they belong to does not come round again when the clock goes forward.
// A clock set back by more than a week counts as corrected and starts a new day.
TEST_F(InGame, AClockSetBackStartsNoNewDay) {
    struct Step {
        const char* what;
        double move;  // seconds on the device clock, the game closed (restart) or in the background
        bool restart;
        bool reset;
    };
    const Step steps[] = {
        {"back a day, in the background", -86400, false, false},
        {"back a day, restarted", -86400, true, false},
        {"forward to the first day again", 2 * 86400, true, false},
        {"on to the next day", 13 * 3600, false, true},
        {"back more than a week", -9 * 86400, true, true},
    };
    for (const Step& s : steps) {
        h.data().todayOnlineTimes = 300;
        h.data().dailyTask_creatFoodNum = 7;
        h.root().SaveData();
        if (s.restart) {
            h.Relaunch(s.move);
            h.EnterGame();
        } else {
            h.PauseFor(s.move);
        }
        EXPECT_EQ(h.data().todayOnlineTimes < 300, s.reset) << s.what;
        EXPECT_EQ(h.data().dailyTask_creatFoodNum == 0, s.reset) << s.what;
    }
}

// Every record written on a new day carries the new day's stamp with its reset counters: a game
// killed after the reset's write and started with the clock back on the old day must not find the
// old day's claims open again.
TEST_F(InGame, NoWriteHoldsANewDaysCountersUnderTheOldDaysStamp) {
    for (const bool restart : {false, true}) {
        h.data().dailyTask_creatFoodNum = 7;
        h.data().dailyTaskState.assign(h.data().dailyTaskState.size(), 2);
        h.root().SaveNow();
        const int64_t oldStamp = h.data().lastLoginTime;
        int resetWrites = 0;
        Save::WatchWrites([&](const LocalData& r, bool done) {
            if (!done || r.dailyTask_creatFoodNum != 0) return;
            ++resetWrites;
            EXPECT_NE(r.lastLoginTime, oldStamp) << (restart ? "restart" : "resume");
        });
        if (restart) {
            h.Relaunch(86400);
            h.EnterGame();
        } else {
            h.PauseFor(86400);
        }
        Save::WatchWrites(nullptr);
        EXPECT_GT(resetWrites, 0) << (restart ? "restart" : "resume");
    }
}

TEST_F(InGame, OnlineSecondsCountOnlyInTheForeground) {
    const int32_t before = h.data().todayOnlineTimes;
    h.Advance(5.5);
    EXPECT_EQ(h.data().todayOnlineTimes, before + 5);
    h.PauseFor(500);
    EXPECT_EQ(h.data().todayOnlineTimes, before + 5);
}

TEST_F(InGame, RandomEventsNeedHappinessTenAndFewerThanFortyToday) {
    struct Case {
        int32_t soft, times;
        bool offered;
    };
    for (const Case c : {Case{9, 0, false}, Case{10, 40, false}, Case{10, 39, true}}) {
        Control().curEventId = Control().curRelaxEventId = 0;
        Control().lastEventTime = Control().lastRelaxEventTime = NumberUtil::GetCurTimeSeconds();
        h.data().soft = c.soft;
        h.data().gameEventTimes = c.times;
        h.Advance(61);
        EXPECT_EQ(Control().curEventId != 0, c.offered) << c.soft << " " << c.times;
        EXPECT_EQ(Control().curRelaxEventId != 0, c.offered) << c.soft << " " << c.times;
    }
}

TEST_F(InGame, EventSlotsDrawTheirOwnIdRanges) {
    const int32_t rows = static_cast<int32_t>(h.root().ExcelData().gameEventBaseDatas.size());
    h.data().soft = 10;
    std::set<int32_t> bath, creat;
    for (int i = 0; i < 200; ++i) {
        Control().curEventId = Control().curRelaxEventId = 0;
        Control().lastEventTime = Control().lastRelaxEventTime = 0;
        Control().CheckTriggerEvent();
        bath.insert(Control().curEventId);
        creat.insert(Control().curRelaxEventId);
    }
    EXPECT_EQ(*bath.begin(), 4);
    EXPECT_EQ(*bath.rbegin(), rows);
    EXPECT_EQ(creat, (std::set<int32_t>{1, 2, 3}));
}

TEST_F(InGame, PiggyBankFillsToItsLimitAndThenStays) {
    PlayerPrefs::SetInt(DataObject::SaveBankExp, 98);
    Control().AddSaveBankExp(5);
    EXPECT_EQ(PlayerPrefs::GetInt(DataObject::SaveBankExp), 100);
    const int gold = PlayerPrefs::GetInt(DataObject::SaveBankGold);
    EXPECT_EQ(gold, h.root().GetSupplyByType(2, 5));
    Control().AddSaveBankExp(5);
    h.Advance(61);
    EXPECT_EQ(PlayerPrefs::GetInt(DataObject::SaveBankExp), 100);
    EXPECT_EQ(PlayerPrefs::GetInt(DataObject::SaveBankGold), gold);
}

TEST_F(InGame, CardBenefitsSumTheOwnedCardsOfAKind) {
    const auto& cards = h.root().ExcelData().gameCardsBaseDatas;
    double want = 0;
    for (const GameCards& c : cards)
        if (c.reward == 3) {
            h.data().skillGetIdList.push_back(c.card_id);
            want += c.value;
        } else if (c.reward == 2 && h.data().skillGetIdList.size() < 4) {
            h.data().skillGetIdList.push_back(c.card_id);
        }
    ASSERT_GT(want, 0);
    EXPECT_DOUBLE_EQ(Control().GetCardBenefitByRewardId(3), want);
    EXPECT_EQ(Control().GetCardBenefitByRewardId(9), 0);
    h.data().skillGetIdList.push_back(999999);  // an id with no row counts for nothing
    EXPECT_DOUBLE_EQ(Control().GetCardBenefitByRewardId(3), want);
}

TEST_F(InGame, TechCardDotWaitsForHappinessSeventySevenThenTheNextCardDecides) {
    // The dot sits on the tech-card button, folded away until the side column is opened.
    auto SkillDot = [&] {
        return h.Find("BottomPanel/Side/skillBtnNode/skillBtn/skillRedHot")->activeSelf();
    };
    struct Case {
        int32_t soft;
        bool dot;
    };
    // The first card needs happiness 77 (decide 1).
    for (const Case c : {Case{76, false}, Case{77, true}}) {
        h.data().soft = c.soft;
        h.Advance(1);
        EXPECT_EQ(SkillDot(), c.dot) << c.soft;
        EXPECT_EQ(h.Active("BottomPanel/Side/zhankaiBtnNode/zhankaiBtn/zhankaiRedHot"), c.dot) << c.soft;
    }
    // The second card asks the staff manager: three staff members of rank 2 at level 10.
    h.data().skillGetIdList = {1};
    h.Advance(1);
    EXPECT_FALSE(SkillDot());
    int32_t hired = 0;
    for (const auto& [id, staff] : WorkerMgr::Instance()->workerUseDataDic)
        if (hired < 3 && WorkerMgr::GetRankLevel(staff.rank) == 2) {
            WorkerSaveData w;
            w.id = id;
            w.level = 10;
            h.data().workerList.insert_or_assign(id, w);
            ++hired;
        }
    ASSERT_EQ(hired, 3);
    h.Advance(1);
    EXPECT_TRUE(SkillDot());
}

TEST_F(InGame, GatedButtonsOpenAtTheirThreshold) {
    struct Case {
        const char* button;
        int32_t soft;
        const char* opened;  // logged as missing until its panel lands, or the tip
    };
    const Case cases[] = {
        {"BottomPanel/Side/tujianBtnNode/tujianBtn", 11, "愉悦度达到12解锁，快去升级澡堂吧！"},
        {"BottomPanel/Side/tujianBtnNode/tujianBtn", 12, "HandBookPanel"},
        {"BottomPanel/Side/skillBtnNode/skillBtn", 76, "愉悦度达到77解锁，快去升级澡堂吧！"},
        {"BottomPanel/Side/skillBtnNode/skillBtn", 77, "SkillCardPanel"},
        {"BottomPanel/Bar/workerBtn", 27, "愉悦度达到28解锁，快去升级澡堂吧！"},
        {"BottomPanel/Bar/workerBtn", 28, "WorkerPanel"},
    };
    h.Click("BottomPanel/Side/zhankaiBtnNode/zhankaiBtn");
    for (const Case& c : cases) {
        h.data().soft = c.soft;
        h.ClearLog();
        ASSERT_TRUE(h.Click(c.button)) << c.button;
        const bool tip = std::string(c.opened).starts_with("愉悦度");
        if (tip)
            EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), c.opened) << c.button << " " << c.soft;
        else
            EXPECT_TRUE(h.Logged(c.opened)) << c.button << " " << c.soft;
        if (!tip) {  // a panel that exists covers the bar: close it for the next button
            h.ui().CloseUI(c.opened);
            h.Advance(0.5);
        }
    }
}

TEST_F(InGame, ShopDotShowsWhenEitherFreePickUpIsReady) {
    const int64_t now = NumberUtil::GetCurTimeSeconds();
    struct Case {
        int64_t goldAgo, diamondAgo;
        bool dot;
    };
    for (const Case c :
         {Case{1199, 1199, false}, Case{1200, 0, true}, Case{0, 1200, true}, Case{5000, 5000, true}}) {
        h.data().lastShop_goldGetTime = now - c.goldAgo;
        h.data().lastShop_diamondGetTime = now - c.diamondAgo;
        UIManager::Instance()->GetUI<BottomPanel>()->CheckShopRedHot();
        EXPECT_EQ(h.Active("BottomPanel/Bar/shopBtn/shop_redHot"), c.dot) << c.goldAgo << " " << c.diamondAgo;
    }
}

TEST_F(InGame, MainTaskLineShowsProgressOrTheFinishedTaskAndItsPressCompletes) {
    MainTaskUseData& task = GameTaskMgr::Instance()->mainTaskData;
    ASSERT_TRUE(GameTaskMgr::Instance()->HasMainTask());
    const int32_t first = h.data().mainTaskId;
    task.desc = "升级澡堂";
    task.type = 2;
    task.aimNum = 5;
    task.pro = 3;
    task.state = 0;
    GameTaskMgr::Instance()->mainTaskChanged.Invoke();  // the bar listens
    EXPECT_EQ(h.Text("BottomPanel/MainTask/mainTaskDescText"), "升级澡堂(3/5)");
    EXPECT_FALSE(h.Active("BottomPanel/MainTask/taskBoxSpin"));

    task.state = 1;
    GameTaskMgr::Instance()->mainTaskChanged.Invoke();
    EXPECT_EQ(h.Text("BottomPanel/MainTask/mainTaskDescText"), "<color=yellow>升级澡堂</color>\n已完成");
    EXPECT_TRUE(h.Active("BottomPanel/MainTask/taskBoxSpin"));
    ASSERT_TRUE(h.Click("BottomPanel/MainTask"));
    EXPECT_NE(h.data().mainTaskId, first);  // claimed: the chain moved on
}

// The main task's "go", from the bottom bar's line and from the task panel's button, lands on the
// screen and panel where the task is done.
TEST_F(InGame, MainTaskGoLeadsWhereTheTaskIsDone) {
    struct Case {
        int32_t type, targetId, targetCount;
        const char* opened;
        SceneObjType screen;
    };
    // The bottom bar's line and the task panel's button each have their own ways.
    const Case fromBar[] = {
        {3, 0, 1, "OrderPanel", SceneObjType::Relax},
        {4, 0, 1, "CreatPanel", SceneObjType::Creat},
        {13, 1, 1, "Creat_SelectPanel", SceneObjType::Creat},
        {22, 0, 1, "SkillCardPanel", SceneObjType::Relax},
        {27, 0, 1, "RecruitPanel", SceneObjType::Relax},
        {29, 0, 1, "MaxOrderPanel", SceneObjType::Relax},
        {2, 0, 1, "RelaxationPanel", SceneObjType::Relax},
        {5, 1, 2, "RelaxationUpLevelPanel", SceneObjType::Relax},
        {19, 0, 1, "BOSSOrderPanel", SceneObjType::Relax},
    };
    const Case fromTaskPanel[] = {
        {3, 0, 1, "OrderPanel", SceneObjType::Creat},
        {13, 1, 1, "CreatPanel", SceneObjType::Creat},
        {27, 0, 1, "RecruitPanel", SceneObjType::Creat},
        {30, 0, 1, "RelaxationPanel", SceneObjType::Relax},
        {5, 1, 2, "RelaxationUpLevelPanel", SceneObjType::Relax},
        {16, 1, 1, "RelaxationUpLevelPanel", SceneObjType::Relax},  // on map 3
        {19, 0, 1, "BOSSOrderPanel", SceneObjType::Relax},
    };
    h.data().soft = 40;  // past the boss orders' gate
    h.data().gold = 1000000;
    h.data().maxRelationMapID = 3;
    MainTaskUseData& task = GameTaskMgr::Instance()->mainTaskData;
    auto run = [&](const Case& c, bool viaTaskPanel) {
        SCOPED_TRACE(std::to_string(c.type) + (viaTaskPanel ? " task panel" : " bottom bar"));
        if (SceneRoot::Instance()->curScreen() != SceneObjType::Relax) {
            ASSERT_TRUE(h.Click("BottomPanel/Bar/relaxBtn"));
        }
        h.Advance(0.5);
        task.type = c.type;
        task.aimId = c.targetId;
        task.aimNum = c.targetCount;
        task.state = 0;
        if (viaTaskPanel) {
            h.ui().OpenUI("GameTaskPanel", h.ui().baseTrans);
            h.Advance(0.5);
            ASSERT_TRUE(h.Click("GameTaskPanel/Window/MainContent/OperateBtn"));
        } else {
            ASSERT_TRUE(h.Click("BottomPanel/MainTask"));
        }
        h.Advance(0.5);
        EXPECT_EQ(h.ui().GetUIState(c.opened), UIState::Show);
        EXPECT_EQ(SceneRoot::Instance()->curScreen(), c.screen);
        if (std::string(c.opened) != "CreatPanel" && std::string(c.opened) != "RelaxationPanel") h.ui().CloseUI(c.opened);
        h.Advance(0.5);
    };
    for (const Case& c : fromBar) run(c, false);
    for (const Case& c : fromTaskPanel) run(c, true);
    EXPECT_EQ(RelaxationMgr::Instance()->ShownMapId(), 3);  // the map-3 task switched maps
}

TEST_F(InGame, UnlockTaskOfTheThirdLineShowsTheHandOnItsLock) {
    MainTaskUseData& task = GameTaskMgr::Instance()->mainTaskData;
    task.type = 13;
    task.aimId = 3;
    task.aimNum = 1;
    task.state = 0;
    // The hand sits on the third line's lock, shown once the second line runs.
    const std::string hand = "World/creatBase/CreatScene(Clone)/unlock2/unlockHandSpin";
    ASSERT_FALSE(h.Find(hand)->activeSelf());
    ASSERT_TRUE(h.Click("BottomPanel/MainTask"));
    EXPECT_EQ(SceneRoot::Instance()->curScreen(), SceneObjType::Creat);
    EXPECT_TRUE(h.Find(hand)->activeSelf());
}

TEST_F(InGame, SwitchButtonTogglesBetweenTheTwoScreens) {
    EXPECT_EQ(SceneRoot::Instance()->curScreen(), SceneObjType::Relax);
    ASSERT_TRUE(h.Click("BottomPanel/Bar/creatBtn"));
    EXPECT_EQ(SceneRoot::Instance()->curScreen(), SceneObjType::Creat);
    EXPECT_TRUE(h.Active("BottomPanel/Bar/relaxBtn"));
    EXPECT_FALSE(h.Active("BottomPanel/Bar/creatBtn"));
    ASSERT_TRUE(h.Click("BottomPanel/Bar/relaxBtn"));
    EXPECT_EQ(SceneRoot::Instance()->curScreen(), SceneObjType::Relax);
    EXPECT_TRUE(h.Active("BottomPanel/Bar/creatBtn"));
}

// The bar's help and supply buttons sit where a panel has its close button: they step aside while a
// panel is open under the bar and come back when it closes. The pills' plus signs go with them: the
// shop opens over a screen, as from the bottom bar, not over a window.
TEST_F(InGame, BarSideButtonsStepAsideForAPanelUnderTheBar) {
    EXPECT_TRUE(h.Active("TopBarPanel/helpBtn"));
    ASSERT_TRUE(h.ui().OpenUI("SkillCardPanel", h.ui().topTrans));
    h.Advance(0.1);
    const char* sideButtons[] = {"TopBarPanel/helpBtn", "TopBarPanel/supplyBtn", "TopBarPanel/Gold/addBtn",
                                 "TopBarPanel/Diamond/addBtn"};
    for (const char* b : sideButtons) EXPECT_FALSE(h.Active(b)) << b;
    h.ui().CloseUI("SkillCardPanel");
    h.Advance(0.6);
    for (const char* b : sideButtons) EXPECT_TRUE(h.Active(b)) << b;
}

// The plus signs on the gold and diamond pills open the shop, where both are given away, as the
// shop button does: also shut at the tutorial step that keeps the shop shut.
TEST_F(InGame, ThePillsPlusSignsOpenTheShop) {
    for (const char* plus : {"TopBarPanel/Gold/addBtn", "TopBarPanel/Diamond/addBtn"}) {
        SCOPED_TRACE(plus);
        for (const bool shut : {false, true}) {
            h.data().guideStep = shut ? 24 : 100;
            ASSERT_TRUE(h.Click(plus));
            h.Advance(0.6);
            EXPECT_EQ(h.Active("ShopPanel"), !shut);
            if (!shut) {
                ASSERT_TRUE(h.Click("ShopPanel/Window/CloseBtn"));
                h.Advance(0.6);
            }
        }
    }
}

// While the doubled income runs the bar says so beside the rate, "×2" with the time left, clear of
// the rate's digits and under the gold pill; it goes when the doubling ends.
TEST_F(InGame, TheDoubledIncomeTagStandsBesideTheRateWhileTheDoublingRuns) {
    h.data().goldSpeed = 10;
    h.root().NotifyCurrencyChanged();
    const std::string tag = "TopBarPanel/Gold/doubleTag";
    EXPECT_FALSE(h.Active(tag));
    auto* rate = h.Find("TopBarPanel/Gold/goldSpeedText")->GetComponent<engine::Text>();
    const float home = rate->transform()->GetWorldBounds().center().x;
    ASSERT_TRUE(h.Click("RelaxationPanel/SpeedBtn"));
    h.Advance(0.5);
    ASSERT_TRUE(h.Click("AddSpeedDiamondPanel/Window/OprateBtn"));
    h.Advance(0.1);
    ASSERT_TRUE(h.Active(tag));
    EXPECT_EQ(h.Text(tag + "/Text"), "×2 03:00");
    const engine::Rect rateBox = rate->transform()->GetWorldBounds();
    const float digitsRight = rateBox.center().x + rate->preferredWidth() / 2;
    const engine::Rect tagBox = h.Find(tag)->transform()->GetWorldBounds();
    const engine::Rect pill = h.Find("TopBarPanel/Gold")->transform()->GetWorldBounds();
    EXPECT_GT(tagBox.xMin(), digitsRight);
    EXPECT_LE(tagBox.xMax(), pill.xMax());
    EXPECT_GE(rateBox.center().x - rate->preferredWidth() / 2, pill.xMin());
    // Large enough and contrasting with its pill, as every text must be.
    engine::Engine& e = *engine::Engine::Current();
    e.Draw(true);
    SDL_Surface* frame = e.renderer()->ReadPixels();
    ASSERT_NE(frame, nullptr);
    for (const auto& found :
         {engine::CheckTextSizes(*e.renderer()), engine::CheckTextContrast(*e.renderer(), frame)})
        for (const engine::ReadabilityProblem& p : found)
            EXPECT_EQ(p.path.find("doubleTag"), std::string::npos) << engine::Describe(p);
    SDL_FreeSurface(frame);
    e.Present();
    h.Advance(61);
    EXPECT_EQ(h.Text(tag + "/Text"), "×2 01:59");
    EXPECT_EQ(h.Text("TopBarPanel/Gold/goldSpeedText"), "20/秒");
    h.Advance(120);
    EXPECT_FALSE(h.Active(tag));
    EXPECT_EQ(h.Text("TopBarPanel/Gold/goldSpeedText"), "10/秒");
    EXPECT_FLOAT_EQ(rate->transform()->GetWorldBounds().center().x, home);
}

// The windows of the base layer sit under the bar too: their close buttons take the tap, and the
// bar's buttons come back on either screen once the window is closed.
TEST_F(InGame, TheRateShowsTheSpeedUpAsSoonAsItStarts) {
    h.data().goldSpeed = 10;
    h.root().NotifyCurrencyChanged();
    EXPECT_EQ(h.Text("TopBarPanel/Gold/goldSpeedText"), "10/秒");
    h.Advance(1);  // between two income ticks
    ASSERT_TRUE(h.Click("RelaxationPanel/SpeedBtn"));
    h.Advance(0.5);
    ASSERT_TRUE(h.Click("AddSpeedDiamondPanel/Window/OprateBtn"));
    h.Advance(0.1);
    EXPECT_EQ(h.Text("TopBarPanel/Gold/goldSpeedText"), "20/秒");
}

// The activity button's dot for the sign-in follows the activity rules: after the clock has been
// set back to before the last sign-in no day is open, on the button as in its panel.
TEST_F(InGame, ActivityDotOffersTheSignInOnlyWhenTheRulesAllowIt) {
    const int64_t now = NumberUtil::GetCurTimeSeconds();
    h.data().sevenDaySign = 1;
    h.data().todayOnlineTimes = 0;
    struct Case {
        int64_t lastSign;
        bool dot;
    };
    for (const Case c : {Case{now - 86400, true}, Case{now, false}, Case{now + 2 * 86400, false}}) {
        h.data().lastSignTime = c.lastSign;
        h.Advance(1.1);  // the game control's check each second
        EXPECT_EQ(HuodongMgr::CanSign(), c.dot) << c.lastSign - now;
        EXPECT_EQ(h.Active("BottomPanel/Bar/huodongBtn/huodong_redHot"), c.dot) << c.lastSign - now;
    }
}

TEST_F(InGame, WindowsOfTheBaseLayerCloseUnderTheBar) {
    h.data().soft = 100;  // past the handbook's gate
    struct Case {
        const char* button;  // on the bottom bar
        const char* window;
    };
    for (const Case c : {Case{"BottomPanel/Bar/taskBtn", "GameTaskPanel"},
                         Case{"BottomPanel/Side/tujianBtnNode/tujianBtn", "HandBookPanel"},
                         Case{"BottomPanel/Side/cangkuBtnNode/cangkuBtn", "WareHousePanel"}}) {
        SCOPED_TRACE(c.window);
        if (!h.Active(c.button)) {
            ASSERT_TRUE(h.Click("BottomPanel/Side/zhankaiBtnNode/zhankaiBtn"));
        }
        ASSERT_TRUE(h.Click(c.button));
        h.Advance(0.6);
        ASSERT_EQ(h.ui().GetUIState(c.window), UIState::Show);
        EXPECT_FALSE(h.Active("TopBarPanel/helpBtn"));
        EXPECT_FALSE(h.Active("TopBarPanel/supplyBtn"));
        EXPECT_TRUE(h.Click(std::string(c.window) + "/Window/CloseBtn"));
        h.Advance(0.6);
        EXPECT_EQ(h.ui().GetUIState(c.window), UIState::Hide);
        EXPECT_TRUE(h.Active("TopBarPanel/helpBtn"));
        EXPECT_TRUE(h.Active("TopBarPanel/supplyBtn"));
    }
}

// A window over the screens stays over them when something shows a screen while it is open (a
// shortage pop-up's 去获取, a task's go): its close button still takes the tap.
TEST_F(InGame, AWindowStaysOverAScreenShownWhileItIsOpen) {
    h.data().soft = 100;
    for (const char* window : {"GameTaskPanel", "HandBookPanel", "WareHousePanel"}) {
        for (const bool relax : {true, false}) {
            SCOPED_TRACE(std::string(window) + (relax ? " bathhouse" : " production"));
            ASSERT_TRUE(h.ui().OpenUI(window, h.ui().baseTrans));
            h.Advance(0.6);
            if (relax) {
                SceneRoot::Instance()->ShowRelaxation();
            } else {
                SceneRoot::Instance()->ShowCreat();
            }
            h.Advance(0.6);
            EXPECT_TRUE(h.Click(std::string(window) + "/Window/CloseBtn"));
            h.Advance(0.6);
            EXPECT_EQ(h.ui().GetUIState(window), UIState::Hide);
            EXPECT_TRUE(h.Click("BottomPanel/Bar/taskBtn")) << "the bar over the screen";
            h.Advance(0.6);
            h.ui().CloseUI("GameTaskPanel");
            h.Advance(0.6);
        }
    }
}
