#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: items and reward kinds; row n also stands for reward type n. Fields in file order.
struct Drop {
    static constexpr const char* kTypeName = "Drop";

    int32_t id = 0;
    NString name;
    NString res;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("id", self.id);
        v("name", self.name);
        v("res", self.res);
    }

    friend bool operator==(const Drop&, const Drop&) = default;
};
