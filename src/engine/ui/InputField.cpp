/*
 * Edits one line of UTF-8 text with a caret and an input-method composition. The caret is a byte
 * offset into the text, while the character limit counts code points. Typing and keys build a
 * changed copy, move the caret and pass the copy to Commit, which refreshes the display and
 * reports changes. The composition is shown at the caret but is not part of the text until it
 * arrives as typed input. Focus is held by the event system, whose loss callback ends the edit.
 */
#include "engine/ui/InputField.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {
// Byte offset of the code point before / after `pos`.
int PrevCodePoint(const std::string& s, int pos) {
    // Steps back over continuation bytes (10xxxxxx). In "aé", which has 3 bytes, position 3 goes
    // to 1, the first byte of the "é".
    if (pos <= 0) return 0;
    int i = pos - 1;
    while (i > 0 && (static_cast<unsigned char>(s[static_cast<size_t>(i)]) & 0xC0) == 0x80) --i;
    return i;
}
int NextCodePoint(const std::string& s, int pos) {
    int n = static_cast<int>(s.size());
    if (pos >= n) return n;
    int i = pos + 1;
    while (i < n && (static_cast<unsigned char>(s[static_cast<size_t>(i)]) & 0xC0) == 0x80) ++i;
    return i;
}
int CodePoints(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
// Cuts `s` after `limit` code points.
void KeepCodePoints(std::string& s, int limit) {
    int cps = 0;
    size_t cut = 0;
    // Stops at the first byte of the code point past the limit, so a character is not split: "aé"
    // with limit 1 is cut to 1 byte.
    for (; cut < s.size(); ++cut)
        if ((static_cast<unsigned char>(s[cut]) & 0xC0) != 0x80 && ++cps > limit) break;
    s.resize(cut);
}
}  // namespace

void InputField::Awake() {
    Selectable::Awake();
    EnsureCaret();
    Refresh();
}

void InputField::EnsureCaret() {
    // Runs at Awake and again on activation, so a text component assigned later still gets a
    // caret; the name lookup prevents a second one.
    if (textComponent && !textComponent->gameObject()->Find("Caret")) {
        GameObject* caret = GameObject::Create("Caret", textComponent->gameObject());
        caret->transform()->StretchToParent();
        auto* g = caret->AddComponent<InputCaret>();
        g->field = this;
        g->raycastTarget = false;
        g->SetColor(textComponent->color());
    }
}

void InputField::OnCloned(const CloneMap& map) {
    Selectable::OnCloned(map);
    map.Fix(textComponent);
    map.Fix(placeholder);
}

