#pragma once

#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace engine::render {

enum class FontFace : uint8_t { Text, Emoji };

// A font file and the face index inside it (CJK fonts ship as collections).
struct FontFile {
    std::filesystem::path path;
    int index = 0;
    bool Valid() const { return !path.empty(); }
};

// Asks fontconfig for the best match of a pattern such as "Noto Sans CJK SC:bold". Empty if none.
FontFile FindFont(const std::string& pattern);

// One grapheme-ish cluster of the input: a single code point, or an emoji sequence kept whole
// (ZWJ joins, variation selectors, skin tones, keycaps, flag pairs, tag sequences).
struct Cluster {
    size_t begin = 0, end = 0;   // byte range in the UTF-8 text
    char32_t first = 0;          // leading code point
    bool emojiSequence = false;  // looks like emoji by its form (U+FE0F, ZWJ, modifiers, keycap, flags)
};
std::vector<Cluster> SplitClusters(std::string_view utf8);

// The fonts the text renderer uses: Noto Sans CJK SC (regular and bold) for text and Noto Color
// Emoji for emoji, found through fontconfig. Opened fonts are cached per face, pixel size and outline.
class FontSet {
public:
    FontSet();  // looks the fonts up; logs an error when one is missing
    ~FontSet();
    FontSet(const FontSet&) = delete;
    FontSet& operator=(const FontSet&) = delete;

    bool HasTextFont() const { return regular_.Valid(); }
    bool HasEmojiFont() const { return emoji_.Valid(); }

    // Which font draws this cluster: emoji ranges and emoji sequences go to the emoji font; anything
    // else, and a cluster with U+FE0E (text form wanted), to the text font if it has the glyph, else
    // to the emoji font if that has it, else the text font (which shows its missing-glyph box).
    FontFace FaceFor(std::string_view utf8, const Cluster& cluster);

    // Text font at a pixel size (1..), bold or not, with an outline width in pixels (0 for none).
    // The pointer stays valid while fewer than kMaxOpenText other sizes are asked for.
    TTF_Font* Text(int pixelSize, bool bold, int outline = 0);
    // The emoji font at its fixed bitmap strike; scale its glyphs by EmojiScale(pixelSize).
    TTF_Font* Emoji();
    // Factor from the emoji strike to a text line of `pixelSize`: emoji are drawn as tall as the
    // text font's ascent plus descent at that size.
    float EmojiScale(int pixelSize);

    // Advance width in pixels of `text` drawn with one face; emoji are measured at the strike and
    // scaled. Results are remembered, since layout asks for the same words over and over.
    float Width(FontFace face, int pixelSize, bool bold, std::string_view text);
    // Line metrics at a pixel size: ascent and full height (ascent + descent) of the text font.
    int Ascent(int pixelSize, bool bold);
    int LineHeight(int pixelSize, bool bold);

    int OpenCount() const { return static_cast<int>(text_.size()); }
    // Text fonts kept open. Each open size of the CJK font holds about 2 MB (its tables and glyph
    // cache), and a pop-up growing into place asks for a new size every frame; texts are drawn
    // from the text cache, so a font is needed only to lay out or rasterise a new text. The least
    // recently used sizes close beyond this.
    static constexpr int kMaxOpenText = 6;

private:
    // A font file mapped into memory once: every size opens from the mapping, so opening another
    // size costs no file reads.
    struct Mapped {
        const void* data = nullptr;
        size_t size = 0;
    };
    TTF_Font* Open(const FontFile& file, int pixelSize);

    FontFile regular_, bold_, emoji_;
    std::map<std::string, Mapped> mapped_;
    using TextKey = std::tuple<int, bool, int>;
    struct OpenText {
        TTF_Font* font = nullptr;
        std::list<TextKey>::iterator use;
    };
    std::map<TextKey, OpenText> text_;
    std::list<TextKey> textUse_;  // most recently asked for first
    TTF_Font* emojiFont_ = nullptr;
    bool emojiFailed_ = false;
    std::map<char32_t, bool> textHasGlyph_;
    std::unordered_map<std::string, float> widths_;
};

// True for code points drawn as emoji by default (pictographs, emoticons, transport, flags ...).
bool IsEmojiCodePoint(char32_t c);

}  // namespace engine::render
