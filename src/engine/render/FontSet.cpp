/*
 * Finds font files through fontconfig, opens them with SDL_ttf, splits UTF-8 text into clusters,
 * picks a font for each cluster and measures strings. Clusters from SplitClusters go to FaceFor,
 * whose answer is the face that Width takes. Each font file is mapped once and shared by its open
 * sizes, while open text fonts sit in a small least-recently-used cache. A pointer from Text can
 * therefore be closed by a later Text, Ascent, LineHeight, Width or FaceFor call that opens
 * another size. SDL_ttf must be initialised before a font is opened.
 */
#include "engine/render/FontSet.h"

#include <SDL_ttf.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/render/Utf8.h"

namespace engine::render {

namespace {

constexpr char32_t kZwj = 0x200D, kVs15 = 0xFE0E, kVs16 = 0xFE0F, kKeycap = 0x20E3;

bool IsSkinTone(char32_t c) {
    return c >= 0x1F3FB && c <= 0x1F3FF;
}
// The 26 regional indicators stand for letters, and two in a row make one flag.
bool IsRegionalIndicator(char32_t c) {
    return c >= 0x1F1E6 && c <= 0x1F1FF;
}
bool IsTag(char32_t c) {
    return c >= 0xE0020 && c <= 0xE007F;
}
bool IsCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x20D0 && c <= 0x20FF);
}

}  // namespace

FontFile FindFont(const std::string& pattern) {
    FontFile out;
    if (!FcInit()) return out;
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!pat) return out;
    // Both substitutions have to run before FcFontMatch, which expects a pattern with the
    // configuration rules and defaults filled in.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    if (match) {
        FcChar8* file = nullptr;
        int index = 0;
        // The string belongs to the match pattern, so it is copied into the path before that
        // pattern is destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch)
            out.path = reinterpret_cast<char*>(file);
        if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) out.index = index;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    return out;
}

bool IsEmojiCodePoint(char32_t c) {
    // The block from U+1F100 to U+1F1E5 is mostly plain enclosed letters and is excluded, apart
    // from the listed exceptions: U+1F130 gives false, U+1F170 and U+1F192 give true. The regional
    // indicators start just after it, at U+1F1E6, and count as emoji.
    if (c >= 0x1F000 && c <= 0x1FAFF)
        return !(c >= 0x1F100 && c <= 0x1F1E5 && c != 0x1F170 && c != 0x1F171 && c != 0x1F17E &&
                 c != 0x1F17F && c != 0x1F18E && !(c >= 0x1F191 && c <= 0x1F19A));
    // Characters below U+10000 whose default presentation is emoji.
    static constexpr char32_t kBmp[][2] = {
        {0x231A, 0x231B}, {0x23E9, 0x23EC}, {0x23F0, 0x23F0}, {0x23F3, 0x23F3}, {0x25FD, 0x25FE},
        {0x2614, 0x2615}, {0x2648, 0x2653}, {0x267F, 0x267F}, {0x2693, 0x2693}, {0x26A1, 0x26A1},
        {0x26AA, 0x26AB}, {0x26BD, 0x26BE}, {0x26C4, 0x26C5}, {0x26CE, 0x26CE}, {0x26D4, 0x26D4},
        {0x26EA, 0x26EA}, {0x26F2, 0x26F3}, {0x26F5, 0x26F5}, {0x26FA, 0x26FA}, {0x26FD, 0x26FD},
        {0x2705, 0x2705}, {0x270A, 0x270B}, {0x2728, 0x2728}, {0x274C, 0x274C}, {0x274E, 0x274E},
        {0x2753, 0x2755}, {0x2757, 0x2757}, {0x2795, 0x2797}, {0x27B0, 0x27B0}, {0x27BF, 0x27BF},
        {0x2B1B, 0x2B1C}, {0x2B50, 0x2B50}, {0x2B55, 0x2B55},
    };
    for (const auto& r : kBmp)
        if (c >= r[0] && c <= r[1]) return true;
    return false;
}