void InputField::SetText(std::string t) {
    // Cut before the comparison, so text that differs only beyond the limit counts as unchanged.
    if (characterLimit > 0) KeepCodePoints(t, characterLimit);
    if (t == text_) return;
    text_ = std::move(t);
    // Must come before Refresh, because substr throws when the offset lies past the end of a
    // shorter text.
    caret_ = std::min(caret_, static_cast<int>(text_.size()));
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::Refresh() {
    if (textComponent)
        textComponent->SetText(text_.substr(0, static_cast<size_t>(caret_)) + composition_ +
                               text_.substr(static_cast<size_t>(caret_)));
    if (placeholder) placeholder->gameObject()->SetActive(text_.empty() && composition_.empty());
    World::Get().MarkDirty();
}

void InputField::ActivateInputField() {
    if (!IsInteractable()) return;
    EnsureCaret();
    focused_ = true;
    caret_ = static_cast<int>(text_.size());
    blinkOn_ = true;
    blinkTimer_ = 0;
    EventSystem::Current().SetFocus(this, this);
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Clearing the focus calls back into OnFocusLost. If the event system no longer points here,
    // for example after a reset, it is called directly so the edit still ends.
    if (EventSystem::Current().focus() == this)
        EventSystem::Current().SetFocus(nullptr, nullptr);
    else
        OnFocusLost();
}

void InputField::OnFocusLost() {
    if (!focused_) return;
    // Cleared before the listeners run, so a nested call returns at once and onEndEdit fires once
    // per edit.
    focused_ = false;
    composition_.clear();
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

void InputField::OnPointerClick(PointerEventData&) {
    if (!focused_) ActivateInputField();
}

void InputField::OnTextInput(const std::string& utf8) {
    composition_.clear();
    std::string insert;
    for (char c : utf8)
        if (c != '\n' && c != '\r') insert += c;  // single line
    if (characterLimit > 0) {
        // With a limit of 10 and 8 code points present, pasting 5 inserts the first 2.
        int room = characterLimit - CodePoints(text_);
        if (room <= 0) {
            // Nothing is inserted, but the cleared composition must still leave the display.
            Refresh();
            return;
        }
        KeepCodePoints(insert, room);
    }
    std::string t = text_;
    t.insert(static_cast<size_t>(caret_), insert);
    caret_ += static_cast<int>(insert.size());
    Commit(std::move(t));
}

// The caret must already fit the new text, since Refresh splits the text there. Caret moves pass
// the same text, which restarts the blink and redraws without a change event.
void InputField::Commit(std::string t) {
    blinkOn_ = true;
    blinkTimer_ = 0;
    bool changed = t != text_;
    text_ = std::move(t);
    Refresh();
    if (changed) onValueChanged.Invoke(text_);
}

void InputField::OnTextEditing(const std::string& composition, int) {
    composition_ = composition;
    Refresh();
}

void InputField::OnKey(Key key) {
    std::string t = text_;
    switch (key) {
        case Key::Backspace:
            if (caret_ > 0) {
                int p = PrevCodePoint(t, caret_);
                t.erase(static_cast<size_t>(p), static_cast<size_t>(caret_ - p));
                caret_ = p;
            }
            break;
        case Key::Delete:
            if (caret_ < static_cast<int>(t.size()))
                t.erase(static_cast<size_t>(caret_), static_cast<size_t>(NextCodePoint(t, caret_) - caret_));
            break;
        case Key::Left:
            caret_ = PrevCodePoint(t, caret_);
            break;
        case Key::Right:
            caret_ = NextCodePoint(t, caret_);
            break;
        case Key::Home:
            caret_ = 0;
            break;
        case Key::End:
            caret_ = static_cast<int>(t.size());
            break;
        case Key::Enter:
            // Enter ends the edit and skips Commit, as the text has not changed.
            DeactivateInputField();
            return;
    }
    Commit(std::move(t));
}

void InputField::Update() {
    if (!focused_) return;
    // Unscaled time keeps the caret blinking when game time is slowed or paused.
    blinkTimer_ += Time::unscaledDeltaTime;
    if (blinkTimer_ >= 0.5f) {
        blinkTimer_ = 0;
        blinkOn_ = !blinkOn_;
        World::Get().MarkDirty();
    }
}

float InputField::CaretLocalX() const {
    if (!textComponent) return 0;
    Rect r = textComponent->transform()->rect();
    // The composition is included, so the caret stands after it.
    std::string before = text_.substr(0, static_cast<size_t>(caret_)) + composition_;
    if (before.empty()) return r.xMin();
    Engine* e = Engine::Current();
    render::TextStyle s = textComponent->style();
    // Typed markup is measured as plain characters.
    s.richText = false;
    // Without a renderer the width is estimated: 3 code points at size 20 give 36.
    float w = e && e->renderer() ? e->renderer()->MeasureText(before, s, 0).x
                                 : textComponent->fontSize() * 0.6f * static_cast<float>(CodePoints(before));
    return r.xMin() + w;
}

void InputCaret::Draw(DrawContext& ctx) {
    if (!field || field->IsDestroyed() || !field->caretVisible() || !field->textComponent) return;
    Rect tr = transform()->rect();
    float x = field->CaretLocalX();
    float h = std::min(tr.height, field->textComponent->fontSize() * 1.2f);
    float y = tr.yMax() - h;  // upper-aligned text; middle alignment centres it
    // Alignments count in rows of three: upper, middle, lower. In a rectangle from 0 to 40 with
    // font size 20, the caret is 24 high and starts at 16, 8 or 0.
    int a = static_cast<int>(field->textComponent->alignment());
    if (a / 3 == 1) y = tr.yMin() + (tr.height - h) / 2;
    if (a / 3 == 2) y = tr.yMin();
    Color c = EffectiveColor(ctx);
    ctx.renderer->FillQuad(ctx.QuadOf(transform(), Rect{x, y, 2, h}),
                           render::Color::FromFloat(c.r, c.g, c.b, c.a));
}

}  // namespace engine
