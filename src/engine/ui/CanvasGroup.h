#pragma once
// Alpha and input switches for a whole subtree; nested groups multiply alpha and combine the flags
// unless a group ignores its parents.
#include "engine/Component.h"

namespace engine {

class GameObject;

class CanvasGroup : public Behaviour {
public:
    CanvasGroup() : Behaviour(DrawRole::CanvasGroup) {}
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // Product of the alpha of every group from obj up to the root (stopping at ignoreParentGroups).
    static float AlphaFor(const GameObject* obj);
    // False when a group on obj or above is not interactable (buttons use this).
    static bool InteractableFor(const GameObject* obj);
    // False when a group on obj or above does not block raycasts (the object cannot be hit).
    static bool BlocksRaycastsFor(const GameObject* obj);

private:
    float alpha_ = 1;
};

}  // namespace engine