// Clusters are contiguous and cover the whole text, so each one begins where the last ended; an
// empty text gives none. DecodeUtf8 moves the position it is given past the code point it read.
std::vector<Cluster> SplitClusters(std::string_view s) {
    std::vector<Cluster> out;
    size_t pos = 0;
    while (pos < s.size()) {
        Cluster cl;
        cl.begin = pos;
        cl.first = DecodeUtf8(s, pos);
        bool pairedFlag = false;
        while (pos < s.size()) {
            // Decodes ahead on a copy of the position; pos moves only once the code point is
            // accepted, so a rejected one starts the next cluster.
            size_t next = pos;
            char32_t c = DecodeUtf8(s, next);
            if (c == kVs15 || c == kVs16 || c == kKeycap || IsSkinTone(c) || IsTag(c) || IsCombiningMark(c)) {
                // U+FE0E and combining marks join the cluster without making it emoji: "e" with
                // U+0301 stays text. For "1", U+FE0F, U+20E3 the result is one cluster of 1 + 3 +
                // 3 = 7 bytes, flagged by the U+FE0F.
                if (c != kVs15 && !IsCombiningMark(c)) cl.emojiSequence = true;
                pos = next;
            } else if (c == kZwj && next < s.size()) {
                DecodeUtf8(s, next);  // the joined code point belongs to this cluster
                cl.emojiSequence = true;
                pos = next;
            } else if (IsRegionalIndicator(cl.first) && IsRegionalIndicator(c) && !pairedFlag) {
                pairedFlag = true;
                cl.emojiSequence = true;
                pos = next;
            } else {
                break;
            }
        }
        // The inner loop flags only what follows the first code point, so a modifier at the very
        // start of the text is handled here.
        if (cl.first == kVs16 || IsSkinTone(cl.first)) cl.emojiSequence = true;  // stray modifiers
        cl.end = pos;
        out.push_back(cl);
    }
    return out;
}

FontSet::FontSet() {
    regular_ = FindFont("Noto Sans CJK SC:style=Regular");
    bold_ = FindFont("Noto Sans CJK SC:style=Bold");
    emoji_ = FindFont("Noto Color Emoji");
    // Fontconfig offers its nearest match even when the wanted family is absent, so the file name
    // is checked. A substitute text font is kept, but a substitute for the emoji font is dropped.
    auto check = [](FontFile& f, const char* what, const char* needle) {
        if (f.Valid() && f.path.filename().string().find(needle) == std::string::npos) {
            spdlog::error("font: {} not installed (fontconfig offers {})", what, f.path.string());
            if (std::string(needle) != "CJK") f = {};  // a text font is better than none
        } else if (!f.Valid()) {
            spdlog::error("font: {} not found through fontconfig", what);
        }
    };
    check(regular_, "Noto Sans CJK SC", "CJK");
    check(bold_, "Noto Sans CJK SC Bold", "CJK");
    check(emoji_, "Noto Color Emoji", "Emoji");
    // A match that is not a bold file is discarded, which makes Text() embolden the regular font
    // instead.
    if (bold_.path.filename().string().find("Bold") == std::string::npos) bold_ = {};
}

// Fonts are closed before the unmapping because they read from the mapped memory, and only while
// SDL_ttf is still initialised.
FontSet::~FontSet() {
    if (TTF_WasInit()) {
        for (auto& [key, open] : text_) TTF_CloseFont(open.font);
        if (emojiFont_) TTF_CloseFont(emojiFont_);
    }
    for (auto& [path, m] : mapped_) munmap(const_cast<void*>(m.data), m.size);
}

