#include "Utf8.h"

#include <cstdint>
#include <cstring>

bool Utf8::IsValid(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    auto cont = [&](size_t k) { return (s[k] & 0xC0) == 0x80; };
    size_t i = 0;
    while (i < n) {
        if (n - i >= 8) {  // names and most texts are ASCII: eight bytes at a time
            uint64_t w;
            std::memcpy(&w, s + i, 8);
            if ((w & 0x8080808080808080ull) == 0) {
                i += 8;
                continue;
            }
        }
        uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
        } else if (c >= 0xC2 && c <= 0xDF) {
            if (n - i < 2 || !cont(i + 1)) return false;
            i += 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            // no overlong forms (E0 needs A0..BF next) and no surrogates (ED needs 80..9F next)
            if (n - i < 3 || !cont(i + 1) || !cont(i + 2)) return false;
            if ((c == 0xE0 && s[i + 1] < 0xA0) || (c == 0xED && s[i + 1] > 0x9F)) return false;
            i += 3;
        } else if (c >= 0xF0 && c <= 0xF4) {
            if (n - i < 4 || !cont(i + 1) || !cont(i + 2) || !cont(i + 3)) return false;
            if ((c == 0xF0 && s[i + 1] < 0x90) || (c == 0xF4 && s[i + 1] > 0x8F)) return false;
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}
