/*
 * Finds canvas texts that are drawn too small or stand out too little from what is behind them.
 * Both checks walk the canvases in drawing order and carry group alpha and mask clip down the
 * tree. The size check needs only the run sizes and the drawn scale; the contrast check lays each
 * text out again and reads the frame's pixels where its letters should be. The frame must
 * therefore show the canvases as they are at the time of the call, drawn with the renderer's
 * current transform.
 */
#include "engine/ui/ReadabilityCheck.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/LayoutCheck.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

bool Blank(const std::string& s) {
    // An empty string counts as blank too. The unsigned char parameter matters: isspace is
    // undefined for the negative values UTF-8 bytes can take as plain char.
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
}

// Turns an sRGB channel into linear light by the WCAG formula: 0 gives 0 and 255 gives 1.
double Linear(uint32_t channel) {
    const double c = channel / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// WCAG relative luminance; the weights add up to 1, so black gives 0 and white gives 1.
double Luminance(uint32_t rgb) {
    return 0.2126 * Linear((rgb >> 16) & 0xFF) + 0.7152 * Linear((rgb >> 8) & 0xFF) +
           0.0722 * Linear(rgb & 0xFF);
}

uint32_t Rgb(render::Color c) {
    return (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
}

// `c` with its alpha laid over the opaque `under`.
uint32_t Over(render::Color c, uint32_t under) {
    const auto mix = [&](uint32_t top, int shift) {
        const uint32_t bottom = (under >> shift) & 0xFF;
        // Adding 127 rounds to the nearest value instead of down: white at alpha 128 over black
        // gives 32767 / 255, so 128.
        return ((top * c.a + bottom * (255 - c.a) + 127) / 255) << shift;
    };
    return mix(c.r, 16) | mix(c.g, 8) | mix(c.b, 0);
}

// The largest difference in one channel, not a sum: 0x102030 and 0x102838 differ by 0, 8 and 8, so
// the result is 8.
int Distance(uint32_t a, uint32_t b) {
    int d = 0;
    for (int shift : {16, 8, 0})
        d = std::max(d,
                     std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return d;
}

// The visible texts of the canvases, with their clip (a scrolled list's viewport) in canvas units.
template <class Visit>
void ForEachShownText(GameObject* g, float alpha, std::optional<Rect> clip, const Visit& visit) {
    // Returning here drops the whole subtree, as the children of a hidden object are hidden with
    // it.
    if (!g->activeSelf() || g->IsDestroyed()) return;
    // Group alphas multiply on the way down: 0.5 above 0.8 gives 0.4, but a group that ignores its
    // parents starts again at 0.8.
    for (auto& c : g->components())
        if (auto* cg = dynamic_cast<CanvasGroup*>(c.get()); cg && cg->enabled())
            alpha = cg->ignoreParentGroups ? cg->alpha() : alpha * cg->alpha();
    if (alpha <= 0.001f) return;
    if (auto* t = g->GetComponent<Text>();
        t && t->isActiveAndEnabled() && t->color().a > 0.001f && !Blank(t->displayedText())) {
        const Rect bounds = t->transform()->GetWorldBounds();
        // Only the part inside the masks above counts; a text scrolled out of its list leaves an
        // empty rectangle and is not visited.
        const Rect seen = clip ? Rect::Intersect(bounds, *clip) : bounds;
        if (seen.width > 0.5f && seen.height > 0.5f) visit(*t, alpha, seen);
    }
    // Applied after the object's own text was visited, because the mask narrows the clip for the
    // children only. Nested masks intersect.
    if (auto* m = g->GetComponent<RectMask>(); m && m->isActiveAndEnabled()) {
        const Rect r = m->ClipRect();
        clip = clip ? Rect::Intersect(*clip, r) : r;
    }
    for (int i = 0; i < g->childCount(); ++i) ForEachShownText(g->GetChild(i), alpha, clip, visit);
}

template <class Visit>
void ForEachCanvas(const Visit& visit) {
    // The roots also include the world layer, which has no Canvas component and is passed over
    // here.
    for (GameObject* root : Canvas::RootsInDrawOrder())
        if (root->GetComponent<Canvas>()) visit(root);
}

// How much larger the text is drawn than its own units (a scaled parent shrinks its type too).
float DrawnScale(const Text& t) {
    // Compares the height on the canvas with the local one: a box 40 high that spans 20 gives 0.5.
    // A box with no height gives 1, which avoids dividing by zero.
    const Rect local = t.transform()->rect();
    if (local.height <= 0.001f) return 1;
    return t.transform()->GetWorldBounds().height / local.height;
}

// What the canvases draw, in drawing order: each shown picture with the part its masks let through.
struct Drawn {
    // Borrowed pointer: the list is meant to live no longer than one check, while the object tree
    // stays unchanged.
    const GameObject* object;
    // Can be empty when the masks hide the picture entirely; Covered tests for that.
    Rect seen;
};

// Walks parents before children, as ForEachShownText does, with the same alpha and clip rules. A
// picture enters the list only if its own alpha times the groups' reaches 0.05, so 0.1 in a group
// at 0.3 is too faint to hide anything.
void CollectDrawn(GameObject* g, float alpha, std::optional<Rect> clip, std::vector<Drawn>& out) {
    if (!g->activeSelf() || g->IsDestroyed()) return;
    for (auto& c : g->components())
        if (auto* cg = dynamic_cast<CanvasGroup*>(c.get()); cg && cg->enabled())
            alpha = cg->ignoreParentGroups ? cg->alpha() : alpha * cg->alpha();
    if (alpha <= 0.001f) return;
    if (const Graphic* graphic = g->GetComponent<Graphic>();
        graphic && graphic->isActiveAndEnabled() && graphic->color().a * alpha >= 0.05f) {
        const Rect bounds = g->transform()->GetWorldBounds();
        out.push_back({g, clip ? Rect::Intersect(bounds, *clip) : bounds});
    }
    if (auto* m = g->GetComponent<RectMask>(); m && m->isActiveAndEnabled()) {
        const Rect r = m->ClipRect();
        clip = clip ? Rect::Intersect(*clip, r) : r;
    }
    for (int i = 0; i < g->childCount(); ++i) CollectDrawn(g->GetChild(i), alpha, clip, out);
}

// A picture drawn after the text lies on its middle (a dialog's backdrop, a window over the bar):
// the player reads what covers it, not the text. Texts laid on texts hide nothing.
bool Covered(const Text& t, const std::vector<Drawn>& drawn) {
    const GameObject* self = t.gameObject();
    const Vector2 middle = t.transform()->GetWorldBounds().center();
    // The text's own entry marks its place in the drawing order, and only later entries can lie
    // over it. A text without an entry counts as uncovered.
    auto it = std::find_if(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.object == self; });
    if (it == drawn.end()) return false;
    for (++it; it != drawn.end(); ++it) {
        // Children of the text, such as an input field's caret, belong to it and are no cover.
        if (it->object->IsChildOf(self) || it->object->GetComponent<Text>()) continue;
        // Only the middle point decides, so a picture over one end of the text does not count as
        // covering it.
        if (it->seen.width > 0 && it->seen.height > 0 && it->seen.Contains(middle)) return true;
    }
    return false;
}

}  // namespace

// The WCAG contrast ratio, the same in either argument order: 1 for equal colours, up to 1.05 /
// 0.05 = 21 for black and white.
double ContrastRatio(uint32_t a, uint32_t b) {
    double la = Luminance(a), lb = Luminance(b);
    if (la < lb) std::swap(la, lb);
    return (la + 0.05) / (lb + 0.05);
}

std::string Describe(const ReadabilityProblem& problem) {
    const char* what =
        problem.kind == ReadabilityProblem::Kind::TextTooSmall ? "text too small" : "text low contrast";
    return fmt::format("{}: {}: {}", what, problem.path, problem.detail);
}

std::vector<ReadabilityProblem> CheckTextSizes(render::Renderer&, float minSize) {
    std::vector<ReadabilityProblem> problems;
    ForEachCanvas([&](GameObject* root) {
        ForEachShownText(root, 1, std::nullopt, [&](const Text& t, float, const Rect&) {
            const float scale = DrawnScale(t);
            // The smallest run that has visible characters decides for the whole text. If every
            // run is blank the start value stays, and the text passes.
            float smallest = 1e9f;
            for (const render::TextRun& run : t.runs())
                if (!Blank(run.text)) smallest = std::min(smallest, run.size * scale);
            // The 0.01 absorbs float rounding from the scale: 17.995 passes a minimum of 18.
            if (smallest + 0.01f >= minSize) return;
            problems.push_back(
                {ReadabilityProblem::Kind::TextTooSmall, t.gameObject()->PathFromRoot(),
                 fmt::format("{} at {:.0f} (at least {:.0f})", QuoteForReport(t.displayedText(), 30), smallest, minSize)});
        });
    });
    return problems;
}

std::vector<ReadabilityProblem> CheckTextContrast(render::Renderer& renderer, SDL_Surface* frame,
                                                  float minRatio) {
    std::vector<ReadabilityProblem> problems;
    // The pixel loop reads rows as 32-bit ARGB words, so another format is not examined. An empty
    // result here means nothing was measured.
    if (!frame || frame->format->format != SDL_PIXELFORMAT_ARGB8888) return problems;
    const render::CanvasTransform& px = renderer.Transform();
    std::vector<Drawn> drawn;
    // Collected over all canvases before any text is judged, so that a later canvas can cover a
    // text of an earlier one.
    ForEachCanvas([&](GameObject* root) { CollectDrawn(root, 1, std::nullopt, drawn); });
    ForEachCanvas([&](GameObject* root) {
        const Rect screen = root->transform()->GetWorldBounds();
        ForEachShownText(root, 1, std::nullopt, [&](const Text& t, float alpha, const Rect& seen) {
            // A group's fade reaches a graphic only when it is drawn and is not in the piece
            // colours used below, so a text in mid-fade is left out.
            if (alpha < 0.99f || Covered(t, drawn)) return;
            const Rect bounds = t.transform()->GetWorldBounds();
            const Rect local = t.transform()->rect();
            const float scale = DrawnScale(t);
            const render::TextStyle style = t.style();
            // Laid out at the frame's pixel scale times the text's own, so line and piece offsets
            // can be added directly to topLeft.
            const render::TextLayout layout = render::LayoutText(renderer.Fonts(), t.text(), style,
                                                                 local.width, local.height, px.scale * scale);
            // Canvas units (y up, from the middle) to the frame's pixels (y down, from the top left).
            const auto toPixel = [&](float x, float y) {
                // With a 750×1334 root centred on 0, the canvas point (-375, 667) becomes (0, 0)
                // before the pixel transform.
                return px.ToPixel(render::Vec2{x - screen.xMin(), screen.yMax() - y});
            };
            const render::Vec2 topLeft = toPixel(bounds.xMin(), bounds.yMax());
            // The vertical flip makes yMax the upper edge, so it belongs to the minimum corner and
            // yMin to the maximum.
            const render::Vec2 clipMin = toPixel(seen.xMin(), seen.yMax());
            const render::Vec2 clipMax = toPixel(seen.xMax(), seen.yMin());
            // The lowest ratio over all lines, pieces and bands, so a text is reported at most
            // once, with its worst spot.
            double worst = 1e9;
            std::string worstDetail;
            for (const render::TextLine& line : layout.lines) {
                // In a truncated text the first line that ends below the box, with half a pixel to
                // spare, stops the walk.
                if (layout.truncated && line.y + line.height > layout.boxHeight + 0.5f) break;
                for (const render::TextPiece& piece : line.pieces) {
                    // Emoji bring their own colours, so the piece's colour says nothing about
                    // them.
                    if (piece.face == render::FontFace::Emoji || Blank(piece.text)) continue;
                    // The piece's rectangle is cut to the mask and to the frame; the second cut
                    // also keeps the pixel reads below inside the surface.
                    const int x0 = std::max({0, static_cast<int>(topLeft.x + line.offsetX + piece.x),
                                             static_cast<int>(clipMin.x)});
                    const int x1 = std::min(
                        {frame->w, static_cast<int>(topLeft.x + line.offsetX + piece.x + piece.width),
                         static_cast<int>(clipMax.x)});
                    const int y0 = std::max({0, static_cast<int>(topLeft.y + layout.offsetY + line.y),
                                             static_cast<int>(clipMin.y)});
                    const int y1 = std::min(
                        {frame->h, static_cast<int>(topLeft.y + layout.offsetY + line.y + line.height),
                         static_cast<int>(clipMax.y)});
                    if (x1 <= x0 || y1 <= y0) continue;
                    const uint32_t ink = Rgb(piece.color);
                    // The ground under the letters: in each third of the line (top, middle, bottom),
                    // the most common colour that is not the letters' own (their soft edges spread
                    // over many colours, the ground does not). Thirds, so a frame's border running
                    // under the foot of a line counts although the rest of it is clear.
                    struct Bin {
                        // Count and channel sums together give the mean colour of the pixels that
                        // fell into the bin.
                        int count = 0;
                        uint64_t r = 0, g = 0, b = 0;
                    };
                    constexpr int kBands = 3;
                    std::unordered_map<uint32_t, Bin> bins[kBands];
                    int groundPixels[kBands] = {};
                    // Compared below with the rectangle's area: under two percent, so fewer than
                    // 40 pixels in 100×20, the piece is taken to be covered and skipped.
                    int letterPixels = 0;
                    for (int y = y0; y < y1; ++y) {
                        // For a piece 30 rows high, row 10 gives 10 * 3 / 30 = 1, the middle band,
                        // and row 29 gives 2.
                        const int band = std::min(kBands - 1, (y - y0) * kBands / (y1 - y0));
                        // The pitch is in bytes and may include padding, so the row is found by
                        // byte arithmetic before the cast.
                        const auto* row = reinterpret_cast<const uint32_t*>(
                            static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch);
                        for (int x = x0; x < x1; ++x) {
                            const uint32_t p = row[x] & 0xFFFFFF;
                            if (Distance(p, ink) < 6) {  // the letters themselves
                                ++letterPixels;
                                continue;
                            }
                            // The key keeps the top five bits of each channel, so values from 0xF8
                            // to 0xFF share a bin. Slight shading in the ground then gathers in a
                            // few bins instead of scattering over many.
                            Bin& bin = bins[band][((p >> 19) & 0x1F) << 10 | ((p >> 11) & 0x1F) << 5 |
                                                  ((p >> 3) & 0x1F)];
                            ++bin.count;
                            ++groundPixels[band];
                            bin.r += (p >> 16) & 0xFF;
                            bin.g += (p >> 8) & 0xFF;
                            bin.b += p & 0xFF;
                        }
                    }
                    // Letters nowhere in their own colour lie under something else (a dialog's dim
                    // backdrop, a page on top): what covers them is checked, not they.
                    if (letterPixels * 50 < (x1 - x0) * (y1 - y0)) continue;
                    // An outline helps only when it is opaque and thick enough for the type to show.
                    const bool outlined = style.outline && style.outlineColor.a >= 204 &&
                                          style.outlineWidth >= std::max(1.5f, t.fontSize() / 16);
                    for (int band = 0; band < kBands; ++band) {
                        // The fullest bin stands for the ground only if it holds a quarter of the
                        // band's ground pixels, 25 of 100 for example. A busy picture without a
                        // main colour gives no verdict.
                        const Bin* most = nullptr;
                        for (const auto& [key, bin] : bins[band])
                            if (!most || bin.count > most->count) most = &bin;
                        // Too little ground in a third to tell: mostly letters, or a sliver of a line.
                        if (!most || most->count * 4 < groundPixels[band] || groundPixels[band] < 12)
                            continue;
                        // The mean brings back the precision the five-bit key dropped. The count
                        // is at least 1, since a bin is created only when a pixel enters it.
                        const uint32_t ground = static_cast<uint32_t>(most->r / most->count) << 16 |
                                                static_cast<uint32_t>(most->g / most->count) << 8 |
                                                static_cast<uint32_t>(most->b / most->count);
                        // Translucent letters are judged by the colour they show on this ground,
                        // not by their nominal one.
                        const uint32_t letters = Over(piece.color, ground);
                        double ratio = ContrastRatio(letters, ground);
                        // The better of the two contrasts counts: letters at 2:1 on the ground but
                        // 7:1 on their outline score 7.
                        if (outlined)
                            ratio = std::max(ratio, ContrastRatio(letters, Over(style.outlineColor, ground)));
                        if (ratio >= worst) continue;
                        worst = ratio;
                        worstDetail = fmt::format("{} #{:06X} on #{:06X}: {:.1f}:1 (at least {:.0f}:1)",
                                                  QuoteForReport(t.displayedText(), 30), letters, ground, ratio, minRatio);
                    }
                }
            }
            // If no piece could be measured, worst still has its huge start value and nothing is
            // reported.
            if (worst < minRatio)
                problems.push_back(
                    {ReadabilityProblem::Kind::TextLowContrast, t.gameObject()->PathFromRoot(), worstDetail});
        });
    });
    return problems;
}

}  // namespace engine
