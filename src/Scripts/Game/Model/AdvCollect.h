/*
 * Carries one row of four integers and hands each to a visitor under its column name, so generic
 * table code can handle the row without knowing its members.
 */
#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: advertisement pass steps. Fields in file order.
struct AdvCollect {
    static constexpr const char* kTypeName = "AdvCollect";

    int32_t id = 0;
    int32_t adv_num = 0;
    int32_t benefitType = 0;
    int32_t benefitNum = 0;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("id", self.id);
        v("adv_num", self.adv_num);
        v("benefitType", self.benefitType);
        v("benefitNum", self.benefitNum);
    }

    friend bool operator==(const AdvCollect&, const AdvCollect&) = default;
};
