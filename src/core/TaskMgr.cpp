#include "TaskMgr.h"

#include <algorithm>
#include <typeinfo>

#include "Log.h"
#include "SeverTime.h"

bool TaskMgr::Contains(const std::vector<std::shared_ptr<ATask>>& list, const ATask* task) {
    return std::any_of(list.begin(), list.end(), [&](const auto& t) { return t.get() == task; });
}

void TaskMgr::Erase(std::vector<std::shared_ptr<ATask>>& list, const ATask* task) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& t) { return t.get() == task; });
    if (it != list.end()) list.erase(it);
}

std::shared_ptr<ATask> TaskMgr::AddTask(MyAction action, float delay, bool isUnScaleTime, MyAction complete) {
    return AddTask(std::move(action), delay, 1, delay, isUnScaleTime, std::move(complete));
}

std::shared_ptr<ATask> TaskMgr::AddTask(MyAction action, float delay, int count, bool isUnScaleTime,
                                        MyAction complete) {
    return AddTask(std::move(action), delay, count, delay, isUnScaleTime, std::move(complete));
}

std::shared_ptr<ATask> TaskMgr::AddTask(MyAction action, float delay, int count, float firstDelay,
                                        bool /*isUnScaleTime*/, MyAction complete) {
    std::shared_ptr<ATask> task;
    if (!taskPool.empty()) {
        task = taskPool.front();
        task->Dispose();
        taskPool.erase(taskPool.begin());
    } else {
        task = std::make_shared<ATask>();
    }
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
    Erase(aRunTasks, task.get());
    // Only plain tasks are reused; cool-down and daily tasks are dropped.
    if (!Contains(taskPool, task.get()) && typeid(*task) == typeid(ATask)) taskPool.push_back(task);
}

void TaskMgr::SaveTask() {
    for (const auto& t : aRunTasks) (void)t;
}

void TaskMgr::Tick(bool unscaled) {
    // From the end: callbacks may append tasks, which then wait for the next tick.
    for (size_t i = aRunTasks.size(); i-- > 0;) {
        if (i >= aRunTasks.size()) continue;  // a callback removed tasks behind us
        std::shared_ptr<ATask> task = aRunTasks[i];
        if (task->isUnScaleTime != unscaled) continue;
        if (task->CanRelease()) {
            RemoveAtask(task);
            return;
        }
        task->Run();
    }
}

void TaskMgr::Update() {
    Tick(true);
}

void TaskMgr::FixedUpdate() {
    Tick(false);
}
