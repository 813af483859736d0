#pragma once
#include <array>
#include <optional>
// Draws one sprite from a template: a list of layers (shapes, emoji, text, effects) in
// template units, scaled to the output size. One Painter per thread: it owns its font faces.
#include <cairo.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "Expr.h"

namespace artgen {

struct FontFiles {
    std::string emoji;
    std::string bold;
    int boldIndex = 0;
    std::string regular;
    int regularIndex = 0;
    static FontFiles FromFontconfig();  // throws when a font is missing
};

struct Library;  // palette and templates, read-only after loading

struct SpriteJob {
    std::string name;
    std::string templ;
    Vars vars;
    double scale = 1.0;
    // Nine-slice borders [left, top, right, bottom] in output pixels, for sprites drawn sliced.
    std::optional<std::array<double, 4>> slice;
    std::string origin;  // where the recipe came from, for error messages
};

class Painter {
public:
    Painter(const FontFiles& fonts, const Library& lib);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    // The caller owns the returned surface. Throws std::runtime_error naming the sprite and layer.
    cairo_surface_t* Render(const SpriteJob& job);
    // Releases the font caches once every Painter is gone.
    static void Shutdown();
    // Text in the game's bold face, used by the contact sheet.
    void DrawLabel(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxWidth);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace artgen
