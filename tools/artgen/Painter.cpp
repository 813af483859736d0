/*
 * Draws a sprite from a JSON template onto a cairo image surface. Render settles the variables and
 * canvas size, then Layers hands each layer to Layer for conditions, repeats and opacity, and Draw
 * picks the drawing code by type. Nested templates and "pic_" pictures lead back into Layers,
 * sharing one depth counter. Text and emoji need faces that pass from fontconfig through FreeType
 * to cairo. A destroyed painter leaves its FreeType library on a static list, so Shutdown belongs
 * after the last painter is gone. Failures travel up as exceptions that gain their template, layer
 * and sprite on the way.
 */
#include "Painter.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <vector>

#include "Recipes.h"

namespace artgen {
namespace {

// Fontconfig answers with the nearest font it has even when the wanted one is missing, so the
// family it returns is compared with the one asked for. The index is written only when the caller
// passes a pointer and the match carries one.
std::string FindFont(const char* pattern, int* index) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    // Both substitutions must run before the match: they apply the configured rules and fill in
    // the properties the pattern leaves open.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pat, &result);
    std::string file;
    std::string family;
    if (match) {
        FcChar8* f = nullptr;
        FcChar8* fam = nullptr;
        // The strings belong to the match, so they are copied into std::string before the match is
        // destroyed.
        if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch) file = reinterpret_cast<char*>(f);
        if (FcPatternGetString(match, FC_FAMILY, 0, &fam) == FcResultMatch) family = reinterpret_cast<char*>(fam);
        int idx = 0;
        if (index && FcPatternGetInteger(match, FC_INDEX, 0, &idx) == FcResultMatch) *index = idx;
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pat);
    std::string want(pattern);
    // The family is the text before the first colon: "Noto Sans CJK SC:bold" gives "Noto Sans CJK
    // SC". Without a colon, find returns npos and the whole pattern is kept.
    want = want.substr(0, want.find(':'));
    if (file.empty() || family != want)
        throw std::runtime_error(std::string("font \"") + pattern + "\" not found through fontconfig (got \"" +
                                 family + "\"); install fonts-noto-cjk and fonts-noto-color-emoji");
    return file;
}

const double kPi = 3.14159265358979323846;

// The lead byte gives the length and its first bits, and each further byte adds six more. F0 9F 98
// 80 starts with 0, then grows to 1F, 7D8 and 1F600. A continuation byte in lead position matches
// none of the four patterns and throws.
std::vector<uint32_t> DecodeUtf8(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = 0;
        int n = 0;
        if (c < 0x80) cp = c, n = 1;
        else if ((c >> 5) == 6) cp = c & 0x1F, n = 2;
        else if ((c >> 4) == 14) cp = c & 0x0F, n = 3;
        else if ((c >> 3) == 30) cp = c & 0x07, n = 4;
        else throw std::runtime_error("invalid UTF-8 in \"" + s + "\"");
        // This check keeps the reads of s[i + k] below inside the string when the last character
        // is cut short.
        if (i + n > s.size()) throw std::runtime_error("truncated UTF-8 in \"" + s + "\"");
        for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        out.push_back(cp);
        i += n;
    }
    return out;
}

// Three box blurs approximate a Gaussian. Works on the alpha of an A8 surface in place, only
// inside the box around the drawn pixels (grown by the blur's reach), which keeps shadows cheap.
void BlurA8(cairo_surface_t* s, int radius) {
    // A radius of 0 leaves the mask as drawn, which gives a shadow with a hard edge.
    if (radius <= 0) return;
    // Cairo must finish pending drawing before the bytes are touched directly, and must be told
    // afterwards through mark_dirty that they changed.
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    int stride = cairo_image_surface_get_stride(s);
    unsigned char* d = cairo_image_surface_get_data(s);
    // The box starts inside out, so the first drawn pixel sets all four sides; x1 still at -1
    // after the scan means the mask is empty.
    int x0 = w, y0 = h, x1 = -1, y1 = -1;
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = d + y * stride;
        for (int x = 0; x < w; ++x)
            if (row[x]) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    }
    if (x1 < 0) return;
    // Each of the three rounds spreads the ink by radius pixels, so the box grows by three radii
    // and one spare pixel: radius 3 grows it by 10 on each side, cut off at the surface edge.
    int reach = 3 * radius + 1;
    x0 = std::max(0, x0 - reach), y0 = std::max(0, y0 - reach);
    x1 = std::min(w - 1, x1 + reach), y1 = std::min(h - 1, y1 + reach);
    int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
    // Results wait here until a line is finished, because the sliding sum still has to subtract
    // old values to the left of the pixel being computed.
    std::vector<int> tmp(std::max(bw, bh));
    auto pass = [&](bool horizontal) {
        int lines = horizontal ? bh : bw, len = horizontal ? bw : bh;
        for (int l = 0; l < lines; ++l) {
            // Maps position i on line l to a byte, so the same loop serves rows and columns; both
            // are counted from the corner of the box.
            auto at = [&](int i) -> unsigned char& {
                return horizontal ? d[(y0 + l) * stride + x0 + i] : d[(y0 + i) * stride + x0 + l];
            };
            int sum = 0;
            // The first window is centred on pixel 0, and positions outside the line repeat its
            // end pixel.
            for (int i = -radius; i <= radius; ++i) sum += at(std::clamp(i, 0, len - 1));
            for (int i = 0; i < len; ++i) {
                tmp[i] = sum / (2 * radius + 1);
                // Moving the window one step adds the pixel entering and drops the one leaving, so
                // the cost per pixel does not grow with the radius. With radius 2, going from i to
                // i + 1 adds i + 3 and drops i - 2.
                sum += at(std::min(i + radius + 1, len - 1)) - at(std::max(i - radius, 0));
            }
            for (int i = 0; i < len; ++i) at(i) = static_cast<unsigned char>(tmp[i]);
        }
    };
    // A horizontal pass followed by a vertical one equals a square box blur, at far less cost than
    // summing the square for each pixel.
    for (int k = 0; k < 3; ++k) {
        pass(true);
        pass(false);
    }
    cairo_surface_mark_dirty(s);
}