TTF_Font* FontSet::Open(const FontFile& file, int pixelSize) {
    auto it = mapped_.find(file.path.string());
    if (it == mapped_.end()) {
        Mapped m;
        int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && st.st_size > 0) {
            void* p = ::mmap(nullptr, static_cast<size_t>(st.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
            if (p != MAP_FAILED) {
                // Glyphs are read here and there: pages around one are not wanted resident.
                ::madvise(p, static_cast<size_t>(st.st_size), MADV_RANDOM);
                m = {p, static_cast<size_t>(st.st_size)};
            }
        }
        // The mapping stays valid after its descriptor is closed.
        if (fd >= 0) ::close(fd);
        // A failed mapping is stored too, as an empty entry, so later sizes go straight to opening
        // by path.
        it = mapped_.emplace(file.path.string(), m).first;
    }
    const Mapped& m = it->second;
    // unmappable, or too large for a memory stream: read it the usual way
    if (!m.data || m.size > static_cast<size_t>(std::numeric_limits<int>::max()))
        return TTF_OpenFontIndex(file.path.c_str(), pixelSize, file.index);
    // The stream reads the mapping in place without copying it, so the mapping must outlive the
    // font. The argument 1 below hands the stream to SDL_ttf, which frees it but not the memory.
    SDL_RWops* rw = SDL_RWFromConstMem(m.data, static_cast<int>(m.size));
    return rw ? TTF_OpenFontIndexRW(rw, 1, pixelSize, file.index) : nullptr;
}

TTF_Font* FontSet::Text(int pixelSize, bool bold, int outline) {
    pixelSize = std::clamp(pixelSize, 1, 1000);
    auto key = std::make_tuple(pixelSize, bold, outline);
    auto it = text_.find(key);
    if (it != text_.end()) {
        // Splicing moves the key to the front without invalidating the iterator stored in the
        // cache entry.
        textUse_.splice(textUse_.begin(), textUse_, it->second.use);
        return it->second.font;
    }
    const FontFile& file = bold && bold_.Valid() ? bold_ : regular_;
    TTF_Font* font = nullptr;
    if (file.Valid()) font = Open(file, pixelSize);
    if (!font) {
        spdlog::error("font: cannot open {} at {}px: {}", file.path.string(), pixelSize, TTF_GetError());
        return nullptr;
    }
    if (bold && !bold_.Valid()) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    if (outline > 0) TTF_SetFontOutline(font, outline);
    // Room is made before the new font is added, so the count never passes kMaxOpenText. Bold and
    // outlined variants take up places like any other size.
    while (static_cast<int>(text_.size()) >= kMaxOpenText) {
        auto oldest = text_.find(textUse_.back());
        TTF_CloseFont(oldest->second.font);
        text_.erase(oldest);
        textUse_.pop_back();
    }
    textUse_.push_front(key);
    text_.emplace(key, OpenText{font, textUse_.begin()});
    return font;
}

TTF_Font* FontSet::Emoji() {
    // A failed open is remembered, so it is neither retried nor logged again.
    if (emojiFont_ || emojiFailed_ || !emoji_.Valid()) return emojiFont_;
    // A bitmap font: the size argument picks the strike (0 = the only one Noto Color Emoji has).
    emojiFont_ = Open(emoji_, 0);
    if (!emojiFont_) {
        emojiFailed_ = true;
        spdlog::error("font: cannot open {}: {}", emoji_.path.string(), TTF_GetError());
    }
    return emojiFont_;
}

float FontSet::EmojiScale(int pixelSize) {
    TTF_Font* e = Emoji();
    if (!e) return 1.0f;
    // Noto Color Emoji's strike is 109 px per em with a 128 px tall bitmap; matching the em of the
    // text font makes emoji sit like CJK characters on the line.
    int strikeHeight = std::max(1, TTF_FontHeight(e));
    constexpr float kEmPerLine = 109.0f / 128.0f;
    // With a font height of 128 the divisor is 109, so a 32 px text scales emoji by 32 / 109,
    // about 0.29.
    return pixelSize / (strikeHeight * kEmPerLine);
}

FontFace FontSet::FaceFor(std::string_view utf8, const Cluster& cl) {
    // The emoji font is opened only for a text that may need it: opening it is a good part of the
    // first frame, and most screens show none.
    std::string_view text = utf8.substr(cl.begin, cl.end - cl.begin);
    // U+FE0E asks for the text form, which the text font may not have.
    bool wantsText = text.find("\xEF\xB8\x8E") != std::string_view::npos;
    if (!wantsText && (cl.emojiSequence || IsEmojiCodePoint(cl.first)))
        return Emoji() ? FontFace::Emoji : FontFace::Text;
    // Lower code points go to the text font unprobed, which keeps ordinary Latin text from opening
    // the emoji font.
    if (cl.first < 0x2000) return FontFace::Text;
    auto it = textHasGlyph_.find(cl.first);
    if (it == textHasGlyph_.end()) {
        // Which characters a font has does not depend on its size: any open size of it will do.
        TTF_Font* t = nullptr;
        // Borrowing an open regular font without outline avoids a Text() call that might evict
        // another size.
        for (const auto& [key, open] : text_)
            if (!std::get<1>(key) && std::get<2>(key) == 0) t = open.font;
        if (!t) t = Text(16, false);
        bool has = t && TTF_GlyphIsProvided32(t, cl.first);
        // Emoji() must come first in this test because it is what sets emojiFont_.
        if (!has && Emoji() && TTF_GlyphIsProvided32(emojiFont_, cl.first)) {
            it = textHasGlyph_.emplace(cl.first, false).first;
        } else {
            // True also covers a character that neither font has; the text font then draws its
            // missing-glyph box.
            it = textHasGlyph_.emplace(cl.first, true).first;
        }
    }
    return it->second ? FontFace::Text : FontFace::Emoji;
}

}  // namespace engine::render

