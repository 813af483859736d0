#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: happiness bands of the gold multiplier. Fields in file order.
struct CheerfulRange {
    static constexpr const char* kTypeName = "CheerfulRange";

    int32_t id = 0;
    int32_t condition = 0;
    int32_t rewardType = 0;
    int32_t times = 0;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("id", self.id);
        v("condition", self.condition);
        v("rewardType", self.rewardType);
        v("times", self.times);
    }

    friend bool operator==(const CheerfulRange&, const CheerfulRange&) = default;
};
