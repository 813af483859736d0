/*
 * Measures and places the children of row, column and grid groups, and sizes objects to their
 * content. A rebuild first lets an enabled fitter resize the object, then arranges the children
 * inside the resulting rectangle. Measuring recurses through nested groups, while placing touches
 * direct children only. Nothing is cached between passes: child lists and sizes are gathered
 * afresh each time.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace engine {

// Child order is layout order. Inactive, destroyed and opted-out children are skipped entirely, so
// they take neither a cell nor spacing.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    GameObject* g = gameObject();
    for (int i = 0; i < g->childCount(); ++i) {
        GameObject* c = g->GetChild(i);
        if (!c->activeSelf() || c->IsDestroyed()) continue;
        if (auto* le = c->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(c->transform());
    }
    return out;
}

// The first source that answers wins, separately per axis: an element with only a width set falls
// through for the height. A nested group is measured from its own children.
float LayoutGroup::PreferredSizeOf(const RectTransform* rt, int axis) {
    GameObject* g = rt->gameObject();
    if (auto* le = g->GetComponent<LayoutElement>(); le && le->enabled()) {
        float v = axis == 0 ? le->preferredWidth : le->preferredHeight;
        if (v >= 0) return v;
    }
    if (auto* lg = g->GetComponent<LayoutGroup>(); lg && lg->enabled()) return lg->PreferredSize(axis);
    // A text's own measure counts only beside an enabled fitter; without one the current rectangle
    // is used.
    if (auto* fit = g->GetComponent<ContentSizeFitter>(); fit && fit->enabled()) {
        if (auto* t = g->GetComponent<Text>()) return axis == 0 ? t->preferredWidth() : t->preferredHeight();
    }
    return axis == 0 ? rt->size().x : rt->size().y;
}

void LayoutGroup::Rebuild() {
    // Fitting must come first because Arrange reads the rectangle that it changes.
    if (auto* fit = GetComponent<ContentSizeFitter>(); fit && fit->enabled()) fit->Fit();
    Arrange();
}

namespace {
// Fraction of the free space placed before the children for an alignment, per axis (y: from the top).
float AlignFraction(TextAnchor a, int axis) {
    // Relies on the anchors being numbered in rows of three: value 5 gives 1 across and 0.5 down.
    int i = static_cast<int>(a);
    return axis == 0 ? (i % 3) * 0.5f : (i / 3) * 0.5f;
}

// Puts a child's rectangle with its top-left at (x, y) from the parent's top-left (y downwards).
void Place(RectTransform* child, const Rect& parentRect, float x, float y, float w, float h) {
    // Both anchors meet at the parent's top-left corner, which makes the size delta the actual
    // size. The position is that of the pivot, with y pointing up: x 10, y 20, size 100×40 and a
    // centred pivot give (60, -40).
    child->SetAnchors({0, 1}, {0, 1});
    child->SetSizeDelta({w, h});
    Vector2 pv = child->pivot();
    child->SetAnchoredPosition({x + pv.x * w, -y - (1 - pv.y) * h});
    (void)parentRect;
}
}  // namespace

// Along the main axis sizes and gaps add up; across it the largest child decides. Children of 30,
// 50 and 20 with spacing 10 and 10 of padding in total need 130 along, or 60 across.
float HorizontalOrVerticalLayoutGroup::PreferredSize(int axis) const {
    auto kids = LayoutChildren();
    float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    float total = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        float s = PreferredSizeOf(kids[i], axis);
        if (axis == mainAxis_)
            total += s + (i > 0 ? spacing : 0);
        else
            total = std::max(total, s);
    }
    return total + pad;
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    auto kids = LayoutChildren();
    Rect r = transform()->rect();
    float innerW = r.width - padding.left - padding.right;
    float innerH = r.height - padding.top - padding.bottom;
    const int cross = 1 - mainAxis_;
    bool controlMain = mainAxis_ == 0 ? childControlWidth : childControlHeight;
    bool controlCross = cross == 0 ? childControlWidth : childControlHeight;
    bool expandMain = mainAxis_ == 0 ? childForceExpandWidth : childForceExpandHeight;
    bool expandCross = cross == 0 ? childForceExpandWidth : childForceExpandHeight;
    float innerMain = mainAxis_ == 0 ? innerW : innerH;
    float innerCross = cross == 0 ? innerW : innerH;

    std::vector<float> mainSizes;
    float used = 0;
    for (size_t i = 0; i < kids.size(); ++i) {
        float s = controlMain ? PreferredSizeOf(kids[i], mainAxis_)
                              : (mainAxis_ == 0 ? kids[i]->size().x : kids[i]->size().y);
        mainSizes.push_back(s);
        used += s + (i > 0 ? spacing : 0);
    }
    float free = innerMain - used;
    // Leftover space is shared equally, not in proportion to size. Children of 40 and 60 with
    // spacing 10 in 150 leave 40 free and become 60 and 80. Zeroing the free space then keeps the
    // alignment below from shifting them.
    if (expandMain && controlMain && free > 0 && !kids.empty()) {
        for (auto& s : mainSizes) s += free / static_cast<float>(kids.size());
        free = 0;
    }
    // When the children are longer than the box, the clamp keeps the first one at the padding, and
    // the overflow runs out at the far end.
    float pos = std::max(0.f, free) * AlignFraction(childAlignment, mainAxis_);
    for (size_t i = 0; i < kids.size(); ++i) {
        RectTransform* k = kids[i];
        float crossSize = controlCross
                              ? (expandCross ? innerCross : std::min(innerCross, PreferredSizeOf(k, cross)))
                              : (cross == 0 ? k->size().x : k->size().y);
        float crossPos = (innerCross - crossSize) * AlignFraction(childAlignment, cross);
        float ms = mainSizes[i];
        if (mainAxis_ == 1)
            Place(k, r, padding.left + crossPos, padding.top + pos, crossSize, ms);
        else
            Place(k, r, padding.left + pos, padding.top + crossPos, ms, crossSize);
        pos += ms + spacing;
    }
}

int GridLayoutGroup::Columns() const {
    auto n = static_cast<int>(LayoutChildren().size());
    if (constraint == Constraint::FixedColumnCount) return std::max(1, constraintCount);
    if (constraint == Constraint::FixedRowCount) {
        int rows = std::max(1, constraintCount);
        // Rounds up so the rows never exceed the limit: 7 children in 3 rows need 3 columns.
        return std::max(1, (n + rows - 1) / rows);
    }
    float inner = transform()->rect().width - padding.left - padding.right;
    // A row of k cells has only k - 1 gaps, so one spacing is added to the width before dividing:
    // 320 wide with cells of 100 and spacing 10 gives 330 / 110 = 3. The small addend keeps an
    // exact fit from losing a column to rounding.
    return std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x))));
}

float GridLayoutGroup::PreferredSize(int axis) const {
    int n = static_cast<int>(LayoutChildren().size());
    int cols = Columns();
    int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    if (axis == 0)
        return padding.left + padding.right + cols * cellSize.x + std::max(0, cols - 1) * spacing.x;
    return padding.top + padding.bottom + rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
}

void GridLayoutGroup::Arrange() {
    auto kids = LayoutChildren();
    Rect r = transform()->rect();
    int cols = Columns();
    int n = static_cast<int>(kids.size());
    int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    // With fewer children than columns, only the occupied columns are aligned. A short last row
    // still starts at the grid's left edge, since all rows share x0.
    int usedCols = std::min(cols, n);
    float gridW = usedCols * cellSize.x + std::max(0, usedCols - 1) * spacing.x;
    float gridH = rows * cellSize.y + std::max(0, rows - 1) * spacing.y;
    float freeW = r.width - padding.left - padding.right - gridW;
    float freeH = r.height - padding.top - padding.bottom - gridH;
    float x0 = padding.left + std::max(0.f, freeW) * AlignFraction(childAlignment, 0);
    float y0 = padding.top + std::max(0.f, freeH) * AlignFraction(childAlignment, 1);
    for (int i = 0; i < n; ++i) {
        int c = i % cols, row = i / cols;
        Place(kids[static_cast<size_t>(i)], r, x0 + c * (cellSize.x + spacing.x),
              y0 + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y);
    }
}

// Width is settled before height, because a flexible grid derives its column count, and so its
// rows, from the current width. A layout group takes precedence over a text; with neither, -1
// leaves the size alone.
void ContentSizeFitter::Fit() {
    RectTransform* t = transform();
    auto* lg = GetComponent<LayoutGroup>();
    auto* text = GetComponent<Text>();
    for (int axis = 0; axis < 2; ++axis) {
        FitMode m = axis == 0 ? horizontalFit : verticalFit;
        if (m != FitMode::PreferredSize) continue;
        float s = lg ? lg->PreferredSize(axis)
                     : (text ? (axis == 0 ? text->preferredWidth() : text->preferredHeight()) : -1);
        if (s < 0) continue;
        t->SetSizeWithCurrentAnchors(axis == 0, s);
    }
}

void ContentSizeFitter::LateUpdate() {
    // With a group present, its Rebuild does the fitting just before arranging.
    if (!GetComponent<LayoutGroup>()) Fit();
}

}  // namespace engine