namespace engine::render {

float FontSet::Width(FontFace face, int pixelSize, bool bold, std::string_view text) {
    std::string key;
    key.reserve(text.size() + 8);
    // Bold "ab" at 24 px gets the key "b24:ab". Without the colon, size 2 with "4x" and size 24
    // with "x" would collide. Emoji use size 0, so one strike measurement serves every size and is
    // scaled on return.
    key += face == FontFace::Emoji ? 'e' : (bold ? 'b' : 'r');
    key += std::to_string(face == FontFace::Emoji ? 0 : pixelSize);
    key += ':';
    key += text;
    // Clearing comes before the lookup, since it would invalidate the iterator.
    if (widths_.size() > 20000) widths_.clear();  // bounded; refills from the words on screen
    auto it = widths_.find(key);
    float w = 0;
    if (it != widths_.end()) {
        w = it->second;
    } else {
        TTF_Font* font = face == FontFace::Emoji ? Emoji() : Text(pixelSize, bold);
        int iw = 0, ih = 0;
        // The view need not end in a null, which SDL_ttf requires, hence the copy. A failed
        // measurement is remembered as width 0.
        if (font && TTF_SizeUTF8(font, std::string(text).c_str(), &iw, &ih) == 0) w = static_cast<float>(iw);
        widths_.emplace(std::move(key), w);
    }
    return face == FontFace::Emoji ? w * EmojiScale(pixelSize) : w;
}

int FontSet::Ascent(int pixelSize, bool bold) {
    TTF_Font* f = Text(pixelSize, bold);
    // Without a font the pixel size stands in, so layout still gets a usable number.
    return f ? TTF_FontAscent(f) : pixelSize;
}

int FontSet::LineHeight(int pixelSize, bool bold) {
    TTF_Font* f = Text(pixelSize, bold);
    return f ? TTF_FontHeight(f) : pixelSize;
}

}  // namespace engine::render

#if defined(__SANITIZE_ADDRESS__)
// fontconfig 2.14 leaks a few bytes while parsing its XML configuration, once per process; keep the
// leak checker for our own allocations.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
#endif
