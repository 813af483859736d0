#include "core/ATrimTask.h"

#include "core/SeverTime.h"

double ATrimTask::spacingTime() const {
    return static_cast<double>(nextUpdateTime.ticks - SeverTime::Instance()->CurrTime().ticks) /
           static_cast<double>(DateTime::TicksPerSecond);
}

void ATrimTask::RequestTask() {
    const int64_t now = SeverTime::Instance()->CurrTime().ticks;
    if (now < nextUpdateTime.ticks) return;
    if (RunCallbacks(mTask, complete)) ++requestCount;
    // Next day's time; days missed while the game was away (or before the server clock started)
    // are skipped rather than fired one per tick.
    do {
        nextUpdateTime.ticks += DateTime::TicksPerDay;
    } while (nextUpdateTime.ticks <= now);
}
