/*
 * A flat record of four int32 values, passed by name and in a fixed order to the visitor given to
 * Fields, so writing and reading share one member list.
 */
#pragma once
#include <cstdint>

// An owned staff member.
struct WorkerSaveData {
    static constexpr const char* kTypeName = "WorkerSaveData";

    int32_t id = 0;
    int32_t starLevel = 0;
    int32_t level = 0;
    int32_t wokerPlaceId = 0;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("id", self.id);
        v("starLevel", self.starLevel);
        v("level", self.level);
        v("wokerPlaceId", self.wokerPlaceId);
    }

    friend bool operator==(const WorkerSaveData&, const WorkerSaveData&) = default;
};
