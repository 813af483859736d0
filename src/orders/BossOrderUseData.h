#pragma once
#include <cstdint>
#include <vector>

#include "Scripts/Game/Model/KeyValue.h"
#include "save/OrderedMap.h"

// A boss order: the customer (a staff member), three dishes and the gold it pays. Not saved; open
// orders are drawn again at every start.
struct BossOrderUseData {
    int32_t workerId = 0;
    std::vector<KeyValue> foodList;
    OrderedMap<int32_t, int32_t> foodAimList;
    float addreward = 0;
    int32_t benefit = 0;
};
