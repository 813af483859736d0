#pragma once
#include <string>

#include "core/DateTime.h"

// What a running task would need to be stored across a restart.
struct OfflineTaskData {
    std::string id;
    DateTime nextUpdateTime;
    std::string type;
};
