/*
 * Carries one roulette prize row as plain values that can be walked field by field and compared.
 */
#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: roulette prizes. Fields in file order.
struct ShopTurn {
    static constexpr const char* kTypeName = "ShopTurn";

    int32_t id = 0;
    NString reward;
    int32_t chance = 0;
    NString tips;

    // The visitor gets references, so with a mutable row it can assign.
    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("id", self.id);
        v("reward", self.reward);
        v("chance", self.chance);
        v("tips", self.tips);
    }

    friend bool operator==(const ShopTurn&, const ShopTurn&) = default;
};
