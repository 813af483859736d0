/*
 * Keeps the daily tasks, the daily boxes and the chain of main tasks, and pays their rewards. Init
 * builds both kinds from one table, where ids below kFirstMainRowId are daily. Daily progress is
 * recomputed from the day's counters, while the main task carries its own saved progress, either
 * added to by ProgressMainTask or read from the record by RefreshMainTask. Claims are marked
 * before they are paid and saved afterwards. Init has to run before tasks can be claimed, since
 * the claims work on the list and main task it fills.
 */
#include "tasks/GameTaskMgr.h"

#include <algorithm>
#include <string>

#include "Scripts/Game/Model/Data.h"
#include "Scripts/Game/Model/TableText.h"
#include "base/Log.h"
#include "core/GameRoot.h"
#include "core/Notices.h"
#include "engine/PlayerPrefs.h"
#include "game/GameControl.h"
#include "save/DataObject.h"
#include "save/LocalData.h"
#include "sdk/SDKMgr.h"

using engine::PlayerPrefs;

namespace {
struct TaskValues {
    int32_t aimId = 0;
    int32_t aimNum = 0;
    int32_t rewardType = 0;
    float reward = 0;
};

// The row's two packed texts; a damaged cell reads as zeros (the task can then never pay).
TaskValues ReadValues(const GameTask& row) {
    TaskValues v;
    try {
        const KeyValue aim = TableText::ParsePair(row.value.str());
        v.aimId = aim.key;
        v.aimNum = aim.value;
        const auto [type, amount] = TableText::ParseIntFloatPair(row.reward.str());
        v.rewardType = type;
        v.reward = amount;
    } catch (const TableTextError& e) {
        Log::PrintErr("任务表 id " + std::to_string(row.id) + " 的目标或奖励无法读取: " + e.text());
        // The target may already be filled in when the reward fails to parse, so both are cleared
        // together instead of leaving half a task.
        v = TaskValues{};
    }
    return v;
}

const Data& Tables() {
    return GameRoot::Instance()->ExcelData();
}
LocalData& Record() {
    return GameRoot::Instance()->localData();
}

// An index outside the list reads as 0, negative ones included, so callers can pass a 1-based id
// minus one without checking it first.
int32_t ListValue(const std::vector<int32_t>& list, int32_t index) {
    return index >= 0 && static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : 0;
}

// Decorations are numbered from 1. A map with no entry in the record, or a number past its list,
// counts as level 0.
int32_t DecorationLevel(const LocalData& r, int32_t map, int32_t decoration) {
    auto levels = r.relaxationData.levelData.find(map);
    return levels == r.relaxationData.levelData.end() ? 0 : ListValue(levels->second, decoration - 1);
}

// Type 4 texts are put together from the target number and the dish whose fid is aimId; an unknown
// fid leaves the dish name empty. Other types use the row's own text.
std::string MainTaskDesc(const GameTask& row, const TaskValues& v) {
    if (row.type != 4) return row.tips.str();
    std::string dish;
    for (const Food& food : Tables().foodBaseDatas)
        if (food.fid == v.aimId) {
            dish = food.name.str();
            break;
        }
    return "生产" + std::to_string(v.aimNum) + "个" + dish;
}

const GameTask* FindRow(int32_t id) {
    for (const GameTask& row : Tables().gameTaskBaseDatas)
        if (row.id == id) return &row;
    return nullptr;
}

// Progress is the counter; done from the target on, and a claimed task stays claimed.
bool ApplyCounter(DailyTaskUseData& task, int32_t counter) {
    task.pro = counter;
    if (counter < task.aimNum) return false;
    if (task.state != 2) task.state = 1;
    return true;
}

// Takes the last row as the end of the main chain, so the table must end with the main task that
// has the highest id.
int32_t LastRowId(const Data& tables) {
    return tables.gameTaskBaseDatas.empty() ? 0 : tables.gameTaskBaseDatas.back().id;
}
}  // namespace

// ---- record ----

