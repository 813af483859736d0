/*
 * Plays the production lines from choosing a dish to collecting it, with unlocking, upgrading,
 * ending a wait for diamonds and the quick production period. Tests write happiness, gold, levels
 * and staff into the saved data, plant batches with PutBatch, and then call the manager or click
 * the scene. Results are read from the seats, the warehouse, the labels and the save file. A seat
 * keeps its start time and the seconds it needs, so whether it is finished follows from the clock,
 * also for time spent away. After a relaunch the screen has to be opened again with OpenScreen.
 */
#include <limits>

#include "ProductionFixture.h"
#include "save/Save.h"
#include "ui/PopTips.h"
#include "ui/TipsPanel.h"

namespace {
// Line 1 of the shipped tables: dish 1 takes 3 s a unit, level 1 has 2 usable seats and batches of 3.
constexpr int kDish1 = 1;
// Planted batches mostly use this dish while the tests choose dish 1, so an old batch in a seat
// can be told from a new one.
constexpr int kDish2 = 2;

// The panel may not have been created yet, and a hidden one keeps the kind it last showed. So
// existence, visibility and kind are all checked.
bool PopTipsShows(GameHarness& game, PopTipsType type) {
    auto* pop = game.ui().GetUI<PopTips>();
    return pop && game.ui().GetUIState<PopTips>() == UIState::Show && pop->m_type == type;
}
}  // namespace

TEST_F(ProductionTest, NewGameHasLineOneOpenAndLockedLinesWithHappinessTexts) {
    EXPECT_EQ(line(1).level, 1);
    EXPECT_EQ(line(2).level, 0);
    EXPECT_EQ(line(3).level, 0);
    // Locked lines have their five seats as well; what limits a line is its level and not the
    // number of stored seats.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(line(n).seatsDic.size(), 5u);
    EXPECT_EQ(stock(kDish1), 0);
    EXPECT_TRUE(game_.Active("World/creatBase/CreatScene(Clone)/unlock1"));
    // A value that falls short is written in red, one that is reached has no colour tag. Reaching
    // the limit exactly is enough, as 15/15 shows further down.
    EXPECT_EQ(scene()->unlockSoftCondiText1->text(), "<color=#e8412c>0/4</color>");
    EXPECT_EQ(scene()->unlockSoftCondiText2->text(), "<color=#e8412c>0/15</color>");
    data().soft = 14;  // one short of line 3: still red
    // Happiness was written straight into the data, so the texts are asked to follow it.
    mgr_->RefreshUnlockCondiShow();
    EXPECT_EQ(scene()->unlockSoftCondiText1->text(), "14/4");
    EXPECT_EQ(scene()->unlockSoftCondiText2->text(), "<color=#e8412c>14/15</color>");
    data().soft = 15;
    mgr_->RefreshUnlockCondiShow();
    EXPECT_EQ(scene()->unlockSoftCondiText1->text(), "15/4");
    EXPECT_EQ(scene()->unlockSoftCondiText2->text(), "15/15");
}

