/*
 * Carries one row and passes its members by name to a visitor, in declaration order. The package
 * number has a counterpart of the same name in AdvFoodSet, and the reward stays unparsed text
 * here.
 */
#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: master-chef dishes. Fields in file order.
struct AdvFood {
    static constexpr const char* kTypeName = "AdvFood";

    int32_t fid = 0;
    NString name;
    NString foods;
    NString sw_res;
    int32_t package = 0;
    NString reward;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("fid", self.fid);
        v("name", self.name);
        v("foods", self.foods);
        v("sw_res", self.sw_res);
        v("package", self.package);
        v("reward", self.reward);
    }

    friend bool operator==(const AdvFood&, const AdvFood&) = default;
};
