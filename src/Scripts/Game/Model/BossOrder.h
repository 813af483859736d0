/*
 * Carries one row and passes its members by name to a visitor; the task texts are stored as they
 * come, with no parsing here.
 */
#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: boss order groups. Fields in file order.
struct BossOrder {
    static constexpr const char* kTypeName = "BossOrder";

    int32_t id = 0;
    NString task_1;
    NString task_2;
    NString task_3;
    NString task_4;
    float addreward = 0.0f;
    float addreward_chance = 0.0f;
    // An integer, unlike addreward_chance, so a fractional value such as 0.5 cannot be held.
    int32_t task_chance = 0;
    int32_t cf_id = 0;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("id", self.id);
        v("task_1", self.task_1);
        v("task_2", self.task_2);
        v("task_3", self.task_3);
        v("task_4", self.task_4);
        v("addreward", self.addreward);
        v("addreward_chance", self.addreward_chance);
        v("task_chance", self.task_chance);
        v("cf_id", self.cf_id);
    }

    friend bool operator==(const BossOrder&, const BossOrder&) = default;
};
