#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: daily (id below 100) and main tasks. Fields in file order.
struct GameTask {
    static constexpr const char* kTypeName = "GameTask";

    int32_t id = 0;
    NString tips;
    int32_t type = 0;
    NString value;
    NString reward;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("id", self.id);
        v("tips", self.tips);
        v("type", self.type);
        v("value", self.value);
        v("reward", self.reward);
    }

    friend bool operator==(const GameTask&, const GameTask&) = default;
};
