#pragma once
#include <cstdint>
#include <string>
#include "Scripts/Game/Model/Food.h"

// A dish as the production and order rules use it, built once from its Food row.
struct FoodUseData {
    int32_t id = 0;
    std::string name;
    float time = 0.0f;
    int32_t flow = 0;
    int32_t unlock = 0;
    std::string resName;
    int32_t benefit = 0;

    static FoodUseData FromRow(const Food& row);
    friend bool operator==(const FoodUseData&, const FoodUseData&) = default;
};