// SVG path data ("M 10 20 C … Z"): absolute and relative M L H V C S Q T Z, numbers separated
// by spaces or commas. Emits the path into `cr` and widens the box [x0, y0, x1, y1] by its points.
void SvgPath(cairo_t* cr, const std::string& d, double box[4]) {
    // The cursor i is shared by the helpers below: skip and number move it on, so the order in
    // which numbers are read is the order of the coordinates.
    size_t i = 0;
    auto skip = [&] {
        while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
    };
    // stod stops at the first character that cannot continue the number, so "10-20" reads as 10
    // and then -20 without a separator. It throws when no number is there. The cut to 32
    // characters avoids copying the rest of a long path for each number.
    auto number = [&]() -> double {
        skip();
        size_t used = 0;
        double x = std::stod(d.substr(i, 32), &used);
        i += used;
        return x;
    };
    auto hasNumber = [&] {
        skip();
        return i < d.size() && (std::isdigit(static_cast<unsigned char>(d[i])) || d[i] == '-' || d[i] == '+' || d[i] == '.');
    };
    double cx = 0, cy = 0, sx = 0, sy = 0, lx = 0, ly = 0;  // current, sub-path start, last control point
    char cmd = 0, prev = 0;
    // Widens the box in the path's own units, before the context's transform. The caller supplies
    // an inside-out box so that the first point sets it.
    auto widen = [&](double x, double y) {
        box[0] = std::min(box[0], x), box[1] = std::min(box[1], y);
        box[2] = std::max(box[2], x), box[3] = std::max(box[3], y);
    };
    // Each turn handles one command with one set of numbers. If no new letter follows, cmd keeps
    // its value, so "L 10 10 20 20" draws two lines.
    while (true) {
        skip();
        if (i >= d.size()) break;
        if (std::isalpha(static_cast<unsigned char>(d[i]))) cmd = d[i++];
        else if (!cmd) throw std::runtime_error("path \"" + d.substr(0, 24) + "\" must start with a command");
        bool rel = std::islower(static_cast<unsigned char>(cmd)) != 0;
        // The offset is taken once, before the numbers are read, so all points of a relative curve
        // are measured from where the segment starts, not from each other.
        double ox = rel ? cx : 0, oy = rel ? cy : 0;
        char up = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        if (up == 'Z') {
            cairo_close_path(cr);
            // Closing returns the pen to the start of the sub-path, and a relative command after Z
            // counts from there.
            cx = sx, cy = sy;
            prev = 'Z';
            // Z reads no numbers, so if it stayed current, a number after it would repeat Z for
            // ever without moving the cursor. With cmd cleared, that number raises the "must start
            // with a command" error.
            cmd = 0;
            continue;
        }
        // Checked for repeated sets too, so a command without its numbers gets a readable message
        // instead of the bare exception from stod.
        if (!hasNumber()) throw std::runtime_error(std::string("path command '") + cmd + "' needs numbers");
        if (up == 'M') {
            // The comma operator fixes the order: x is read before y.
            cx = ox + number(), cy = oy + number();
            cairo_move_to(cr, cx, cy);
            // Remembered for Z, which jumps back to this point.
            sx = cx, sy = cy;
            cmd = rel ? 'l' : 'L';  // further pairs are lines
        } else if (up == 'L') {
            cx = ox + number(), cy = oy + number();
            cairo_line_to(cr, cx, cy);
        } else if (up == 'H') {
            cx = ox + number();
            cairo_line_to(cr, cx, cy);
        } else if (up == 'V') {
            cy = oy + number();
            cairo_line_to(cr, cx, cy);
        } else if (up == 'C' || up == 'S' || up == 'Q' || up == 'T') {
            // S and T are the short forms of C and Q; this flag tells which pair the command
            // belongs to.
            const bool cubic = up == 'C' || up == 'S';
            // The first control point is given (C, Q) or the last one mirrored (S after C or S, T after Q or T).
            double px = cx, py = cy;
            // If S or T follows some other command, neither branch applies and the control point
            // stays on the current point.
            if (up == 'C' || up == 'Q') {
                px = ox + number(), py = oy + number();
            } else if (prev == up || prev == (cubic ? 'C' : 'Q')) {
                // Mirrors the last control point through the current point: with the last one at
                // (10, 20) and the pen at (30, 20), the new one is at (50, 20), so the curve goes
                // on without a kink.
                px = 2 * cx - lx, py = 2 * cy - ly;
            }
            double x2 = px, y2 = py;
            if (cubic) x2 = ox + number(), y2 = oy + number();
            const double x = ox + number(), y = oy + number();
            if (cubic)
                cairo_curve_to(cr, px, py, x2, y2, x, y);
            else  // a quadratic as the cubic with the same curve
                cairo_curve_to(cr, cx + 2.0 / 3 * (px - cx), cy + 2.0 / 3 * (py - cy), x + 2.0 / 3 * (px - x),
                               y + 2.0 / 3 * (py - y), x, y);
            // Control points count as well. A curve stays within the hull of its points, so the
            // box surely holds it, though it can be larger than the curve itself.
            widen(px, py), widen(x2, y2);
            // For a quadratic, x2 and y2 still equal its single control point, so the same pair
            // serves a later S or T. Both are stored as absolute values, whichever case the
            // command had.
            lx = x2, ly = y2, cx = x, cy = y;
        } else {
            throw std::runtime_error(std::string("path command '") + cmd + "' is not supported");
        }
        widen(cx, cy);
        // Stores the upper-case letter, so relative and absolute curves can continue each other
        // smoothly.
        prev = up;
    }
}

}  // namespace

// The CJK fonts commonly come as collections with several faces in one file, so their face index
// is kept with the path; the emoji font is opened at face 0.
FontFiles FontFiles::FromFontconfig() {
    FontFiles f;
    f.emoji = FindFont("Noto Color Emoji", nullptr);
    f.bold = FindFont("Noto Sans CJK SC:bold", &f.boldIndex);
    f.regular = FindFont("Noto Sans CJK SC:regular", &f.regularIndex);
    return f;
}

// Holds the fonts and the state of the sprite in progress. The library is held by reference and
// must outlive the painter. Since canvasW, canvasH and depth change while drawing, one painter can
// draw only one sprite at a time.
struct Painter::Impl {
    const Library& lib;
    FT_Library ft = nullptr;
    FT_Face emojiFace = nullptr, boldFace = nullptr, regularFace = nullptr;
    cairo_font_face_t* emoji = nullptr;
    cairo_font_face_t* bold = nullptr;
    cairo_font_face_t* regular = nullptr;
    int canvasW = 0, canvasH = 0;  // device pixels of the sprite being drawn
    // Templates currently open inside one another, raised by "use" layers and "pic_" pictures
    // alike. The ninth level throws, which stops a template that reaches itself from recursing
    // without end.
    int depth = 0;

    // FreeType calls return 0 on success, so a non-zero result throws. The FreeType faces must be
    // open before the cairo faces that wrap them are made.
    Impl(const FontFiles& files, const Library& l) : lib(l) {
        if (FT_Init_FreeType(&ft)) throw std::runtime_error("FreeType failed to start");
        auto open = [&](const std::string& path, int index, FT_Face* face) {
            if (FT_New_Face(ft, path.c_str(), index, face)) throw std::runtime_error(path + ": FreeType cannot open it");
        };
        open(files.emoji, 0, &emojiFace);
        open(files.bold, files.boldIndex, &boldFace);
        open(files.regular, files.regularIndex, &regularFace);
        // FT_LOAD_COLOR makes cairo take the colour bitmaps of the emoji font instead of blank glyphs.
        emoji = cairo_ft_font_face_create_for_ft_face(emojiFace, FT_LOAD_COLOR);
        bold = cairo_ft_font_face_create_for_ft_face(boldFace, 0);
        regular = cairo_ft_font_face_create_for_ft_face(regularFace, 0);
    }
    ~Impl() {
        cairo_font_face_destroy(emoji);
        cairo_font_face_destroy(bold);
        cairo_font_face_destroy(regular);
        // cairo's font caches may still use the faces; they are closed in Painter::Shutdown.
        std::lock_guard<std::mutex> lock(LibrariesMutex());
        // The library goes on the shared list together with the three faces opened from it;
        // closing it later closes them too.
        Libraries().push_back(ft);
    }
    // A static inside a function is built on first use, so a painter made during static start-up
    // still finds a working mutex.
    static std::mutex& LibrariesMutex() {
        static std::mutex m;
        return m;
    }
    // The list is shared by all painters, so hold LibrariesMutex while using it.
    static std::vector<FT_Library>& Libraries() {
        static std::vector<FT_Library> libs;
        return libs;
    }

