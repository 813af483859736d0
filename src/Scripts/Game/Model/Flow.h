#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: production lines; the list texts hold one value per line level. Fields in file order.
struct Flow {
    static constexpr const char* kTypeName = "Flow";

    int32_t id = 0;
    NString name;
    int32_t time_init = 0;
    float time_inter = 0.0f;
    NString consume;
    NString unlock;
    NString creatNum;
    NString seatNum;
    NString placeId;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("id", self.id);
        v("name", self.name);
        v("time_init", self.time_init);
        v("time_inter", self.time_inter);
        v("consume", self.consume);
        v("unlock", self.unlock);
        v("creatNum", self.creatNum);
        v("seatNum", self.seatNum);
        v("placeId", self.placeId);
    }

    friend bool operator==(const Flow&, const Flow&) = default;
};
