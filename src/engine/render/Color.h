#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine::render {

// 8-bit straight-alpha colour, the form SDL takes for vertex and text colours.
struct Color {
    uint8_t r = 255, g = 255, b = 255, a = 255;

    // From 0..1 floats (the form components store); values are clamped.
    static Color FromFloat(float r, float g, float b, float a = 1.0f);
    constexpr bool operator==(const Color&) const = default;

    // Multiplies channel by channel, as a tint applies to a sprite.
    Color Modulated(Color tint) const;
    Color WithAlpha(uint8_t alpha) const { return {r, g, b, alpha}; }
};

namespace colors {
inline constexpr Color kWhite{255, 255, 255, 255};
inline constexpr Color kBlack{0, 0, 0, 255};
inline constexpr Color kClear{0, 0, 0, 0};
inline constexpr Color kMagenta{255, 0, 255, 255};
}  // namespace colors

// Parses a rich-text colour value: a name (red, green, blue, yellow, white, black, orange, grey/gray,
// cyan, magenta, purple, brown, lime, navy, teal, maroon, olive, silver, aqua, fuchsia, lightblue,
// darkblue, transparent/clear), "#RGB", "#RRGGBB" or "#RRGGBBAA". Case-insensitive. nullopt if invalid.
std::optional<Color> ParseColor(std::string_view text);

}  // namespace engine::render
