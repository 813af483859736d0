#pragma once
#include <cstdint>
#include <string>

// One daily task as the player sees it today.
struct DailyTaskUseData {
    int32_t id = 0;  // 1 ... 99; also the index + 1 into the save's dailyTaskState
    int32_t type = 0;
    std::string desc;
    int32_t aimId = 0;
    int32_t aimNum = 0;
    int32_t pro = 0;
    int32_t state = 0;  // 0 under way, 1 done and not claimed, 2 claimed
    float reward = 0;   // diamonds
};
