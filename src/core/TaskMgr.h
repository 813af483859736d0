#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/ACDTask.h"
#include "core/ATask.h"
#include "core/ATrimTask.h"
#include "core/DateTime.h"
#include "base/MonoSingleton.h"

// Runs delayed, repeating, cool-down and daily callbacks on the main loop. Plain tasks tick on the
// fixed step; finished plain tasks go back to a pool, and a pooled task is reused only once nobody
// outside the manager holds it, so an old handle never reaches somebody else's task. Game code
// schedules with Invoke / InvokeRepeating instead (docs/timers.md).
class TaskMgr : public MonoSingleton<TaskMgr> {
public:
    std::vector<std::shared_ptr<ATask>> taskPool;
    std::vector<std::shared_ptr<ATask>> aRunTasks;

    void Init() {}

    std::shared_ptr<ATask> AddTask(MyAction action, float delay, MyAction complete = nullptr);
    std::shared_ptr<ATask> AddTask(MyAction action, float delay, int count, MyAction complete = nullptr);
    std::shared_ptr<ATask> AddTask(MyAction action, float delay, int count, float firstDelay,
                                   MyAction complete = nullptr);
    void AddTask(const std::shared_ptr<ATask>& task);

    std::shared_ptr<ACDTask> AddCDTask(MyAction complete, float time, MyAction action);

    // Null (and a log line) when a running task already has this id.
    std::shared_ptr<ATrimTask> AddTrimTask(MyAction action, const std::string& id, int hour, int minute,
                                           int second, int count);
    std::shared_ptr<ATrimTask> AddTrimTask(MyAction action, const std::string& id, DateTime trigger,
                                           int count);

    bool ContainsTask(const std::shared_ptr<ATask>& task) const;
    void ReStartTask(const std::shared_ptr<ATask>& task);
    void RemoveAtask(const std::shared_ptr<ATask>& task);

protected:
    void Update() override;
    void FixedUpdate() override;

private:
    // One tick of the tasks on one clock, from the last entry to the first.
    void Tick(bool unscaled);
    // Whether a task that stood at tickIndex when the tick began is still in aRunTasks.
    bool StillRunning(size_t tickIndex, const ATask* task) const;
    static bool Contains(const std::vector<std::shared_ptr<ATask>>& list, const ATask* task);
    static void Erase(std::vector<std::shared_ptr<ATask>>& list, const ATask* task);
    // A pooled task nobody else holds, taken out of the pool; null when there is none.
    std::shared_ptr<ATask> TakeFromPool();
    bool ticking_ = false;
    std::vector<const ATask*> removedThisTick_;  // during a tick, the tasks callbacks removed
};