TEST_F(ProductionTest, ABatchTakesTheFirstUsableSeatThatIsNotProducing) {
    struct Case {
        const char* what;
        int level;
        std::vector<int> producing;  // seats with a running batch
        std::vector<int> finished;   // seats with a batch that is due
        int expectSeat;              // 0: no seat, the tip
    };
    const Case cases[] = {
        {"empty line", 1, {}, {}, 1},
        {"seat 1 busy", 1, {1}, {}, 2},
        {"finished seat 1 is collected and reused", 1, {}, {1}, 1},
        {"finished seat 2 behind a busy seat 1", 1, {1}, {2}, 2},
        {"all usable seats busy, seats 3 to 5 empty but not usable", 1, {1, 2}, {}, 0},
        {"level 3 has a third seat", 3, {1, 2}, {}, 3},
        {"level 10: the fifth seat", 10, {1, 2, 3, 4}, {}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        line(1).level = c.level;
        // The cases share one game, so all five seats are emptied before each, including those
        // that a lower level cannot use.
        for (int k = 1; k <= 5; ++k) seat(1, k) = {};
        // The last two numbers are the seconds needed and the seconds already passed: 1 of 100 is
        // still running, while 20 of 10 in the next line is long due.
        for (int k : c.producing) PutBatch(1, k, kDish2, 3, 100, 1);
        for (int k : c.finished) PutBatch(1, k, kDish2, 4, 10, 20);
        const int before = stock(kDish2);
        // Without this, the tip about missing seats from an earlier case could still be found in
        // the log.
        game_.ClearLog();
        const auto result = mgr_->ChooseFood(1, kDish1);
        if (c.expectSeat == 0) {
            EXPECT_EQ(result, CreatMgr::ChooseResult::NoSeat);
            EXPECT_TRUE(game_.Logged("没有空位了，请升级生产线后再试") ||
                        game_.Text("TipsPanel/TipsBg/Text") == "没有空位了，请升级生产线后再试");
            for (int k = 3; k <= 5; ++k) EXPECT_EQ(seat(1, k).aimFoodId, 0);
            continue;
        }
        ASSERT_EQ(result, CreatMgr::ChooseResult::Started);
        EXPECT_EQ(seat(1, c.expectSeat).aimFoodId, kDish1);
        EXPECT_EQ(seat(1, c.expectSeat).startTime, now());
        // Choosing a dish first collects what is due on the line: each finished batch here adds
        // its 4 dishes. That is also how a finished seat becomes free for the new batch.
        EXPECT_EQ(stock(kDish2), before + static_cast<int>(c.finished.size()) * 4);
        if (!c.finished.empty()) {
            EXPECT_EQ(game_.Text("TipsPanel/TipsBg/Text"), "收取+4山楂果汁");
        }
    }
}

TEST_F(ProductionTest, BatchSizeAndDurationFollowLevelBonusesAndQuickProduction) {
    struct Case {
        const char* what;
        int level;
        std::vector<WorkerSaveData> staff;  // dispatched to line 1's places 1 and 2
        std::vector<int32_t> cards;
        bool quick;
        // The time is batch size times unit time, cut to whole seconds. Staff 3 at level 15 adds
        // 1.5 dishes, cut to 1, and two cards add 2: 3 + 1 + 2 = 6 dishes, 18 s. Staff 1 and 8 at
        // level 50 save 10 % each and the cards another 10 %: 9 × 0.7 = 6.3, so 6 s.
        int num, needTime;
    };
    // Dish 1: 3 s a unit; line 1 batches 3,3,4,4,5,... by level. Cards 3, 8, 13 shorten production
    // by 3 %, 3 %, 4 %; cards 5 and 10 add one dish a batch. Staff 1 and 8 speed production by
    // 0.002 a level (negative values), staff 3 adds 0.1 dish a level.
    const Case cases[] = {
        {"level 1, nobody", 1, {}, {}, false, 3, 9},
        {"level 3 batch", 3, {}, {}, false, 4, 12},
        {"the level does not change the unit time", 10, {}, {}, false, 8, 24},
        {"staff and cards enlarge the batch, staff truncated", 1, {{3, 0, 15, 2}}, {5, 10}, false, 6, 18},
        {"staff speed is negative in the tables: faster", 1, {{1, 0, 50, 1}}, {}, false, 3, 8},
        {"card speed shortens, durations truncate", 1, {}, {3, 8, 13}, false, 3, 8},
        {"staff and cards together", 1, {{1, 0, 50, 1}, {8, 0, 50, 2}}, {3, 8, 13}, false, 3, 6},
        {"quick production halves, then truncates", 1, {}, {}, true, 3, 4},
        {"bonuses past the whole time (an edited save) still leave a positive unit time",
         1,
         {{1, 0, 300, 1}, {8, 0, 300, 2}},
         {},
         false,
         3,
         0},
    };
    // The case with the excessive bonuses has to stay last, because the check after the loop
    // measures the unit time it leaves behind.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data().workerList.clear();
        for (const WorkerSaveData& w : c.staff) data().workerList[w.id] = w;
        data().skillGetIdList = c.cards;
        // A start ten seconds ago lies within the quick period, and LongAgo lies far outside it.
        data().lastQuickCreatStarTime = c.quick ? now() - 10 : NumberUtil::LongAgo();
        line(1).level = c.level;
        for (int k = 1; k <= 5; ++k) seat(1, k) = {};
        ASSERT_EQ(mgr_->ChooseFood(1, kDish1), CreatMgr::ChooseResult::Started);
        EXPECT_EQ(seat(1, 1).num, c.num);
        EXPECT_EQ(seat(1, 1).needTime, c.needTime);
        // Holds in the last case too, where the batch time is cut to 0: two staff at level 300
        // would save 120 %, and the lower limit keeps the unit time above zero.
        EXPECT_GT(mgr_->GetRealCreatTime(kDish1), 0.f);
    }
    // The clamp: a factor of 0 or less is held at the minimum, so a unit still takes time.
    EXPECT_FLOAT_EQ(mgr_->GetRealCreatTime(kDish1), static_cast<float>(CreatMgr::kMinTimeFactor * 3));
}

