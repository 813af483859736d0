/*
 * Builds tweens that drive one property of a RectTransform. Each function hands To a getter, a
 * setter, the end value and the duration, with the transform itself as the tween's target. The
 * getter and setter go through the transform's own accessors, so no function here keeps state.
 * Single-axis versions tween a float and leave the other components as they find them.
 */
#include "engine/tween/TransformTweens.h"

namespace engine::tween {

// Raw pointers in the lambdas are safe: a tween never renders once its target is destroyed.

std::shared_ptr<Tweener<Vector3>> LocalMove(RectTransform* t, Vector3 to, float duration) {
    return To<Vector3>(
        t, [t] { return t->localPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); }, to,
        duration);
}

std::shared_ptr<Tweener<float>> LocalMoveX(RectTransform* t, float to, float duration) {
    return To<float>(
        t, [t] { return t->localPosition().x; },
        [t](const float& x) {
            // The position is read afresh at each write rather than captured at the start, so X
            // and Y tweens can run together on one transform without undoing each other.
            Vector3 p = t->localPosition();
            t->SetLocalPosition({x, p.y, p.z});
        },
        to, duration);
}

std::shared_ptr<Tweener<float>> LocalMoveY(RectTransform* t, float to, float duration) {
    return To<float>(
        t, [t] { return t->localPosition().y; },
        [t](const float& y) {
            Vector3 p = t->localPosition();
            t->SetLocalPosition({p.x, y, p.z});
        },
        to, duration);
}

// Same shape as LocalMove, but it reads and writes position() instead of localPosition().
std::shared_ptr<Tweener<Vector3>> Move(RectTransform* t, Vector3 to, float duration) {
    return To<Vector3>(
        t, [t] { return t->position(); }, [t](const Vector3& v) { t->SetPosition(v); }, to, duration);
}

std::shared_ptr<Tweener<Vector2>> AnchorMove(RectTransform* t, Vector2 to, float duration) {
    return To<Vector2>(
        t, [t] { return t->anchoredPosition(); }, [t](const Vector2& v) { t->SetAnchoredPosition(v); }, to,
        duration);
}

std::shared_ptr<Tweener<float>> AnchorMoveX(RectTransform* t, float to, float duration) {
    return To<float>(
        t, [t] { return t->anchoredPosition().x; },
        [t](const float& x) {
            // Y is taken from the current anchored position at each write, so another tween may be
            // moving it meanwhile.
            t->SetAnchoredPosition({x, t->anchoredPosition().y});
        },
        to, duration);
}

std::shared_ptr<Tweener<float>> AnchorMoveY(RectTransform* t, float to, float duration) {
    return To<float>(
        t, [t] { return t->anchoredPosition().y; },
        [t](const float& y) {
            t->SetAnchoredPosition({t->anchoredPosition().x, y});
        },
        to, duration);
}

std::shared_ptr<Tweener<Vector3>> Scale(RectTransform* t, Vector3 to, float duration) {
    return To<Vector3>(
        t, [t] { return t->localScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); }, to, duration);
}

// Uniform scaling: the factor goes to all three axes, z included.
std::shared_ptr<Tweener<Vector3>> Scale(RectTransform* t, float to, float duration) {
    return Scale(t, Vector3{to, to, to}, duration);
}

// The angles are passed on as given, with no reduction to a single turn here; the start is
// whatever localEulerAngles() reports.
std::shared_ptr<Tweener<Vector3>> LocalRotate(RectTransform* t, Vector3 eulerDegrees, float duration) {
    return To<Vector3>(
        t, [t] { return t->localEulerAngles(); }, [t](const Vector3& v) { t->SetLocalEulerAngles(v); },
        eulerDegrees, duration);
}

std::shared_ptr<Tweener<Vector2>> SizeDelta(RectTransform* t, Vector2 to, float duration) {
    return To<Vector2>(
        t, [t] { return t->sizeDelta(); }, [t](const Vector2& v) { t->SetSizeDelta(v); }, to, duration);
}

}  // namespace engine::tween
