/*
 * Runs the main-task chain and the daily tasks of a whole game and checks every step against the
 * save. Each test builds its own GameHarness, changes the save through h.data() or reports
 * progress, lets the GameTaskMgr singleton work out pro and state, then claims and compares
 * payment, runtime state and stored state. A state of 0 is unfinished, 1 claimable and, for daily
 * tasks, 2 claimed. Fields written straight into the save need a following Init, refresh or check
 * before the manager's tasks reflect them. Relaunch stands for a restart and shows what was really
 * stored.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "GameHarness.h"
#include "engine/PlayerPrefs.h"
#include "save/DataObject.h"
#include "tasks/GameTaskMgr.h"

using engine::PlayerPrefs;

namespace {
// Looks the manager up on each call, so the tests hold no manager reference across a Relaunch.
GameTaskMgr& Tasks() {
    return *GameTaskMgr::Instance();
}

// Hands out a reference into the manager's list, so a caller sees later changes to the task
// without asking again. The id must be in the list, and the task has to be fetched afresh after
// Init or Relaunch.
DailyTaskUseData& Daily(int32_t id) {
    auto& list = Tasks().dailyTaskDataList;
    auto it = std::find_if(list.begin(), list.end(), [&](const DailyTaskUseData& t) { return t.id == id; });
    EXPECT_NE(it, list.end()) << "daily task " << id;
    return *it;
}

// Makes every daily task done today through its counters (the ways the game raises them).
void FinishAllDailyCounters(GameHarness& h) {
    LocalData& d = h.data();
    d.dailyTask_upLevelRelaxNum = d.dailyTask_creatFoodNum = d.dailyTask_outFoodOrderNum = 1000;
    d.dailyTask_overEventNum = d.dailyTask_upLevelWorkerNum = d.dailyTask_recuriteNum = 1000;
    d.dailyTask_bossOrderNum = d.todayAdTimes = 1000;
    // This counter lives in PlayerPrefs and not in LocalData, so it has to be set apart from the
    // others.
    PlayerPrefs::SetInt(DataObject::SAVE_DAILYTASK_3, 1000);
    // The lines above only write raw counters; this pass turns them into the pro and state of the
    // tasks.
    Tasks().CheckDailyTask();
}

// Claims up to count tasks in list order. A refused claim, for instance on a task claimed by an
// earlier call, does not use up the count, so repeated calls carry on down the list. If too few
// tasks are claimable it just ends, and the caller has to check the total.
void ClaimDaily(int count) {
    for (DailyTaskUseData& t : Tasks().dailyTaskDataList) {
        if (count == 0) return;
        if (Tasks().OverSingleDailyTask(t.id)) --count;
    }
}
}  // namespace

TEST(MainTasks, NewGameStartsOnTheFirstTaskAndAnOldIdOnTheLast) {
    GameHarness h;
    EXPECT_EQ(h.data().mainTaskId, 1001);
    EXPECT_EQ(Tasks().mainTaskData.id, 1001);
    EXPECT_EQ(Tasks().mainTaskData.pro, 0);
    EXPECT_EQ(Tasks().mainTaskData.state, 0);
    EXPECT_EQ(Tasks().mainTaskData.desc, "完成1个订单");

    h.data().mainTaskId = 42;
    // Setting the id changed only the data in memory; it must be saved for the next launch to load
    // 42. That id is not kept: save and manager both end on the last row of the table.
    h.root().SaveData();
    h.Relaunch();
    const int32_t last = h.root().ExcelData().gameTaskBaseDatas.back().id;
    EXPECT_EQ(h.data().mainTaskId, last);
    EXPECT_EQ(Tasks().mainTaskData.id, last);
}

TEST(MainTasks, ProduceTaskNamesTheDish) {
    GameHarness h;
    h.data().mainTaskId = 1003;
    // Init builds the task from the saved id, so the id has to be set before it.
    Tasks().Init();
    // The text is put together from the two values checked below: aimNum gives the 6 and aimId 1
    // the dish name.
    EXPECT_EQ(Tasks().mainTaskData.desc, "生产6个暴打渣兔");
    EXPECT_EQ(Tasks().mainTaskData.aimId, 1);
    EXPECT_EQ(Tasks().mainTaskData.aimNum, 6);
}

TEST(MainTasks, CountedProgressOnlyForTheActiveTypeAndBeyondTheTargetStays) {
    GameHarness h;
    MainTaskUseData& m = Tasks().mainTaskData;  // 1001: one order (type 3)
    // The active task has type 3, so a report for type 14 is dropped whole: neither the runtime
    // value nor the saved one moves.
    Tasks().ProgressMainTask(14, 50);
    EXPECT_EQ(m.pro, 0);
    EXPECT_EQ(h.data().mainTaskProValue, 0);
    // The target is 1, yet pro keeps the full 12; only state tells that the task is done.
    Tasks().ProgressMainTask(3, 12);
    EXPECT_EQ(m.pro, 12);
    EXPECT_EQ(m.state, 1);
    Tasks().RefreshMainTask();  // a counted type keeps its value
    EXPECT_EQ(m.pro, 12);
    // No SaveData comes before this, so the counted progress has to reach the stored save without
    // the test's help.
    h.Relaunch();
    EXPECT_EQ(Tasks().mainTaskData.pro, 12);
    EXPECT_EQ(Tasks().mainTaskData.state, 1);
}

// For these types progress is read from the save at each refresh instead of being added up from
// reports. The test fills the save once, then turns the one main task into each type and aim in
// turn.
TEST(MainTasks, AbsoluteTypesReadTheRecordOnRefresh) {
    GameHarness h;
    LocalData& d = h.data();
    // Type 5 takes its aim as a position counted from one: aim 3 gives the third entry, 4, while
    // aims 0 and 11 lie outside the list and give 0. Type 15 with aim 1 reads the 7 in
    // levelData[2]; types 16 and 17 have no levels here and give 0.
    d.relaxationData.levelData[1] = {0, 0, 4};
    d.relaxationData.levelData[2] = {7};
    d.creatingStateList.at(1).level = 3;
    d.soft = 23;
    d.skillGetIdList = {1, 2};
    // Type 25 counts the workers whose level reaches the aim. With levels 5, 9 and 4, aim 5 gives
    // 2 and aim 1 gives 3.
    d.workerList[1] = WorkerSaveData{1, 1, 5, 0};
    d.workerList[2] = WorkerSaveData{2, 1, 9, 0};
    d.workerList[3] = WorkerSaveData{3, 1, 4, 0};
    struct Case {
        int32_t type, aimId, expected;
    };
    const Case cases[] = {
        {5, 3, 4},  {5, 11, 0},  {5, 0, 0},   {15, 1, 7},  {16, 1, 0}, {17, 1, 0}, {13, 2, 3}, {13, 9, 0},
        {13, 0, 0}, {18, 0, 23}, {20, 0, 23}, {24, 0, 23}, {22, 0, 2}, {25, 5, 2}, {25, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " aim " << c.aimId);
        // No case expects -1, so a refresh that left the saved value alone would be noticed.
        d.mainTaskProValue = -1;
        Tasks().mainTaskData.type = c.type;
        Tasks().mainTaskData.aimId = c.aimId;
        // Far above each expected value, so no case finishes the task.
        Tasks().mainTaskData.aimNum = 1000;
        Tasks().RefreshMainTask();
        EXPECT_EQ(Tasks().mainTaskData.pro, c.expected);
        EXPECT_EQ(d.mainTaskProValue, c.expected);
    }
}

TEST(MainTasks, ClaimPaysOnceAndMovesOn) {
    GameHarness h;
    const int64_t gold = h.data().gold;
    EXPECT_FALSE(Tasks().OverMainTask());  // not done yet
    EXPECT_EQ(h.data().gold, gold);

    Tasks().ProgressMainTask(3, 1);
    // One claim pays, steps from 1001 to 1002 and clears the saved progress, which is why the
    // second claim below finds an unfinished task and pays nothing.
    const RewardGrant paid = Tasks().OverMainTask();
    EXPECT_EQ(paid.dropId, 2);
    EXPECT_EQ(paid.amount, 300);  // the reward is gold itself, not seconds of income
    EXPECT_EQ(h.data().gold, gold + 300);
    EXPECT_EQ(Tasks().mainTaskData.id, 1002);
    EXPECT_EQ(h.data().mainTaskId, 1002);
    EXPECT_EQ(h.data().mainTaskProValue, 0);
    EXPECT_FALSE(Tasks().OverMainTask());  // 1002 is not done
    EXPECT_EQ(h.data().gold, gold + 300);

    // A diamond task pays diamonds.
    h.data().mainTaskId = 1007;
    Tasks().Init();
    // Progress counts only when the reported type matches the task, so 3 has to be the type of row
    // 1007.
    Tasks().ProgressMainTask(3, 6);
    const int32_t diamonds = h.data().rareDiamond;
    EXPECT_EQ(Tasks().OverMainTask().amount, 10);
    EXPECT_EQ(h.data().rareDiamond, diamonds + 10);
}

TEST(MainTasks, AnAbsoluteNextTaskMayBeDoneAtOnce) {
    GameHarness h;
    h.data().mainTaskId = 1003;
    Tasks().Init();
    // Set while 1003 is still active. The claim moves to 1004 and reads this value at once, so 5
    // against a target of 4 makes the new task claimable with no further report.
    h.data().soft = 5;  // 1004: happiness 4
    Tasks().ProgressMainTask(4, 6);
    ASSERT_TRUE(Tasks().OverMainTask());
    EXPECT_EQ(Tasks().mainTaskData.id, 1004);
    EXPECT_EQ(Tasks().mainTaskData.pro, 5);
    EXPECT_EQ(Tasks().mainTaskData.state, 1);
}

// After the last row there is no next task, so a claim keeps the id and puts pro and state back to
// 0; the same task can then be done again.
TEST(MainTasks, TheLastTaskRepeatsFromZero) {
    GameHarness h;
    const GameTask& last = h.root().ExcelData().gameTaskBaseDatas.back();
    h.data().mainTaskId = last.id;
    Tasks().Init();
    Tasks().ProgressMainTask(last.type, 100);
    ASSERT_TRUE(Tasks().OverMainTask());
    EXPECT_EQ(Tasks().mainTaskData.id, last.id);
    EXPECT_EQ(Tasks().mainTaskData.pro, 0);
    EXPECT_EQ(Tasks().mainTaskData.state, 0);
}

TEST(MainTasks, AGapInTheChainLeavesNothingToClaim) {
    GameHarness h;
    auto& rows = h.root().excelData->gameTaskBaseDatas;
    // Takes the row out of the running game's table, so the chain goes 1001, 1003. The claim of
    // 1001 still pays, but its successor 1002 is not found. Unlike the end of the table, a gap
    // does not repeat the old task: the manager is left without one and shows a tip.
    rows.erase(std::find_if(rows.begin(), rows.end(), [](const GameTask& r) { return r.id == 1002; }));
    Tasks().ProgressMainTask(3, 1);
    const int64_t gold = h.data().gold;
    ASSERT_TRUE(Tasks().OverMainTask());
    EXPECT_EQ(h.data().gold, gold + 300);
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "主线任务都做完了，策划快点写");
    EXPECT_FALSE(Tasks().HasMainTask());
    // Whatever is reported now, nothing more is paid.
    for (int i = 0; i < 3; ++i) {
        // Passes the type the manager holds now, so the report cannot be turned away merely for a
        // wrong type.
        Tasks().ProgressMainTask(Tasks().mainTaskData.type, 100);
        Tasks().RefreshMainTask();
        EXPECT_FALSE(Tasks().OverMainTask());
    }
    EXPECT_EQ(h.data().gold, gold + 300);
    // Nor after a restart on the row-less id.
    Tasks().Init();
    Tasks().RefreshMainTask();
    EXPECT_FALSE(Tasks().OverMainTask());
    EXPECT_EQ(h.data().gold, gold + 300);
}

TEST(DailyTasks, LogInTaskIsClaimableAtOnceWhateverItsTarget) {
    GameHarness h;
    DailyTaskUseData& login = Daily(1);
    EXPECT_EQ(login.type, 1);
    EXPECT_EQ(login.pro, 1);
    EXPECT_EQ(login.state, 1);
    EXPECT_TRUE(Tasks().CheckDailyTask());
    // With a target of 3 and progress 1 the usual comparison would fail. Setting state to 0 as
    // well makes the check prove that this type is claimable by its own rule.
    login.aimNum = 3;
    login.state = 0;
    Tasks().CheckDailyTask();
    EXPECT_EQ(login.pro, 1);
    EXPECT_TRUE(GameTaskMgr::IsClaimable(login));
    const int32_t diamonds = h.data().rareDiamond;
    EXPECT_EQ(Tasks().OverSingleDailyTask(1).amount, 5);
    EXPECT_EQ(h.data().rareDiamond, diamonds + 5);
}

TEST(DailyTasks, CountersDriveProgressAndAClaimIsOncePerDay) {
    GameHarness h;
    DailyTaskUseData& orders = Daily(3);  // five normal orders
    for (int i = 0; i < 4; ++i) Tasks().DailyTaskAddOrderOver();
    EXPECT_EQ(orders.pro, 4);
    EXPECT_EQ(orders.state, 0);
    EXPECT_FALSE(Tasks().OverSingleDailyTask(3));  // not done: no claim
    Tasks().DailyTaskAddOrderOver();
    Tasks().DailyTaskAddOrderOver();
    EXPECT_EQ(orders.pro, 6);  // beyond the target, shown as it is
    EXPECT_EQ(orders.state, 1);

    const int32_t diamonds = h.data().rareDiamond;
    EXPECT_EQ(Tasks().OverSingleDailyTask(3).amount, 10);
    EXPECT_FALSE(Tasks().OverSingleDailyTask(3));
    EXPECT_EQ(h.data().rareDiamond, diamonds + 10);
    // The saved states are indexed by id minus one, so task 3 sits at index 2.
    EXPECT_EQ(h.data().dailyTaskState.at(2), 2);
    // The counter still rises to 7, as the restart below shows, while the state stays at 2.
    Tasks().DailyTaskAddOrderOver();
    EXPECT_EQ(Daily(3).state, 2);  // a claimed task is never lowered

    h.Relaunch();
    EXPECT_EQ(Daily(3).state, 2);
    EXPECT_EQ(Daily(3).pro, 7);
    EXPECT_FALSE(Tasks().OverSingleDailyTask(3));
    EXPECT_EQ(h.data().rareDiamond, diamonds + 10);
}

TEST(DailyTasks, SaveCountersByTypeAndUnknownTypesNeverProgress) {
    GameHarness h;
    LocalData& d = h.data();
    struct Case {
        int32_t type;
        // A pointer to member lets one loop set a different save field for each type.
        int32_t LocalData::*counter;
    };
    const Case cases[] = {
        {2, &LocalData::dailyTask_upLevelRelaxNum}, {12, &LocalData::todayAdTimes},
        {14, &LocalData::dailyTask_creatFoodNum},   {21, &LocalData::dailyTask_outFoodOrderNum},
        {23, &LocalData::dailyTask_overEventNum},   {26, &LocalData::dailyTask_upLevelWorkerNum},
        {27, &LocalData::dailyTask_recuriteNum},    {29, &LocalData::dailyTask_bossOrderNum},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type);
        // The task is built by hand and is not in the manager's list: the check needs only the
        // object it is given. Its target is 3, so a counter of 2 must fail and 3 must pass.
        DailyTaskUseData task{99, c.type, "", 0, 3, 0, 0, 1};
        d.*c.counter = 2;
        EXPECT_FALSE(Tasks().CheckDailyTaskOverById(task));
        EXPECT_EQ(task.pro, 2);
        d.*c.counter = 3;
        EXPECT_TRUE(Tasks().CheckDailyTaskOverById(task));
        EXPECT_EQ(task.state, 1);
    }
    // Target and progress are both 0, so a plain "progress reaches target" test would finish it; a
    // type without a counter must stay unfinished.
    DailyTaskUseData odd{98, 19, "", 0, 0, 0, 0, 1};
    EXPECT_FALSE(Tasks().CheckDailyTaskOverById(odd));
    EXPECT_EQ(odd.state, 0);
}

TEST(DailyTasks, AShortStateListReadsAsUnclaimedAndGrowsWhenClaimed) {
    GameHarness h;
    // One entry covers task 1 alone. Task 12 would need index 11 and so reads as 0; claiming it
    // makes the list grow to twelve entries.
    h.data().dailyTaskState = {2};
    h.data().dailyBoxRewardState = {};
    Tasks().Init();
    EXPECT_EQ(Daily(1).state, 2);
    EXPECT_EQ(Daily(12).state, 0);
    FinishAllDailyCounters(h);
    EXPECT_TRUE(Tasks().OverSingleDailyTask(12));
    EXPECT_EQ(h.data().dailyTaskState.size(), 12u);
    EXPECT_EQ(h.data().dailyTaskState[11], 2);
    EXPECT_FALSE(Tasks().IsDailyBoxClaimed(1));
    h.Relaunch();
    EXPECT_EQ(Daily(12).state, 2);
    EXPECT_EQ(h.data().dailyBoxRewardState.size(), 3u);  // the start-up repair adds the missing flags
}

TEST(DailyTasks, BoxesOpenAtThreeSixAndTenClaimedOnceADay) {
    GameHarness h;
    FinishAllDailyCounters(h);
    struct Step {
        int claimedTotal;
        bool box1, box2, box3;
    };
    // The totals lie just below and right on each threshold: 2 and 3, 5 and 6, 9 and 10.
    const Step steps[] = {{2, false, false, false}, {3, true, false, false}, {5, true, false, false},
                          {6, true, true, false},   {9, true, true, false},  {10, true, true, true}};
    int claimed = 0;
    for (const Step& s : steps) {
        // ClaimDaily takes the number of further claims, so the running total is subtracted: 2, 1,
        // 2, 1, 3, 1.
        ClaimDaily(s.claimedTotal - claimed);
        claimed = s.claimedTotal;
        SCOPED_TRACE(testing::Message() << claimed << " claimed");
        EXPECT_EQ(Tasks().ClaimedDailyTaskNum(), claimed);
        EXPECT_EQ(Tasks().CanOpenDailyBox(1), s.box1);
        EXPECT_EQ(Tasks().CanOpenDailyBox(2), s.box2);
        EXPECT_EQ(Tasks().CanOpenDailyBox(3), s.box3);
    }
    for (int box : {1, 2, 3}) {
        const int32_t diamonds = h.data().rareDiamond;
        EXPECT_EQ(Tasks().OverDailyBox(box).amount, box * 5);
        EXPECT_FALSE(Tasks().OverDailyBox(box));
        EXPECT_EQ(h.data().rareDiamond, diamonds + box * 5);
        EXPECT_TRUE(Tasks().IsDailyBoxClaimed(box));
    }
    // Boxes are numbered 1 to 3, so the ids on either side are refused.
    EXPECT_FALSE(Tasks().OverDailyBox(0));
    EXPECT_FALSE(Tasks().OverDailyBox(4));
}

TEST(DailyTasks, ANewDayStartsThemAgain) {
    GameHarness h;
    FinishAllDailyCounters(h);
    ClaimDaily(10);
    ASSERT_TRUE(Tasks().OverDailyBox(1));
    // Stores the finished day, so the zeros found below come from the change of day and not from a
    // save that was never written.
    h.root().SaveData();
    h.Relaunch(24 * 3600);
    const LocalData& d = h.data();
    EXPECT_EQ(d.dailyTask_creatFoodNum, 0);
    EXPECT_EQ(d.dailyTask_bossOrderNum, 0);
    EXPECT_EQ(d.dailyTask_recuriteNum, 0);
    EXPECT_EQ(d.todayAdTimes, 0);
    // The default of -1 tells a key stored as 0 from a key that is not there.
    EXPECT_EQ(PlayerPrefs::GetInt(DataObject::SAVE_DAILYTASK_3, -1), 0);
    EXPECT_TRUE(std::all_of(d.dailyTaskState.begin(), d.dailyTaskState.end(), [](int s) { return s == 0; }));
    EXPECT_TRUE(
        std::none_of(d.dailyBoxRewardState.begin(), d.dailyBoxRewardState.end(), [](bool b) { return b; }));
    EXPECT_EQ(Tasks().ClaimedDailyTaskNum(), 0);
    EXPECT_EQ(Daily(1).state, 1);
    EXPECT_EQ(Daily(3).pro, 0);
}
