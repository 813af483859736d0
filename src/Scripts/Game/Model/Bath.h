/*
 * Carries one row as plain values and offers it to generic code through a single visiting
 * function, which the table reader can use to match members to names.
 */
#pragma once
#include <cstdint>
#include "base/NString.h"

// Table row: bathhouse decorations. Fields in file order.
struct Bath {
    static constexpr const char* kTypeName = "Bath";

    int32_t id = 0;
    NString sp_res;
    NString name;
    // Ten separate members instead of an array, so that each is visited under its own name.
    int32_t unlock1 = 0;
    int32_t unlock2 = 0;
    int32_t unlock3 = 0;
    int32_t unlock4 = 0;
    int32_t unlock5 = 0;
    int32_t unlock6 = 0;
    int32_t unlock7 = 0;
    int32_t unlock8 = 0;
    int32_t unlock9 = 0;
    int32_t unlock10 = 0;
    int32_t cheerful_up = 0;
    int32_t consumelv = 0;
    float factor = 0.0f;
    float output = 0.0f;
    int32_t map = 0;
    NString des;

    // Self deduces as const or non-const, so the same list serves code that fills a row and code
    // that only reads it.
    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("id", self.id);
        v("sp_res", self.sp_res);
        v("name", self.name);
        v("unlock1", self.unlock1);
        v("unlock2", self.unlock2);
        v("unlock3", self.unlock3);
        v("unlock4", self.unlock4);
        v("unlock5", self.unlock5);
        v("unlock6", self.unlock6);
        v("unlock7", self.unlock7);
        v("unlock8", self.unlock8);
        v("unlock9", self.unlock9);
        v("unlock10", self.unlock10);
        v("cheerful_up", self.cheerful_up);
        v("consumelv", self.consumelv);
        v("factor", self.factor);
        v("output", self.output);
        v("map", self.map);
        v("des", self.des);
    }

    friend bool operator==(const Bath&, const Bath&) = default;
};
