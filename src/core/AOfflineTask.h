#pragma once
#include "core/ACDTask.h"
#include "core/DateTime.h"

// A cool-down that remembers when it began, for tasks that would outlive a restart.
class AOfflineTask : public ACDTask {
public:
    DateTime startTime;
    DateTime RecoderTime() const { return startTime; }
};
