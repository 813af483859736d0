#pragma once
#include <cstdint>
#include <vector>

#include "Scripts/Game/Model/KeyValue.h"

// One alternative of a task: dishes with their counts.
using OrderAlternative = std::vector<KeyValue>;

// A normal-order group: per task column, the alternatives a slot may draw.
struct NormalOrderUseData {
    int32_t groupId = 0;
    std::vector<OrderAlternative> task1, task2, task3;
};