    // ---- reading layer fields ----
    double Num(const Json& layer, const char* key, double def, const Vars& v) const {
        // A missing key gives the default, but a key set to null is found and ends in the error
        // below.
        auto it = layer.find(key);
        if (it == layer.end()) return def;
        if (it->is_number()) return it->get<double>();
        // Lets switches such as "flip" or "grey" be written as true or false in a recipe.
        if (it->is_boolean()) return it->get<bool>() ? 1 : 0;
        // The ${...} parts are replaced first and the result is then calculated: with n = 3, "${n}
        // * 4" becomes "3 * 4" and gives 12. Bare variable names work too, since Evaluate gets the
        // same variables.
        if (it->is_string()) return Evaluate(Substitute(it->get<std::string>(), v), v);
        throw std::runtime_error(std::string("field '") + key + "' must be a number or an expression");
    }
    std::string Str(const Json& layer, const char* key, const std::string& def, const Vars& v) const {
        auto it = layer.find(key);
        if (it == layer.end()) return def;
        if (it->is_string()) return Substitute(it->get<std::string>(), v);
        // Lets a recipe write "s": 5 and have it drawn as the text 5.
        if (it->is_number()) return FormatNumber(it->get<double>());
        throw std::runtime_error(std::string("field '") + key + "' must be text");
    }
    // A key set to null counts as absent, so "stroke": null draws no outline.
    bool Has(const Json& layer, const char* key) const { return layer.contains(key) && !layer[key].is_null(); }

    void SetColor(cairo_t* cr, const std::string& spec) const {
        double c[4];
        lib.Color(spec, c);
        cairo_set_source_rgba(cr, c[0], c[1], c[2], c[3]);
    }

    // A fill is a colour, a list of 2-3 colours (vertical gradient over the box), or
    // {"radial": [inner, outer]}; "dir": "h" turns the list into a horizontal gradient.
    bool SetFill(cairo_t* cr, const Json& layer, const char* key, const Vars& v, double x0, double y0, double x1,
                 double y1) const {
        // False means that no source was set on the context; the caller must then skip its fill or
        // choose a colour itself, as Text does with white.
        if (!Has(layer, key)) return false;
        const Json& f = layer[key];
        if (f.is_string()) {
            std::string s = Substitute(f.get<std::string>(), v);
            if (s == "none" || s.empty()) return false;
            SetColor(cr, s);
            return true;
        }
        std::vector<std::string> stops;
        bool radial = false;
        // Points either at the field itself or at the array inside "radial", so the checks and
        // colour stops below serve both forms.
        const Json* list = &f;
        if (f.is_object() && f.contains("radial")) {
            radial = true;
            list = &f["radial"];
        }
        // Two colours are the minimum because stop positions are divided by the number of colours
        // less one.
        if (!list->is_array() || list->size() < 2) throw std::runtime_error(std::string("field '") + key + "' needs 2+ colours");
        for (auto& s : *list) stops.push_back(Substitute(s.get<std::string>(), v));
        cairo_pattern_t* p;
        if (radial) {
            // The outer circle has half the longer side as its radius, and the bright point sits a
            // quarter radius above the centre. A box from (0, 0) to (100, 60) has its centre at
            // (50, 30), radius 50 and starts the gradient at (50, 17.5).
            double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, r = std::max(x1 - x0, y1 - y0) / 2;
            p = cairo_pattern_create_radial(cx, cy - r * 0.25, 0, cx, cy, r);
        } else if (Str(layer, "dir", "v", v) == "h") {
            p = cairo_pattern_create_linear(x0, 0, x1, 0);
        } else {
            p = cairo_pattern_create_linear(0, y0, 0, y1);
        }
        for (size_t i = 0; i < stops.size(); ++i) {
            double c[4];
            lib.Color(stops[i], c);
            // Spreads the stops evenly: three colours land at 0, 0.5 and 1.
            cairo_pattern_add_color_stop_rgba(p, static_cast<double>(i) / (stops.size() - 1), c[0], c[1], c[2], c[3]);
        }
        cairo_set_source(cr, p);
        // The context keeps its own reference to the pattern, so only ours is dropped here.
        cairo_pattern_destroy(p);
        return true;
    }

