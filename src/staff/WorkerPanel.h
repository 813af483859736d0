#pragma once
#include <string>
#include <vector>

#include "ui/UIBase.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class WorkerControlItem;
class WorkerDispatchItem;

// The staff panel: the dispatch tab lists the open work places with whoever works there, the
// management tab the roster with level and star upgrades.
class WorkerPanel : public UIBase {
public:
    engine::GameObject* dispatchView = nullptr;
    engine::GameObject* mgrView = nullptr;
    engine::GameObject* dispatchContent = nullptr;
    engine::GameObject* mgrContent = nullptr;
    engine::GameObject* helpNode = nullptr;
    engine::GameObject* emptyTip = nullptr;
    engine::Image* dispatchTab = nullptr;
    engine::Image* mgrTab = nullptr;
    std::vector<WorkerDispatchItem*> dispatchItems;
    std::vector<WorkerControlItem*> controlItems;

    void OnEnter() override;
    bool OnBack() override;
    void DispatchBtnClick();
    void MgrBtnClick();

    std::vector<std::string> SampleNames() const override;
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;

private:
    void Highlight(bool dispatch);
};
