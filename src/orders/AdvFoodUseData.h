#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Game/Model/KeyValue.h"

// A master-chef dish: the warehouse dishes it is made of and its handbook reward.
struct AdvFoodUseData {
    int32_t id = 0;
    std::string name;
    std::string resName;
    std::vector<int32_t> members;  // ingredient dish ids
    int32_t groupId = 0;
    std::vector<KeyValue> rewardList;  // only the first pair is paid by the handbook entry
};