void GameTaskMgr::NewGame(LocalData& r, const Data&) {
    r.mainTaskId = kFirstMainTaskId;
    r.dailyTaskState.assign(kNewGameDailySlots, 0);
    r.dailyBoxRewardState.assign(kBoxCount, false);
}

void GameTaskMgr::Repair(LocalData& r, const Data&) {
    // Older or edited saves may carry fewer box flags; the missing ones are unclaimed.
    if (r.dailyBoxRewardState.size() < kBoxCount) r.dailyBoxRewardState.resize(kBoxCount, false);
}

// Clears the day's counters, claims and boxes, but not the main task's progress. The list in
// memory is not touched here; it follows when Init rebuilds it.
void GameTaskMgr::DailyReset(LocalData& r, const Data&) {
    r.dailyTask_bossOrderNum = 0;
    r.dailyTask_outFoodOrderNum = 0;
    r.dailyTask_recuriteNum = 0;
    r.dailyTask_upLevelWorkerNum = 0;
    r.dailyTask_overEventNum = 0;
    r.dailyTask_creatFoodNum = 0;
    r.dailyTask_upLevelRelaxNum = 0;
    std::fill(r.dailyBoxRewardState.begin(), r.dailyBoxRewardState.end(), false);
    std::fill(r.dailyTaskState.begin(), r.dailyTaskState.end(), 0);
    r.todayAdTimes = 0;
    PlayerPrefs::SetInt(DataObject::SAVE_DAILYTASK_3, 0);
    PlayerPrefs::SetInt(DataObject::SAVE_DAILYTASK_2, 0);
}

// ---- initialisation ----

void GameTaskMgr::Awake() {
    MonoSingleton<GameTaskMgr>::Awake();
    // A watched rewarded video counts for the daily tasks and for main tasks of type 12.
    SDKMgr::Instance()->onRewardAdWatched.AddListener([] {
        // The listener holds no pointer to the manager, so it first checks that one exists.
        if (!GameTaskMgr::Exists()) return;
        GameTaskMgr& tasks = *Instance();
        tasks.CheckDailyTask();
        tasks.ProgressMainTask(12, 1);
    });
}

void GameTaskMgr::JoinGameScene() {
    GameControl& control = *GameControl::Instance();
    // Building waits for the daily reset, because Init reads the counters and claim flags that the
    // reset clears.
    control.dailyResetDone.AddListener([] { Instance()->Init(); });
}

void GameTaskMgr::Init() {
    LocalData& r = Record();
    const Data& tables = Tables();
    dailyTaskDataList.clear();
    mainTaskData = MainTaskUseData{};
    mainTaskValid_ = false;

    // A stored id in the daily range cannot name a main task, so the chain resumes at its last
    // row.
    if (r.mainTaskId < kFirstMainRowId) r.mainTaskId = LastRowId(tables);

    for (const GameTask& row : tables.gameTaskBaseDatas) {
        if (row.id < kFirstMainRowId) {
            const TaskValues v = ReadValues(row);
            DailyTaskUseData task;
            task.id = row.id;
            task.desc = row.tips.str();
            task.reward = v.reward;
            task.type = row.type;
            task.aimId = v.aimId;
            task.aimNum = v.aimNum;
            task.pro = 0;
            // Only "claimed" is ever stored; a list shorter than the ids reads as not claimed.
            task.state = ListValue(r.dailyTaskState, row.id - 1) == 2 ? 2 : 0;
            // State 1 is not stored but worked out here: a stored 0 with the counter at its target
            // becomes claimable again after a restart.
            CheckDailyTaskOverById(task);
            dailyTaskDataList.push_back(std::move(task));
        } else if (row.id == r.mainTaskId) {
            FillMainTask(row);
            mainTaskData.pro = r.mainTaskProValue;
            mainTaskData.state = mainTaskData.pro >= mainTaskData.aimNum ? 1 : 0;
        }
    }
    if (!mainTaskValid_) Log::PrintErr("主线任务 id " + std::to_string(r.mainTaskId) + " 不在任务表中");
    dailyTaskChanged.Invoke();
    mainTaskChanged.Invoke();
}