TEST_F(ProductionTest, ABatchStartedBeforeClosingIsFinishedAfterAnHourAway) {
    ASSERT_EQ(mgr_->ChooseFood(1, kDish2), CreatMgr::ChooseResult::Started);
    const CreatingSeatState started = seat(1, 1);
    EXPECT_EQ(CreatMgr::StateOf(started), CreatMgr::SeatState::Producing);
    game_.Relaunch(3600);
    OpenScreen();
    // The stored seat comes back unchanged. Nothing is added up while the game is closed; the seat
    // is finished because the clock has passed its start plus the time needed.
    EXPECT_EQ(seat(1, 1), started);
    EXPECT_EQ(CreatMgr::StateOf(seat(1, 1)), CreatMgr::SeatState::Finished);
    // The line object in the scene is given time to notice the state that StateOf already reports.
    game_.Advance(1.1);
    EXPECT_EQ(scene()->GetCreatLineObj(1)->status(), CreatLineObj::Status::Ready);
}

// Seats 1 and 3 are due and seat 2 is not. The first tap collects the two and leaves seat 2
// running. The second finds nothing to collect and so opens the selection.
TEST_F(ProductionTest, TappingALineCollectsEveryFinishedSeatOrOpensTheSelection) {
    // The main task "生产10个山楂果汁" counts dish 2 only.
    data().mainTaskId = 1011;
    data().mainTaskProValue = 0;
    // The main task was changed directly in the data, so the task manager is set up again to work
    // with it.
    GameTaskMgr::Instance()->Init();
    line(1).level = 3;
    PutBatch(1, 1, kDish1, 3, 9, 10);
    PutBatch(1, 2, kDish2, 4, 10, 3);  // still producing
    PutBatch(1, 3, kDish2, 5, 10, 10);
    // Starts at 2 to show that collecting adds to the day's count: 2 + 3 + 5 = 10. Both dishes
    // count here, whereas the main task takes the 5 of dish 2.
    data().dailyTask_creatFoodNum = 2;
    EXPECT_TRUE(game_.Click("World/creatBase/CreatScene(Clone)/order1"));
    EXPECT_EQ(stock(kDish1), 3);
    EXPECT_EQ(stock(kDish2), 5);
    EXPECT_EQ(data().mainTaskProValue, 5);  // only the main task's dish
    EXPECT_EQ(data().dailyTask_creatFoodNum, 10);
    EXPECT_EQ(seat(1, 1).aimFoodId, 0);
    EXPECT_EQ(seat(1, 2).aimFoodId, kDish2);
    EXPECT_FALSE(SelectShown());
    EXPECT_TRUE(game_.Active("CreatPanel/Fly/spin_shanzhazhi"));
    EXPECT_EQ(Save::ReadData()->wareHouseData.at(kDish2), 5);  // saved at once
    game_.Advance(1.0);
    EXPECT_FALSE(game_.Active("CreatPanel/Fly/spin_shanzhazhi"));  // the flight ends by itself

    EXPECT_TRUE(game_.Click("World/creatBase/CreatScene(Clone)/order1"));
    EXPECT_TRUE(SelectShown());
    EXPECT_EQ(select()->selectLineType, 1);
}

