#include "ATrimTask.h"

#include "SeverTime.h"

double ATrimTask::spacingTime() const {
    return static_cast<double>(nextUpdateTime.ticks - SeverTime::Instance()->CurrTime().ticks) /
           static_cast<double>(DateTime::TicksPerSecond);
}

void ATrimTask::RequestTask() {
    if (SeverTime::Instance()->CurrTime().ticks < nextUpdateTime.ticks) return;
    if (RunCallbacks(mTask, complete)) ++requestCount;
    nextUpdateTime.ticks += DateTime::TicksPerDay;
}
