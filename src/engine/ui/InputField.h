#pragma once
// Single-line text entry: focus on tap, typed and IME-composed text from the platform, a blinking
// caret, a placeholder while empty, an optional character limit.
#include <string>

#include "engine/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler, public ITextInputHandler {
public:
    Text* textComponent = nullptr;
    Graphic* placeholder = nullptr;
    int characterLimit = 0;  // code points; 0 = no limit
    Signal<const std::string&> onValueChanged;
    Signal<const std::string&> onEndEdit;

    InputField() = default;
    InputField(const InputField& o)
        : Selectable(o),
          textComponent(o.textComponent),
          placeholder(o.placeholder),
          characterLimit(o.characterLimit),
          text_(o.text_) {}

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();
    int caretPosition() const { return caret_; }  // bytes into text()
    const std::string& composition() const { return composition_; }
    bool caretVisible() const { return focused_ && blinkOn_; }
    // Caret x in the text's local space (left-aligned text).
    float CaretLocalX() const;

    void OnPointerClick(PointerEventData& e) override;
    void OnTextInput(const std::string& utf8) override;
    void OnTextEditing(const std::string& composition, int cursor) override;
    void OnKey(Key key) override;
    void OnFocusLost() override;
    void OnCloned(const CloneMap& map) override;

protected:
    void Awake() override;
    void Start() override { EnsureCaret(); }
    void Update() override;
    void OnDisable() override;

private:
    void Refresh();
    void EnsureCaret();
    void Commit(std::string t);  // new text after an edit: show it, report a change
    std::string text_;
    std::string composition_;
    int caret_ = 0;
    bool focused_ = false;
    bool blinkOn_ = true;
    float blinkTimer_ = 0;
};

// The caret line of an InputField (created as its text's child).
class InputCaret : public Graphic {
public:
    InputField* field = nullptr;
    void Draw(DrawContext& ctx) override;
    void OnCloned(const CloneMap& map) override { map.Fix(field); }
};

}  // namespace engine
