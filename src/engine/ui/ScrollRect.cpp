/*
 * Scrolls content inside a viewport by drag, wheel, inertia or a normalised position. All of these
 * go through MoveContent, which drops locked axes, corrects the move to stay within bounds and
 * signals the new position. Dragging also measures a velocity, which LateUpdate carries on and
 * decays after release.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"

namespace engine {

RectTransform* ScrollRect::View() const {
    return viewport ? viewport : transform();
}

void ScrollRect::OnCloned(const CloneMap& map) {
    map.Fix(content);
    map.Fix(viewport);
}

// Dereferences content, so callers check it for null first.
void ScrollRect::Bounds(Rect& view, Rect& c) const {
    RectTransform* v = View();
    view = v->rect();
    // Content corners brought into the viewport's space (both are usually unrotated).
    Affine2D toView = v->localToWorld().Inverse() * content->localToWorld();
    Rect r = content->rect();
    Vector2 a = toView.Apply({r.xMin(), r.yMin()}), b = toView.Apply({r.xMax(), r.yMax()});
    // Taking minimum and absolute difference keeps the size positive even when a negative scale
    // swaps the corners.
    c = {std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y)};
}

// The extra is a trial move, tested without touching the content. With y pointing up, a view of 0
// to 100 and content from -200 to 90 leave a gap of 10 at the top, so the fix is +10.
Vector2 ScrollRect::Overshoot(Vector2 extra) const {
    Rect view, c;
    Bounds(view, c);
    c.x += extra.x;
    c.y += extra.y;
    Vector2 fix{};
    if (horizontal) {
        // Shorter content sits at the left; longer content may not leave a gap at either end.
        if (c.width <= view.width)
            fix.x = view.xMin() - c.xMin();
        else if (c.xMin() > view.xMin())
            fix.x = view.xMin() - c.xMin();
        else if (c.xMax() < view.xMax())
            fix.x = view.xMax() - c.xMax();
    }
    if (vertical) {
        if (c.height <= view.height)
            fix.y = view.yMax() - c.yMax();
        else if (c.yMax() < view.yMax())
            fix.y = view.yMax() - c.yMax();
        else if (c.yMin() > view.yMin())
            fix.y = view.yMin() - c.yMin();
    }
    return fix;
}

void ScrollRect::MoveContent(Vector2 delta) {
    if (!content) return;
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    Vector2 fix = Overshoot(delta);
    delta += fix;
    // A move fully cancelled by the bounds sends no signal.
    if (delta.x == 0 && delta.y == 0) return;
    // The delta is in viewport units; the content's parent is normally the viewport itself.
    RectTransform* par = content->parent();
    Vector2 localDelta = delta;
    if (par && par != View()) {
        Affine2D m = par->localToWorld().Inverse() * View()->localToWorld();
        // Converted as a vector, so only scale and rotation apply, not the offset between the two
        // spaces.
        localDelta = m.ApplyVector(delta);
    }
    content->SetAnchoredPosition(content->anchoredPosition() + localDelta);
    onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    dragging_ = true;
    velocity_ = {};
    // From the press point, so the content follows the finger exactly.
    lastDragPos_ = View()->InverseTransformPoint(e.pressPosition);
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    Vector2 p = View()->InverseTransformPoint(e.position);
    Vector2 d = p - lastDragPos_;
    // Updated even when the bounds stop the content, so reversing the finger moves it at once.
    lastDragPos_ = p;
    Vector3 before = content->localPosition();
    MoveContent(d);
    Vector3 after = content->localPosition();
    float dt = Time::unscaledDeltaTime > 0 ? Time::unscaledDeltaTime : 1.f / 60;
    // Speed comes from the distance really moved, so pushing against an end builds none. Averaging
    // with the previous value smooths jitter: steady steps at 300 units per second read 150, then
    // 225.
    Vector2 v{(after.x - before.x) / dt, (after.y - before.y) / dt};
    velocity_ = Vector2::Lerp(velocity_, v, 0.5f);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& e) {
    StopMovement();
    // Wheel up (positive y) shows what is above: the content moves down.
    Vector2 d{e.scrollDelta.x, -e.scrollDelta.y};
    if (!horizontal) d.x = 0;
    // A list that scrolls only sideways takes the vertical wheel instead; wheel up then moves the
    // content right, towards its left end.
    if (!vertical && horizontal && d.x == 0) d.x = -d.y, d.y = 0;
    MoveContent(d * scrollSensitivity);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    // Keep within bounds when the content or viewport changes size.
    Vector2 fix = Overshoot();
    if (fix.x != 0 || fix.y != 0) {
        // An empty move applies just the correction. This runs during a drag too.
        MoveContent({});
        velocity_ = {};
    }
    if (dragging_ || !inertia) return;
    if (std::fabs(velocity_.x) < 1 && std::fabs(velocity_.y) < 1) {
        velocity_ = {};
        return;
    }
    float dt = Time::unscaledDeltaTime;
    if (dt <= 0) return;
    MoveContent(velocity_ * dt);
    // The power makes the slowdown independent of frame rate: at 0.135 per second, a frame of 1/60
    // s keeps about 0.967.
    float keep = std::pow(decelerationRate, dt);
    velocity_ = velocity_ * keep;
    // Looks one millisecond ahead; an axis about to leave the bounds stops, while the other keeps
    // gliding.
    if (Overshoot(velocity_ * 0.001f).x != 0) velocity_.x = 0;
    if (Overshoot(velocity_ * 0.001f).y != 0) velocity_.y = 0;
}

// Content that fits the view reports the left and top ends, (0, 1). Otherwise a view 100 wide over
// content 300 wide, shifted 50 left, gives 50 / 200 = 0.25.
Vector2 ScrollRect::normalizedPosition() const {
    if (!content) return {0, 1};
    Rect view, c;
    Bounds(view, c);
    Vector2 n{0, 1};
    if (c.width > view.width) n.x = (view.xMin() - c.xMin()) / (c.width - view.width);
    if (c.height > view.height) n.y = (view.yMin() - c.yMin()) / (c.height - view.height);
    return {Mathf::Clamp01(n.x), Mathf::Clamp01(n.y)};
}

// Inverts normalizedPosition; axes that are locked or have nothing to scroll stay put. Momentum is
// cleared so it cannot carry the content away from the requested place.
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    if (!content) return;
    Rect view, c;
    Bounds(view, c);
    Vector2 d{};
    if (horizontal && c.width > view.width)
        d.x = (view.xMin() - Mathf::Clamp01(p.x) * (c.width - view.width)) - c.xMin();
    if (vertical && c.height > view.height)
        d.y = (view.yMin() - Mathf::Clamp01(p.y) * (c.height - view.height)) - c.yMin();
    velocity_ = {};
    MoveContent(d);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) {
    SetNormalizedPosition({normalizedPosition().x, y});
}

}  // namespace engine
