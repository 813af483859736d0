#pragma once
// Position, size and orientation of every object, in canvas units with y up. Anchors, pivot,
// anchoredPosition and sizeDelta follow the usual engine's rect transform.
#include <array>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

// 2-D affine map: (x, y) -> (a x + c y + tx, b x + d y + ty).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    float Determinant() const { return a * d - b * c; }
    // Identity when not invertible (a zero scale), which keeps callers out of NaN.
    Affine2D Inverse() const;
    // Angle of the x axis in degrees, and whether the map mirrors.
    float RotationDegrees() const;
    bool Mirrored() const { return Determinant() < 0; }
};

class RectTransform final : public Component {
public:
    RectTransform() = default;
    RectTransform(const RectTransform&) = default;

    Vector2 anchorMin() const { return anchorMin_; }
    Vector2 anchorMax() const { return anchorMax_; }
    Vector2 pivot() const { return pivot_; }
    Vector2 anchoredPosition() const { return anchoredPosition_; }
    Vector2 sizeDelta() const { return sizeDelta_; }
    Vector3 localScale() const { return localScale_; }
    // Euler angles in degrees. z turns in the plane; a 180° turn about y (or x) mirrors.
    Vector3 localEulerAngles() const { return euler_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    void SetAnchors(Vector2 min, Vector2 max);
    void SetPivot(Vector2 v);
    void SetAnchoredPosition(Vector2 v);
    void SetSizeDelta(Vector2 v);
    void SetLocalScale(Vector3 v);
    void SetLocalEulerAngles(Vector3 degrees);
    // Shorthands: stretch over the whole parent with optional insets; fixed size.
    void StretchToParent(float left = 0, float bottom = 0, float right = 0, float top = 0);
    void SetSize(float width, float height);
    void SetSizeWithCurrentAnchors(bool horizontal, float size);

    // The rectangle in local space (around the pivot) and the parent's.
    Rect rect() const;
    Vector2 size() const { return rect().size(); }
    // Pivot position in the parent's local space.
    Vector3 localPosition() const;
    void SetLocalPosition(Vector3 p);
    // Pivot position in world (= canvas) units.
    Vector3 position() const;
    void SetPosition(Vector3 p);

    Affine2D localToWorld() const;
    Affine2D LocalMatrix() const;
    Vector2 TransformPoint(Vector2 local) const { return localToWorld().Apply(local); }
    Vector2 InverseTransformPoint(Vector2 world) const { return localToWorld().Inverse().Apply(world); }
    // Bottom-left, top-left, top-right, bottom-right in world units.
    std::array<Vector3, 4> GetWorldCorners() const;
    // The axis-aligned rectangle around the world corners.
    Rect GetWorldBounds() const;
    bool ContainsWorldPoint(Vector2 world) const;

    // Hierarchy forwarding, in the usual engine's spelling.
    RectTransform* parent() const;
    void SetParent(RectTransform* p, bool worldPositionStays = true);
    int childCount() const;
    RectTransform* GetChild(int i) const;
    RectTransform* Find(const char* path) const;
    void SetAsLastSibling();
    void SetAsFirstSibling();
    void SetSiblingIndex(int i);
    int GetSiblingIndex() const;

private:
    void Changed();
    Vector2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_{}, sizeDelta_{};
    Vector3 localScale_{1, 1, 1};
    Vector3 euler_{};
};

}  // namespace engine
