/*
 * Drives simulated pointer input at canvas points and checks which UI element reacts. Tests build
 * boxes under named layers, with the origin at the centre and y pointing up, then ask for raycast
 * hits or send a press, moves and a release. Buttons report through integer counters owned by the
 * test. The scrolling tests extend the same fixture with a masked list of rows, and that list
 * needs one frame of layout before its positions mean anything.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"

using namespace engine;

namespace {

class UiInput : public enginetest::HeadlessEngine {
protected:
    // The listener captures the counter's address, not its value, so the int must outlive any
    // click sent to the button. The Image sits on the same object as the Button and is the graphic
    // that raycasts hit.
    Button* MakeButton(const char* name, GameObject* parent, Vector2 pos, Vector2 size, int* clicks) {
        GameObject* g = Box(name, parent, pos, size);
        g->AddComponent<Image>();
        auto* b = g->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

// A covers x from -100 to 100 and B from -50 to 150. A point at x = 60 therefore lies in both and
// sibling order decides, while x = -90 lies in A alone.
TEST_F(UiInput, TopmostSiblingTakesTheHitAndOrderCanChange) {
    GameObject* base = Layer("BaseLayer");
    GameObject* a = Box("A", base, {0, 0}, {200, 200});
    a->AddComponent<Image>();
    GameObject* b = Box("B", base, {50, 0}, {200, 200});
    b->AddComponent<Image>();
    EXPECT_EQ(Input().RaycastTop({60, 0}), b);
    EXPECT_EQ(Input().RaycastTop({-90, 0}), a);
    a->SetAsLastSibling();
    EXPECT_EQ(Input().RaycastTop({60, 0}), a);
    // A later layer is above every earlier one, whatever the sibling order inside the layers.
    GameObject* pop = Box("Pop", Layer("PopLayer"), {0, 0}, {50, 50});
    pop->AddComponent<Image>();
    // A is moved to the end of its own layer once more, to show that this cannot lift it over an
    // element in PopLayer.
    a->SetAsLastSibling();
    EXPECT_EQ(Input().RaycastTop({0, 0}), pop);
    // Pop reaches only from -25 to 25, so x = 60 misses it. The remaining hits are listed front to
    // back, with A first because it is now the last sibling.
    auto all = Input().RaycastAll({60, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], a);
    EXPECT_EQ(all[1], b);
}

// Both boxes cover the same area, so any change that takes Over out of the raycast makes Under the
// answer at (0, 0). Each switch is turned back on before the next one is tried, which keeps the
// cases independent.
TEST_F(UiInput, InactiveDisabledAndNonTargetGraphicsLetInputThrough) {
    GameObject* under = Box("Under", Layer("BaseLayer"), {0, 0}, {300, 300});
    under->AddComponent<Image>();
    GameObject* over = Box("Over", Layer("TopLayer"), {0, 0}, {300, 300});
    auto* img = over->AddComponent<Image>();
    EXPECT_EQ(Input().RaycastTop({0, 0}), over);
    img->raycastTarget = false;
    EXPECT_EQ(Input().RaycastTop({0, 0}), under);
    img->raycastTarget = true;
    img->SetEnabled(false);
    EXPECT_EQ(Input().RaycastTop({0, 0}), under);
    img->SetEnabled(true);
    Layer("TopLayer")->SetActive(false);
    EXPECT_EQ(Input().RaycastTop({0, 0}), under);
    // Under ends at x = 150, so nothing is hit at 400 and the result is null rather than some
    // fallback object.
    EXPECT_EQ(Input().RaycastTop({400, 0}), nullptr);
}

// Btn covers y from -50 to 50 and Other from -350 to -250, so a release at (0, -300) is on a
// different button than the press. Neither one may count that as a click.
TEST_F(UiInput, ClickNeedsReleaseOnTheSameElement) {
    int clicks = 0, other = 0;
    MakeButton("Btn", Layer("BaseLayer"), {0, 0}, {200, 100}, &clicks);
    MakeButton("Other", Layer("BaseLayer"), {0, -300}, {200, 100}, &other);
    Input().Click({10, 10});
    EXPECT_EQ(clicks, 1);
    Input().PointerDown({10, 10});
    Input().PointerUp({0, -300});  // released on another button
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(other, 0);
    Input().PointerDown({10, 10});
    // Leaving the button does not cancel the press. What counts is the element under the pointer
    // at release, which is Btn again at (20, 10).
    Input().PointerMove({400, 400});
    Input().PointerMove({20, 10});  // back inside before release
    Input().PointerUp({20, 10});
    EXPECT_EQ(clicks, 2);
    Input().PointerDown({300, 300});  // pressed on nothing
    Input().PointerUp({0, 0});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiInput, CanvasGroupsBlockAndDisableInput) {
    int under = 0, over = 0;
    MakeButton("Under", Layer("BaseLayer"), {0, 0}, {200, 200}, &under);
    Button* top = MakeButton("Over", Layer("TopLayer"), {0, 0}, {200, 200}, &over);
    auto* group = Layer("TopLayer")->AddComponent<CanvasGroup>();

    struct Case {
        bool blocks, interactable;
        int wantUnder, wantOver;
    };
    // With both flags set the upper button gets the click. A group that blocks but is not
    // interactable swallows it, so neither counter moves. A group that does not block lets it fall
    // through to Under, even though its own button is still interactable.
    for (Case c : {Case{true, true, 0, 1}, Case{true, false, 0, 0}, Case{false, true, 1, 0}}) {
        under = over = 0;
        group->blocksRaycasts = c.blocks;
        group->interactable = c.interactable;
        Input().Click({0, 0});
        EXPECT_EQ(under, c.wantUnder) << c.blocks << c.interactable;
        EXPECT_EQ(over, c.wantOver) << c.blocks << c.interactable;
    }
    group->interactable = false;
    Step();
    // The group's flag reaches the button without its own setting being touched: IsInteractable()
    // combines both, and the tint follows the combined result.
    EXPECT_FALSE(top->IsInteractable());
    EXPECT_EQ(top->targetGraphic->transitionTint(), top->colors.disabled)
        << "a blocked button looks disabled";
    group->interactable = true;
    top->SetInteractable(false);
    over = 0;
    Input().Click({0, 0});
    EXPECT_EQ(over, 0);
}

TEST_F(UiInput, FilterLetsInputThroughOnlyInsideTheHole) {
    // A full-screen overlay that catches everything except inside one rectangle, like a tutorial highlight.
    struct Hole : Behaviour, RaycastFilter {
        Rect hole{-50, -50, 100, 100};
        // True means the graphic takes the hit. Inside the hole the answer is false, so the
        // raycast passes over the overlay and goes on to what lies beneath.
        bool IsRaycastLocationValid(Vector2 p) const override { return !hole.Contains(p); }
    };
    int target = 0, outside = 0;
    MakeButton("Target", Layer("BaseLayer"), {0, 0}, {100, 100}, &target);
    MakeButton("Elsewhere", Layer("BaseLayer"), {0, 300}, {100, 100}, &outside);
    GameObject* overlay = Box("Overlay", Layer("PopLayer"), {0, 0}, {750, 1334});
    overlay->AddComponent<Image>()->SetColor({0, 0, 0, 0.5f});
    overlay->AddComponent<Hole>();
    // (10, 10) is inside the hole and reaches Target. (0, 300) is outside it, so the overlay
    // catches the click before Elsewhere can.
    Input().Click({10, 10});
    Input().Click({0, 300});
    EXPECT_EQ(target, 1);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(Input().RaycastTop({0, 300}), overlay);

    // The same through the per-graphic callback.
    overlay->GetComponent<Hole>()->SetEnabled(false);
    // With the Hole component disabled, the callback alone decides. At y = 300 it returns false,
    // so the overlay is skipped and Elsewhere gets its first click.
    overlay->GetComponent<Image>()->raycastFilter = [](Vector2 p) { return p.y < 200; };
    Input().Click({0, 300});
    EXPECT_EQ(outside, 1);
}

TEST_F(UiInput, InputSwitchIgnoresEverythingUntilOn) {
    int clicks = 0;
    MakeButton("Btn", Layer("BaseLayer"), {0, 0}, {200, 100}, &clicks);
    // The press starts while input is on and the release arrives while it is off. The final count
    // of 1 shows that this half-finished press does not turn into an extra click later.
    Input().PointerDown({0, 0});
    Input().SetInputEnabled(false);
    Input().PointerUp({0, 0});
    Input().Click({0, 0});
    EXPECT_EQ(clicks, 0);
    Input().SetInputEnabled(true);
    Input().Click({0, 0});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInput, PointerOverUi) {
    Box("Panel", Layer("BaseLayer"), {0, 0}, {100, 100})->AddComponent<Image>();
    // The query takes no position; it answers for wherever the pointer last moved. Panel ends at x
    // = 50, so (300, 300) is clear of it.
    Input().PointerMove({0, 0});
    EXPECT_TRUE(Input().IsPointerOverGameObject());
    Input().PointerMove({300, 300});
    EXPECT_FALSE(Input().IsPointerOverGameObject());
}

// Builds a 300 by 400 list with 40 rows of height 90 and gaps of 10. The panel carries the
// ScrollRect, the viewport clips, and the content is what moves.
class ScrollList : public UiInput {
protected:
    void SetUp() override {
        UiInput::SetUp();
        GameObject* panel = Box("List", Layer("BaseLayer"), {0, 0}, {300, 400});
        panel->AddComponent<Image>();
        GameObject* viewport = Box("Viewport", panel, {0, 0}, {300, 400});
        viewport->AddComponent<Image>();
        viewport->AddComponent<RectMask>();
        content_ = Box("Content", viewport, {0, 0}, {0, 0});
        // Anchoring to the viewport's top edge, with the pivot at the content's own top, makes
        // anchoredPosition.y zero at the start of the list and larger as it scrolls down. The
        // horizontal anchors stretch the content to the viewport's width.
        content_->transform()->SetAnchors({0, 1}, {1, 1});
        content_->transform()->SetPivot({0.5f, 1});
        auto* vlg = content_->AddComponent<VerticalLayoutGroup>();
        vlg->spacing = 10;
        vlg->childControlWidth = true;
        vlg->childForceExpandWidth = true;
        content_->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
        for (int i = 0; i < 40; ++i) {
            // The row's width of 100 is only a start value, since the layout group expands it.
            // Each row counts into its own array slot, and the numbered name given afterwards lets
            // tests find it.
            GameObject* row = MakeButton("Row", content_, {0, 0}, {100, 90}, &rowClicks_[i])->gameObject();
            row->name = "Row" + std::to_string(i);
        }
        scroll_ = panel->AddComponent<ScrollRect>();
        scroll_->content = content_->transform();
        scroll_->viewport = viewport->transform();
        // Layout and size fitting run in this frame; before it the content still has zero height.
        Step();
    }
    GameObject* content_ = nullptr;
    ScrollRect* scroll_ = nullptr;
    int rowClicks_[40] = {};
};

TEST_F(ScrollList, ContentFitsRowsAndLayoutStacksThem) {
    // 3600 units of rows plus 390 of gaps give 3990, and the fitter must set exactly that height.
    EXPECT_FLOAT_EQ(content_->transform()->size().y, 40 * 90 + 39 * 10);
    EXPECT_FLOAT_EQ(content_->transform()->size().x, 300);
    // Row 0 sits at the top of the viewport, row 1 below it.
    EXPECT_FLOAT_EQ(content_->Find("Row0")->transform()->position().y, 200 - 45);
    // The viewport's top is at 200, so row 0 has its centre at 155. Row 1 is one height plus one
    // gap lower, at 55.
    EXPECT_FLOAT_EQ(content_->Find("Row1")->transform()->position().y, 200 - 45 - 100);
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollList, RowsOutsideTheViewportAreClippedForInput) {
    // Row 5 lies below the viewport's bottom edge (y = -200): it cannot be hit there.
    float y5 = content_->Find("Row5")->transform()->position().y;
    // Row 5 has its centre at 155 - 5 * 100 = -345, well below the edge. The click at y = 150
    // further down lands in row 0, which covers 110 to 200.
    ASSERT_LT(y5, -200);
    EXPECT_NE(Input().RaycastTop({0, y5}), content_->Find("Row5"));
    Input().Click({0, 150});
    EXPECT_EQ(rowClicks_[0], 1);
}

TEST_F(ScrollList, DragScrollsWithoutClickingAndStaysInBounds) {
    Input().PointerDown({0, 150});
    for (int i = 1; i <= 10; ++i) {
        // From the third move on the pointer is above the viewport's top edge at 200, yet the drag
        // goes on, because it belongs to the list where it began.
        Input().PointerMove({0, 150.f + i * 20});
        Step();
    }
    Input().PointerUp({0, 350});
    EXPECT_EQ(rowClicks_[0], 0) << "a drag is not a click";
    EXPECT_NEAR(content_->transform()->anchoredPosition().y, 200, 0.01);
    // Let inertia run out; then the list must still be within its ends.
    for (int i = 0; i < 200; ++i) Step();
    // The furthest offset is the content height less the viewport height, 3990 - 400 = 3590.
    float maxY = 40 * 90 + 39 * 10 - 400;
    float y = content_->transform()->anchoredPosition().y;
    EXPECT_GE(y, 200);
    EXPECT_LE(y, maxY);
    // A big drag the other way stops at the top.
    Input().PointerDown({0, 0});
    // No frame runs between this move and the check, so the limit has to be applied while the
    // pointer events are handled, not by a later correction.
    Input().PointerMove({0, -3000});
    Input().PointerUp({0, -3000});
    EXPECT_NEAR(content_->transform()->anchoredPosition().y, 0, 0.01);
}

TEST_F(ScrollList, WheelScrollsAndNormalisedPositionMoves) {
    Input().Scroll({0, 0}, {0, -2});  // wheel down
    EXPECT_FLOAT_EQ(content_->transform()->anchoredPosition().y, 2 * scroll_->scrollSensitivity);
    // Zero is the bottom of the list and one is the top, so this jumps to the largest offset,
    // 3590. The wheel turn that follows has nowhere left to go.
    scroll_->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content_->transform()->anchoredPosition().y, 40 * 90 + 39 * 10 - 400);
    Input().Scroll({0, 0}, {0, -5});
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 0) << "the end is the end";
    Input().Scroll({500, 500}, {0, 5});  // outside the list: nothing moves
    EXPECT_FLOAT_EQ(scroll_->verticalNormalizedPosition(), 0);
}

}  // namespace
