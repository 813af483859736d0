#pragma once
#include <cstdint>

// An id that travels with a count: a dish and how many, a reward kind and its amount.
struct KeyValue {
    static constexpr const char* kTypeName = "KeyValue";

    int32_t key = 0;
    int32_t value = 0;

    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("key", self.key);
        v("value", self.value);
    }

    friend bool operator==(const KeyValue&, const KeyValue&) = default;
};
