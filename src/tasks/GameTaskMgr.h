#pragma once
#include <cstdint>
#include <vector>

#include "base/MonoSingleton.h"
#include "core/GameRules.h"
#include "core/Rewards.h"
#include "engine/Signal.h"
#include "tasks/DailyTaskUseData.h"
#include "tasks/MainTaskUseData.h"

struct Data;
struct GameTask;
struct LocalData;

// The player's tasks: the daily tasks with their three activity boxes, and the chain of main tasks.
// Every subsystem that pays or counts reports here by task type; the counted daily values live in the
// save (the reporting subsystem raises its dailyTask_ counter itself) except finished orders, which
// this manager counts in the key-value store.
class GameTaskMgr : public MonoSingleton<GameTaskMgr> {
public:
    std::vector<DailyTaskUseData> dailyTaskDataList;
    MainTaskUseData mainTaskData;

    // Rebuilds both kinds from the table and the save (start-up, and a return on a new day).
    void Init();

    // Daily tasks.
    bool CheckDailyTaskOverById(DailyTaskUseData& taskData);
    bool GetTodayOrderOverNum(DailyTaskUseData& taskData);
    bool GetTodayAdTimes(DailyTaskUseData& taskData);
    // True when some daily task is done and not yet claimed (the red dots).
    bool CheckDailyTask();
    // A normal order's reward was collected.
    void DailyTaskAddOrderOver();
    // Claims a done daily task: its diamonds, once a day. Nothing for a task not done or claimed.
    RewardGrant OverSingleDailyTask(int32_t taskId);
    static bool IsClaimable(const DailyTaskUseData& task) { return task.state == 1; }
    int32_t ClaimedDailyTaskNum() const;
    // Activity boxes 1, 2, 3: open at 3, 6 and 10 claimed daily tasks, once a day each.
    bool CanOpenDailyBox(int index) const;
    bool IsDailyBoxClaimed(int index) const;
    RewardGrant OverDailyBox(int index);

    // Main tasks.
    void ProgressMainTask(int32_t type, int32_t addNum);
    void RefreshMainTask();
    // Claims the active main task when it is done; nothing otherwise.
    RewardGrant OverMainTask();
    void GetNextMainTask();
    // Whether the active main task has a table row (a chain with a gap ends on a row-less id).
    bool HasMainTask() const { return mainTaskValid_; }
    // The last main task of the table: claiming it starts it again, so it pays again each time.
    bool MainTaskRepeats() const;

    // Joins the game scene: the daily red dot of the game control's check and the new-day restart.
    void JoinGameScene();

    // Something shown by the bars or the task panel changed.
    engine::Signal<> mainTaskChanged;
    engine::Signal<> dailyTaskChanged;

    // The record's task fields: new game, start-up repair, new day.
    static void NewGame(LocalData& record, const Data& tables);
    static void Repair(LocalData& record, const Data& tables);
    static void DailyReset(LocalData& record, const Data& tables);

    static constexpr int32_t kFirstMainTaskId = GameRules::kFirstMainTask;
    static constexpr int32_t kFirstMainRowId = 100;  // rows below are daily tasks
    static constexpr int32_t kNewGameDailySlots = GameRules::kDailyTasks;
    static constexpr int kBoxCount = GameRules::kDailyBoxes;
    static constexpr int32_t kBoxOpensAt[kBoxCount] = {3, 6, 10};
    static constexpr int32_t kBoxDiamondsPerIndex = 5;

protected:
    void Awake() override;

private:
    // The absolute types' value from the save; false for the counted types.
    bool ReadAbsoluteProgress(int32_t& out) const;
    bool FillMainTask(const GameTask& row);
    void MainTaskUpdated();
    bool mainTaskValid_ = false;
};
