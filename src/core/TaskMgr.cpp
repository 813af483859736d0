#include "core/TaskMgr.h"

#include <algorithm>
#include <typeinfo>

#include "base/Log.h"
#include "core/SeverTime.h"

bool TaskMgr::Contains(const std::vector<std::shared_ptr<ATask>>& list, const ATask* task) {
    return std::any_of(list.begin(), list.end(), [&](const auto& t) { return t.get() == task; });
}

void TaskMgr::Erase(std::vector<std::shared_ptr<ATask>>& list, const ATask* task) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& t) { return t.get() == task; });
    if (it != list.end()) list.erase(it);
}

std::shared_ptr<ATask> TaskMgr::TakeFromPool() {
    // Held only by the pool: no caller and no tick in progress can still reach it.
    auto it = std::find_if(taskPool.begin(), taskPool.end(), [](const auto& t) { return t.use_count() == 1; });
    if (it == taskPool.end()) return nullptr;
    std::shared_ptr<ATask> task = std::move(*it);
    taskPool.erase(it);
    return task;
}

std::shared_ptr<ATask> TaskMgr::AddTask(MyAction action, float delay, MyAction complete) {
    return AddTask(std::move(action), delay, 1, delay, std::move(complete));
}

std::shared_ptr<ATask> TaskMgr::AddTask(MyAction action, float delay, int count, MyAction complete) {
    return AddTask(std::move(action), delay, count, delay, std::move(complete));
}

std::shared_ptr<ATask> TaskMgr::AddTask(MyAction action, float delay, int count, float firstDelay,
                                        MyAction complete) {
    std::shared_ptr<ATask> task = TakeFromPool();
    if (task)
        task->Dispose();
    else
        task = std::make_shared<ATask>();
    task->complete = std::move(complete);
    task->mTask = std::move(action);
    task->dealyTime = delay;
    task->firstDeilyTime = firstDelay;
    task->totalCount = count;
    // Every plain task runs on the fixed step, whatever the caller asked.
    task->isUnScaleTime = false;
    aRunTasks.push_back(task);
    return task;
}

void TaskMgr::AddTask(const std::shared_ptr<ATask>& task) {
    if (!task || ContainsTask(task)) return;
    Erase(taskPool, task.get());
    aRunTasks.push_back(task);
}

std::shared_ptr<ACDTask> TaskMgr::AddCDTask(MyAction complete, float time, MyAction action) {
    auto task = std::make_shared<ACDTask>();
    task->complete = std::move(complete);
    task->mTask = std::move(action);
    task->totalCount = 1;
    task->dealyTime = time;
    aRunTasks.push_back(task);
    return task;
}

std::shared_ptr<ATrimTask> TaskMgr::AddTrimTask(MyAction action, const std::string& id, int hour, int minute,
                                                int second, int count) {
    return AddTrimTask(std::move(action), id, DateTime::Make(1, 1, 1, hour, minute, second), count);
}

std::shared_ptr<ATrimTask> TaskMgr::AddTrimTask(MyAction action, const std::string& id, DateTime trigger,
                                                int count) {
    for (const auto& t : aRunTasks) {
        if (t->id == id) {
            Log::Print("存在相同的任务");
            return nullptr;
        }
    }
    auto task = std::make_shared<ATrimTask>();
    task->mTask = std::move(action);
    task->totalCount = count;
    task->id = id;
    const DateTime now = SeverTime::Instance()->CurrTime();
    task->nextUpdateTime = DateTime::Make(now.Year(), now.Month(), now.Day(), trigger.Hour(),
                                          trigger.Minute(), trigger.Second(), now.kind);
    // Only the hours are compared: at 10:05 a 10:30 trigger waits for tomorrow.
    if (now.Hour() >= trigger.Hour()) task->nextUpdateTime.ticks += DateTime::TicksPerDay;
    aRunTasks.push_back(task);
    return task;
}

bool TaskMgr::ContainsTask(const std::shared_ptr<ATask>& task) const {
    return Contains(aRunTasks, task.get());
}

void TaskMgr::ReStartTask(const std::shared_ptr<ATask>& task) {
    if (!task) return;
    if (ContainsTask(task)) RemoveAtask(task);
    task->ReStart();
    Erase(taskPool, task.get());
    aRunTasks.push_back(task);
}

void TaskMgr::RemoveAtask(const std::shared_ptr<ATask>& task) {
    if (!task) return;
    if (ticking_) removedThisTick_.push_back(task.get());
    Erase(aRunTasks, task.get());
    // Only plain tasks are reused; cool-down and daily tasks are dropped.
    if (!Contains(taskPool, task.get()) && typeid(*task) == typeid(ATask)) taskPool.push_back(task);
}

void TaskMgr::Tick(bool unscaled) {
    // From the end, over the tasks running when the tick began: tasks a callback appends wait for the
    // next tick, and tasks a callback removes (or removes and adds again) are skipped. Walking the live
    // list instead would run a task twice when a callback removes one before it.
    const std::vector<std::shared_ptr<ATask>> running = aRunTasks;
    removedThisTick_.clear();
    ticking_ = true;
    for (size_t i = running.size(); i-- > 0;) {
        const std::shared_ptr<ATask>& task = running[i];
        if (task->isUnScaleTime != unscaled || !StillRunning(i, task.get())) continue;
        if (task->CanRelease()) {
            RemoveAtask(task);
            break;
        }
        task->Run();
    }
    ticking_ = false;
    removedThisTick_.clear();
}

bool TaskMgr::StillRunning(size_t tickIndex, const ATask* task) const {
    if (std::find(removedThisTick_.begin(), removedThisTick_.end(), task) != removedThisTick_.end())
        return false;
    // Usually nothing was removed and the task is where it was when the tick began.
    if (tickIndex < aRunTasks.size() && aRunTasks[tickIndex].get() == task) return true;
    return Contains(aRunTasks, task);
}

void TaskMgr::Update() {
    Tick(true);
}

void TaskMgr::FixedUpdate() {
    Tick(false);
}
