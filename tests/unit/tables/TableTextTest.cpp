/*
 * Exercises the parsers for table cells that pack several numbers into one text. Well-formed texts
 * are compared with the values they must yield, and malformed ones must throw a TableTextError
 * that tells what is wrong and carries the full text. Parse lets one list of bad texts drive
 * several parsers by a short kind name.
 */
#include <gtest/gtest.h>

#include "Scripts/Game/Model/TableText.h"

namespace {

TEST(TableText, ReadsWellFormedTexts) {
    EXPECT_EQ(TableText::ParsePair("3,12"), (KeyValue{3, 12}));
    EXPECT_EQ(TableText::ParsePair("-1,0"), (KeyValue{-1, 0}));
    EXPECT_EQ(TableText::ParsePairList("1,5;101,3"), (std::vector<KeyValue>{{1, 5}, {101, 3}}));
    EXPECT_EQ(TableText::ParseIntList("1,2,3"), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(TableText::ParseIntList("2147483647"), (std::vector<int32_t>{2147483647}));
    // The second number does not fit in 32 bits, so this fails if the list is read through the
    // narrower integer type.
    EXPECT_EQ(TableText::ParseLongList("100,9000000000"), (std::vector<int64_t>{100, 9000000000LL}));
    // Compared for exact equality, so each value must come out as the same float the compiler
    // makes of the literal.
    EXPECT_EQ(TableText::ParseFloatList("0.01,2,1.5e-3"), (std::vector<float>{0.01f, 2.0f, 1.5e-3f}));
    EXPECT_EQ(TableText::ParseIntFloatPair("2,20.5"), (std::pair<int32_t, float>{2, 20.5f}));
    EXPECT_EQ(TableText::ParseInt("-42"), -42);
    EXPECT_EQ(TableText::ParseFloat("0.5"), 0.5f);
}

TEST(TableText, OrderTierSplitsAlternativesThenItems) {
    // A semicolon separates alternatives, a dash the items within one, and a comma the two numbers
    // of an item. This text gives two alternatives: the first with items 1,5 and 101,3, the second
    // with only 2,4.
    auto tier = TableText::ParseOrderTier("1,5-101,3;2,4");
    ASSERT_EQ(tier.size(), 2u);
    EXPECT_EQ(tier[0], (TableText::OrderAlternative{{1, 5}, {101, 3}}));
    EXPECT_EQ(tier[1], (TableText::OrderAlternative{{2, 4}}));
    EXPECT_EQ(TableText::ParseOrderTier("7,1"), (std::vector<TableText::OrderAlternative>{{{7, 1}}}));
}

struct BadText {
    const char* kind;
    const char* text;
    const char* problem;  // part of the message
};

// Results are dropped because only the exception matters. An unknown kind matches no branch and
// returns normally, which the caller reports as accepted.
void Parse(const std::string& kind, const std::string& text) {
    if (kind == "pair") TableText::ParsePair(text);
    if (kind == "pairs") TableText::ParsePairList(text);
    if (kind == "ints") TableText::ParseIntList(text);
    if (kind == "longs") TableText::ParseLongList(text);
    if (kind == "floats") TableText::ParseFloatList(text);
    if (kind == "tier") TableText::ParseOrderTier(text);
    if (kind == "intfloat") TableText::ParseIntFloatPair(text);
    if (kind == "int") TableText::ParseInt(text);
}

TEST(TableText, RejectsEverySlip) {
    // The range cases sit past the type limits: 3000000000 exceeds the 32-bit maximum of
    // 2147483647, 9223372036854775808 is one more than a signed 64-bit number holds, and 1e39 is
    // beyond the largest float, about 3.4e38.
    const BadText cases[] = {
        {"pair", "", "empty text"},
        {"pair", "1", "not a pair"},
        {"pair", "1,2,3", "not a pair"},
        {"pair", "1,", "empty part"},
        {"pair", ",1", "empty part"},
        {"pair", "1, 2", "whitespace"},
        {"pair", "1,2 ", "whitespace"},
        {"pair", "a,2", "not a whole number"},
        {"pair", "1.5,2", "not a whole number"},
        {"pair", "+1,2", "not a whole number"},
        {"pair", "1,3000000000", "out of range"},
        {"pairs", "1,2;", "empty part"},
        {"pairs", "1,2;;3,4", "empty part"},
        {"pairs", "1,2;3", "not a pair"},
        {"pairs", "1,2\n3,4", "whitespace"},
        {"ints", "1,2,", "empty part"},
        {"ints", "1,,2", "empty part"},
        {"ints", "1;2", "not a whole number"},
        {"ints", "0x10", "not a whole number"},
        {"longs", "9223372036854775808", "out of range"},
        {"floats", "1,2.", "not a number"},
        {"floats", ".5", "not a number"},
        {"floats", "nan", "not a number"},
        {"floats", "inf", "not a number"},
        {"floats", "1e39", "out of range"},
        {"floats", "1,5e", "not a number"},
        {"tier", "1,2-", "empty part"},
        {"tier", "1,2-;3,4", "empty part"},
        {"tier", "1,2-3", "not a pair"},
        {"tier", "1,2;", "empty part"},
        {"intfloat", "2,abc", "not a number"},
        {"intfloat", "2.5,1", "not a whole number"},
        {"int", "", "empty text"},
        {"int", "12abc", "not a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " \"" + c.text + "\"");
        try {
            Parse(c.kind, c.text);
            // Reached only when the parser did not throw. It records a failure without leaving the
            // loop, so later cases still run.
            ADD_FAILURE() << "accepted";
        } catch (const TableTextError& e) {
            EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos) << e.what();
            // The error must carry the entire input, even when only one part of it was at fault.
            EXPECT_EQ(e.text(), c.text);
        }
    }
}

TEST(TableText, ErrorNamesTheWholeText) {
    try {
        // The first pair is fine and the second fails at "x", so the message must quote both the
        // faulty part and the full list.
        TableText::ParsePairList("1,2;3,x");
        FAIL();
    } catch (const TableTextError& e) {
        EXPECT_STREQ(e.what(), "\"x\" is not a whole number in \"1,2;3,x\"");
    }
}

}  // namespace
