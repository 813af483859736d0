#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Color.h"

namespace engine::render {

// A stretch of text with one style, after rich-text tags are taken out.
struct TextRun {
    std::string text;  // UTF-8, may contain '\n'
    Color color;
    bool bold = false;
    float size = 0;  // font size in canvas units
    bool operator==(const TextRun&) const = default;
};

// Parses <color=name|#RRGGBB|#RRGGBBAA>...</color>, <b>...</b> and <size=n>...</size>, nested.
// Tags may be left open (the style then lasts to the end). A tag that is unknown, has a bad value, or
// closes something not open is kept as plain text exactly as written. Adjacent runs of equal style are
// merged. With richText false the whole text is one run.
std::vector<TextRun> ParseRichText(std::string_view text, Color baseColor, bool baseBold, float baseSize,
                                   bool richText = true);

// The text with valid tags removed (what the player reads), e.g. for tests and typing effects.
std::string StripRichText(std::string_view text);

}  // namespace engine::render
