#include "engine/ui/LayoutCheck.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {
// Half a canvas unit either way is rounding, not a fault.
constexpr float kSlack = 0.5f;

bool Inside(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
           inner.yMin() >= outer.yMin() - kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

class Checker {
public:
    explicit Checker(render::Renderer& r) : renderer_(r), scale_(std::max(r.Transform().scale, 1e-3f)) {}

    // A world-layer root is larger than the screen on purpose: only its texts are checked.
    void Root(GameObject* root, bool buttons) {
        screen_ = root->transform()->GetWorldBounds();
        buttons_ = buttons;
        Walk(root, 1, std::nullopt);
    }
    std::vector<LayoutProblem> problems;

private:
    void Walk(GameObject* g, float alpha, std::optional<Rect> clip) {
        if (!g->activeSelf() || g->IsDestroyed()) return;
        for (auto& c : g->components())
            if (auto* cg = dynamic_cast<CanvasGroup*>(c.get()); cg && cg->enabled())
                alpha = cg->ignoreParentGroups ? cg->alpha() : alpha * cg->alpha();
        if (alpha <= 0.001f) return;
        for (auto& c : g->components()) {
            if (auto* t = dynamic_cast<Text*>(c.get()); t && t->isActiveAndEnabled()) CheckText(*t);
            if (auto* b = dynamic_cast<Button*>(c.get()); buttons_ && b && b->isActiveAndEnabled()) CheckButton(*b, clip);
        }
        if (auto* m = g->GetComponent<RectMask>(); m && m->isActiveAndEnabled()) {
            const Rect r = m->ClipRect();
            clip = clip ? Rect::Intersect(*clip, r) : r;
        }
        for (int i = 0; i < g->childCount(); ++i) Walk(g->GetChild(i), alpha, clip);
    }

    void CheckText(const Text& t) {
        if (t.displayedText().empty() || t.color().a <= 0.001f) return;
        const Rect box = t.transform()->rect();
        render::TextStyle style = t.style();
        style.vOverflow = render::VerticalOverflow::Overflow;  // every line, to see which would be cut
        const render::TextLayout layout =
            render::LayoutText(renderer_.Fonts(), t.text(), style, box.width, box.height, scale_);
        if (layout.lines.empty()) return;
        // Runs past the sides: a text that may not wrap, or one character wider than the box.
        const float width = layout.width / scale_;
        // Cut off at the bottom by the rule the renderer truncates with: a later line shows when 80 %
        // of it fits. The first line always shows; it fits when its characters' height (the font
        // size) does, the space above and below them being empty. An overflowing text runs past
        // the box by the same measure.
        const float boxHeight = box.height * scale_ + 0.5f;
        int shown = 0;
        for (const render::TextLine& line : layout.lines) {
            float need = line.y + line.height / std::max(style.lineSpacing, 0.01f) * 0.8f;
            if (shown == 0) {
                need = 0;
                for (const render::TextPiece& piece : line.pieces)
                    need = std::max(need, static_cast<float>(piece.pixelSize));
            }
            if (need > boxHeight) break;
            ++shown;
        }
        const int lines = static_cast<int>(layout.lines.size());
        const bool tooWide = width > box.width + kSlack;
        if (!tooWide && shown == lines) return;
        std::string detail = fmt::format("{} needs {:.0f}×{:.0f} ({} line{}) in a box of {:.0f}×{:.0f}",
                                         QuoteForReport(t.displayedText(), 40), width, layout.height / scale_, lines,
                                         lines == 1 ? "" : "s", box.width, box.height);
        if (shown < lines && style.hOverflow == render::HorizontalOverflow::Wrap && !tooWide)
            detail += fmt::format("; {} of its lines fit", shown);
        problems.push_back({LayoutProblem::Kind::TextDoesNotFit, t.gameObject()->PathFromRoot(), detail});
    }

    void CheckButton(const Button& b, const std::optional<Rect>& clip) {
        Rect r = b.transform()->GetWorldBounds();
        if (Inside(screen_, r)) return;  // a backdrop that catches taps over the whole screen
        if (clip) r = Rect::Intersect(r, *clip);
        if (r.width <= 0 || r.height <= 0) return;  // masked away (a list row scrolled out of view)
        const Rect seen = Rect::Intersect(r, screen_);
        if (seen.width <= 0 || seen.height <= 0 || Inside(r, screen_)) return;  // wholly off, or on
        problems.push_back(
            {LayoutProblem::Kind::ButtonPartlyOffScreen, b.gameObject()->PathFromRoot(),
             fmt::format("spans x {:.0f}…{:.0f}, y {:.0f}…{:.0f} on a screen of x {:.0f}…{:.0f}, "
                         "y {:.0f}…{:.0f}",
                         r.xMin(), r.xMax(), r.yMin(), r.yMax(), screen_.xMin(), screen_.xMax(),
                         screen_.yMin(), screen_.yMax())});
    }

    render::Renderer& renderer_;
    float scale_;
    Rect screen_;
    bool buttons_ = true;
};
}  // namespace

std::string QuoteForReport(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return "\"" + text + "\"";
    size_t cut = maxBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // whole characters
    return "\"" + text.substr(0, cut) + "…\"";
}

std::string Describe(const LayoutProblem& problem) {
    const char* what = problem.kind == LayoutProblem::Kind::TextDoesNotFit ? "text does not fit"
                                                                           : "button partly off screen";
    return fmt::format("{}: {}: {}", what, problem.path, problem.detail);
}

std::vector<LayoutProblem> CheckLayout(render::Renderer& renderer) {
    Checker checker(renderer);
    for (GameObject* root : Canvas::RootsInDrawOrder()) checker.Root(root, root->GetComponent<Canvas>() != nullptr);
    return std::move(checker.problems);
}

}  // namespace engine
