#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: seven-day sign-in rows. Fields in file order.
struct SevenDay {
    static constexpr const char* kTypeName = "SevenDay";

    int32_t day_id = 0;
    NString reward;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("day_id", self.day_id);
        v("reward", self.reward);
    }

    friend bool operator==(const SevenDay&, const SevenDay&) = default;
};