TEST_F(ProductionTest, LinesUnlockByTheirLockAtTheirHappiness) {
    data().soft = 3;
    EXPECT_TRUE(game_.Click("World/creatBase/CreatScene(Clone)/unlock1"));
    EXPECT_TRUE(PopTipsShows(game_, PopTipsType::Soft));
    EXPECT_EQ(line(2).level, 0);
    // The pop-up is closed and given time to go before the same lock is clicked again.
    game_.ui().CloseUI<PopTips>();
    game_.Advance(0.5);

    data().soft = 4;
    // Taken before the unlock, as the check below is on the difference and not on a fixed number
    // of places.
    const size_t places = WorkerMgr::Instance()->workerPlaceList.size();
    EXPECT_TRUE(game_.Click("World/creatBase/CreatScene(Clone)/unlock1"));
    EXPECT_EQ(line(2).level, 0);  // the animation first
    game_.Advance(1.2);
    EXPECT_EQ(line(2).level, 1);
    EXPECT_EQ(WorkerMgr::Instance()->workerPlaceList.size(), places + 2);  // the line's two places open
    EXPECT_TRUE(game_.Active("World/creatBase/CreatScene(Clone)/order2/Line"));
    EXPECT_FALSE(game_.Active("World/creatBase/CreatScene(Clone)/unlock1"));
    EXPECT_TRUE(game_.Active("World/creatBase/CreatScene(Clone)/unlock2"));
    EXPECT_EQ(Save::ReadData()->creatingStateList[1].level, 1);
    EXPECT_EQ(data().gold, 5000);  // nothing is spent

    data().soft = 15;
    EXPECT_TRUE(game_.Click("World/creatBase/CreatScene(Clone)/unlock2"));
    game_.Advance(1.2);
    EXPECT_EQ(line(3).level, 1);
    EXPECT_FALSE(game_.Active("World/creatBase/CreatScene(Clone)/unlock2"));
    EXPECT_TRUE(game_.Active("World/creatBase/CreatScene(Clone)/order3"));
}

TEST_F(ProductionTest, AskingForALockedLinesSelectionShowsItsLock) {
    mgr_->OpenSelectPanel(3);
    EXPECT_FALSE(SelectShown());
    EXPECT_TRUE(game_.Active("World/creatBase/CreatScene(Clone)/unlock2"));
    EXPECT_EQ(game_.Text("TipsPanel/TipsBg/Text"), "愉悦度达到15解锁，快去升级澡堂吧！");
}

TEST_F(ProductionTest, UpgradesClimbToLevelTenAtTheListedPricesAndAreSavedAtOnce) {
    const FlowUseData flow = *mgr_->Flow(1);
    data().soft = 100;
    int64_t paid = 0;
    // Enough gold for all the prices, and far enough from the largest value that adding to it
    // cannot overflow.
    data().gold = std::numeric_limits<int64_t>::max() / 2;
    const int64_t start = data().gold;
    // The lists are read with the current level: consumeList[1] is the price from level 1 to 2,
    // consumeList[9] the one from 9 to 10.
    for (int level = 1; level < 10; ++level) {
        SCOPED_TRACE(level);
        mgr_->OpenSelectPanel(1);
        game_.Advance(0.5);
        EXPECT_EQ(select()->goldText->text(), NumberUtil::Numdispose(flow.consumeList[level], 1));
        EXPECT_EQ(select()->upCondiText->text(), std::to_string(flow.unlockSoftList[level]));
        EXPECT_TRUE(game_.Click("Creat_SelectPanel/Window/UpLevel/UpLevelBtn"));
        paid += flow.consumeList[level];
        EXPECT_EQ(line(1).level, level + 1);
        EXPECT_EQ(data().gold, start - paid);
        // Read from the file right after the click, before the animation has run: the new level
        // does not wait for it.
        EXPECT_EQ(Save::ReadData()->creatingStateList[0].level, level + 1);
        game_.Advance(1.5);  // the upgrade animation
    }
    // The loop compares with the table itself and would accept any prices in it. This sum pins the
    // nine prices as numbers.
    EXPECT_EQ(paid, 600 + 25900 + 59300 + 79200 + 116000 + 1210000 + 5890000 + 5890000 + 5890000);
    mgr_->OpenSelectPanel(1);
    game_.Advance(0.5);
    EXPECT_EQ(select()->goldText->text(), "满级");
    EXPECT_EQ(select()->upCondiText->text(), "满级");
    EXPECT_EQ(select()->nextCreatNumText->text(), "满级");
    EXPECT_EQ(select()->nextCreatTimeReduceText->text(), "满级");
    EXPECT_FALSE(select()->upLevelTipSpin->activeSelf());
    // The button can still be clicked at the top level; it answers with a tip, and the level stays
    // at 10.
    EXPECT_TRUE(game_.Click("Creat_SelectPanel/Window/UpLevel/UpLevelBtn"));
    EXPECT_EQ(game_.Text("TipsPanel/TipsBg/Text"), "已经达到最高级");
    EXPECT_EQ(line(1).level, 10);
    EXPECT_TRUE(game_.Active("World/creatBase/CreatScene(Clone)/order1/Line/high"));
    // Each level bought is reported once, through the SDK's own event.
    const auto reported = game_.Analytics("kivaro_game_line");
    ASSERT_EQ(reported.size(), 9u);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(reported[i]["params"]["liname"], flow.name);
        // The event carries the level reached, not the one left, so the first of the nine reports
        // level 2 and the last level 10.
        EXPECT_EQ(reported[i]["params"]["linlev"], i + 2);
    }
}

