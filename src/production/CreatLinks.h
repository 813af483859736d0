#pragma once
#include <cstdint>
#include <functional>

namespace engine {
class GameObject;
}

// What production asks of the subsystems above it or not yet in the game: the tutorial, boost items
// and the order counts. Each subsystem sets its entries when it starts; an entry nobody set answers
// as a player without that subsystem would see it (no orders: no counts) and actions do nothing.
struct CreatLinks {
    std::function<bool(int toolId)> toolIsUsing;
    std::function<void(int toolId)> useTool;
    // Advances the tutorial to `step` (GuideStep12 for 12 …).
    std::function<void(int step)> guideStep;
    std::function<int(int foodId)> orderAimNum;
    std::function<int(int foodId)> orderTotalAimNum;
    // Dishes the running takeaway order still wants of foodId (0 when none is running).
    std::function<int(int foodId)> outFoodAimNum;
    std::function<void()> checkBossOrderRedHot;
    std::function<bool()> orderRedHot;
    std::function<bool()> maxOrderRedHot;
    std::function<void()> refreshMaxOrderAim;
    // The tutorial panel is open (it is closed with a line upgrade during its step 23).
    std::function<bool()> guidePanelOpen;
    std::function<void()> closeGuidePanel;
    std::function<void()> showGuideLockNode;
    std::function<void()> hideGuideLockNode;

    static CreatLinks& Get();
    static void Reset();

    bool ToolIsUsing(int toolId) const;
    void UseTool(int toolId) const;
    void GuideStep(int step) const;
    int OrderAimNum(int foodId) const;
    int OrderTotalAimNum(int foodId) const;
    int OutFoodAimNum(int foodId) const;
    void CheckBossOrderRedHot() const;
    bool OrderRedHot() const;
    bool MaxOrderRedHot() const;
    void RefreshMaxOrderAim() const;
    bool GuidePanelOpen() const;
    void CloseGuidePanel() const;
    void ShowGuideLockNode() const;
    void HideGuideLockNode() const;
};