// Fills in what comes from the table and leaves pro and state alone; the caller must set both, or
// the values of the previous task remain.
bool GameTaskMgr::FillMainTask(const GameTask& row) {
    const TaskValues v = ReadValues(row);
    mainTaskData.id = row.id;
    mainTaskData.type = row.type;
    mainTaskData.aimId = v.aimId;
    mainTaskData.aimNum = v.aimNum;
    mainTaskData.reward = v.reward;
    mainTaskData.rewardType = v.rewardType;
    mainTaskData.desc = MainTaskDesc(row, v);
    mainTaskValid_ = true;
    return true;
}

// ---- daily tasks ----

bool GameTaskMgr::CheckDailyTaskOverById(DailyTaskUseData& task) {
    const LocalData& r = Record();
    int32_t counter = 0;
    switch (task.type) {
        case 1:
            task.pro = 1;
            if (task.state != 2) task.state = 1;
            return true;
        case 3:
            return GetTodayOrderOverNum(task);
        case 12:
            return GetTodayAdTimes(task);
        case 2:
            counter = r.dailyTask_upLevelRelaxNum;
            break;
        case 14:
            counter = r.dailyTask_creatFoodNum;
            break;
        case 21:
            counter = r.dailyTask_outFoodOrderNum;
            break;
        case 23:
            counter = r.dailyTask_overEventNum;
            break;
        case 26:
            counter = r.dailyTask_upLevelWorkerNum;
            break;
        case 27:
            counter = r.dailyTask_recuriteNum;
            break;
        case 29:
            counter = r.dailyTask_bossOrderNum;
            break;
        default:
            task.pro = 0;
            return false;
    }
    return ApplyCounter(task, counter);
}

bool GameTaskMgr::GetTodayOrderOverNum(DailyTaskUseData& task) {
    return ApplyCounter(task, PlayerPrefs::GetInt(DataObject::SAVE_DAILYTASK_3, 0));
}

bool GameTaskMgr::GetTodayAdTimes(DailyTaskUseData& task) {
    return ApplyCounter(task, Record().todayAdTimes);
}

bool GameTaskMgr::CheckDailyTask() {
    bool anyDone = false;
    for (DailyTaskUseData& task : dailyTaskDataList) {
        CheckDailyTaskOverById(task);
        // Tests state and not the check's result, which is also true for claimed tasks. The check
        // is a statement of its own, so the loop refreshes the remaining tasks even after one is
        // found.
        anyDone = anyDone || task.state == 1;
    }
    return anyDone;
}

void GameTaskMgr::DailyTaskAddOrderOver() {
    const int32_t done = PlayerPrefs::GetInt(DataObject::SAVE_DAILYTASK_3, 0);
    // Stops at INT32_MAX, since one more would overflow.
    PlayerPrefs::SetInt(DataObject::SAVE_DAILYTASK_3, done < INT32_MAX ? done + 1 : done);
    CheckDailyTask();
    dailyTaskChanged.Invoke();
}

// Counters are read again before the claim, so a stale list entry does not decide it. An unknown
// id or a task that is not claimable returns an empty grant and changes nothing.
RewardGrant GameTaskMgr::OverSingleDailyTask(int32_t taskId) {
    auto it = std::find_if(dailyTaskDataList.begin(), dailyTaskDataList.end(),
                           [&](const DailyTaskUseData& t) { return t.id == taskId; });
    if (it == dailyTaskDataList.end()) return {};
    CheckDailyTaskOverById(*it);
    if (!IsClaimable(*it)) return {};

    GameRoot& root = *GameRoot::Instance();
    LocalData& r = root.localData();
    // Marked claimed before paying, so nothing the payment triggers can claim it again.
    it->state = 2;
    // The stored list may be shorter than the ids: claiming task 7 with 5 slots grows it to 7, the
    // new slots reading as not claimed, and then sets index 6.
    if (r.dailyTaskState.size() < static_cast<size_t>(taskId))
        r.dailyTaskState.resize(static_cast<size_t>(taskId), 0);
    r.dailyTaskState[static_cast<size_t>(taskId - 1)] = 2;
    const RewardGrant paid = Rewards::Grant(Rewards::kDiamond, root.GetSupplyByType(1, it->reward));
    GameRoot::Instance()->NotifyCurrencyChanged();
    root.SaveData();
    SDKMgr::Instance()->dailyTask(taskId, it->desc);
    dailyTaskChanged.Invoke();
    return paid;
}

