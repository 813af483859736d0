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
// fixed step; finished plain tasks go back to a pool for reuse.
class TaskMgr : public MonoSingleton<TaskMgr> {
public:
    std::vector<std::shared_ptr<ATask>> taskPool;
    std::vector<std::shared_ptr<ATask>> aRunTasks;

    void Init() {}

    std::shared_ptr<ATask> AddTask(MyAction action, float delay, bool isUnScaleTime,
                                   MyAction complete = nullptr);
    std::shared_ptr<ATask> AddTask(MyAction action, float delay, int count, bool isUnScaleTime,
                                   MyAction complete = nullptr);
    std::shared_ptr<ATask> AddTask(MyAction action, float delay, int count, float firstDelay,
                                   bool isUnScaleTime, MyAction complete = nullptr);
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
    // Tasks are not kept across a restart of the game; this only walks them.
    void SaveTask();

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
    bool ticking_ = false;
    std::vector<const ATask*> removedThisTick_;  // during a tick, the tasks callbacks removed
};
