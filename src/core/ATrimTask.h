#pragma once
#include "core/ATask.h"
#include "core/DateTime.h"

// A daily task: fires once a day when the server-time clock passes `nextUpdateTime`.
class ATrimTask : public ATask {
public:
    DateTime nextUpdateTime;

    // Seconds from now (server-time clock) until the next firing; negative when it is due.
    double spacingTime() const;

    void RequestTask() override;
};