int32_t GameTaskMgr::ClaimedDailyTaskNum() const {
    return static_cast<int32_t>(std::count_if(dailyTaskDataList.begin(), dailyTaskDataList.end(),
                                              [](const auto& t) { return t.state == 2; }));
}

bool GameTaskMgr::IsDailyBoxClaimed(int index) const {
    const std::vector<bool>& boxes = Record().dailyBoxRewardState;
    return index >= 1 && index <= kBoxCount && static_cast<size_t>(index) <= boxes.size() &&
           boxes[static_cast<size_t>(index - 1)];
}

// Boxes count from 1. The range test must come first, as it also guards the kBoxOpensAt lookup;
// the box then opens on the number of claimed tasks, so finished but unclaimed ones do not help.
bool GameTaskMgr::CanOpenDailyBox(int index) const {
    if (index < 1 || index > kBoxCount || IsDailyBoxClaimed(index)) return false;
    return ClaimedDailyTaskNum() >= kBoxOpensAt[index - 1];
}

RewardGrant GameTaskMgr::OverDailyBox(int index) {
    if (!CanOpenDailyBox(index)) return {};
    GameRoot& root = *GameRoot::Instance();
    LocalData& r = root.localData();
    if (r.dailyBoxRewardState.size() < kBoxCount) r.dailyBoxRewardState.resize(kBoxCount, false);
    // Flagged before the payment, so a repeated call during it is refused by CanOpenDailyBox.
    r.dailyBoxRewardState[static_cast<size_t>(index - 1)] = true;
    // The base amount grows with the box number: box 3 starts from three times that of box 1,
    // before GetSupplyByType is applied.
    const RewardGrant paid = Rewards::Grant(
        Rewards::kDiamond, root.GetSupplyByType(1, static_cast<float>(index * kBoxDiamondsPerIndex)));
    root.SaveData();
    dailyTaskChanged.Invoke();
    return paid;
}

// ---- main tasks ----

void GameTaskMgr::MainTaskUpdated() {
    mainTaskChanged.Invoke();
}

// Adds to the counter when the event's type matches the current main task; other events are
// dropped, not kept for a later task.
void GameTaskMgr::ProgressMainTask(int32_t type, int32_t addNum) {
    if (!mainTaskValid_ || type != mainTaskData.type) return;
    LocalData& r = Record();
    // Summed in 64 bits and then clamped, so INT32_MAX plus 1 stays at INT32_MAX instead of
    // overflowing.
    int64_t sum = int64_t{r.mainTaskProValue} + addNum;
    r.mainTaskProValue = static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
    mainTaskData.pro = r.mainTaskProValue;
    if (mainTaskData.pro >= mainTaskData.aimNum) mainTaskData.state = 1;
    MainTaskUpdated();
    GameRoot::Instance()->SaveData();
}

