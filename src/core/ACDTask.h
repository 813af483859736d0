#pragma once
#include "core/ATask.h"

// A cool-down: `mTask` reports progress on every fixed step, `complete` runs once when the time is up.
class ACDTask : public ATask {
public:
    float SpacingTime() const { return dealyTime - dealyTimer; }  // seconds left
    float ConSumeTime() const { return dealyTimer; }              // seconds passed

    void RequestTask() override;
};