TEST_F(ProductionTest, UpgradeRefusalsNameWhatIsMissing) {
    struct Case {
        int soft;
        int64_t gold;
        PopTipsType pop;
    };
    // Each case misses one condition by one: happiness 8 where 9 is needed, with plenty of gold,
    // then 599 gold for a price of 600, with enough happiness. So the pop-up can name just that
    // one.
    for (const Case& c : {Case{8, 1000000, PopTipsType::Soft}, Case{9, 599, PopTipsType::Gold}}) {
        data().soft = c.soft;
        data().gold = c.gold;
        mgr_->OpenSelectPanel(1);
        game_.Advance(0.5);
        EXPECT_TRUE(game_.Click("Creat_SelectPanel/Window/UpLevel/UpLevelBtn"));
        EXPECT_TRUE(PopTipsShows(game_, c.pop));
        // A refusal must leave both level and gold alone.
        EXPECT_EQ(line(1).level, 1);
        EXPECT_EQ(data().gold, c.gold);
        game_.ui().CloseUI<PopTips>();
        game_.Advance(0.5);
    }
}

TEST_F(ProductionTest, FinishingForDiamondsCostsAFifthOfTheSecondsLeftPlusOne) {
    struct Case {
        int left;
        int price;
    };
    // The division is in whole numbers: 4 s gives 0 + 1 = 1, 5 s gives 2, 12 s gives 3 and 299 s
    // gives 59 + 1 = 60. So the last few seconds still cost one diamond.
    for (const Case& c : {Case{4, 1}, Case{5, 2}, Case{12, 3}, Case{299, 60}}) {
        SCOPED_TRACE(c.left);
        data().rareDiamond = 100;
        // Ten seconds have already passed and are added to the time needed, so exactly c.left
        // seconds remain. The price follows what is left and not the length of the batch.
        PutBatch(1, 1, kDish1, 3, c.left + 10, 10);
        ASSERT_TRUE(mgr_->ClearSeatCd(seat(1, 1)));
        EXPECT_EQ(data().rareDiamond, 100 - c.price);
        EXPECT_EQ(CreatMgr::StateOf(seat(1, 1)), CreatMgr::SeatState::Finished);
        // Finishing sets the needed time to 0 instead of moving the start. Price and seat are in
        // the same save, so a restart cannot keep one without the other.
        EXPECT_EQ(Save::ReadData()->creatingStateList[0].seatsDic.at(1).needTime, 0);  // saved with the price
    }
    // 20 s left cost 20 / 5 + 1 = 5 diamonds, so 2 are not enough. Balance and batch stay as they
    // were.
    data().rareDiamond = 2;
    PutBatch(1, 1, kDish1, 3, 20, 0);
    EXPECT_FALSE(mgr_->ClearSeatCd(seat(1, 1)));
    EXPECT_TRUE(PopTipsShows(game_, PopTipsType::Diamond));
    EXPECT_EQ(data().rareDiamond, 2);
    EXPECT_EQ(seat(1, 1).needTime, 20);
    // A finished seat costs nothing and is not paid for.
    PutBatch(1, 2, kDish1, 3, 5, 5);
    // 5 of 5 seconds have passed, which already counts as finished. The answer is false as for a
    // refusal, so the return value tells whether something was paid, not whether the seat is done.
    EXPECT_FALSE(mgr_->ClearSeatCd(seat(1, 2)));
    EXPECT_EQ(data().rareDiamond, 2);
}

