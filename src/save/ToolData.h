/*
 * A plain record whose Fields walks the members in a fixed order and gives a visitor each name
 * with its value; dropData goes as one nested record, not flattened.
 */
#pragma once
#include <cstdint>
#include "Scripts/Game/Model/Drop.h"

// A boost item slot; embeds its whole Drop row.
struct ToolData {
    static constexpr const char* kTypeName = "ToolData";

    int32_t id = 0;
    Drop dropData;
    int32_t num = 0;
    bool isUsing = false;
    bool isConsume = false;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("id", self.id);
        v("dropData", self.dropData);
        v("num", self.num);
        v("isUsing", self.isUsing);
        v("isConsume", self.isConsume);
    }

    friend bool operator==(const ToolData&, const ToolData&) = default;
};
