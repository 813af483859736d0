#pragma once
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "Scripts/Game/Model/Flow.h"
#include "Scripts/Game/Model/Food.h"

// A Flow row whose list texts do not read as numbers.
struct FlowDataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One production line as the rules use it, built once from its Flow row and the line's dishes.
struct FlowUseData {
    int32_t id = 0;
    std::string name;
    int32_t time_init = 0;
    std::vector<int32_t> placeIdList;
    float time_inter = 0.0f;
    std::vector<int32_t> lowFoodList;
    std::vector<int64_t> consumeList;
    std::vector<int32_t> unlockSoftList;
    std::vector<int32_t> creatNumList;
    std::vector<int32_t> seatNumList;

    // Throws FlowDataError naming the row and the column when a list part is not a number.
    static FlowUseData FromRow(const Flow& row, const std::vector<Food>& lineFoods);

    // Usable seats and base batch size at a level; 0 outside the lists (a locked line).
    int32_t SeatNum(int32_t level) const;
    int32_t CreatNum(int32_t level) const;
    // Upgrade price and happiness from `level` to the next; -1 when the lists end there.
    int64_t Consume(int32_t level) const;
    int32_t UnlockSoft(int32_t level) const;
};
