#pragma once
#include <cstdint>
#include <vector>

#include "Scripts/Game/Model/KeyValue.h"
#include "save/OrderedMap.h"

// The open takeaway order: four dishes, the reward of a single submission.
struct OutFoodOrderUseData {
    std::vector<KeyValue> foodList;
    OrderedMap<int32_t, int32_t> foodAimList;
    int32_t rate = 2;
    int32_t benefit = 0;
};
