#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include "save/Utf8.h"

namespace {

// The rule written out by code point: decode one sequence, then check its length is the shortest and
// its value is a scalar value. Returns the sequence length, 0 when invalid.
size_t DecodeOne(const uint8_t* s, size_t n) {
    uint8_t c = s[0];
    size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || len > n) return 0;
    uint32_t cp = len == 1 ? c : c & (0x7F >> len);
    for (size_t k = 1; k < len; ++k) {
        if ((s[k] & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (s[k] & 0x3F);
    }
    const uint32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < shortest[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

bool Reference(const std::string& t) {
    const auto* s = reinterpret_cast<const uint8_t*>(t.data());
    for (size_t i = 0; i < t.size();) {
        size_t len = DecodeOne(s + i, t.size() - i);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

// Each sequence alone (the last bytes of a text), amid ASCII, after a long ASCII run, and amid Chinese
// text at three alignments (the checker takes sixteen bytes at a time there).
void ExpectAgrees(const std::string& seq) {
    const std::string cjk = "\xe5\xb0\x8f\xe7\xac\xbc\xe5\x8c\x85\xe6\xb5\xb4\xe6\xb1\xa0";
    for (const std::string& t : {seq, "a" + seq + "bcdef", std::string(19, 'x') + seq + "yz", cjk + seq + cjk,
                                 "a" + cjk + seq + cjk, "ab" + cjk + seq + "c" + cjk})
        ASSERT_EQ(Utf8::IsValid(t), Reference(t)) << "bytes " << ::testing::PrintToString(t);
}

}  // namespace

TEST(Utf8, AgreesWithTheCodePointRuleOnEveryShortSequence) {
    for (int a = 0; a < 256; ++a) {
        ExpectAgrees(std::string(1, char(a)));
        for (int b = 0; b < 256; ++b) {
            ExpectAgrees({char(a), char(b)});
            if (a < 0xE0 || a > 0xF7) continue;
            for (int c = 0; c < 256; ++c) {
                if (a < 0xF0) {
                    ExpectAgrees({char(a), char(b), char(c)});
                } else if (c == 0x7F || c == 0x80 || c == 0xBF || c == 0xC0) {
                    for (int d : {0x7F, 0x80, 0xBF, 0xC0}) ExpectAgrees({char(a), char(b), char(c), char(d)});
                }
            }
        }
    }
}

TEST(Utf8, MixedTextAndTruncatedSequences) {
    const std::string text = "\xe5\x8e\xa8\xe5\xb8\x88 level 3 \xc3\xa9t\xc3\xa9 \xf0\x9f\x8d\x9c!";
    EXPECT_TRUE(Utf8::IsValid(text));
    for (size_t cut = 1; cut < text.size(); ++cut) {
        std::string head = text.substr(0, cut);
        EXPECT_EQ(Utf8::IsValid(head), Reference(head)) << cut;
    }
    EXPECT_TRUE(Utf8::IsValid(""));
}
