/*
 * Computes layout on demand from anchors, pivot, offsets, scale and angles; no rectangle or matrix
 * is cached. rect and localPosition ask the parent for its rectangle, which asks its own parent,
 * up to the root. LocalMatrix turns the result into an affine map, and localToWorld chains those
 * maps for the world-space queries. Setters store a value and mark the world dirty only when it
 * really changed. Hierarchy calls are forwarded to the owning GameObject.
 */
#include "engine/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine {

Affine2D Affine2D::Inverse() const {
    float det = Determinant();
    if (std::fabs(det) < 1e-12f) return {};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // The translation is undone in the inverse's own axes. For a scale of 2 and tx = 10, ia is 0.5
    // and the new tx is -5, so 10 maps back to 0.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

float Affine2D::RotationDegrees() const {
    return std::atan2(b, a) * Mathf::Rad2Deg;
}

void RectTransform::Changed() {
    World::Get().MarkDirty();
}

void RectTransform::SetAnchorMin(Vector2 v) {
    SetAnchors(v, anchorMax_);
}
void RectTransform::SetAnchorMax(Vector2 v) {
    SetAnchors(anchorMin_, v);
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
    if (min == anchorMin_ && max == anchorMax_) return;
    anchorMin_ = min;
    anchorMax_ = max;
    Changed();
}
void RectTransform::SetPivot(Vector2 v) {
    if (v == pivot_) return;
    pivot_ = v;
    Changed();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    if (v == anchoredPosition_) return;
    anchoredPosition_ = v;
    Changed();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (v == sizeDelta_) return;
    sizeDelta_ = v;
    Changed();
}
void RectTransform::SetLocalScale(Vector3 v) {
    if (v == localScale_) return;
    localScale_ = v;
    Changed();
}
void RectTransform::SetLocalEulerAngles(Vector3 d) {
    if (d == euler_) return;
    euler_ = d;
    Changed();
}

void RectTransform::StretchToParent(float left, float bottom, float right, float top) {
    SetAnchors({0, 0}, {1, 1});
    // With anchors at 0 and 1 the size is the parent's plus sizeDelta. In a parent 800 wide,
    // insets of 10 and 30 give -40 and thus a width of 760.
    SetSizeDelta({-(left + right), -(bottom + top)});
    // The pivot point moves with the insets so the rectangle lands exactly between them.
    SetAnchoredPosition({left * (1 - pivot_.x) - right * pivot_.x, bottom * (1 - pivot_.y) - top * pivot_.y});
}

// Solves rect() for sizeDelta, so the anchors stay as they are. Anchors 0.25 to 0.75 in a parent
// 400 wide already span 200; a width of 300 needs a sizeDelta of 100. The result is fixed for the
// parent's present size: stretched anchors still follow later changes.
void RectTransform::SetSize(float width, float height) {
    Rect pr = parent() ? parent()->rect() : Rect{};
    SetSizeDelta({width - (anchorMax_.x - anchorMin_.x) * pr.width,
                  height - (anchorMax_.y - anchorMin_.y) * pr.height});
}

void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float s) {
    Vector2 cur = size();
    if (horizontal)
        SetSize(s, cur.y);
    else
        SetSize(cur.x, s);
}

