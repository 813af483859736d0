#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF. Every text read from a
// file (saves, tables, table sources) is checked with this one rule.
class Utf8 {
public:
    static bool IsValid(std::string_view text) {
        // Most texts read are short ASCII names and numbers: those are settled here, without a call.
        const auto* p = reinterpret_cast<const uint8_t*>(text.data());
        const size_t n = text.size();
        if (n <= 16) {
            uint64_t a = 0, b = 0;
            if (n >= 8) {
                std::memcpy(&a, p, 8);
                std::memcpy(&b, p + n - 8, 8);
            } else {
                for (size_t i = 0; i < n; ++i) a |= uint64_t(p[i]) << (8 * i);
            }
            if (((a | b) & 0x8080808080808080ull) == 0) return true;
        }
        return IsValidLong(text);
    }

private:
    static bool IsValidLong(std::string_view text);
};
