#pragma once
// Clips the object's children to its rectangle (drawing and input), as the usual RectMask2D.
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RectMask : public Behaviour, public RaycastFilter {
public:
    RectMask() : Behaviour(DrawRole::Mask) {}
    // The clip area in canvas units: the bounds of the rectangle's world corners.
    Rect ClipRect() const;
    bool IsRaycastLocationValid(Vector2 p) const override { return ClipRect().Contains(p); }
};

}  // namespace engine
