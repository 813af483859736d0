#pragma once
#include <cstdint>
#include "save/CreatingSeatState.h"
#include "save/OrderedMap.h"

// One production line: its seats keyed 1 to 5 and its level (0 = not yet unlocked).
struct CreatingObjState {
    static constexpr const char* kTypeName = "CreatingObjState";

    OrderedMap<int32_t, CreatingSeatState> seatsDic;
    int32_t level = 0;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("seatsDic", self.seatsDic);
        v("level", self.level);
    }

    friend bool operator==(const CreatingObjState&, const CreatingObjState&) = default;
};