    // Draws `draw` (which paints in the current user space) as a soft shadow: rendered to an
    // alpha mask with the same transform, blurred, and composited with an offset in user units.
    void Shadow(cairo_t* cr, const Json& layer, const Vars& v, const std::function<void(cairo_t*)>& draw) const {
        if (!Has(layer, "shadow")) return;
        const Json& sh = layer["shadow"];
        // "shadow": true goes on with an empty option object and so takes the defaults: no
        // sideways shift, 4 down, blur 5 and the colour "shadow".
        if (sh.is_boolean() && !sh.get<bool>()) return;
        Json opts = sh.is_object() ? sh : Json::object();
        double dx = Num(opts, "dx", 0, v), dy = Num(opts, "dy", 4, v), blur = Num(opts, "blur", 5, v);
        std::string color = Str(opts, "color", "shadow", v);
        // The mask has the size of the whole canvas, so that a pixel in it and a pixel of the
        // sprite share coordinates. This relies on Render having set canvasW and canvasH.
        cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, canvasW, canvasH);
        cairo_t* mc = cairo_create(mask);
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        cairo_set_matrix(mc, &m);
        // Shifting after the transform is copied puts dx and dy in user units, so the offset
        // scales and turns with the layer.
        cairo_translate(mc, dx, dy);
        cairo_set_source_rgba(mc, 0, 0, 0, 1);
        draw(mc);
        cairo_destroy(mc);
        // The blur is given in user units while BlurA8 wants pixels. At scale 2 a blur of 5 gives
        // a radius of 5 pixels. The absolute value is needed because a flipped layer has a
        // negative xx.
        double scale = std::sqrt(std::fabs(m.xx * m.yy));
        BlurA8(mask, static_cast<int>(std::lround(blur * scale / 2)));
        cairo_save(cr);
        // The mask is already in device pixels; leaving the transform on would apply it a second
        // time.
        cairo_identity_matrix(cr);
        SetColor(cr, color);
        cairo_mask_surface(cr, mask, 0, 0);
        cairo_restore(cr);
        cairo_surface_destroy(mask);
    }

    static void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
        // The radius is held between 0 and half the shorter side: a 100 by 40 box with r = 30 gets
        // 20, which makes a pill.
        r = std::max(0.0, std::min(r, std::min(w, h) / 2));
        // Without a new sub-path, the first arc would be joined by a line to whatever point the
        // path was at before.
        cairo_new_sub_path(cr);
        cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
        cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
        cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
        cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
        cairo_close_path(cr);
    }

    // Walks 2n points that alternate between r and r * inner, starting straight up because y grows
    // downwards. With n = 5 the points are 36 degrees apart.
    static void StarPath(cairo_t* cr, double cx, double cy, double r, int n, double inner) {
        cairo_new_sub_path(cr);
        for (int i = 0; i < 2 * n; ++i) {
            double a = -kPi / 2 + i * kPi / n;
            double rr = (i % 2 == 0) ? r : r * inner;
            cairo_line_to(cr, cx + rr * std::cos(a), cy + rr * std::sin(a));
        }
        cairo_close_path(cr);
    }

    // Fill, gloss, rim and outline of the current shape, described by `path`.
    void PaintShape(cairo_t* cr, const Json& layer, const Vars& v, const std::function<void(cairo_t*)>& path, double x0,
                    double y0, double x1, double y1) const {
        // Filling, clipping and stroking each use up the current path, so path is called again for
        // each step and must add the same shape each time. The shadow comes from the filled shape,
        // even when the layer has only an outline.
        Shadow(cr, layer, v, [&](cairo_t* c) {
            path(c);
            cairo_fill(c);
        });
        if (SetFill(cr, layer, "fill", v, x0, y0, x1, y1)) {
            path(cr);
            cairo_fill(cr);
        }
        double gloss = Num(layer, "gloss", 0, v);
        if (gloss > 0) {
            // The save and restore pair confines the clip to this step; otherwise the outline and
            // later layers would be cut to this shape.
            cairo_save(cr);
            path(cr);
            cairo_clip(cr);
            // The white fades out at 55% of the height: in a box from 0 to 100 it is gone at 55,
            // and the rest stays untouched.
            cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y0 + (y1 - y0) * 0.55);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, gloss);
            cairo_pattern_add_color_stop_rgba(p, 1, 1, 1, 1, 0);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            cairo_pattern_destroy(p);
            cairo_restore(cr);
        }
        if (Has(layer, "rim")) {  // a light line just inside the edge, like a bevel
            cairo_save(cr);
            path(cr);
            cairo_clip(cr);
            SetColor(cr, Str(layer, "rim", "", v));
            // The stroke is centred on the edge and the clip hides its outer half, so the width is
            // doubled: rimw 3 strokes 6 and shows 3.
            cairo_set_line_width(cr, 2 * Num(layer, "rimw", 3, v));
            path(cr);
            cairo_stroke(cr);
            cairo_restore(cr);
        }
        if (Has(layer, "stroke")) {
            std::string s = Str(layer, "stroke", "", v);
            if (s != "none") {
                SetColor(cr, s);
                cairo_set_line_width(cr, Num(layer, "sw", 3, v));
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                if (Has(layer, "dash")) {
                    // Dash lengths are read as plain JSON numbers; expressions are not evaluated
                    // here.
                    std::vector<double> d;
                    for (auto& x : layer["dash"]) d.push_back(x.get<double>());
                    cairo_set_dash(cr, d.data(), static_cast<int>(d.size()), 0);
                }
                path(cr);
                cairo_stroke(cr);
                // The dash pattern is not covered by a save and restore here, so it is cleared or
                // later strokes would be dashed too.
                cairo_set_dash(cr, nullptr, 0, 0);
            }
        }
    }

    // A drawn picture in place of an emoji: the template named "pic_…", fitted into the same
    // size × size box the emoji would fill, so lookups can name either.
    std::function<void(cairo_t*)> Picture(const std::string& name, double size, const Vars& v) {
        // Nothing is drawn yet: the returned function does that, and may run twice, for the shadow
        // and for the picture. It refers to this painter and to the template in the library, so it
        // must not outlive them.
        auto it = lib.templates.find(name);
        if (it == lib.templates.end()) throw std::runtime_error("unknown picture '" + name + "' (no template of that name)");
        const Json& t = it->second;
        // "ink": [x, y, w, h] is the part of the canvas the drawing covers; it is what fills the box.
        double x = 0, y = 0, w = t.at("w").get<double>(), h = t.at("h").get<double>();
        if (t.contains("ink")) {
            const Json& ink = t["ink"];
            if (!ink.is_array() || ink.size() != 4) throw std::runtime_error("picture '" + name + "': ink must be [x, y, w, h]");
            x = ink[0].get<double>(), y = ink[1].get<double>(), w = ink[2].get<double>(), h = ink[3].get<double>();
        }
        // The longer side fills the box and the other keeps its proportion: ink of 40 by 80 at
        // size 64 gives 0.8 and is drawn 32 by 64.
        double s = size / std::max(w, h);
        // The picture gets its own copy of the caller's variables, and its template defaults fill
        // only the names missing there.
        Vars inner = v;
        MergeDefaults(t, inner, false);
        return [this, &t, name, x, y, w, h, s, inner](cairo_t* c) {
            if (++depth > 8) throw std::runtime_error("templates nest too deeply at '" + name + "'");
            cairo_save(c);
            cairo_scale(c, s, s);
            // Moves the centre of the ink to the origin, which PaintPicture has already placed at
            // (cx, cy).
            cairo_translate(c, -x - w / 2, -y - h / 2);
            Layers(c, t, inner, name);
            cairo_restore(c);
            --depth;
        };
    }

    void Emoji(cairo_t* cr, const Json& layer, const Vars& v) {
        std::string text = Str(layer, "e", "", v);
        if (text.empty()) return;
        // Finding the prefix at position 0 means "starts with". From here a picture takes the same
        // path as an emoji: a draw function centred on the origin, handed to PaintPicture.
        if (text.rfind("pic_", 0) == 0) {
            PaintPicture(cr, layer, v, Picture(text, Num(layer, "size", 64, v), v));
            return;
        }
        std::vector<cairo_glyph_t> glyphs;
        for (uint32_t cp : DecodeUtf8(text)) {
            if (cp == 0xFE0F || cp == 0xFE0E) continue;  // presentation selectors: the font is colour anyway
            if (cp == 0x200D) throw std::runtime_error("emoji \"" + text + "\": joined sequences need shaping; use one emoji per layer");
            FT_UInt gi = FT_Get_Char_Index(emojiFace, cp);
            // Glyph 0 is the font's "missing" glyph; failing here keeps an empty box out of the
            // art.
            if (gi == 0) {
                char buf[32];
                std::snprintf(buf, sizeof buf, "U+%04X", cp);
                throw std::runtime_error(std::string("emoji ") + buf + " is not in Noto Color Emoji");
            }
            glyphs.push_back({gi, 0, 0});
        }
        // Reached with no glyph when the text held nothing but presentation selectors; the layer
        // then draws nothing.
        if (glyphs.empty()) return;
        if (glyphs.size() > 1) throw std::runtime_error("emoji \"" + text + "\": one emoji per layer");
        double size = Num(layer, "size", 64, v);
        cairo_save(cr);
        cairo_set_font_face(cr, emoji);
        cairo_set_font_size(cr, size);
        cairo_text_extents_t ext;
        cairo_glyph_extents(cr, glyphs.data(), 1, &ext);
        // Centre the ink box; size is the font size, so a glyph's height is about 0.94 × size.
        glyphs[0].x = -(ext.x_bearing + ext.width / 2);
        // Bearings run from the glyph's origin to its ink. With y_bearing -50 and height 56 the
        // ink centre lies 22 above the baseline, so the baseline goes 22 below the centre.
        glyphs[0].y = -(ext.y_bearing + ext.height / 2);
        // Sets face and size again because the shadow is drawn on a context of its own, and
        // because cr loses them in the restore below.
        auto draw = [&](cairo_t* c) {
            cairo_set_font_face(c, emoji);
            cairo_set_font_size(c, size);
            cairo_show_glyphs(c, glyphs.data(), 1);
        };
        cairo_restore(cr);
        PaintPicture(cr, layer, v, draw);
    }

    // An emoji or a drawn picture centred on (cx, cy): rotated, flipped, shadowed, greyed or tinted.
    void PaintPicture(cairo_t* cr, const Json& layer, const Vars& v, const std::function<void(cairo_t*)>& draw) {
        // Transforms act on the drawing in reverse order of the calls: it is flipped, then turned
        // about its own centre, then moved to (cx, cy).
        cairo_save(cr);
        cairo_translate(cr, Num(layer, "cx", 0, v), Num(layer, "cy", 0, v));
        cairo_rotate(cr, Num(layer, "rot", 0, v) * kPi / 180);
        cairo_scale(cr, Num(layer, "flip", 0, v) != 0 ? -1 : 1, 1);
        // The shadow is painted before the group opens, so alpha, grey and tint leave it as it is.
        Shadow(cr, layer, v, draw);
        double alpha = Num(layer, "alpha", 1, v);
        std::string tint = Str(layer, "tint", "", v);
        bool grey = Num(layer, "grey", 0, v) != 0;
        // Drawing into a group lets alpha fade the picture as a whole, and gives a pattern whose
        // own transparency can limit grey and tint to the picture's shape.
        cairo_push_group(cr);
        draw(cr);
        cairo_pattern_t* g = cairo_pop_group(cr);
        if (grey || !tint.empty()) {
            // Recolouring happens in a second group that holds just the picture, so the blend does
            // not touch what is already on the canvas.
            cairo_push_group(cr);
            cairo_set_source(cr, g);
            cairo_paint(cr);
            if (grey) {
                // This operator takes the saturation from the source and keeps hue and lightness
                // from below; a grey source has no saturation, so the colours drop out while light
                // and dark stay.
                cairo_set_operator(cr, CAIRO_OPERATOR_HSL_SATURATION);
                cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
                cairo_mask(cr, g);
            }
            if (!tint.empty()) {
                // Grey may have left its own operator set, so normal painting is restored first.
                // The alpha of the tint colour decides how much of the picture still shows
                // through.
                cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
                SetColor(cr, tint);
                cairo_mask(cr, g);
            }
            cairo_pattern_destroy(g);
            g = cairo_pop_group(cr);
        }
        cairo_set_source(cr, g);
        cairo_paint_with_alpha(cr, alpha);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }

    // Text centred on (cx, cy), shrunk to maxw, with an optional outline drawn under the fill.
    void Text(cairo_t* cr, const Json& layer, const Vars& v) const {
        std::string s = Str(layer, "s", "", v);
        if (s.empty()) return;
        double size = Num(layer, "size", 32, v);
        // Anything other than "regular" gives the bold face.
        cairo_font_face_t* face = Str(layer, "font", "bold", v) == "regular" ? regular : bold;
        cairo_save(cr);
        cairo_set_font_face(cr, face);
        cairo_set_font_size(cr, size);
        cairo_text_extents_t ext;
        cairo_text_extents(cr, s.c_str(), &ext);
        double maxw = Num(layer, "maxw", 0, v);
        // A maxw of 0 means no limit. Text 200 wide at size 32 with maxw 150 is set at size 24,
        // and is measured again because the alignment below needs the new width.
        if (maxw > 0 && ext.x_advance > maxw) {
            size *= maxw / ext.x_advance;
            cairo_set_font_size(cr, size);
            cairo_text_extents(cr, s.c_str(), &ext);
        }
        cairo_font_extents_t fe;
        cairo_font_extents(cr, &fe);
        std::string align = Str(layer, "align", "center", v);
        // x becomes the left end of the text. With an align other than "center" or "right", the
        // text starts at cx.
        double x = Num(layer, "cx", 0, v);
        if (align == "center") x -= ext.x_advance / 2;
        else if (align == "right") x -= ext.x_advance;
        // Vertical centre from the font's ascent and descent so mixed texts share a baseline.
        double y = Num(layer, "cy", 0, v) + (fe.ascent - fe.descent) / 2 - size * 0.06;
        // Takes the letters as outlines so they can be stroked as well as filled. Face and size
        // are set here because the shadow uses another context.
        auto path = [&](cairo_t* c) {
            cairo_set_font_face(c, face);
            cairo_set_font_size(c, size);
            cairo_move_to(c, x, y);
            cairo_text_path(c, s.c_str());
        };
        Shadow(cr, layer, v, [&](cairo_t* c) {
            path(c);
            cairo_fill(c);
        });
        if (Has(layer, "stroke")) {
            SetColor(cr, Str(layer, "stroke", "", v));
            // Doubled because the fill painted afterwards covers the inner half of the line: sw 2
            // strokes 4 and shows 2 outside the letters.
            cairo_set_line_width(cr, 2 * Num(layer, "sw", 2, v));
            cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
            path(cr);
            cairo_stroke(cr);
        }
        // The gradient box runs from ascent to descent rather than around the ink, so texts of one
        // size get the same colours at the same height.
        if (!SetFill(cr, layer, "fill", v, x, y - fe.ascent, x + ext.x_advance, y + fe.descent)) SetColor(cr, "white");
        path(cr);
        cairo_fill(cr);
        cairo_restore(cr);
    }

    void Layer(cairo_t* cr, const Json& layer, const Vars& v) {
        if (!layer.is_object()) throw std::runtime_error("a layer must be an object");
        if (Has(layer, "if_var")) {
            // The variable has to exist with some text in it; "0" counts as set.
            auto it = v.find(layer["if_var"].get<std::string>());
            if (it == v.end() || it->second.empty()) return;
        }
        if (Has(layer, "when") && Num(layer, "when", 1, v) == 0) return;
        if (Has(layer, "repeat")) {  // {"repeat": {"var": "i", "count": n}}: the layer n times, i = 0 … n-1
            const Json& rep = layer["repeat"];
            std::string var = rep.value("var", "i");
            // A count of zero or less draws nothing, and a fraction is cut to a whole number.
            int count = static_cast<int>(Num(rep, "count", 0, v));
            // The copy must lose "repeat", or each turn would start the loop again. It keeps
            // "if_var" and "when", which are therefore tested again for each turn.
            Json once = layer;
            once.erase("repeat");
            Vars inner = v;
            for (int i = 0; i < count; ++i) {
                inner[var] = std::to_string(i);
                Layer(cr, once, inner);
            }
            return;
        }
        std::string type = Str(layer, "type", "", v);
        double alpha = Num(layer, "opacity", 1, v);
        // A group makes shadow, fill and outline fade as one; faded singly, they would show
        // through each other where they overlap. Full opacity skips the extra surface.
        if (alpha < 1) cairo_push_group(cr);
        Draw(cr, type, layer, v);
        if (alpha < 1) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
    }

    // The branches read their own fields, and the closed shapes pass a path function and their box
    // to PaintShape, where the box sets the extent of gradients and gloss. A layer without a type
    // arrives as an empty name and ends in the error at the bottom.
    void Draw(cairo_t* cr, const std::string& type, const Json& layer, const Vars& v) {
        if (type == "rect") {
            double x = Num(layer, "x", 0, v), y = Num(layer, "y", 0, v), w = Num(layer, "w", 0, v),
                   h = Num(layer, "h", 0, v), r = Num(layer, "r", 0, v);
            PaintShape(cr, layer, v, [&](cairo_t* c) { RoundRect(c, x, y, w, h, r); }, x, y, x + w, y + h);
        } else if (type == "ellipse") {
            // A missing ry takes the value of rx, so a circle needs only rx.
            double cx = Num(layer, "cx", 0, v), cy = Num(layer, "cy", 0, v), rx = Num(layer, "rx", 10, v),
                   ry = Num(layer, "ry", rx, v);
            auto path = [&](cairo_t* c) {
                // The unit circle is stretched while the path is built, and the transform is put
                // back before any stroke, so the outline keeps an even width. Cairo keeps the path
                // across the restore.
                cairo_save(c);
                cairo_translate(c, cx, cy);
                cairo_scale(c, rx, ry);
                cairo_new_sub_path(c);
                cairo_arc(c, 0, 0, 1, 0, 2 * kPi);
                cairo_restore(c);
            };
            PaintShape(cr, layer, v, path, cx - rx, cy - ry, cx + rx, cy + ry);
        } else if (type == "poly") {
            std::vector<std::pair<double, double>> pts;
            double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
            for (auto& p : layer.at("points")) {
                // Wraps the pair in a small object so that Num can read it, which lets each
                // coordinate be an expression.
                Json px = {{"a", p.at(0)}, {"b", p.at(1)}};
                double x = Num(px, "a", 0, v), y = Num(px, "b", 0, v);
                pts.emplace_back(x, y);
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
            // With "closed": 0 the outline stays open between the last and first point; a fill
            // still covers the shape, since cairo closes open paths when filling.
            bool closed = Num(layer, "closed", 1, v) != 0;
            auto path = [&](cairo_t* c) {
                cairo_new_sub_path(c);
                for (auto& [x, y] : pts) cairo_line_to(c, x, y);
                if (closed) cairo_close_path(c);
            };
            PaintShape(cr, layer, v, path, x0, y0, x1, y1);
        } else if (type == "path") {  // SVG path data in "d"; a list of strings is one compound shape
            std::vector<std::string> parts;
            if (layer.contains("d") && layer["d"].is_array())
                for (auto& part : layer["d"]) parts.push_back(Substitute(part.get<std::string>(), v));
            else
                parts.push_back(Str(layer, "d", "", v));
            double box[4] = {1e9, 1e9, -1e9, -1e9};
            auto path = [&](cairo_t* c) {
                for (auto& part : parts) {
                    cairo_new_sub_path(c);
                    SvgPath(c, part, box);
                }
            };
            cairo_save(cr);
            path(cr);  // measures the box for gradients
            // Drops the path made for measuring, so that it does not join the next shape drawn.
            cairo_new_path(cr);
            cairo_restore(cr);
            // Gives open strokes round ends; afterwards the cap goes back to butt, cairo's
            // default, for the layers that follow.
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            PaintShape(cr, layer, v, path, box[0], box[1], box[2], box[3]);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        } else if (type == "star") {
            double cx = Num(layer, "cx", 0, v), cy = Num(layer, "cy", 0, v), r = Num(layer, "r", 10, v);
            int n = static_cast<int>(Num(layer, "n", 5, v));
            double inner = Num(layer, "inner", 0.48, v);
            PaintShape(cr, layer, v, [&](cairo_t* c) { StarPath(c, cx, cy, r, n, inner); }, cx - r, cy - r, cx + r, cy + r);
        } else if (type == "line") {
            // A line is stroked directly, so fields that PaintShape reads, such as "shadow" and
            // "dash", have no effect here.
            SetColor(cr, Str(layer, "stroke", "black", v));
            cairo_set_line_width(cr, Num(layer, "sw", 2, v));
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_move_to(cr, Num(layer, "x1", 0, v), Num(layer, "y1", 0, v));
            cairo_line_to(cr, Num(layer, "x2", 0, v), Num(layer, "y2", 0, v));
            cairo_stroke(cr);
        } else if (type == "rays") {  // a sunburst of soft wedges behind rewards
            double cx = Num(layer, "cx", 0, v), cy = Num(layer, "cy", 0, v), r = Num(layer, "r", 50, v);
            int n = static_cast<int>(Num(layer, "n", 12, v));
            cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
            double c[4];
            lib.Color(Str(layer, "fill", "white", v), c);
            cairo_pattern_add_color_stop_rgba(p, 0, c[0], c[1], c[2], c[3]);
            cairo_pattern_add_color_stop_rgba(p, 1, c[0], c[1], c[2], 0);
            cairo_set_source(cr, p);
            double rot = Num(layer, "rot", 0, v) * kPi / 180;
            for (int i = 0; i < n; ++i) {
                // Each wedge covers half of its share of the circle: with n = 12 the share is 30
                // degrees, half is 7.5 and the wedge spans 15, leaving an equal gap.
                double a = rot + i * 2 * kPi / n, half = kPi / n * 0.5;
                cairo_move_to(cr, cx, cy);
                cairo_line_to(cr, cx + r * std::cos(a - half), cy + r * std::sin(a - half));
                cairo_line_to(cr, cx + r * std::cos(a + half), cy + r * std::sin(a + half));
                cairo_close_path(cr);
            }
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        } else if (type == "glow") {
            double cx = Num(layer, "cx", 0, v), cy = Num(layer, "cy", 0, v), r = Num(layer, "r", 50, v);
            double c[4];
            lib.Color(Str(layer, "fill", "white", v), c);
            cairo_pattern_t* p = cairo_pattern_create_radial(cx, cy, 0, cx, cy, r);
            cairo_pattern_add_color_stop_rgba(p, 0, c[0], c[1], c[2], c[3]);
            // The middle stop lies below a straight fade (0.45 instead of 0.5), so the light
            // gathers slightly towards the centre.
            cairo_pattern_add_color_stop_rgba(p, 0.5, c[0], c[1], c[2], c[3] * 0.45);
            cairo_pattern_add_color_stop_rgba(p, 1, c[0], c[1], c[2], 0);
            cairo_set_source(cr, p);
            cairo_arc(cr, cx, cy, r, 0, 2 * kPi);
            cairo_fill(cr);
            cairo_pattern_destroy(p);
        } else if (type == "planks") {  // wooden boards with grain, clipped to a rounded box
            double x = Num(layer, "x", 0, v), y = Num(layer, "y", 0, v), w = Num(layer, "w", 0, v),
                   h = Num(layer, "h", 0, v), r = Num(layer, "r", 0, v);
            // At least one board, since the box is divided by n below.
            int n = std::max(1, static_cast<int>(Num(layer, "n", 4, v)));
            bool vertical = Str(layer, "dir", "h", v) == "v";
            Shadow(cr, layer, v, [&](cairo_t* c) {
                RoundRect(c, x, y, w, h, r);
                cairo_fill(c);
            });
            cairo_save(cr);
            // The boards are plain rectangles; this clip gives them the rounded corners and also
            // bounds the grain and the gloss.
            RoundRect(cr, x, y, w, h, r);
            cairo_clip(cr);
            std::string c1 = Str(layer, "c1", "wood", v), c2 = Str(layer, "c2", "wood_light", v),
                        gap = Str(layer, "gap", "wood_dark", v);
            // Vertical boards share the width, horizontal ones the height.
            double step = (vertical ? w : h) / n;
            for (int i = 0; i < n; ++i) {
                SetColor(cr, i % 2 ? c2 : c1);
                if (vertical) cairo_rectangle(cr, x + i * step, y, step, h);
                else cairo_rectangle(cr, x, y + i * step, w, step);
                cairo_fill(cr);
                SetColor(cr, gap);
                cairo_set_line_width(cr, std::max(1.0, step * 0.06));
                // The seam lies on the board's leading edge, so the first board has none. By then
                // the boards on both sides are filled, and neither covers half of it.
                if (i > 0) {
                    if (vertical) cairo_move_to(cr, x + i * step, y), cairo_line_to(cr, x + i * step, y + h);
                    else cairo_move_to(cr, x, y + i * step), cairo_line_to(cr, x + w, y + i * step);
                    cairo_stroke(cr);
                }
                // two faint grain strokes per board
                cairo_set_line_width(cr, std::max(0.8, step * 0.03));
                double c[4];
                // Takes only the red, green and blue of the gap colour; the grain has its own
                // fixed alpha.
                lib.Color(gap, c);
                cairo_set_source_rgba(cr, c[0], c[1], c[2], 0.35);
                for (int g = 1; g <= 2; ++g) {
                    // The two strokes start at 0.3 and 0.65 of the board, and a shift worked out
                    // from the board number keeps boards from looking alike. Board 0 has its first
                    // stroke at 0.39, board 1 at 0.30. Nothing is random, so a recipe gives the
                    // same picture each time.
                    double off = step * (0.3 + 0.35 * (g - 1)) + ((i * 7 + g * 3) % 5) * step * 0.03;
                    if (vertical) {
                        cairo_move_to(cr, x + i * step + off, y);
                        cairo_curve_to(cr, x + i * step + off + step * 0.08, y + h * 0.3, x + i * step + off - step * 0.08,
                                       y + h * 0.7, x + i * step + off, y + h);
                    } else {
                        cairo_move_to(cr, x, y + i * step + off);
                        cairo_curve_to(cr, x + w * 0.3, y + i * step + off + step * 0.08, x + w * 0.7,
                                       y + i * step + off - step * 0.08, x + w, y + i * step + off);
                    }
                    cairo_stroke(cr);
                }
            }
            // Lightens the top, leaves the middle alone and darkens the bottom, whichever way the
            // boards run.
            double gloss = Num(layer, "gloss", 0.18, v);
            cairo_pattern_t* p = cairo_pattern_create_linear(0, y, 0, y + h);
            cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, gloss);
            cairo_pattern_add_color_stop_rgba(p, 0.5, 1, 1, 1, 0);
            cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, gloss * 0.8);
            cairo_set_source(cr, p);
            cairo_paint(cr);
            cairo_pattern_destroy(p);
            cairo_restore(cr);
            // Drawn after the clip is lifted, so the outline keeps its full width.
            if (Has(layer, "stroke")) {
                SetColor(cr, Str(layer, "stroke", "", v));
                cairo_set_line_width(cr, Num(layer, "sw", 3, v));
                RoundRect(cr, x, y, w, h, r);
                cairo_stroke(cr);
            }
        } else if (type == "ribbon") {  // a banner with folded, notched tails
            double x = Num(layer, "x", 0, v), y = Num(layer, "y", 0, v), w = Num(layer, "w", 100, v),
                   h = Num(layer, "h", 30, v);
            double tail = h * 0.7;
            auto tails = [&](cairo_t* c) {
                for (int side = 0; side < 2; ++side) {
                    // s points away from the body and ex is the edge the tail hangs on. With h =
                    // 30 the tail is 21 long, starts 4.2 inside the body and is notched back to
                    // 11.55 from the edge.
                    double s = side ? 1 : -1, ex = side ? x + w : x;
                    cairo_move_to(c, ex - s * tail * 0.2, y + h * 0.25);
                    cairo_line_to(c, ex + s * tail, y + h * 0.25);
                    cairo_line_to(c, ex + s * tail * 0.55, y + h * 0.75);
                    cairo_line_to(c, ex + s * tail, y + h * 1.25);
                    cairo_line_to(c, ex - s * tail * 0.2, y + h * 1.25);
                    cairo_close_path(c);
                }
            };
            // Tails and body cast one shadow together.
            Shadow(cr, layer, v, [&](cairo_t* c) {
                tails(c);
                cairo_rectangle(c, x, y, w, h);
                cairo_fill(c);
            });
            SetColor(cr, Str(layer, "fold", "ribbon_dark", v));
            tails(cr);
            cairo_fill(cr);
            Json body = layer;
            // Without this, PaintShape would cast a second shadow from the body over the tails
            // just painted.
            body.erase("shadow");
            PaintShape(cr, body, v, [&](cairo_t* c) { RoundRect(c, x, y, w, h, h * 0.12); }, x, y, x + w, y + h);
        } else if (type == "steam") {  // rising wisps
            double cx = Num(layer, "cx", 0, v), cy = Num(layer, "cy", 0, v), hgt = Num(layer, "h", 40, v),
                   spread = Num(layer, "spread", 20, v);
            int n = static_cast<int>(Num(layer, "n", 3, v));
            double c[4];
            lib.Color(Str(layer, "stroke", "steam", v), c);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            cairo_set_line_width(cr, Num(layer, "sw", 5, v));
            for (int i = 0; i < n; ++i) {
                // Spreads the wisps evenly from cx - spread to cx + spread: three with spread 20
                // stand at -20, 0 and 20. A single one stays at cx, which also avoids dividing by
                // zero.
                double x = cx + (n == 1 ? 0 : (i - (n - 1) / 2.0) * spread * 2 / (n - 1));
                // Odd wisps are shorter and bend the other way, so neighbours differ.
                double hh = hgt * (i % 2 ? 0.8 : 1.0), wig = hgt * 0.12 * (i % 2 ? -1 : 1);
                cairo_pattern_t* p = cairo_pattern_create_linear(0, cy, 0, cy - hh);
                cairo_pattern_add_color_stop_rgba(p, 0, c[0], c[1], c[2], c[3]);
                cairo_pattern_add_color_stop_rgba(p, 1, c[0], c[1], c[2], 0);
                cairo_set_source(cr, p);
                cairo_move_to(cr, x, cy);
                cairo_curve_to(cr, x + wig, cy - hh * 0.33, x - wig, cy - hh * 0.66, x + wig * 0.5, cy - hh);
                cairo_stroke(cr);
                cairo_pattern_destroy(p);
            }
        } else if (type == "emoji") {
            Emoji(cr, layer, v);
        } else if (type == "text") {
            Text(cr, layer, v);
        } else if (type == "use") {  // another template, placed and scaled, with extra variables
            std::string name = Str(layer, "template", "", v);
            auto it = lib.templates.find(name);
            if (it == lib.templates.end()) throw std::runtime_error("unknown template '" + name + "'");
            if (++depth > 8) throw std::runtime_error("templates nest too deeply at '" + name + "'");
            Vars inner = v;
            // Defaults go in first and "vars" are written over them, so "vars" win over inherited
            // values, and those win over the template's defaults.
            MergeDefaults(it->second, inner, false);
            // The values are filled in from the caller's variables, so one entry cannot see
            // another set here. They must be JSON strings, so a number is written as "3".
            if (Has(layer, "vars"))
                for (auto& [k, val] : layer["vars"].items()) inner[k] = Substitute(val.get<std::string>(), v);
            cairo_save(cr);
            cairo_translate(cr, Num(layer, "x", 0, v), Num(layer, "y", 0, v));
            cairo_rotate(cr, Num(layer, "rot", 0, v) * kPi / 180);  // about (x, y)
            double s = Num(layer, "scale", 1, v);
            // Only the horizontal scale changes sign, which mirrors left and right about x.
            cairo_scale(cr, Num(layer, "flip", 0, v) != 0 ? -s : s, s);
            Layers(cr, it->second, inner, name);
            cairo_restore(cr);
            --depth;
        } else {
            throw std::runtime_error("unknown layer type '" + type + "'");
        }
    }

    // Template defaults fill variables the caller did not set (override: template wins).
    void MergeDefaults(const Json& templ, Vars& v, bool override) const {
        if (!templ.contains("vars")) return;
        for (auto& [k, val] : templ["vars"].items()) {
            if (!override && v.count(k)) continue;
            // The text is filled in from v as it stands at that moment, so a default can use the
            // caller's variables and the defaults merged before it.
            v[k] = val.is_string() ? Substitute(val.get<std::string>(), v) : FormatNumber(val.get<double>());
        }
    }

    // Layers are painted in list order, so later ones cover earlier ones.
    void Layers(cairo_t* cr, const Json& templ, const Vars& v, const std::string& templName) {
        const Json& layers = templ.at("layers");
        for (size_t i = 0; i < layers.size(); ++i) {
            try {
                Layer(cr, layers[i], v);
            } catch (const std::exception& e) {
                std::string msg = e.what();
                // Keeps the innermost place when templates are nested. The space after the word
                // matters: "templates nest too deeply" does not match and still gets its place
                // added.
                if (msg.rfind("template ", 0) == 0) throw;  // already has its place
                throw std::runtime_error("template '" + templName + "' layer " + std::to_string(i + 1) + ": " + msg);
            }
        }
    }
};

