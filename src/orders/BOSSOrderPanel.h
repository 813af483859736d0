/*
 * Ties the order rows and chest widgets to one screen: Awake fills the pointers, OnEnter draws,
 * and closing or destruction stops the chest pulses.
 */
#pragma once
#include <array>
#include <vector>

#include "services/TweenMgr.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class ClipAnimator;
class GameObject;
class Image;
class Text;
}  // namespace engine
class BOSSOrder_item;

// The six boss orders with their customers, today's count and the five daily chests.
class BOSSOrderPanel : public UIBase {
public:
    std::vector<BOSSOrder_item*> items;
    engine::Text* huoyueduProText = nullptr;
    engine::Image* huoyueduProImg = nullptr;
    engine::Text* todayRemainText = nullptr;
    // The chest arrays run in parallel: one index names the same chest in each, and the loops to
    // OrderMgr::kBossChests need it to be at most 5.
    std::array<engine::Button*, 5> boxBtns{};
    std::array<engine::Image*, 5> boxImgs{};
    std::array<engine::ClipAnimator*, 5> openSpins{};
    // Set only for chests that are ready and unopened; StopPulses clears them.
    std::array<TweenMgr::Seq, 5> boxPulses{};
    engine::Button* shopBtn = nullptr;
    engine::Button* closeBtn = nullptr;

    void OnEnter() override;
    void Refresh();
    void BoxClick(int boxIndex);
    void ShopBtnClick();
    void Close() override;
    bool OnBack() override;

    std::vector<std::string> SampleNames() const override { return {"", "Chests"}; }
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void StopPulses();
    // Ids from AddListener, kept for RemoveListener in OnDestroy.
    int changedListener_ = 0, suppliedListener_ = 0;
};
