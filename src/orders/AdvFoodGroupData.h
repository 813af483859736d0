#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Game/Model/KeyValue.h"

// A master-chef handbook group: its dishes and the reward for collecting all of them.
struct AdvFoodGroupData {
    int32_t groupId = 0;
    std::vector<int32_t> members;  // master-chef dish ids, in table order
    std::string name;
    KeyValue rewardList;  // key = reward kind, value = amount
    int32_t fxId = 0;     // production-screen celebration effect, 0 = none
    std::string tips;
};
