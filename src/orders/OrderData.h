#pragma once
#include <cstdint>
#include <vector>

#include "Scripts/Game/Model/KeyValue.h"

// One normal-order slot: the dishes asked for and the gold it pays. `id` 0 = done (empty slot).
struct OrderData {
    int32_t id = 0;
    int32_t index = 0;
    int32_t benifit = 0;
    int32_t baseBenefit = 0;
    std::vector<KeyValue> aimNum;
    int32_t state = 0;
};
