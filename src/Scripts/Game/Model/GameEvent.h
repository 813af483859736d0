/*
 * Carries one row and passes its members by name to a visitor, in declaration order. It holds only
 * the event's texts and numbers; applying a change is left to the code that uses the row.
 */
#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: random events. Fields in file order.
struct GameEvent {
    static constexpr const char* kTypeName = "GameEvent";

    int32_t id = 0;
    NString name;
    NString description;
    int32_t type = 0;
    NString taskDesc;
    int32_t changeType = 0;
    int32_t changeNum = 0;
    NString giveUpDesc;
    NString adDesc;
    NString icImgRes;
    NString aim;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("id", self.id);
        v("name", self.name);
        v("description", self.description);
        v("type", self.type);
        v("taskDesc", self.taskDesc);
        v("changeType", self.changeType);
        v("changeNum", self.changeNum);
        v("giveUpDesc", self.giveUpDesc);
        v("adDesc", self.adDesc);
        v("icImgRes", self.icImgRes);
        v("aim", self.aim);
    }

    // Compares every member, so two events that differ only in wording are unequal.
    friend bool operator==(const GameEvent&, const GameEvent&) = default;
};
