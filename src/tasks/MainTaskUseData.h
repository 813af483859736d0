#pragma once
#include <cstdint>
#include <string>

// The active main task.
struct MainTaskUseData {
    int32_t id = 0;
    int32_t type = 0;
    std::string desc;
    int32_t aimId = 0;
    int32_t aimNum = 0;
    int32_t pro = 0;
    int32_t state = 0;  // 0 under way, 1 done and claimable
    float reward = 0;
    int32_t rewardType = 0;  // 1 diamonds, anything else gold
};
