/*
 * Carries one work place row as plain values, open to a field visitor and comparable member by
 * member.
 */
#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: work places for staff. Fields in file order.
struct WorkPlace {
    static constexpr const char* kTypeName = "WorkPlace";

    int32_t id = 0;
    int32_t type = 0;
    int32_t pos = 0;
    int32_t limit = 0;
    NString name;
    int32_t workId = 0;
    NString desc;

    // The order of these calls is the order a visitor sees, so keep it in step with the members
    // above.
    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("id", self.id);
        v("type", self.type);
        v("pos", self.pos);
        v("limit", self.limit);
        v("name", self.name);
        v("workId", self.workId);
        v("desc", self.desc);
    }

    friend bool operator==(const WorkPlace&, const WorkPlace&) = default;
};
