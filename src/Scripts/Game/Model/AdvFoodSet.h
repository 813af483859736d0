/*
 * Carries one row and passes its members by name to a visitor, in declaration order. Rewards are
 * kept as text, so nothing in the row itself checks or splits them.
 */
#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: master-chef dish groups. Fields in file order.
struct AdvFoodSet {
    static constexpr const char* kTypeName = "AdvFoodSet";

    int32_t package = 0;
    NString package_name;
    NString reward;
    int32_t movie = 0;
    NString desc;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("package", self.package);
        v("package_name", self.package_name);
        v("reward", self.reward);
        v("movie", self.movie);
        v("desc", self.desc);
    }

    friend bool operator==(const AdvFoodSet&, const AdvFoodSet&) = default;
};
