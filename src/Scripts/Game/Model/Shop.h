/*
 * Carries one row of shop goods as plain values, with one field walk for reading and filling and a
 * comparison over the members.
 */
#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: shop goods. Fields in file order.
struct Shop {
    static constexpr const char* kTypeName = "Shop";

    int32_t id = 0;
    NString reward;
    NString price;
    int32_t site = 0;
    NString desc;
    NString desc_text;

    // Self deduces as const or mutable, so the same list serves both.
    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("id", self.id);
        v("reward", self.reward);
        v("price", self.price);
        v("site", self.site);
        v("desc", self.desc);
        v("desc_text", self.desc_text);
    }

    friend bool operator==(const Shop&, const Shop&) = default;
};
