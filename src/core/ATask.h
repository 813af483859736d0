#pragma once
#include <functional>
#include <string>

using MyAction = std::function<void()>;

// A delayed or repeating callback run by TaskMgr: fires `mTask` then `complete` every `dealyTime`
// seconds until it has fired `totalCount` times (negative: without end).
class ATask {
public:
    std::string id;
    MyAction mTask;
    int requestCount = 0;
    int totalCount = 0;
    float dealyTime = 0;
    float dealyTimer = 0;
    bool isUnScaleTime = false;
    float firstDeilyTime = 0;
    bool isFirst = false;
    MyAction complete;

    virtual ~ATask() = default;

    virtual void Run();
    virtual void RequestTask();
    virtual void ReStart();
    virtual void Dispose();

    // Finished: a bounded task that has fired its count.
    bool CanRelease() const { return totalCount >= 0 && requestCount >= totalCount; }
    void Complete(MyAction action) { complete = std::move(action); }

protected:
    bool Finished() const { return !(totalCount < 0 || requestCount < totalCount); }
    // Runs the callbacks in order; false (with a warning line) when one of them threw.
    static bool RunCallbacks(const MyAction& first, const MyAction& second);
    static void Warn(const char* what);
};
