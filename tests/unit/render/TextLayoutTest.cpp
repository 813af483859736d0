/*
 * Checks how text is split into lines and pieces, aligned, cut to its box and matched to a font.
 * Most tests go through Layout, which fixes the font size at 20 and the scale at 1, and then
 * compare the plain strings that Lines puts together. The scale test calls LayoutText directly,
 * and the last test works on FontSet alone. Expected widths are either measured with the same
 * FontSet or rest on CJK characters being as wide as the font size.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include "engine/render/FontSet.h"
#include "engine/render/TextLayout.h"

using namespace engine::render;

namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    // SDL_ttf is started once for the suite, while each test builds and destroys its own FontSet
    // in between, so the fixture's fonts are gone before TTF_Quit.
    static void SetUpTestSuite() { ASSERT_EQ(TTF_Init(), 0); }
    static void TearDownTestSuite() { TTF_Quit(); }

    // The font size in a passed style is overwritten with 20. A width of 0 means no wrapping, as
    // the tests with one long line rely on.
    TextLayout Layout(const std::string& text, float width, float height = 0, TextStyle style = {}) {
        style.fontSize = 20;
        return LayoutText(fonts, text, style, width, height, 1.0f);
    }
    // A line is stored as pieces, split for instance where the font changes. Joining them gives
    // the line's text, and a blank line gives an empty string.
    static std::vector<std::string> Lines(const TextLayout& l) {
        std::vector<std::string> out;
        for (const TextLine& line : l.lines) {
            std::string s;
            for (const TextPiece& p : line.pieces) s += p.text;
            out.push_back(s);
        }
        return out;
    }
    FontSet fonts;
};

}  // namespace

TEST_F(TextLayoutTest, ChineseWrapsBetweenAnyCharacters) {
    // CJK glyphs advance one em, so 50 px holds two 20 px characters.
    TextLayout l = Layout("一二三四五六七八九十", 50);
    EXPECT_EQ(Lines(l), (std::vector<std::string>{"一二", "三四", "五六", "七八", "九十"}));
    for (const TextLine& line : l.lines) EXPECT_LE(line.width, 50.5f);
}

TEST_F(TextLayoutTest, LatinWordsStayTogetherInMixedText) {
    float wordWidth = fonts.Width(FontFace::Text, 20, false, "price");
    float cjk = fonts.Width(FontFace::Text, 20, false, "价");
    // Room for "价格" and a bit: the Latin word must move whole to the next line.
    TextLayout l = Layout("价格price很高", 2 * cjk + wordWidth * 0.5f);
    EXPECT_EQ(Lines(l), (std::vector<std::string>{"价格", "price", "很高"}));

    // The 2 extra pixels let "hello big" fit despite rounding. The space at the break belongs to
    // neither line.
    TextLayout words = Layout("hello big world", fonts.Width(FontFace::Text, 20, false, "hello big") + 2);
    EXPECT_EQ(Lines(words), (std::vector<std::string>{"hello big", "world"}));
}

TEST_F(TextLayoutTest, WordWiderThanTheLineBreaksBetweenLetters) {
    TextLayout l = Layout("abcdefghijklmnopqrstuvwxyz", 60);
    ASSERT_GT(l.lines.size(), 2u);
    std::string joined;
    // Joining the lines must give back the alphabet, so a break may not lose, repeat or insert a
    // letter.
    for (const auto& s : Lines(l)) joined += s;
    EXPECT_EQ(joined, "abcdefghijklmnopqrstuvwxyz");
    for (const TextLine& line : l.lines) EXPECT_LE(line.width, 60.5f);
}

TEST_F(TextLayoutTest, ClosingPunctuationNeverStartsALine) {
    // 65 pixels hold three 20-pixel characters but not the comma after them. The third character
    // has to move down with the comma, which leaves two on the first line.
    TextLayout l = Layout("一二三，四五", 3 * 20 + 5);
    for (const auto& s : Lines(l)) EXPECT_NE(s.rfind("，", 0), 0u) << s;
    EXPECT_EQ(Lines(l).front(), "一二");
}

TEST_F(TextLayoutTest, ExplicitBreaksAndOverflow) {
    EXPECT_EQ(Lines(Layout("a\n\nb", 0)), (std::vector<std::string>{"a", "", "b"}));
    TextStyle overflow;
    overflow.hOverflow = HorizontalOverflow::Overflow;
    // Six characters need about 120 pixels, four times the box, yet Overflow keeps them on one
    // line.
    EXPECT_EQ(Layout("一二三四五六", 30, 0, overflow).lines.size(), 1u);
}

TEST_F(TextLayoutTest, AlignsInsideTheBox) {
    TextStyle s;
    s.hAlign = HAlign::Right;
    s.vAlign = VAlign::Lower;
    TextLayout right = Layout("一二", 200, 100, s);
    // With two characters about 40 wide in a box of 200, the right offset is about 160 and the
    // centred one about 80.
    EXPECT_NEAR(right.lines[0].offsetX, 200 - right.lines[0].width, 0.01);
    EXPECT_NEAR(right.offsetY, 100 - right.height, 0.01);
    s.hAlign = HAlign::Center;
    s.vAlign = VAlign::Middle;
    TextLayout centre = Layout("一二", 200, 100, s);
    EXPECT_NEAR(centre.lines[0].offsetX, (200 - centre.lines[0].width) / 2, 0.01);
    EXPECT_NEAR(centre.offsetY, (100 - centre.height) / 2, 0.01);
}

TEST_F(TextLayoutTest, TruncatesLinesBelowTheBoxButKeepsTheFirst) {
    float line = static_cast<float>(fonts.LineHeight(20, false));
    TextLayout l = Layout("一\n二\n三\n四", 100, line * 2);
    EXPECT_TRUE(l.truncated);
    EXPECT_EQ(Lines(l), (std::vector<std::string>{"一", "二"}));
    // A box 5 high is lower than a single line, but the first line is still kept.
    EXPECT_EQ(Layout("一\n二", 100, 5).lines.size(), 1u);
}

TEST_F(TextLayoutTest, EmojiGoToTheEmojiFont) {
    ASSERT_TRUE(fonts.HasEmojiFont());
    struct {
        const char* text;
        FontFace face;
    } cases[] = {
        {"😀", FontFace::Emoji},
        {"🍜", FontFace::Emoji},
        {"❤️", FontFace::Emoji},
        {"👍🏽", FontFace::Emoji},
        {"👨‍👩‍👧", FontFace::Emoji},
        {"🇨🇳", FontFace::Emoji},
        {"⭐", FontFace::Emoji},
        {"1️⃣", FontFace::Emoji},
        {"中", FontFace::Text},
        {"A", FontFace::Text},
        {"☆", FontFace::Text},
        {"©︎", FontFace::Text},
        {"❤︎", FontFace::Emoji},  // the text font has no heart, so the emoji font still draws it
    };
    for (const auto& c : cases) {
        // Skin tones, joined families, flags and keycaps take several code points but must form
        // one cluster, or their parts would be drawn as separate signs.
        std::vector<Cluster> clusters = SplitClusters(c.text);
        ASSERT_EQ(clusters.size(), 1u) << c.text;
        EXPECT_EQ(fonts.FaceFor(c.text, clusters[0]), c.face) << c.text;
    }
    // Inside a string each emoji becomes its own piece, the text around it stays with the text font.
    TextLayout l = Layout("收益😀+5", 0);
    ASSERT_EQ(l.lines.size(), 1u);
    ASSERT_EQ(l.lines[0].pieces.size(), 3u);
    EXPECT_EQ(l.lines[0].pieces[0].face, FontFace::Text);
    EXPECT_EQ(l.lines[0].pieces[1].face, FontFace::Emoji);
    EXPECT_EQ(l.lines[0].pieces[1].text, "😀");
    EXPECT_EQ(l.lines[0].pieces[2].face, FontFace::Text);
}

TEST_F(TextLayoutTest, BadUtf8StillLaysOut) {
    // The literal is split because "\xfeb" would be read as one hex escape. 0xFF and 0xFE never
    // occur in UTF-8, and the text ends after two bytes of a three-byte character.
    TextLayout l = Layout(std::string("a\xff\xfe"
                                      "b\xe4\xb8"),
                          0);
    EXPECT_EQ(l.lines.size(), 1u);
}

TEST_F(TextLayoutTest, WrapsTheSameAtEveryScale) {
    const std::string text = "今日订单：红烧肉×3，蓝莓派×12，and a few English words to wrap 😀 收益 +1.5K";
    TextStyle style;
    style.fontSize = 26;
    std::vector<std::string> reference = Lines(LayoutText(fonts, text, style, 300, 0, 1.0f));
    ASSERT_GT(reference.size(), 2u);
    // Scales such as 0.73 turn size 26 into 18.98, where rounding of glyph widths could move a
    // break if lines were measured in scaled pixels.
    for (float scale : {0.5f, 0.73f, 1.37f, 2.0f})
        EXPECT_EQ(Lines(LayoutText(fonts, text, style, 300, 0, scale)), reference) << scale;
}

namespace {
// A pop-up growing into place asks for a new pixel size every frame: the fonts kept open stay few,
// and a size closed on the way measures the same when it is opened again.
TEST_F(TextLayoutTest, FontSizesAskedForOnceCloseAgainAndReopenTheSame) {
    if (!fonts.HasTextFont()) GTEST_SKIP() << "no CJK font installed";
    int first = 0, h = 0;
    ASSERT_EQ(TTF_SizeUTF8(fonts.Text(20, false), "澡堂美食坊 Bath", &first, &h), 0);
    // Asks for three times as many sizes as may stay open, switching between bold and regular, so
    // fonts have to be closed along the way.
    for (int size = 21; size < 21 + 3 * FontSet::kMaxOpenText; ++size) {
        ASSERT_NE(fonts.Text(size, size % 2 == 0), nullptr);
        EXPECT_LE(fonts.OpenCount(), FontSet::kMaxOpenText);
    }
    int again = 0;
    // The font is fetched again instead of keeping the first pointer, since that font may have
    // been closed in the loop.
    ASSERT_EQ(TTF_SizeUTF8(fonts.Text(20, false), "澡堂美食坊 Bath", &again, &h), 0);
    EXPECT_EQ(again, first);
}
}  // namespace
