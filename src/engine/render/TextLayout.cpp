/*
 * Turns styled text into positioned lines of drawable pieces. LayoutText first has MakeAtoms cut
 * the parsed runs into words, spaces and newlines, then gathers words that must stay together into
 * groups and fills lines with them. A last pass adds font metrics, merges atoms of like style into
 * pieces, cuts off what does not fit the height and computes the alignment shifts. Two widths
 * travel with an atom throughout: canvas units decide where lines break, pixels decide where
 * glyphs go. The work goes strictly forward, and nothing is kept between calls.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Utf8.h"

namespace engine::render {

namespace {

// Characters in these ranges stand as atoms of their own, so a line may break on either side of
// them unless punctuation glues them. The ranges also take in Hangul syllables and the fullwidth
// forms, so a fullwidth Latin letter breaks like an ideograph.
bool IsCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Characters that must not begin a line (they close what stands before them).
bool IsClosingPunct(char32_t c) {
    switch (c) {
        case U'，':
        case U'。':
        case U'、':
        case U'；':
        case U'：':
        case U'？':
        case U'！':
        case U'）':
        case U'》':
        case U'」':
        case U'』':
        case U'】':
        case U'〉':
        case U'”':
        case U'’':
        case U'…':
        case U'～':
        case U'％':
        case U'．':
        case U',':
        case U'.':
        case U'!':
        case U'?':
        case U';':
        case U':':
        case U')':
        case U']':
        case U'}':
        case U'%':
            return true;
        default:
            return false;
    }
}

// Characters that must not end a line.
bool IsOpeningPunct(char32_t c) {
    switch (c) {
        case U'（':
        case U'《':
        case U'「':
        case U'『':
        case U'【':
        case U'〈':
        case U'“':
        case U'‘':
        case U'(':
        case U'[':
        case U'{':
            return true;
        default:
            return false;
    }
}

enum class AtomKind : uint8_t { Word, Space, Newline };

// The smallest unit the line filler moves about. A change of style starts a new atom even inside a
// word; the glued flag then keeps the parts on one line.
struct Atom {
    std::string text;
    FontFace face = FontFace::Text;
    // Rounded from size times scale and never below 1, so a tiny scale still asks the font for a
    // real size.
    int px = 1;
    float size = 1;  // canvas units
    Color color;
    bool bold = false;
    AtomKind kind = AtomKind::Word;
    bool glued = false;     // no line break allowed before this atom
    bool openWord = false;  // Latin word that may take more characters
    float width = 0;        // pixels at the layout's scale
    float unitWidth = 0;    // canvas units, measured at scale 1: line breaks are decided on this
    // Left edge in pixels from the start of the line, set when the atom is placed.
    float x = 0;
};

// Compares the pixel size, not the canvas size: two sizes that round to the same pixels may share
// an atom.
bool SameStyle(const Atom& a, const Atom& b) {
    return a.face == b.face && a.px == b.px && a.color == b.color && a.bold == b.bold;
}

// Line breaks are chosen from widths at scale 1 so that a text wraps the same at every window size and
// exactly as MeasureText predicts; the pixel widths then place the glyphs.
void MeasureAtom(FontSet& fonts, Atom& a) {
    a.width = fonts.Width(a.face, a.px, a.bold, a.text);
    // Size 28.5 is measured at 29 px and the result multiplied by 28.5 / 29. When the layout
    // already uses that pixel size, the first measurement serves for both widths.
    int unitPx = std::max(1, static_cast<int>(std::lround(a.size)));
    a.unitWidth = unitPx == a.px ? a.width : fonts.Width(a.face, unitPx, a.bold, a.text);
    a.unitWidth *= a.size / unitPx;  // fractional sizes scale the nearest whole one
}

// Glue follows two rules: closing punctuation sticks to the word before it, and whatever follows
// opening punctuation sticks to that. For "（你好）" this gives （, 你 glued, 好 free and ） glued, so the
// only possible break is between 你 and 好.
std::vector<Atom> MakeAtoms(FontSet& fonts, std::string_view text, const TextStyle& style, float scale) {
    std::vector<Atom> atoms;
    // Set when the last word cluster was opening punctuation. It outlives the run, so the rule
    // also holds across a style change; a space or newline clears it.
    bool gluePending = false;
    for (const TextRun& run : ParseRichText(text, style.color, style.bold, style.fontSize, style.richText)) {
        int px = std::max(1, static_cast<int>(std::lround(run.size * scale)));
        for (const Cluster& cl : SplitClusters(run.text)) {
            std::string_view piece = std::string_view(run.text).substr(cl.begin, cl.end - cl.begin);
            if (cl.first == 0xFFFD) piece = "\xEF\xBF\xBD";  // bad bytes show as one replacement mark
            Atom a;
            a.px = px;
            a.size = run.size;
            a.color = run.color;
            a.bold = run.bold;
            if (cl.first == '\r') continue;
            if (cl.first == '\n') {
                a.kind = AtomKind::Newline;
                atoms.push_back(a);
                gluePending = false;
                continue;
            }
            if (cl.first == ' ' || cl.first == '\t' || cl.first == 0x3000) {
                a.kind = AtomKind::Space;
                // A tab becomes one ordinary space; the ideographic space keeps its own character
                // and so its own width.
                a.text = cl.first == 0x3000 ? std::string(piece) : std::string(" ");
                if (!atoms.empty() && atoms.back().kind == AtomKind::Space && SameStyle(atoms.back(), a))
                    atoms.back().text += a.text;
                else
                    atoms.push_back(a);
                gluePending = false;
                continue;
            }
            a.face = fonts.FaceFor(run.text, cl);
            bool standalone = a.face == FontFace::Emoji || IsCjk(cl.first);
            bool prevWord = !atoms.empty() && atoms.back().kind == AtomKind::Word;
            // The last condition covers a word whose style changes midway: "foo" followed by a
            // bold "bar" makes two atoms, but the second may not start a line.
            a.glued = gluePending ||
                      (prevWord && (IsClosingPunct(cl.first) || (!standalone && atoms.back().openWord)));
            gluePending = IsOpeningPunct(cl.first);
            // Punctuation inside Latin text joins here too, since the atom before it is still
            // open: "3.14" and "Hello," each end up as a single atom.
            if (!standalone && prevWord && atoms.back().openWord && SameStyle(atoms.back(), a)) {
                atoms.back().text += piece;
                continue;
            }
            a.text = std::string(piece);
            // Punctuation that starts an atom leaves it closed, so the next letter opens a new
            // atom and is held to it only by glue.
            a.openWord = !standalone && !IsOpeningPunct(cl.first) && !IsClosingPunct(cl.first);
            atoms.push_back(std::move(a));
        }
    }
    // Measuring waits until the merging is over, so a word is measured as a whole and once, not
    // letter by letter. Newlines keep width zero.
    for (Atom& a : atoms)
        if (a.kind != AtomKind::Newline) MeasureAtom(fonts, a);
    return atoms;
}

// Splits a word too wide for any line into its characters so it can wrap anywhere.
std::vector<Atom> SplitWord(FontSet& fonts, const Atom& word) {
    std::vector<Atom> out;
    for (const Cluster& cl : SplitClusters(word.text)) {
        Atom a = word;
        a.text = word.text.substr(cl.begin, cl.end - cl.begin);
        // Inside a split word the punctuation rules are given up: any character may start a line.
        a.glued = false;
        MeasureAtom(fonts, a);
        out.push_back(std::move(a));
    }
    if (!out.empty()) out.front().glued = word.glued;
    return out;
}

// A line while it is being filled. Both widths grow with each placed atom, including the spaces
// between words; emptyPx and emptyBold give a line without atoms its height.
struct LineBuild {
    std::vector<Atom> atoms;
    float width = 0;      // pixels
    float unitWidth = 0;  // canvas units
    int emptyPx = 0;      // size of an empty line
    bool emptyBold = false;
};

}  // namespace

TextLayout LayoutText(FontSet& fonts, std::string_view text, const TextStyle& style, float boxWidth,
                      float boxHeight, float scale) {
    TextLayout layout;
    layout.boxWidth = std::max(0.0f, boxWidth * scale);
    layout.boxHeight = std::max(0.0f, boxHeight * scale);
    // Without wrapping, or without a box width, the limit is infinite and only newlines start a
    // new line.
    const bool wrap = style.hOverflow == HorizontalOverflow::Wrap && boxWidth > 0;
    // The quarter unit of tolerance keeps rounding in the summed widths from wrapping a text whose
    // box was sized to its measured width.
    const float maxWidth = wrap ? boxWidth + 0.25f : std::numeric_limits<float>::infinity();  // canvas units
    const int basePx = std::max(1, static_cast<int>(std::lround(style.fontSize * scale)));

    std::vector<Atom> atoms = MakeAtoms(fonts, text, style, scale);

    // There is a line from the start, so even a text without atoms gets the height of one line at
    // the base size.
    std::vector<LineBuild> lines(1);
    lines.back().emptyPx = basePx;
    lines.back().emptyBold = style.bold;
    // Spaces wait here until the next word shows whether it stays on the line. If it does, they
    // are placed before it; if a new line starts, they are dropped.
    std::vector<Atom> pendingSpaces;
    float pendingWidth = 0;
    auto newLine = [&](int px, bool bold) {
        lines.emplace_back();
        lines.back().emptyPx = px;
        lines.back().emptyBold = bold;
        pendingSpaces.clear();
        pendingWidth = 0;
    };
    // Moves the waiting spaces and then the group to the end of the current line. It makes no
    // width check, so callers must have decided on the line before.
    auto place = [&](std::vector<Atom>& group) {
        LineBuild& line = lines.back();
        for (Atom& s : pendingSpaces) {
            s.x = line.width;
            line.width += s.width;
            line.unitWidth += s.unitWidth;
            line.atoms.push_back(std::move(s));
        }
        pendingSpaces.clear();
        pendingWidth = 0;
        for (Atom& a : group) {
            a.x = line.width;
            line.width += a.width;
            line.unitWidth += a.unitWidth;
            line.atoms.push_back(std::move(a));
        }
    };

    // Atoms are placed in groups that may not be broken apart (a word with its punctuation).
    for (size_t i = 0; i < atoms.size();) {
        Atom& first = atoms[i];
        if (first.kind == AtomKind::Newline) {
            // The new line takes the newline's own size, so a blank line inside large text is as
            // tall as that text.
            newLine(first.px, first.bold);
            ++i;
            continue;
        }
        if (first.kind == AtomKind::Space) {
            pendingWidth += first.unitWidth;
            pendingSpaces.push_back(first);
            ++i;
            continue;
        }
        size_t j = i + 1;
        float groupWidth = first.unitWidth;
        // A space or newline ends the group, as does a word that is not glued.
        while (j < atoms.size() && atoms[j].kind == AtomKind::Word && atoms[j].glued)
            groupWidth += atoms[j++].unitWidth;
        // The atoms are moved out of the list here, so the group's width had to be summed first
        // and `first` must not be read below.
        std::vector<Atom> group(std::make_move_iterator(atoms.begin() + static_cast<std::ptrdiff_t>(i)),
                                std::make_move_iterator(atoms.begin() + static_cast<std::ptrdiff_t>(j)));
        i = j;
        LineBuild& line = lines.back();
        // With a limit of 100.25, a line at 70, a waiting space of 6 and a group of 30 make 106,
        // so the group goes to a new line. An empty line is never left behind for a word that is
        // too wide.
        if (!line.atoms.empty() && line.unitWidth + pendingWidth + groupWidth > maxWidth) {
            newLine(group.front().px, group.front().bold);
        }
        // Asks lines.back() again because newLine may have reallocated the vector, which leaves
        // `line` dangling.
        if (groupWidth <= maxWidth || !lines.back().atoms.empty()) {
            place(group);
            continue;
        }
        // Wider than a whole line: wrap it character by character.
        std::vector<Atom> chars;
        for (const Atom& a : group) {
            std::vector<Atom> split = SplitWord(fonts, a);
            chars.insert(chars.end(), std::make_move_iterator(split.begin()),
                         std::make_move_iterator(split.end()));
        }
        for (Atom& c : chars) {
            // The check for an empty line guarantees progress: a character wider than the box
            // still gets a line to itself.
            if (!lines.back().atoms.empty() && lines.back().unitWidth + c.unitWidth > maxWidth)
                newLine(c.px, c.bold);
            std::vector<Atom> one;
            one.push_back(std::move(c));
            place(one);
        }
    }
    // Spaces at the very end still count (a typed trailing space should move the caret).
    if (!pendingSpaces.empty()) {
        std::vector<Atom> none;
        place(none);
    }

    // Metrics, pieces and alignment.
    float y = 0;
    for (size_t li = 0; li < lines.size(); ++li) {
        LineBuild& lb = lines[li];
        TextLine line;
        float ascent = 0, height = 0;
        // The tallest atom sets the ascent and height, so mixed sizes on one line can share a
        // baseline.
        for (const Atom& a : lb.atoms) {
            ascent = std::max(ascent, static_cast<float>(fonts.Ascent(a.px, a.bold)));
            height = std::max(height, static_cast<float>(fonts.LineHeight(a.px, a.bold)));
        }
        if (lb.atoms.empty()) {
            ascent = static_cast<float>(fonts.Ascent(lb.emptyPx, lb.emptyBold));
            height = static_cast<float>(fonts.LineHeight(lb.emptyPx, lb.emptyBold));
        }
        // Trailing spaces of a wrapped line do not count for alignment.
        float width = lb.width;
        if (li + 1 < lines.size())
            for (size_t k = lb.atoms.size(); k-- > 0 && lb.atoms[k].kind == AtomKind::Space;)
                width -= lb.atoms[k].width;
        line.width = std::max(0.0f, width);
        line.ascent = ascent;
        line.height = height * style.lineSpacing;
        line.y = y;
        for (Atom& a : lb.atoms) {
            if (!line.pieces.empty()) {
                TextPiece& last = line.pieces.back();
                // Only text-face pieces merge; emoji stay one piece each. Spaces carry the text
                // face, so words and the spaces between them usually become one piece.
                if (last.face == a.face && last.pixelSize == a.px && last.color == a.color &&
                    last.bold == a.bold && a.face == FontFace::Text) {
                    last.text += a.text;
                    // Taken from the atom's right edge rather than by measuring the joined text,
                    // so the pieces after it still line up.
                    last.width = a.x + a.width - last.x;
                    continue;
                }
            }
            TextPiece p;
            p.text = std::move(a.text);
            p.face = a.face;
            p.pixelSize = a.px;
            p.color = a.color;
            p.bold = a.bold;
            p.x = a.x;
            p.width = a.width;
            line.pieces.push_back(std::move(p));
        }
        // A wrapped line's trailing spaces draw nothing.
        while (li + 1 < lines.size() && !line.pieces.empty() &&
               line.pieces.back().text.find_first_not_of(' ') == std::string::npos)
            line.pieces.pop_back();
        bool last = li + 1 == lines.size();
        float advance = last ? height : line.height;
        // A line is dropped when less than about four fifths of its height fits. In a box of 100
        // px with lines of 40 px, the third starts at 80 and needs 112, so it goes, and everything
        // after it. The first line stays however low the box is.
        if (style.vOverflow == VerticalOverflow::Truncate && boxHeight > 0 && li > 0 &&
            y + height * 0.8f > layout.boxHeight + 0.5f) {
            layout.truncated = true;
            break;
        }
        y += advance;
        layout.width = std::max(layout.width, line.width);
        layout.lines.push_back(std::move(line));
    }
    if (!layout.lines.empty()) {
        const TextLine& lastLine = layout.lines.back();
        // Takes the spacing off the last line, since no line follows it. Two lines of 40 px at
        // spacing 1.5 give 60 + 60 / 1.5 = 100. The floor of 0.01 avoids a division by zero.
        layout.height = lastLine.y + lastLine.height / std::max(style.lineSpacing, 0.01f);
    }

    // Without a box width the lines align against the widest of them.
    float alignWidth = boxWidth > 0 ? layout.boxWidth : layout.width;
    for (TextLine& line : layout.lines) {
        switch (style.hAlign) {
            case HAlign::Left:
                line.offsetX = 0;
                break;
            case HAlign::Center:
                // In a box of 200 px a line of 120 px is shifted by 40. A line wider than the box
                // gets a negative shift and sticks out equally on both sides.
                line.offsetX = (alignWidth - line.width) * 0.5f;
                break;
            case HAlign::Right:
                line.offsetX = alignWidth - line.width;
                break;
        }
    }
    // The same rule applied to the block as a whole; text taller than its box can get a negative
    // offset here.
    float alignHeight = boxHeight > 0 ? layout.boxHeight : layout.height;
    switch (style.vAlign) {
        case VAlign::Upper:
            layout.offsetY = 0;
            break;
        case VAlign::Middle:
            layout.offsetY = (alignHeight - layout.height) * 0.5f;
            break;
        case VAlign::Lower:
            layout.offsetY = alignHeight - layout.height;
            break;
    }
    return layout;
}

}  // namespace engine::render
