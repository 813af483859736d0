/*
 * Carries one row and passes its members by name to a visitor, in declaration order. Only time is
 * a float; flow, unlock and benefit hold whole numbers.
 */
#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: dishes. Fields in file order.
struct Food {
    static constexpr const char* kTypeName = "Food";

    int32_t fid = 0;
    NString name;
    float time = 0.0f;
    int32_t flow = 0;
    int32_t unlock = 0;
    NString sw_res;
    int32_t benefit = 0;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("fid", self.fid);
        v("name", self.name);
        v("time", self.time);
        v("flow", self.flow);
        v("unlock", self.unlock);
        v("sw_res", self.sw_res);
        v("benefit", self.benefit);
    }

    friend bool operator==(const Food&, const Food&) = default;
};
