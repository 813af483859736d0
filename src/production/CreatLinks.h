#pragma once
#include <cstdint>
#include <functional>

namespace engine {
class GameObject;
}

// What production asks of the subsystems around it: the staff sums, task progress, the tutorial,
// boost items and the order counts. Each subsystem sets its entries when
// it starts; an entry nobody set answers as a player without that subsystem would see it (no staff
// dispatched: sums of 0; no orders: no counts) and actions do nothing.
struct CreatLinks {
    // Benefit of the worker dispatched at `placeId` when its Staff.type is `staffType`, else 0.
    std::function<float(int placeId, int staffType)> workerBenefitAt;
    // The worker at a place for the staff slots of the selection panel: false when nobody is there.
    struct WorkerView {
        int staffId = 0;
        int level = 0;
        const char* rank = "";
    };
    std::function<bool(int placeId, WorkerView& out)> workerAt;
    std::function<void(int type, int amount)> progressMainTask;
    std::function<int()> mainTaskAimId;
    std::function<void()> refreshMainTask;
    std::function<void()> refreshWorkPlaceList;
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

    static CreatLinks& Get();
    static void Reset();

    float WorkerBenefitAt(int placeId, int staffType) const;
    bool WorkerAt(int placeId, WorkerView& out) const;
    void ProgressMainTask(int type, int amount) const;
    int MainTaskAimId() const;
    void RefreshMainTask() const;
    void RefreshWorkPlaceList() const;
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
};
