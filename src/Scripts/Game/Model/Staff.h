/*
 * Carries one staff row as plain values; a visitor walks the fields as name and reference, and two
 * rows are equal when their members are.
 */
#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: staff members. Fields in file order.
struct Staff {
    static constexpr const char* kTypeName = "Staff";

    int32_t id = 0;
    NString name;
    NString rank;
    NString skill_desc;
    int32_t level = 0;
    int32_t star_up = 0;
    int32_t type = 0;
    NString value;
    int32_t levelup_exp = 0;
    NString starup_exp;
    NString star_goldConsume;
    NString res;
    int32_t staff_source = 0;

    // A new column needs a member above and a line here. The comparison picks up the member by
    // itself, but a visitor sees only what is listed.
    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("id", self.id);
        v("name", self.name);
        v("rank", self.rank);
        v("skill_desc", self.skill_desc);
        v("level", self.level);
        v("star_up", self.star_up);
        v("type", self.type);
        v("value", self.value);
        v("levelup_exp", self.levelup_exp);
        v("starup_exp", self.starup_exp);
        v("star_goldConsume", self.star_goldConsume);
        v("res", self.res);
        v("staff_source", self.staff_source);
    }

    friend bool operator==(const Staff&, const Staff&) = default;
};