TEST_F(ProductionTest, QuickProductionHalvesBatchesAndResumesFromTheClock) {
    // Halving cuts to whole seconds: 31 becomes 15, and the 9 of the next batch becomes 4.
    PutBatch(1, 1, kDish1, 3, 31, 10);
    PutBatch(1, 2, kDish1, 3, 9, 100);  // finished batches are halved too
    // Happiness is raised and the panel asked to check again, so that the quick production button
    // can be clicked.
    data().soft = 6;
    game_.ui().GetUI<CreatPanel>()->CheckShowQuickCreat();
    EXPECT_TRUE(game_.Click("CreatPanel/Right/quickCreatBtn"));
    ASSERT_EQ(game_.ui().GetUIState("QuickCreatPanel"), UIState::Show);
    EXPECT_TRUE(game_.Click("QuickCreatPanel/Window/AdBtn"));
    EXPECT_EQ(seat(1, 1).needTime, 15);
    EXPECT_EQ(seat(1, 2).needTime, 4);
    EXPECT_TRUE(CreatMgr::IsQuickCreat());
    EXPECT_EQ(Save::ReadData()->lastQuickCreatStarTime, now());  // saved with the halving
    // The countdown on the button is read from the clock once a second.
    auto shown = [&] {
        // The label has two digits of minutes, one separator and two digits of seconds, so the
        // seconds start at position 3.
        const std::string t = game_.Text("CreatPanel/Right/quickCreatBtn/ableNode/CdText");
        return std::stoi(t.substr(0, 2)) * 60 + std::stoi(t.substr(3, 2));
    };
    game_.Advance(1.0);
    // The label changes once a second while the time left is read now, so the two may differ by
    // one.
    EXPECT_NEAR(shown(), CreatMgr::QuickCreatTimeLeft(), 1);
    EXPECT_TRUE(game_.Active("CreatPanel/Right/quickCreatBtn/ableNode"));
    EXPECT_FLOAT_EQ(scene()->GetCreatLineObj(1)->tipsRoodSpin->timeScale, 2.f);

    // While it runs the button offers nothing.
    game_.ui().CloseUI("QuickCreatPanel");
    game_.Advance(0.5);
    // The result of the click is left open; what counts is that the panel stays closed.
    game_.Click("CreatPanel/Right/quickCreatBtn");
    EXPECT_NE(game_.ui().GetUIState("QuickCreatPanel"), UIState::Show);

    // Time in the background counts against it.
    game_.PauseFor(100);
    game_.Advance(1.0);
    // About 1 + 0.5 + 100 + 1 = 102.5 s have passed since the start, which leaves some 197 of 300.
    // The tolerance covers the rounding.
    EXPECT_NEAR(shown(), 300 - 102, 2);
    EXPECT_NEAR(shown(), CreatMgr::QuickCreatTimeLeft(), 1);

    // A restart resumes the rest; 300 s after the start it is over.
    game_.Relaunch(0);
    OpenScreen();
    EXPECT_TRUE(CreatMgr::IsQuickCreat());
    EXPECT_NEAR(CreatMgr::QuickCreatTimeLeft(), 300 - 103, 2);
    // Some 103 s had passed before, so 200 more go beyond the 300. The button and the speed of the
    // line's animation must both be back to normal after the restart.
    game_.Relaunch(200);
    OpenScreen();
    EXPECT_FALSE(CreatMgr::IsQuickCreat());
    EXPECT_FALSE(game_.Find("CreatPanel/Right/quickCreatBtn/ableNode")->activeSelf());
    EXPECT_FLOAT_EQ(scene()->GetCreatLineObj(1)->tipsRoodSpin->timeScale, 1.f);
}

TEST_F(ProductionTest, QuickProductionIsOffWhenTheClockWasSetBackBeforeItsStart) {
    // A start that lies ahead of the clock counts as not running. Otherwise setting the clock back
    // would stretch the period beyond its 300 s.
    data().lastQuickCreatStarTime = now() + 50;
    EXPECT_FALSE(CreatMgr::IsQuickCreat());
    data().lastQuickCreatStarTime = now() - 299;
    EXPECT_TRUE(CreatMgr::IsQuickCreat());
    EXPECT_EQ(CreatMgr::QuickCreatTimeLeft(), 1);
    // The end itself is outside: after 299 s one second is left, after exactly 300 it is over.
    data().lastQuickCreatStarTime = now() - 300;
    EXPECT_FALSE(CreatMgr::IsQuickCreat());
}