Rect RectTransform::rect() const {
    // Without a parent the anchors span nothing and the size is sizeDelta alone.
    Rect pr = parent() ? parent()->rect() : Rect{};
    float w = (anchorMax_.x - anchorMin_.x) * pr.width + sizeDelta_.x;
    float h = (anchorMax_.y - anchorMin_.y) * pr.height + sizeDelta_.y;
    // The pivot is the local origin: a width of 200 with pivot 0.5 runs from -100 to 100.
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

Vector3 RectTransform::localPosition() const {
    Rect pr = parent() ? parent()->rect() : Rect{};
    // The reference point lies between the anchors in proportion to the pivot. With anchors 0 and
    // 1 and pivot 0.25 it is a quarter of the way across the parent.
    float ax = anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x;
    float ay = anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y;
    // pr.x and pr.y shift from the parent's lower-left corner to its pivot, the origin of its
    // local space.
    return {pr.x + ax * pr.width + anchoredPosition_.x, pr.y + ay * pr.height + anchoredPosition_.y, 0};
}

void RectTransform::SetLocalPosition(Vector3 p) {
    // Moves by the difference, so the anchors need not be solved for. z is ignored, as
    // localPosition reports it as 0.
    Vector3 cur = localPosition();
    SetAnchoredPosition(anchoredPosition_ + Vector2{p.x - cur.x, p.y - cur.y});
}

Affine2D RectTransform::LocalMatrix() const {
    float rz = euler_.z * Mathf::Deg2Rad;
    // A turn about y or x seen face-on is a scale of cos(angle) on that axis (180° mirrors).
    float sx = localScale_.x * std::cos(euler_.y * Mathf::Deg2Rad);
    float sy = localScale_.y * std::cos(euler_.x * Mathf::Deg2Rad);
    float cr = std::cos(rz), sr = std::sin(rz);
    Vector3 t = localPosition();
    // The columns are the images of the x and y axes: scale first, then the turn about z, then the
    // move to the pivot position.
    return {cr * sx, sr * sx, -sr * sy, cr * sy, t.x, t.y};
}

Affine2D RectTransform::localToWorld() const {
    Affine2D m = LocalMatrix();
    // Each ancestor multiplies from the left because its map applies after those of its
    // descendants.
    for (RectTransform* p = parent(); p; p = p->parent()) m = p->LocalMatrix() * m;
    return m;
}

Vector3 RectTransform::position() const {
    Vector2 p = localToWorld().Apply({0, 0});
    return {p.x, p.y, 0};
}

void RectTransform::SetPosition(Vector3 p) {
    RectTransform* par = parent();
    // A parent that cannot be inverted yields the identity, so p is then taken as a local
    // position.
    Vector2 local = par ? par->localToWorld().Inverse().Apply({p.x, p.y}) : Vector2{p.x, p.y};
    SetLocalPosition({local.x, local.y, 0});
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
    Rect r = rect();
    Affine2D m = localToWorld();
    Vector2 bl = m.Apply({r.xMin(), r.yMin()}), tl = m.Apply({r.xMin(), r.yMax()});
    Vector2 tr = m.Apply({r.xMax(), r.yMax()}), br = m.Apply({r.xMax(), r.yMin()});
    return {Vector3{bl}, Vector3{tl}, Vector3{tr}, Vector3{br}};
}

// For a rotated object this is larger than the object itself: a square of side 100 turned by 45°
// has bounds about 141 wide.
Rect RectTransform::GetWorldBounds() const {
    auto c = GetWorldCorners();
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vector3& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool RectTransform::ContainsWorldPoint(Vector2 world) const {
    Affine2D m = localToWorld();
    // An object scaled to nothing cannot be hit. Without this test Inverse would return the
    // identity and the world point would be compared with the local rectangle directly.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    return rect().Contains(m.Inverse().Apply(world));
}

// Null for a root and also while no GameObject is attached, which lets the layout methods treat
// both as parentless.
RectTransform* RectTransform::parent() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->transform() : nullptr;
}
void RectTransform::SetParent(RectTransform* p, bool stays) {
    gameObject()->SetParent(p ? p->gameObject() : nullptr, stays);
}
int RectTransform::childCount() const {
    return gameObject()->childCount();
}
RectTransform* RectTransform::GetChild(int i) const {
    GameObject* c = gameObject()->GetChild(i);
    return c ? c->transform() : nullptr;
}
RectTransform* RectTransform::Find(const char* path) const {
    GameObject* c = gameObject()->Find(path);
    return c ? c->transform() : nullptr;
}
void RectTransform::SetAsLastSibling() {
    gameObject()->SetAsLastSibling();
}
void RectTransform::SetAsFirstSibling() {
    gameObject()->SetAsFirstSibling();
}
void RectTransform::SetSiblingIndex(int i) {
    gameObject()->SetSiblingIndex(i);
}
int RectTransform::GetSiblingIndex() const {
    return gameObject()->GetSiblingIndex();
}

}  // namespace engine