Painter::Painter(const FontFiles& fonts, const Library& lib) : impl_(std::make_unique<Impl>(fonts, lib)) {}
// Defined here because Impl must be a complete type where the unique_ptr deletes it.
Painter::~Painter() = default;

void Painter::Shutdown() {
    // Cairo's caches must let go of the faces before FreeType closes them, and fontconfig ends
    // last. Cairo expects none of its objects to be in use at this point.
    cairo_debug_reset_static_data();
    std::lock_guard<std::mutex> lock(Impl::LibrariesMutex());
    for (FT_Library lib : Impl::Libraries()) FT_Done_FreeType(lib);  // also closes their faces
    Impl::Libraries().clear();
    FcFini();
}

// Returns a new surface that the caller owns and must destroy. Failures are thrown with the
// recipe's origin and the sprite's name in front.
cairo_surface_t* Painter::Render(const SpriteJob& job) {
    auto it = impl_->lib.templates.find(job.templ);
    if (it == impl_->lib.templates.end())
        throw std::runtime_error(job.origin + ": sprite '" + job.name + "' uses unknown template '" + job.templ + "'");
    const Json& t = it->second;
    Vars v = job.vars;
    try {
        impl_->MergeDefaults(t, v, false);
        double w = t.at("w").get<double>(), h = t.at("h").get<double>();
        // A variable "w" or "h" overrides the template's size and may be an expression: "cols *
        // 10" with cols = 3 gives 30.
        if (v.count("w")) w = Evaluate(v["w"], v);
        if (v.count("h")) h = Evaluate(v["h"], v);
        // Written back as plain numbers, so layers can use w and h whether the size came from the
        // template or from the job.
        v["w"] = FormatNumber(w);
        v["h"] = FormatNumber(h);
        // Rounded to whole pixels and never below 1: a width of 33 at scale 1.5 is 49.5 and
        // becomes 50.
        int pw = std::max(1, static_cast<int>(std::lround(w * job.scale)));
        int ph = std::max(1, static_cast<int>(std::lround(h * job.scale)));
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
        cairo_t* cr = cairo_create(s);
        // From here on layers work in template units, whatever the output scale.
        cairo_scale(cr, job.scale, job.scale);
        // Must be set before any layer is drawn, because Shadow sizes its masks from these.
        impl_->canvasW = pw;
        impl_->canvasH = ph;
        try {
            impl_->Layers(cr, t, v, job.templ);
        } catch (...) {
            // Frees context and surface on a failed layer; the outer handler then adds the
            // sprite's name to the message.
            cairo_destroy(cr);
            cairo_surface_destroy(s);
            throw;
        }
        // A cairo context keeps its first error and ignores later drawing, so one check at the end
        // is enough. It must be read before the context is destroyed.
        cairo_status_t st = cairo_status(cr);
        cairo_destroy(cr);
        if (st != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            throw std::runtime_error(std::string("cairo: ") + cairo_status_to_string(st));
        }
        // Finishes pending drawing so that the pixels can be read directly.
        cairo_surface_flush(s);
        return s;
    } catch (const std::exception& e) {
        throw std::runtime_error(job.origin + ": sprite '" + job.name + "': " + e.what());
    }
}

void Painter::DrawLabel(cairo_t* cr, const std::string& text, double cx, double cy, double size, double maxWidth) {
    // Builds a text layer in memory so that labels get the same centring and shrinking as recipe
    // text. It draws on the caller's context, and without a shadow it needs no canvas size. The
    // text still passes through Substitute, with no variables set.
    Json layer = {{"s", text}, {"cx", cx}, {"cy", cy}, {"size", size}, {"maxw", maxWidth}, {"fill", "#4a3020"}};
    impl_->Text(cr, layer, {});
}

}  // namespace artgen