TEST_F(ProductionTest, QuickProductionTwiceHalvesARunningBatchTwice) {
    PutBatch(1, 1, kDish1, 3, 400, 0);
    mgr_->StartQuickCreat();
    // 400 becomes 200 and then 100. The relaunch puts 301 s between the two starts, so the first
    // period is over when the second begins. The batch is due by then and is halved all the same.
    game_.Relaunch(301);
    OpenScreen();
    mgr_->StartQuickCreat();
    EXPECT_EQ(seat(1, 1).needTime, 100);
}

TEST_F(ProductionTest, EntryButtonsOfTheScreenAreGatedByHappiness) {
    struct Case {
        const char* button;
        int soft;
        const char* tip;  // "" when the panel opens
        const char* panel;
    };
    // Each button is tried one below its limit and on it: 36 and 37, 46 and 47, 76 and 77. Below
    // it the tip names the limit, on it the panel opens.
    const Case cases[] = {
        {"World/creatBase/CreatScene(Clone)/bossOrderBtn", 36, "愉悦度达到37解锁，快去升级澡堂吧！", ""},
        {"World/creatBase/CreatScene(Clone)/bossOrderBtn", 37, "", "BOSSOrderPanel"},
        {"World/creatBase/CreatScene(Clone)/outFoodOrderBtn", 46, "愉悦度达到47解锁，快去升级澡堂吧！", ""},
        {"World/creatBase/CreatScene(Clone)/outFoodOrderBtn", 47, "", "OutFoodOrderPanel"},
        // The overlay's tech-card button keeps the bottom bar's gate.
        {"CreatPanel/Right/skillBtn", 76, "愉悦度达到77解锁，快去升级澡堂吧！", ""},
        {"CreatPanel/Right/skillBtn", 77, "", "SkillCardPanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + std::to_string(c.soft));
        data().soft = c.soft;
        // The check below looks for the panel's name in the log, so entries from earlier clicks
        // have to go first.
        game_.ClearLog();
        EXPECT_TRUE(game_.Click(c.button));
        if (*c.tip) {
            EXPECT_EQ(game_.Text("TipsPanel/TipsBg/Text"), c.tip);
        } else {
            EXPECT_TRUE(game_.Logged(c.panel));
            if (game_.Active(c.panel)) game_.Back();  // uncover the next button
        }
    }
    data().soft = 18;
    // Called directly on the manager. 18 is one short of this entry's limit of 19, so the tip
    // appears.
    mgr_->MaxOrderBtnClick();
    EXPECT_EQ(game_.Text("TipsPanel/TipsBg/Text"), "愉悦度达到19解锁，快去升级澡堂吧！");
}

TEST_F(ProductionTest, TheMousePatrolsUntilTappedAndTheBoostFigureFollowsItem4) {
    const std::string path = "World/creatBase/CreatScene(Clone)/laoshuPath/laoshu";
    engine::RectTransform* mouse = game_.Find(path)->transform();
    // Out to -200 facing forward, back to 0 turned about, and again.
    float least = 0, most = -200;
    bool turned = false, forward = false;
    for (int i = 0; i < 90; ++i) {
        game_.Advance(0.1);
        least = std::min(least, mouse->localPosition().x);
        most = std::max(most, mouse->localPosition().x);
        const float y = mouse->GetChild(0)->localEulerAngles().y;
        // The turn is on the first child and not on the object that moves. Facing forward counts
        // only after a turn has been seen, which proves that a second round has begun and not just
        // the first way out.
        turned |= y == 180.f;
        forward |= y == 0.f && turned;
    }
    EXPECT_NEAR(least, -200.f, 1.f);
    EXPECT_NEAR(most, 0.f, 1.f);
    EXPECT_TRUE(turned);
    EXPECT_TRUE(forward);
    EXPECT_TRUE(game_.Click(path));
    EXPECT_FALSE(mouse->gameObject()->activeSelf());
    EXPECT_TRUE(game_.Logged("LaoshuEventPopPanel"));

    EXPECT_FALSE(scene()->Tool_liugenghong->activeSelf());
    // Marking the item as used in the data does not show the figure by itself in this test;
    // CheckToolsUse brings the scene in line with it.
    data().gameToolsData.at(4).isUsing = true;
    mgr_->CheckToolsUse();
    EXPECT_TRUE(scene()->Tool_liugenghong->activeSelf());
}
