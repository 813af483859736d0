/*
 * Starts tweens that drive widget properties and typed text, handing each one to the tween manager
 * before returning it. The property tweens go through To, with getters and setters that capture
 * the raw widget pointer; this holds because the widget is also the tween's target, so the tween
 * dies with it. Typed text has its own tween class, which turns eased progress into a count of
 * code points and rebuilds the visible prefix whenever that count changes.
 */
#include "engine/tween/WidgetTweens.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/render/RichText.h"
#include "engine/render/Utf8.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine::tween {

std::shared_ptr<Tweener<float>> Fade(CanvasGroup* group, float to, float duration) {
    return To<float>(
        group, [group] { return group->alpha(); }, [group](const float& a) { group->SetAlpha(a); }, to,
        duration);
}

std::shared_ptr<Tweener<float>> Fade(Graphic* graphic, float to, float duration) {
    return To<float>(
        graphic, [graphic] { return graphic->color().a; },
        [graphic](const float& a) { graphic->SetAlpha(a); }, to, duration);
}

std::shared_ptr<Tweener<Color>> ColorTo(Graphic* graphic, Color to, float duration) {
    return To<Color>(
        graphic, [graphic] { return graphic->color(); }, [graphic](const Color& c) { graphic->SetColor(c); },
        to, duration);
}

std::shared_ptr<Tweener<float>> FillAmount(Image* image, float to, float duration) {
    return To<float>(
        image, [image] { return image->fillAmount(); }, [image](const float& f) { image->SetFillAmount(f); },
        to, duration);
}

namespace {
// Styles are compared against values no tag can produce, so every run that differs from the widget's
// own style gets its tags back.
constexpr render::Color kNoColor{1, 2, 3, 4};
constexpr float kNoSize = 0;

size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (size_t pos = 0; pos < s.size(); ++n) render::DecodeUtf8(s, pos);
    return n;
}

// The first `count` code points of s.
std::string_view FirstCodePoints(std::string_view s, size_t count) {
    // pos stops only between code points, so a multi-byte character is never split. A count beyond
    // the end yields all of s. The result is a view into s and must not outlive it.
    size_t pos = 0;
    for (size_t n = 0; n < count && pos < s.size(); ++n) render::DecodeUtf8(s, pos);
    return s.substr(0, pos);
}
}  // namespace

size_t VisibleLength(const std::string& text, bool richText) {
    return CodePoints(richText ? render::StripRichText(text) : text);
}

// Cuts by visible characters, so tags cost nothing: three characters of "<b>Hello</b> you" give
// "<b>Hel</b>". Without rich text, tags count as ordinary characters.
std::string TypedPrefix(const std::string& text, size_t visible, bool richText) {
    if (!richText) return std::string(FirstCodePoints(text, visible));
    // Rebuilt from the parsed runs: each run written with exactly the tags its style needs.
    std::string out;
    size_t left = visible;
    for (const render::TextRun& run : render::ParseRichText(text, kNoColor, false, kNoSize)) {
        if (left == 0) break;
        std::string_view shown = FirstCodePoints(run.text, left);
        left -= CodePoints(shown);
        std::string open, close;
        if (!(run.color == kNoColor)) {
            open += fmt::format("<color=#{:02X}{:02X}{:02X}{:02X}>", run.color.r, run.color.g, run.color.b,
                                run.color.a);
            // Each closing tag goes in front of the earlier ones, so the tags close in reverse
            // order of opening.
            close = "</color>" + close;
        }
        if (run.bold) {
            open += "<b>";
            close = "</b>" + close;
        }
        if (run.size != kNoSize) {
            open += fmt::format("<size={}>", run.size);
            close = "</size>" + close;
        }
        out += open;
        out += shown;
        out += close;
    }
    return out;
}

namespace {
class Typewriter final : public Tween {
public:
    Typewriter(Text* widget, std::string text, float duration)
        : Tween(duration, Ease::Linear),
          widget_(widget),
          text_(std::move(text)),
          rich_(widget->richText()),
          total_(VisibleLength(text_, rich_)) {}

protected:
    void Render(float position) override {
        float progress = Eased(position);
        // The small addition absorbs float rounding: a product of 2.99999 counts as 3 characters,
        // not 2. Full progress bypasses the arithmetic so the last character cannot be lost.
        size_t shown = progress >= 1
                           ? total_
                           : std::min(total_, static_cast<size_t>(std::floor(progress * total_ + 1e-4f)));
        if (shown == shown_) return;
        shown_ = shown;
        // The finished text is the original string, not one rebuilt from runs, so its own markup
        // survives unchanged.
        widget_->SetText(shown >= total_ ? text_ : TypedPrefix(text_, shown, rich_));
    }

private:
    Text* widget_;
    // Declaration order matters here: total_ is computed from text_ and rich_, which must be
    // initialised before it.
    std::string text_;
    bool rich_;
    size_t total_;
    // No real count matches this value, so the first render writes to the widget even when zero
    // characters are due.
    size_t shown_ = static_cast<size_t>(-1);
};
}  // namespace

std::shared_ptr<Tween> Typewrite(Text* widget, std::string text, float duration) {
    auto t = std::make_shared<Typewriter>(widget, std::move(text), duration);
    t->SetTarget(widget);
    TweenManager::Main().Add(t);
    return t;
}

}  // namespace engine::tween
