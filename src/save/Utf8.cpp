#include "save/Utf8.h"

#include <bit>
#include <cstdint>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#if defined(__SSE2__)
namespace {

// The bytes of a block classed, one bit a byte: ASCII, a lead of three bytes, a continuation. Leads E0
// and ED, which may start an overlong form or a surrogate, are left out with every other form.
struct Classes {
    uint32_t ascii, lead, cont;
};

Classes Classify(__m128i v) {
    const auto mask = [](__m128i m) { return static_cast<uint32_t>(_mm_movemask_epi8(m)); };
    const __m128i top2 = _mm_and_si128(v, _mm_set1_epi8(char(0xC0)));
    const __m128i top4 = _mm_and_si128(v, _mm_set1_epi8(char(0xF0)));
    const __m128i special = _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xE0))),
                                         _mm_cmpeq_epi8(v, _mm_set1_epi8(char(0xED))));
    return {~mask(v) & 0xFFFF,
            mask(_mm_andnot_si128(special, _mm_cmpeq_epi8(top4, _mm_set1_epi8(char(0xE0))))),
            mask(_mm_cmpeq_epi8(top2, _mm_set1_epi8(char(0x80))))};
}

}  // namespace
#endif

// The text is read as little-endian words of eight bytes (first byte lowest), the last one padded with
// zeros: a sequence cut short by the end meets a zero where a continuation byte must be, and fails.
// ASCII is skipped up to the next high byte, and each longer sequence is tested in one go.
bool Utf8::IsValidLong(std::string_view text) {
    const auto* s = reinterpret_cast<const uint8_t*>(text.data());
    const size_t n = text.size();
    constexpr uint64_t kHigh = 0x8080808080808080ull;
    size_t i = 0;
    while (i < n) {
#if defined(__SSE2__)
        if (n - i >= 16) {
            // Sixteen bytes at a time while the text is plain; a sequence cut by the end of the block is
            // read again with the next block.
            const Classes c = Classify(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
            const uint32_t follows = (c.lead << 1) | (c.lead << 2);
            if ((c.ascii | c.cont | c.lead) == 0xFFFF && c.cont == (follows & 0xFFFF)) {
                i += (c.lead & 0x8000) ? 15 : (c.lead & 0x4000) ? 14 : 16;
                continue;
            }
        }
#endif
        uint64_t a = 0;
        if (n - i >= 8) {
            std::memcpy(&a, s + i, 8);
        } else if (n >= 8) {  // the last eight bytes, shifted down to start at i
            std::memcpy(&a, s + n - 8, 8);
            a >>= 8 * (8 - (n - i));
        } else {
            for (size_t k = i; k < n; ++k) a |= uint64_t(s[k]) << (8 * (k - i));
        }
        const uint64_t high = a & kHigh;
        if (high == 0) {
            i += 8;
            continue;
        }
        if (size_t ascii = size_t(std::countr_zero(high)) >> 3) {
            i += ascii;
            continue;
        }
        // 1110xxxx 10xxxxxx 10xxxxxx, the form of most of the game's text. A lead nibble of 0 with bit 5
        // of the next byte clear is an overlong form (E0 80..9F); nibble D with it set a surrogate.
        auto bad3 = [](uint64_t w) {
            uint64_t t = w & 0x200F;
            return t == 0 || t == 0x200D;
        };
        if ((a & 0xC0C0F0C0C0F0ull) == 0x8080E08080E0ull) {  // two of them
            if (bad3(a) || bad3(a >> 24)) return false;
            i += 6;
        } else if ((a & 0xC0C0F0) == 0x8080E0) {
            if (bad3(a)) return false;
            i += 3;
        } else if ((a & 0xC0E0) == 0x80C0) {
            if ((a & 0x1E) == 0) return false;  // C0, C1: overlong
            i += 2;
        } else if ((a & 0xC0C0C0F8) == 0x808080F0) {
            // the code point's top bits, from the lead and the next byte: U+10000..U+10FFFF only
            uint64_t top = ((a & 0x07) << 18) | ((a & 0x3F00) << 4);
            if (top < 0x10000 || top > 0x10FFFF) return false;
            i += 4;
        } else {
            return false;
        }
    }
    return true;
}
