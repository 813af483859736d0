/*
 * Turns a string with inline b, color and size tags into runs of text that each have one color,
 * weight and size. ParseRichText looks for '<', passes what stands before the matching '>' to
 * ParseTag, and feeds text and tags in order to a Builder, which keeps the open tags on a stack
 * above the base style. Anything that does not parse as a tag stays in the text as written, so
 * malformed markup is shown and raises no error. Text must reach the Builder before the tag that
 * follows it, because a run takes the style in force when it is added.
 */
#include "engine/render/RichText.h"

#include <charconv>
#include <optional>

namespace engine::render {

namespace {

enum class TagKind { Bold, Color, Size };

// Only the field that belongs to `kind` carries meaning; Current() reads no other.
struct OpenTag {
    TagKind kind;
    Color color;
    float size = 0;
};

struct Tag {
    bool closing = false;
    OpenTag open{};
};

// Longest tag we look at; anything longer is text.
constexpr size_t kMaxTag = 40;

// The length check keeps a lone quote from counting as both the opening and the closing one.
// Unmatched quotes stay in the value.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

std::optional<float> ParseSize(std::string_view v) {
    if (v.size() > 2 && v.substr(v.size() - 2) == "px") v.remove_suffix(2);
    float out = 0;
    auto [ptr, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    // The whole value must be a number, so "12pt" fails at 'p'. Writing !(out > 0) also turns away
    // NaN, which from_chars accepts.
    if (ec != std::errc() || ptr != v.data() + v.size() || !(out > 0) || out > 1000) return std::nullopt;
    return out;
}

// `body` is what stands between '<' and '>'.
std::optional<Tag> ParseTag(std::string_view body) {
    Tag tag;
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        body.remove_prefix(1);
        if (body == "b")
            tag.open.kind = TagKind::Bold;
        else if (body == "color")
            tag.open.kind = TagKind::Color;
        else if (body == "size")
            tag.open.kind = TagKind::Size;
        else
            return std::nullopt;
        return tag;
    }
    if (body == "b") {
        tag.open.kind = TagKind::Bold;
        return tag;
    }
    size_t eq = body.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view name = body.substr(0, eq), value = Unquote(body.substr(eq + 1));
    if (name == "color") {
        auto c = ParseColor(value);
        if (!c) return std::nullopt;
        tag.open.kind = TagKind::Color;
        tag.open.color = *c;
        return tag;
    }
    if (name == "size") {
        auto s = ParseSize(value);
        if (!s) return std::nullopt;
        tag.open.kind = TagKind::Size;
        tag.open.size = *s;
        return tag;
    }
    return std::nullopt;
}

class Builder {
public:
    Builder(Color c, bool b, float s) : baseColor_(c), baseBold_(b), baseSize_(s) {}

    void Text(std::string_view t) {
        if (t.empty()) return;
        TextRun style = Current();
        // Equal neighbours merge, so "a<b></b>c" gives the single run "ac".
        if (!runs_.empty() && runs_.back().color == style.color && runs_.back().bold == style.bold &&
            runs_.back().size == style.size) {
            runs_.back().text.append(t);
            return;
        }
        style.text = std::string(t);
        runs_.push_back(std::move(style));
    }
    bool Apply(const Tag& tag) {
        if (!tag.closing) {
            stack_.push_back(tag.open);
            return true;
        }
        // Close the innermost open tag of that kind, even when others opened after it are still
        // open: the text then reads as the writer meant.
        for (size_t i = stack_.size(); i-- > 0;) {
            if (stack_[i].kind == tag.open.kind) {
                // Tags opened later stay in force: in "<b><size=20>x</b>y", y is no longer bold
                // but keeps size 20.
                stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }
    bool IsOpen(TagKind kind) const {
        for (const OpenTag& t : stack_)
            if (t.kind == kind) return true;
        return false;
    }
    std::vector<TextRun> Take() { return std::move(runs_); }

private:
    TextRun Current() const {
        TextRun r{{}, baseColor_, baseBold_, baseSize_};
        // Walks from outermost to innermost, so the latest color or size wins and closing it
        // brings back the one around it.
        for (const OpenTag& t : stack_) {
            switch (t.kind) {
                case TagKind::Bold:
                    r.bold = true;
                    break;
                case TagKind::Color:
                    r.color = t.color;
                    break;
                case TagKind::Size:
                    r.size = t.size;
                    break;
            }
        }
        return r;
    }

    Color baseColor_;
    bool baseBold_;
    float baseSize_;
    std::vector<OpenTag> stack_;
    std::vector<TextRun> runs_;
};

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, bool baseBold, float baseSize,
                                   bool richText) {
    Builder out(baseColor, baseBold, baseSize);
    if (!richText) {
        out.Text(text);
        return out.Take();
    }
    // plainStart marks the first character not yet given to the Builder. Paths that only advance i
    // leave it alone, so a rejected tag goes out with its surrounding text.
    size_t plainStart = 0, i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            ++i;
            continue;
        }
        // Stopping at either bracket lets a stray '<' give way to a real tag: in "1 < 2 <b>x" the
        // first stays text.
        size_t close = text.find_first_of("<>", i + 1);
        if (close == std::string_view::npos || text[close] != '>' || close - i - 1 > kMaxTag) {
            ++i;
            continue;
        }
        auto tag = ParseTag(text.substr(i + 1, close - i - 1));
        if (!tag) {
            ++i;
            continue;
        }
        // Flush the plain text before the tag under the style in force before it.
        std::string_view before = text.substr(plainStart, i - plainStart);
        if (tag->closing && !out.IsOpen(tag->open.kind)) {  // a closing tag with nothing open stays text
            ++i;
            continue;
        }
        out.Text(before);
        out.Apply(*tag);
        i = close + 1;
        plainStart = i;
    }
    // Tags still open here simply apply to the end; empty input yields no runs.
    out.Text(text.substr(plainStart));
    return out.Take();
}

// The style passed in is arbitrary, since only the text of the runs is kept.
std::string StripRichText(std::string_view text) {
    std::string s;
    for (const TextRun& r : ParseRichText(text, colors::kBlack, false, 1.0f)) s += r.text;
    return s;
}

}  // namespace engine::render
