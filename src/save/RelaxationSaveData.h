#pragma once
#include <cstdint>
#include <vector>
#include "save/OrderedMap.h"

// Bathhouse decoration levels: map id -> level of each decoration, by position.
struct RelaxationSaveData {
    static constexpr const char* kTypeName = "RelaxationSaveData";

    OrderedMap<int32_t, std::vector<int32_t>> levelData;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("levelData", self.levelData);
    }

    friend bool operator==(const RelaxationSaveData&, const RelaxationSaveData&) = default;
};
