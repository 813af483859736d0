/*
 * Carries one row of four integers and passes them by name to a visitor, in declaration order; a
 * member left unset by the visitor keeps its zero.
 */
#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: online-time rewards. Fields in file order.
struct OnlineRewards {
    static constexpr const char* kTypeName = "OnlineRewards";

    int32_t id = 0;
    int32_t times = 0;
    int32_t reward_type = 0;
    int32_t reward_num = 0;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("id", self.id);
        v("times", self.times);
        v("reward_type", self.reward_type);
        v("reward_num", self.reward_num);
    }

    friend bool operator==(const OnlineRewards&, const OnlineRewards&) = default;
};
