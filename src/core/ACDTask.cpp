/*
 * Counts up scaled time; reaching dealyTime runs complete before mTask's progress call, without
 * resetting the timer.
 */
#include "core/ACDTask.h"

#include "engine/Time.h"

void ACDTask::RequestTask() {
    dealyTimer += engine::Time::deltaTime;
    if (dealyTimer >= dealyTime) {
        if (RunCallbacks(complete, nullptr)) ++requestCount;
    }
    RunCallbacks(mTask, nullptr);
}
