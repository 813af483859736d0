#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: happiness bands of the normal order groups. Fields in file order.
struct OrderRange {
    static constexpr const char* kTypeName = "OrderRange";

    int32_t cf_id = 0;
    int32_t cheerful_range = 0;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("cf_id", self.cf_id);
        v("cheerful_range", self.cheerful_range);
    }

    friend bool operator==(const OrderRange&, const OrderRange&) = default;
};
