/*
 * Carries one row and passes its members by name to a visitor; the three task texts stay unparsed,
 * and BossOrder has a fourth.
 */
#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: normal order groups. Fields in file order.
struct Order {
    static constexpr const char* kTypeName = "Order";

    int32_t id = 0;
    NString task_1;
    NString task_2;
    NString task_3;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("id", self.id);
        v("task_1", self.task_1);
        v("task_2", self.task_2);
        v("task_3", self.task_3);
    }

    friend bool operator==(const Order&, const Order&) = default;
};
