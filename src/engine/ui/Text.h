#pragma once
// UTF-8 text with rich-text tags (<color=…>, <b>, <size=…>), alignment, wrapping and line breaks.
#include <string>
#include <vector>

#include "engine/render/RichText.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    Text() { SetColor(Color::black()); }

    const std::string& text() const { return text_; }
    void SetText(std::string t);
    float fontSize() const { return style_.fontSize; }
    void SetFontSize(float size);
    bool bold() const { return style_.bold; }
    void SetBold(bool on);
    bool richText() const { return style_.richText; }
    void SetRichText(bool on);
    TextAnchor alignment() const { return alignment_; }
    void SetAlignment(TextAnchor a);
    float lineSpacing() const { return style_.lineSpacing; }
    void SetLineSpacing(float s);
    // Wrap (default) or let lines run past the box; truncate (default) or let lines run below it.
    void SetHorizontalOverflow(bool wrap);
    void SetVerticalOverflow(bool truncate);
    // Above 0: a text too long for its box is drawn smaller, down to this size, rather than cut.
    float minFontSize() const { return minFontSize_; }
    void SetMinFontSize(float size);

    // The text as the player reads it (valid tags removed) and its styled runs.
    std::string displayedText() const;
    std::vector<render::TextRun> runs() const;

    // Size the text wants: unwrapped width, and the height when wrapped to the current width.
    float preferredWidth() const;
    float preferredHeight() const;

    // Style as handed to the renderer (outline from an Outline component on the object).
    render::TextStyle style() const;

    void Draw(DrawContext& ctx) override;

private:
    // The font size the text is drawn at: its own, or smaller to fit (see SetMinFontSize).
    float FittedSize() const;

    std::string text_;
    render::TextStyle style_;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    float minFontSize_ = 0;
    // The last fit, kept while the text, its style and its box stay the same.
    struct Fit {
        std::string text;
        float width = -1, height = -1, fontSize = 0, size = 0;
        bool bold = false;
    };
    mutable Fit fit_;
};

// Outline around the object's text, as the usual engine's Outline effect.
class Outline : public Behaviour {
public:
    Color effectColor{0, 0, 0, 0.5f};
    float effectDistance = 2;  // canvas units
};

}  // namespace engine
