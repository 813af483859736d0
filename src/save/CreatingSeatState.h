/*
 * Holds one seat's saved values and names each for a visitor, so generic code can convert them.
 */
#pragma once
#include <cstdint>

// One seat of a production line. aimFoodId 0 = empty.
struct CreatingSeatState {
    static constexpr const char* kTypeName = "CreatingSeatState";

    int32_t aimFoodId = 0;
    int64_t startTime = 0;
    int32_t num = 0;
    int32_t needTime = 0;

    // Self may be const or mutable, so one list serves writing and reading.
    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("aimFoodId", self.aimFoodId);
        v("startTime", self.startTime);
        v("num", self.num);
        v("needTime", self.needTime);
    }

    friend bool operator==(const CreatingSeatState&, const CreatingSeatState&) = default;
};