// Handles types whose progress is a present value in the record, not a count of events. False
// means the type is not one of them, and out is left untouched. What aimId selects depends on the
// type: a decoration, an entry of creatingStateList or a worker level.
bool GameTaskMgr::ReadAbsoluteProgress(int32_t& out) const {
    const LocalData& r = Record();
    const int32_t aim = mainTaskData.aimId;
    switch (mainTaskData.type) {
        case 5:
            out = DecorationLevel(r, 1, aim);
            return true;
        case 15:
            out = DecorationLevel(r, 2, aim);
            return true;
        case 16:
            out = DecorationLevel(r, 3, aim);
            return true;
        case 17:
            out = DecorationLevel(r, 4, aim);
            return true;
        case 13:
            out = aim >= 1 && static_cast<size_t>(aim) <= r.creatingStateList.size()
                      ? r.creatingStateList[static_cast<size_t>(aim - 1)].level
                      : 0;
            return true;
        case 18:
        case 20:
        case 24:
            out = r.soft;
            return true;
        case 22:
            out = static_cast<int32_t>(r.skillGetIdList.size());
            return true;
        case 25:
            // Counts workers at level aimId or above: with aimId 5, levels 3, 5 and 8 give 2.
            out = static_cast<int32_t>(std::count_if(r.workerList.begin(), r.workerList.end(),
                                                     [&](const auto& w) { return w.second.level >= aim; }));
            return true;
        default:
            return false;
    }
}

void GameTaskMgr::RefreshMainTask() {
    LocalData& r = Record();
    if (mainTaskValid_) {
        int32_t value = 0;
        // A value read from the record replaces the counter, while types without one keep what
        // ProgressMainTask added up.
        if (ReadAbsoluteProgress(value)) r.mainTaskProValue = value;
        mainTaskData.pro = r.mainTaskProValue;
        // State is raised here but not lowered, so a task that became claimable stays so even if
        // its value, such as r.soft, drops again.
        if (mainTaskData.pro >= mainTaskData.aimNum) mainTaskData.state = 1;
    }
    GameRoot::Instance()->SaveData();
    MainTaskUpdated();
}

RewardGrant GameTaskMgr::OverMainTask() {
    if (!mainTaskValid_ || mainTaskData.state != 1) return {};
    // Unclaimable until the next task is in place, so a second press cannot pay twice.
    mainTaskData.state = 0;
    const float reward = mainTaskData.reward;
    RewardGrant paid;
    if (mainTaskData.rewardType == 1) {
        paid = Rewards::Grant(Rewards::kDiamond, GameRoot::Instance()->GetSupplyByType(1, reward));
        Notices::Get().rewardAnim.Invoke(1);
    } else {
        paid = Rewards::Grant(Rewards::kGold, GameRoot::Instance()->GetSupplyByType(1, reward), 0,
                              Rewards::GoldIn::Coins);
        Notices::Get().rewardAnim.Invoke(2);
    }
    // Must come before GetNextMainTask, which overwrites the id and text being reported.
    SDKMgr::Instance()->mainTask(mainTaskData.id, mainTaskData.desc);
    GameRoot::Instance()->NotifyCurrencyChanged();
    GetNextMainTask();
    GameRoot::Instance()->SaveData();
    return paid;
}

bool GameTaskMgr::MainTaskRepeats() const {
    return mainTaskValid_ && mainTaskData.id == LastRowId(Tables());
}

void GameTaskMgr::GetNextMainTask() {
    LocalData& r = Record();
    r.mainTaskProValue = 0;
    const int32_t last = LastRowId(Tables());
    // Steps to the next id and stays on the last one, so the final task repeats: with a last id of
    // 130, 129 leads to 130 and 130 to itself.
    const int32_t next = mainTaskData.id >= last ? last : mainTaskData.id + 1;
    mainTaskData.id = next;
    // Stored even when the table has no such row; a later Init then finds the task once the row
    // exists.
    r.mainTaskId = next;
    const GameTask* row = FindRow(next);
    if (!row) {
        // A gap in the chain: nothing to claim until the table has the row.
        mainTaskValid_ = false;
        mainTaskData.state = 0;
        mainTaskData.pro = 0;
        Notices::Get().tip("主线任务都做完了，策划快点写");
        GameRoot::Instance()->SaveData();
        MainTaskUpdated();
        return;
    }
    FillMainTask(*row);
    mainTaskData.pro = 0;
    mainTaskData.state = 0;
    // Progress starts from 0, but a type that reads the record gets its present value at once, so
    // the new task may be claimable straight away. This call also saves and notifies.
    RefreshMainTask();
}
