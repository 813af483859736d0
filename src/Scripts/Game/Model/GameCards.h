/*
 * Carries one row and passes its members by name to a visitor, in declaration order; unlock and
 * condition remain raw text.
 */
#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: tech cards, unlocked in table order. Fields in file order.
struct GameCards {
    static constexpr const char* kTypeName = "GameCards";

    int32_t card_id = 0;
    // This spelling is also the string given to the visitor, so changing it there changes the
    // column name generic code sees.
    int32_t unlocsoft = 0;
    NString name;
    NString tips;
    NString unlock;
    int32_t unlock_exp = 0;
    int32_t reward = 0;
    float value = 0.0f;
    NString res;
    int32_t decide = 0;
    NString condition;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("card_id", self.card_id);
        v("unlocsoft", self.unlocsoft);
        v("name", self.name);
        v("tips", self.tips);
        v("unlock", self.unlock);
        v("unlock_exp", self.unlock_exp);
        v("reward", self.reward);
        v("value", self.value);
        v("res", self.res);
        v("decide", self.decide);
        v("condition", self.condition);
    }

    friend bool operator==(const GameCards&, const GameCards&) = default;
};
