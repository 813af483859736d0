/*
 * Drives a timed callback: Run stops calling once the count is reached, RequestTask gathers
 * elapsed time, and RunCallbacks turns an exception into a warning instead of letting it reach the
 * caller.
 */
#include "core/ATask.h"

#include <spdlog/spdlog.h>

#include "base/Log.h"
#include "engine/Time.h"

void ATask::Run() {
    if (!Finished()) RequestTask();
}

void ATask::RequestTask() {
    dealyTimer += isUnScaleTime ? engine::Time::unscaledDeltaTime : engine::Time::deltaTime;
    const float threshold = isFirst ? firstDeilyTime : dealyTime;
    if (dealyTimer < threshold) return;
    // A throwing callback leaves requestCount alone but the timer still restarts, so a bounded
    // task tries again after another interval.
    if (RunCallbacks(mTask, complete)) ++requestCount;
    // Overshoot is dropped: 1.25 s against a 1 s threshold restarts from 0.
    dealyTimer = 0;
}

void ATask::ReStart() {
    requestCount = 0;
    dealyTime = 0;
    dealyTimer = 0;
    isFirst = false;
}

void ATask::Dispose() {
    mTask = nullptr;
    complete = nullptr;
    firstDeilyTime = 0;
    isFirst = false;
    requestCount = 0;
    totalCount = 0;
    dealyTime = 0;
    dealyTimer = 0;
    isUnScaleTime = false;
}

void ATask::Warn(const char* what) {
    if (Log::IsLog) spdlog::warn("{}", what);
}

bool ATask::RunCallbacks(const MyAction& first, const MyAction& second) {
    try {
        if (first) first();
        if (second) second();
        return true;
    } catch (const std::exception& e) {
        Warn(e.what());
    } catch (...) {
        Warn("unknown exception in a timed task");
    }
    return false;
}
