/*
 * Checks the rich text parser and its colour reader with tables of input and expected result. Each
 * parse starts from the same base style and its whole list of runs is compared, so a wrong split
 * fails as surely as a wrong colour. Several rows fix the rule for bad markup: what is not a valid
 * tag stays in the text exactly as written.
 */
#include <gtest/gtest.h>

#include "engine/render/RichText.h"

using namespace engine::render;

namespace {

constexpr Color kBase{10, 20, 30, 255};
constexpr Color kRed{255, 0, 0, 255};

struct Case {
    const char* name;
    const char* input;
    std::vector<TextRun> expected;
};

// The defaults match the base style passed to ParseRichText below, so R("a") stands for text no
// tag has changed. Change both together.
TextRun R(const char* text, Color c = kBase, bool bold = false, float size = 20) {
    return {text, c, bold, size};
}

}  // namespace

TEST(RichText, ParsesTagsAndKeepsEverythingElseAsWritten) {
    // A closing tag ends its own kind even when another was opened later: in the misnested row, y
    // loses the bold but stays red. A rejected opening tag also leaves its closing tag as text,
    // and a tag left open lasts to the end of the input.
    const std::vector<Case> cases = {
        {"plain", "你好 world", {R("你好 world")}},
        {"colour name", "a<color=red>b</color>c", {R("a"), R("b", kRed), R("c")}},
        {"colour name any case", "<color=Grey>x</color>", {R("x", Color{128, 128, 128, 255})}},
        {"hex rgb", "<color=#00FF00>x</color>", {R("x", Color{0, 255, 0, 255})}},
        {"hex rgba, left open", "<color=#11223380>x", {R("x", Color{0x11, 0x22, 0x33, 0x80})}},
        {"nested",
         "<b>x<size=40>y<color=red>z</color></size></b>w",
         {R("x", kBase, true), R("y", kBase, true, 40), R("z", kRed, true, 40), R("w")}},
        {"misnested closes the matching tag",
         "<b><color=red>x</b>y</color>z",
         {R("x", kRed, true), R("y", kRed), R("z")}},
        {"same style merges", "a<b></b>b", {R("ab")}},
        {"unknown tag", "<i>x</i>", {R("<i>x</i>")}},
        {"misspelt tag", "<colour=red>x", {R("<colour=red>x")}},
        {"bad colour and its closing", "<color=nope>x</color>", {R("<color=nope>x</color>")}},
        {"bad hex", "<color=#12345>x", {R("<color=#12345>x")}},
        {"bad size", "<size=abc>x</size>", {R("<size=abc>x</size>")}},
        {"closing without opening", "</b>x", {R("</b>x")}},
        {"stray brackets", "a < b > c <", {R("a < b > c <")}},
        {"tag inside angle text", "<<b>x>", {R("<"), R("x>", kBase, true)}},
        {"line breaks stay", "一\n<b>二</b>", {R("一\n"), R("二", kBase, true)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseRichText(c.input, kBase, false, 20), c.expected) << c.name;
    }
}

TEST(RichText, OffMeansTagsAreText) {
    EXPECT_EQ(ParseRichText("<b>x</b>", kBase, false, 20, false), (std::vector<TextRun>{R("<b>x</b>")}));
    // Stripping removes only tags the parser knows, so <foo> stays.
    EXPECT_EQ(StripRichText("<color=red>金币</color> <b>+5</b> <foo>"), "金币 +5 <foo>");
}

// Three-digit hex doubles each digit, so #f00 equals #ff0000. With eight digits the last two are
// alpha, and 0x80 gives 128. Names match in any case but only as a whole, so "reddish" is not red.
TEST(RichText, ColourValues) {
    struct {
        const char* text;
        std::optional<Color> expected;
    } cases[] = {
        {"white", Color{255, 255, 255, 255}},
        {"YELLOW", Color{255, 255, 0, 255}},
        {"gray", Color{128, 128, 128, 255}},
        {"#f00", Color{255, 0, 0, 255}},
        {"#FF000080", Color{255, 0, 0, 128}},
        {"#ff0000", Color{255, 0, 0, 255}},
        {"", std::nullopt},
        {"#", std::nullopt},
        {"#GG0000", std::nullopt},
        {"reddish", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseColor(c.text), c.expected) << c.text;
}
