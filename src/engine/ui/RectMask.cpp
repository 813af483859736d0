/*
 * Supplies the clip area, computed from the transform on each call.
 */
#include "engine/ui/RectMask.h"

#include "engine/RectTransform.h"

namespace engine {

Rect RectMask::ClipRect() const {
    return transform()->GetWorldBounds();
}

}  // namespace engine
