/*
 * Turns a table row into a decoration's data and computes its upgrade price and income. Both
 * formulas count levels through Step, which continues over the maps, ten to a map, and both cut
 * the result to whole numbers with TruncateTo64.
 */
#include "bathhouse/RelaxationData.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Truncation toward zero into 64 bits; values past the range stop at its ends instead of being
// undefined.
int64_t TruncateTo64(double v) {
    // NaN would fail both range tests below and reach the cast, where it is undefined.
    if (std::isnan(v)) return 0;
    constexpr double kMax = 9.2233720368547748e18;
    if (v >= kMax) return std::numeric_limits<int64_t>::max();
    if (v <= -kMax) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

// Level 3 of map 2 gives 3 + 20 - 10 = 13. With an output of 2.5 the income is 32.5, cut to 32.
float Step(int32_t level, int32_t mapId) {
    return static_cast<float>(int64_t{level} + int64_t{10} * mapId - 10);
}
}  // namespace

RelaxationData RelaxationData::FromRow(const Bath& row) {
    RelaxationData d;
    d.id = row.id;
    d.name = row.name.str();
    d.mapId = row.map;
    d.resName = row.sp_res.str();
    d.outPut = row.output;
    d.baseConsume = row.consumelv;
    d.factor = row.factor;
    d.cheerful = row.cheerful_up;
    d.upLevelNeedSoft = {row.unlock1, row.unlock2, row.unlock3, row.unlock4, row.unlock5,
                         row.unlock6, row.unlock7, row.unlock8, row.unlock9, row.unlock10};
    return d;
}

int64_t RelaxationData::GetUpLevelCost(int32_t level) const {
    const float cost = std::pow(factor, Step(level, mapId)) * static_cast<float>(baseConsume);
    return TruncateTo64(cost);
}

int64_t RelaxationData::GetBenefitGold(int32_t level) const {
    return TruncateTo64(outPut * Step(level, mapId));
}

int32_t RelaxationData::NeedSoft(int32_t level) const {
    if (level < 0 || static_cast<size_t>(level) >= upLevelNeedSoft.size())
        return std::numeric_limits<int32_t>::max();
    return upLevelNeedSoft[static_cast<size_t>(level)];
}

int64_t RelaxationData::DiscountedPrice(int64_t cost, float staffReduction, double cardReduction) {
    // 1 - w is single precision (the staff sum is a float), the card sum joins in double.
    const double rate = static_cast<double>(1.0f - staffReduction) - cardReduction;
    // Written as a negation so that a NaN rate also gives 0. With reductions of 0.25 and 0.25, a
    // cost of 1001 becomes 500.5, cut to 500.
    if (!(rate > 0)) return 0;
    return std::max<int64_t>(0, TruncateTo64(rate * static_cast<double>(cost)));
}
