/*
 * Turns float channels, tints and rich-text colour strings into 8-bit colours. FromFloat and
 * Modulated round to the nearest step, while ParseColor reads either hex digits or a name from a
 * fixed table and answers bad input with an empty optional. No state is kept between calls.
 */
#include "engine/render/Color.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace engine::render {

namespace {
// Adding 0.5 before the cast rounds to nearest: 0.5 gives 127.5 + 0.5 = 128, where a bare cast
// would give 127.
uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    Color color;
};
// The names rich text commonly uses; values follow the usual engine conventions.
constexpr std::array<NamedColor, 25> kNamed{{
    {"red", {255, 0, 0, 255}},        {"green", {0, 128, 0, 255}},
    {"blue", {0, 0, 255, 255}},       {"yellow", {255, 255, 0, 255}},
    {"white", {255, 255, 255, 255}},  {"black", {0, 0, 0, 255}},
    {"orange", {255, 165, 0, 255}},   {"grey", {128, 128, 128, 255}},
    {"gray", {128, 128, 128, 255}},   {"cyan", {0, 255, 255, 255}},
    {"aqua", {0, 255, 255, 255}},     {"magenta", {255, 0, 255, 255}},
    {"fuchsia", {255, 0, 255, 255}},  {"purple", {128, 0, 128, 255}},
    {"brown", {165, 42, 42, 255}},    {"lime", {0, 255, 0, 255}},
    {"navy", {0, 0, 128, 255}},       {"teal", {0, 128, 128, 255}},
    {"maroon", {128, 0, 0, 255}},     {"olive", {128, 128, 0, 255}},
    {"silver", {192, 192, 192, 255}}, {"lightblue", {173, 216, 230, 255}},
    {"darkblue", {0, 0, 160, 255}},   {"transparent", {0, 0, 0, 0}},
    {"clear", {0, 0, 0, 0}},
}};
}  // namespace

Color Color::FromFloat(float r, float g, float b, float a) {
    return {ToByte(r), ToByte(g), ToByte(b), ToByte(a)};
}

Color Color::Modulated(Color t) const {
    // The product is an int, so it cannot overflow, and the 127 rounds it to nearest. White is
    // neutral: (255 * y + 127) / 255 is y.
    auto mul = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * y + 127) / 255); };
    return {mul(r, t.r), mul(g, t.g), mul(b, t.b), mul(a, t.a)};
}

std::optional<Color> ParseColor(std::string_view text) {
    if (text.empty()) return std::nullopt;
    if (text[0] == '#') {
        std::string_view hex = text.substr(1);
        std::array<int, 8> d{};
        // Four digits (#RGBA) are accepted as well; a lone # has no digits and fails here.
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        for (size_t i = 0; i < hex.size(); ++i) {
            d[i] = HexDigit(hex[i]);
            if (d[i] < 0) return std::nullopt;
        }
        if (hex.size() <= 4) {
            // A single digit stands for itself doubled: f is 15 * 17 = 255, the same as ff.
            auto c = [&](size_t i) { return static_cast<uint8_t>(d[i] * 17); };
            return Color{c(0), c(1), c(2), hex.size() == 4 ? c(3) : uint8_t{255}};
        }
        auto c = [&](size_t i) { return static_cast<uint8_t>(d[i] * 16 + d[i + 1]); };
        return Color{c(0), c(2), c(4), hex.size() == 8 ? c(6) : uint8_t{255}};
    }
    std::string lower(text);
    // tolower is undefined for negative values, so bytes above 127 must go in as unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    for (const auto& n : kNamed)
        if (n.name == lower) return n.color;
    return std::nullopt;
}

}  // namespace engine::render
