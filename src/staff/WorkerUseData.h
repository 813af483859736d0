#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Game/Model/Staff.h"

// A staff member as the rules use it, built once from its Staff row.
struct WorkerUseData {
    int32_t id = 0;
    std::string name;
    std::string rank;
    int32_t star_up = 0;  // levels per star step
    int32_t maxLevel = 0;
    std::string skillDesc;
    int32_t benefitType = 0;
    std::vector<float> benefitList;               // [0] per level, [1] per star
    float upLevelConsume = 0.0f;                  // gold price factor per level
    std::vector<int32_t> upStarConsumeChipsList;  // experience books per star step
    std::vector<int32_t> upStarConsumeGoldList;   // diamonds per star step; its length is the star count
    std::string resName;
    int32_t sourceFrom = 0;

    // A list cell that does not parse logs the row and leaves that list empty.
    static WorkerUseData FromRow(const Staff& row);

    int32_t StarSteps() const { return static_cast<int32_t>(upStarConsumeGoldList.size()); }
    float PerLevel() const { return benefitList.empty() ? 0.0f : benefitList[0]; }
    float PerStar() const { return benefitList.size() < 2 ? 0.0f : benefitList[1]; }
};
