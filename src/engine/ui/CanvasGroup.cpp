/*
 * Works out what the canvas groups above an object mean for that object. One shared walk climbs
 * from the object towards the root and hands each enabled group to a callback; the three queries
 * fold alpha or a flag over it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/World.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) {
    a = Mathf::Clamp01(a);
    if (a == alpha_) return;
    alpha_ = a;
    World::Get().MarkDirty();
}

namespace {
// A false return from the callback ends the walk. A group that ignores its parents still counts
// itself.
template <class F>
void ForGroups(const GameObject* obj, F&& f) {
    for (const GameObject* g = obj; g; g = g->parent()) {
        for (auto* cg : g->GetComponents<CanvasGroup>()) {
            if (!cg->enabled()) continue;
            if (!f(cg)) return;
            if (cg->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::AlphaFor(const GameObject* obj) {
    float a = 1;
    ForGroups(obj, [&](CanvasGroup* cg) {
        // Groups of 0.5 inside 0.5 give 0.25.
        a *= cg->alpha_;
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableFor(const GameObject* obj) {
    bool ok = true;
    ForGroups(obj, [&](CanvasGroup* cg) {
        ok = ok && cg->interactable;
        return ok;
    });
    return ok;
}

bool CanvasGroup::BlocksRaycastsFor(const GameObject* obj) {
    bool ok = true;
    ForGroups(obj, [&](CanvasGroup* cg) {
        ok = ok && cg->blocksRaycasts;
        return ok;
    });
    return ok;
}

}  // namespace engine
