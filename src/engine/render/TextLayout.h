#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"
#include "engine/render/FontSet.h"
#include "engine/render/Geometry.h"
#include "engine/render/RichText.h"

namespace engine::render {

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Upper, Middle, Lower };
enum class HorizontalOverflow : uint8_t { Wrap, Overflow };
enum class VerticalOverflow : uint8_t { Truncate, Overflow };

// Everything about how a text looks apart from its content and its box.
struct TextStyle {
    float fontSize = 28;  // canvas units
    Color color = colors::kBlack;
    bool bold = false;
    bool richText = true;
    float lineSpacing = 1.0f;  // multiple of the font's line height
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Upper;
    HorizontalOverflow hOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow vOverflow = VerticalOverflow::Truncate;
    bool outline = false;
    Color outlineColor = colors::kBlack;
    float outlineWidth = 2;  // canvas units
    // Multiplies the alpha of everything drawn (runs with their own colour and the outline too).
    // Applied when drawing, so a fade reuses the rasterised text.
    float opacity = 1.0f;
    bool operator==(const TextStyle&) const = default;
};

// A piece of one line drawn with one font call: same face, size, colour and weight.
struct TextPiece {
    std::string text;
    FontFace face = FontFace::Text;
    int pixelSize = 0;
    Color color;
    bool bold = false;
    float x = 0;      // left edge, pixels from the block's left
    float width = 0;  // advance in pixels
};

struct TextLine {
    std::vector<TextPiece> pieces;
    float width = 0;    // pixels
    float ascent = 0;   // tallest ascent on the line
    float height = 0;   // line advance (line spacing applied)
    float y = 0;        // top of the line, pixels from the block's top
    float offsetX = 0;  // alignment shift inside the box
};

// Text laid out in pixels at a given canvas->pixel scale.
struct TextLayout {
    std::vector<TextLine> lines;
    float width = 0, height = 0;  // extent of the laid-out lines in pixels
    float boxWidth = 0, boxHeight = 0;
    float offsetY = 0;  // vertical alignment shift inside the box
    bool truncated = false;
};

// Lays text out inside a box of boxWidth x boxHeight canvas units (a width <= 0 means unbounded,
// as for measuring). Chinese breaks between any two characters, Latin words stay together unless a
// word alone is wider than the line, explicit '\n' always breaks, spaces at a wrap point vanish.
TextLayout LayoutText(FontSet& fonts, std::string_view text, const TextStyle& style, float boxWidth,
                      float boxHeight, float pixelScale);

}  // namespace engine::render
