#pragma once
// A scroll list: drags and the mouse wheel move the content inside a clipped viewport, with inertia,
// kept within bounds (the content never leaves a gap at its ends).
#include "engine/Signal.h"
#include "engine/ui/EventSystem.h"

namespace engine {

class RectTransform;

class ScrollRect : public Behaviour,
                   public IPointerDownHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr;  // defaults to this object's rectangle
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept per second
    float scrollSensitivity = 30;     // canvas units per wheel step
    Signal<Vector2> onValueChanged;   // normalised position

    // 0..1 per axis: x 0 = left end, y 1 = top end (the usual engine's convention).
    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetVerticalNormalizedPosition(float y);
    Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    void OnPointerDown(PointerEventData& e) override { StopMovement(); }
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void OnCloned(const CloneMap& map) override;

protected:
    void LateUpdate() override;

private:
    RectTransform* View() const;
    // Content and viewport bounds in the viewport's local space.
    void Bounds(Rect& view, Rect& contentRect) const;
    // How far the content must move (per axis) to be back within bounds.
    Vector2 Overshoot(Vector2 extra = {}) const;
    void MoveContent(Vector2 delta);

    bool dragging_ = false;
    Vector2 velocity_{};
    Vector2 lastDragPos_{};
    Vector2 prevContentPos_{};
};

}  // namespace engine
