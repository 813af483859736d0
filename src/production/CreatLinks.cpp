/*
 * Forwards production's questions and actions to functions installed by other subsystems, and
 * supplies a fallback when an entry is empty. The entries live in one static object, which a world
 * reset replaces with an empty one, so they have to be installed again afterwards.
 */
#include "production/CreatLinks.h"

#include "core/GameRoot.h"
#include "engine/World.h"

namespace {
// The fallback decides the return type: 0 makes it int and false makes it bool.
template <class R, class F, class... A>
R Ask(const F& f, R otherwise, A... args) {
    return f ? f(args...) : otherwise;
}
template <class F, class... A>
void Tell(const F& f, A... args) {
    if (f) f(args...);
}
}  // namespace

CreatLinks& CreatLinks::Get() {
    static CreatLinks links;
    // A static initialiser runs once, so the hook is added on the first Get and not again, even
    // though Reset itself calls Get. Reset assigns over the object, so references returned earlier
    // stay valid.
    static const bool hooked = [] {
        engine::World::Get().AddResetHook([] { CreatLinks::Reset(); });
        return true;
    }();
    (void)hooked;
    return links;
}

void CreatLinks::Reset() {
    Get() = CreatLinks{};
}

bool CreatLinks::ToolIsUsing(int toolId) const {
    if (toolIsUsing) return toolIsUsing(toolId);
    // Without the boost-item manager the record's own flag is the truth.
    GameRoot* root = GameRoot::Instance();
    // No game root, no loaded record or an unknown tool id all count as not in use.
    if (!root || !root->data) return false;
    const auto& tools = root->localData().gameToolsData;
    auto it = tools.find(toolId);
    return it != tools.end() && it->second.isUsing;
}
void CreatLinks::UseTool(int toolId) const {
    Tell(useTool, toolId);
}
void CreatLinks::GuideStep(int step) const {
    Tell(guideStep, step);
}
int CreatLinks::OrderAimNum(int foodId) const {
    return Ask(orderAimNum, 0, foodId);
}
int CreatLinks::OrderTotalAimNum(int foodId) const {
    return Ask(orderTotalAimNum, 0, foodId);
}
int CreatLinks::OutFoodAimNum(int foodId) const {
    return Ask(outFoodAimNum, 0, foodId);
}
void CreatLinks::CheckBossOrderRedHot() const {
    Tell(checkBossOrderRedHot);
}
bool CreatLinks::OrderRedHot() const {
    return Ask(orderRedHot, false);
}
bool CreatLinks::MaxOrderRedHot() const {
    return Ask(maxOrderRedHot, false);
}
void CreatLinks::RefreshMaxOrderAim() const {
    Tell(refreshMaxOrderAim);
}
bool CreatLinks::GuidePanelOpen() const {
    return Ask(guidePanelOpen, false);
}
void CreatLinks::CloseGuidePanel() const {
    Tell(closeGuidePanel);
}
void CreatLinks::ShowGuideLockNode() const {
    Tell(showGuideLockNode);
}
void CreatLinks::HideGuideLockNode() const {
    Tell(hideGuideLockNode);
}
