#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/UIBase.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine
class WorkerSelectItem;

// Choosing who works at a place: the owned workers of the tab's benefit kind, best first. A
// production place offers the price and speed tabs, a bathhouse place the price-cut and income tabs.
class WorkerSelectPanel : public UIBase {
public:
    int32_t placeId = 0;
    int32_t fromType = 0;  // 1: opened from the staff panel's dispatch tab
    int32_t benefitType = 1;

    engine::GameObject* content = nullptr;
    engine::GameObject* emptyTip = nullptr;
    engine::GameObject* shengchanTabs = nullptr;
    engine::GameObject* zaotangTabs = nullptr;
    engine::Image* shengchan1 = nullptr;
    engine::Image* shengchan2 = nullptr;
    engine::Image* zaotang1 = nullptr;
    engine::Image* zaotang2 = nullptr;
    std::vector<WorkerSelectItem*> items;

    void SetData(int32_t placeId, int32_t fromType);
    void BenefitShengchan1Click();
    void BenefitShengchan2Click();
    void BenefitZaotang1Click();
    void BenefitZaotang2Click();
    void RefreshData();
    void Choose(int32_t id);
    bool OnBack() override;

    std::vector<std::string> SampleNames() const override;
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;

private:
    void SelectTab(engine::Image* on, engine::Image* off, int32_t type);
};
