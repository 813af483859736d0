/*
 * Keeps a text's content and style and turns them into what the renderer measures and draws. The
 * setters store a value and mark the world dirty. style() is where it all meets: it takes the
 * stored style, puts in the fitted size, colour, alignment and outline, and both the preferred
 * sizes and Draw build on its result. Measuring needs the engine's renderer; without one the set
 * font size and rough estimates stand in.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
render::Color ToRender(Color c) {
    return render::Color::FromFloat(c.r, c.g, c.b, c.a);
}
}  // namespace

// Setting the same text again returns before the world is marked dirty, so repeated calls cost
// only a comparison.
void Text::SetText(std::string t) {
    if (t == text_) return;
    text_ = std::move(t);
    World::Get().MarkDirty();
}
void Text::SetFontSize(float size) {
    if (size == style_.fontSize) return;
    style_.fontSize = size;
    World::Get().MarkDirty();
}
void Text::SetBold(bool on) {
    style_.bold = on;
    World::Get().MarkDirty();
}
void Text::SetRichText(bool on) {
    style_.richText = on;
    World::Get().MarkDirty();
}
void Text::SetAlignment(TextAnchor a) {
    alignment_ = a;
    World::Get().MarkDirty();
}
void Text::SetLineSpacing(float s) {
    style_.lineSpacing = s;
    World::Get().MarkDirty();
}
void Text::SetHorizontalOverflow(bool wrap) {
    style_.hOverflow = wrap ? render::HorizontalOverflow::Wrap : render::HorizontalOverflow::Overflow;
    World::Get().MarkDirty();
}
void Text::SetVerticalOverflow(bool truncate) {
    style_.vOverflow = truncate ? render::VerticalOverflow::Truncate : render::VerticalOverflow::Overflow;
    World::Get().MarkDirty();
}

void Text::SetMinFontSize(float size) {
    minFontSize_ = size;
    World::Get().MarkDirty();
}

// The set size comes back as it is when no smaller minimum applies, the text is empty or there is
// no renderer to measure with.
float Text::FittedSize() const {
    if (minFontSize_ <= 0 || minFontSize_ >= style_.fontSize || text_.empty()) return style_.fontSize;
    Engine* e = Engine::Current();
    if (!e || !e->renderer()) return style_.fontSize;
    const Vector2 box = transform()->size();
    if (fit_.text == text_ && fit_.width == box.x && fit_.height == box.y && fit_.fontSize == style_.fontSize &&
        fit_.bold == style_.bold)
        return fit_.size;
    render::TextStyle s = style_;
    // Width 0 measures the lines unwrapped; the loop then checks the width as well as the height.
    const float wrapWidth = s.hOverflow == render::HorizontalOverflow::Wrap ? box.x : 0;
    // A size down at a time: a handful of layouts, once per text and box.
    while (s.fontSize > minFontSize_) {
        const render::Vec2 need = e->renderer()->MeasureText(text_, s, wrapWidth);
        if (need.y <= box.y + 0.5f && (wrapWidth > 0 || need.x <= box.x + 0.5f)) break;
        // The last step stops at the minimum: from 26 with a minimum of 24.5, sizes 26 and 25 are
        // measured and 24.5 is taken unmeasured, so the text may still overflow there.
        s.fontSize = std::max(minFontSize_, s.fontSize - 1);
    }
    fit_ = {text_, box.x, box.y, style_.fontSize, s.fontSize, style_.bold};
    return s.fontSize;
}

std::string Text::displayedText() const {
    return style_.richText ? render::StripRichText(text_) : text_;
}

// The runs start from the set font size; the fitted one comes from style().
std::vector<render::TextRun> Text::runs() const {
    Color c = color();
    return render::ParseRichText(text_, ToRender(c), style_.bold, style_.fontSize, style_.richText);
}

render::TextStyle Text::style() const {
    render::TextStyle s = style_;
    s.fontSize = FittedSize();
    Color c = color();
    s.color = ToRender(c);
    // Relies on the order of TextAnchor, three columns to a row: MiddleRight is 5, so 5 % 3 = 2 is
    // the column and 5 / 3 = 1 the row.
    int a = static_cast<int>(alignment_);
    s.hAlign = static_cast<render::HAlign>(a % 3);
    s.vAlign = static_cast<render::VAlign>(a / 3);
    if (auto* o = GetComponent<Outline>(); o && o->enabled()) {
        s.outline = true;
        Color oc = o->effectColor;
        // A greyed text's outline turns to its own brightness and keeps its alpha: pure red
        // becomes a grey of 0.299.
        if (greyed()) {
            const float y = 0.299f * oc.r + 0.587f * oc.g + 0.114f * oc.b;
            oc = {y, y, y, oc.a};
        }
        s.outlineColor = ToRender(oc);
        s.outlineWidth = o->effectDistance;
    }
    return s;
}

float Text::preferredWidth() const {
    Engine* e = Engine::Current();
    // Estimate without a renderer: four ASCII letters at size 20 give 20 * 0.6 * 4 = 48.
    if (!e || !e->renderer()) return style_.fontSize * 0.6f * static_cast<float>(displayedText().size());
    return e->renderer()->MeasureText(text_, style(), 0).x;
}

float Text::preferredHeight() const {
    Engine* e = Engine::Current();
    if (!e || !e->renderer()) return style_.fontSize * 1.2f;
    float w = style_.hOverflow == render::HorizontalOverflow::Wrap ? transform()->size().x : 0;
    return e->renderer()->MeasureText(text_, style(), w).y;
}

void Text::Draw(DrawContext& ctx) {
    if (text_.empty()) return;
    render::TextStyle s = style();
    // Replaces the plain colour that style() filled in.
    s.color = ToRender(TintedColor());
    // The canvas-group fade reaches every run, coloured ones and the outline included.
    s.opacity = Mathf::Clamp01(ctx.alpha);
    if (ctx.alpha <= 0.001f) return;
    Rect r = transform()->rect();
    ctx.renderer->DrawText(ctx.QuadOf(transform(), r), r.width, r.height, text_, s);
}

}  // namespace engine
