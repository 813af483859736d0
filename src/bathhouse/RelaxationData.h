#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Game/Model/Bath.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
}

// One decoration of the shown map, built from its table row when the map is shown.
struct RelaxationData {
    int32_t id = 0;
    std::string name;
    int32_t mapId = 0;
    int64_t realBenefitGold = 0;  // income per second at the current level, shown on the decoration
    std::string resName;
    engine::Handle<engine::GameObject> obj;
    float outPut = 0;
    int32_t baseConsume = 0;
    float factor = 0;
    int32_t cheerful = 0;
    // Element l: the happiness needed to go from level l to l + 1.
    std::vector<int32_t> upLevelNeedSoft;

    static RelaxationData FromRow(const Bath& row);

    // The undiscounted price of going from level l to l + 1: factor^(l + 10m - 10) x base, single
    // precision, truncated.
    int64_t GetUpLevelCost(int32_t level) const;
    // Income per second at level l >= 1: output x (l + 10m - 10), single precision, truncated.
    int64_t GetBenefitGold(int32_t level) const;
    // Happiness needed to go up from `level`; a level past the list reads as out of reach.
    int32_t NeedSoft(int32_t level) const;

    // The price after the staff (w) and tech-card (c) reductions: (1 - w - c) x cost in double
    // precision, truncated. Never below 0, however large the reductions.
    static int64_t DiscountedPrice(int64_t cost, float staffReduction, double cardReduction);
};
