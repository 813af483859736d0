#pragma once
#include <cstdint>
#include <vector>

#include "Scripts/Game/Model/KeyValue.h"
#include "orders/AdvFoodUseData.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class ClipAnimator;
class GameObject;
class Image;
class Outline;
class ScrollRect;
class Text;
}  // namespace engine
class Max_foodItem;
class Max_handBookGroup;
class Max_wanItem;

// The master-chef kitchen: three bowls filled from the warehouse make a high-level dish, cooked by
// the chef and sold for gold (twice as much for a rewarded video); and the master-chef handbook.
class MaxOrderPanel : public UIBase {
public:
    static constexpr float kCookSeconds = 3.0f;
    static constexpr float kGuideCheckDelay = 0.1f;

    std::vector<Max_wanItem*> memberFoodList;
    std::vector<Max_foodItem*> cangkuFoodList;
    int curChooseWan = -1;  // the bowl being filled, -1 none
    AdvFoodUseData curFoodData;
    int32_t rewardGoldNum = 0;
    std::vector<KeyValue> tempList;
    bool isCreat = false;  // the cooking sequence is running
    std::vector<Max_handBookGroup*> handBookGroups;

    engine::Button* closeBtn = nullptr;
    engine::Button* handBookBtn = nullptr;
    engine::GameObject* handBookRedHot = nullptr;
    engine::Text* aimText = nullptr;
    engine::Text* aimRewardText = nullptr;
    engine::GameObject* chefIdle = nullptr;
    engine::GameObject* chefWorking = nullptr;
    engine::Image* resultImg = nullptr;
    engine::Text* resultName = nullptr;
    engine::Text* rewardGoldText = nullptr;
    engine::ClipAnimator* mergeAni = nullptr;
    engine::GameObject* cangkuNode = nullptr;
    engine::GameObject* cangkuHint = nullptr;
    engine::Button* operateBtn = nullptr;
    engine::Image* operateBtnImg = nullptr;
    engine::Outline* operateBtnOutline = nullptr;  // its caption's, grey with the grey button
    engine::Button* lastBtn = nullptr;
    engine::Button* nextBtn = nullptr;
    engine::GameObject* rewardNode = nullptr;
    engine::Image* rewardImg = nullptr;
    engine::Text* rewardName = nullptr;
    engine::Text* rewardNumText = nullptr;
    engine::GameObject* newMark = nullptr;
    engine::Button* singleSaleBtn = nullptr;
    engine::Button* rewardAdBtn = nullptr;
    engine::GameObject* handBookNode = nullptr;
    engine::Button* closeHandBookBtn = nullptr;
    engine::ScrollRect* handBookList = nullptr;

    void OnEnter() override;
    void RefreshShow();
    void SelectItemClick(int bowl);
    void FoodSelectItemClick(int32_t foodId);
    void OperateBtnClick();
    void CreatOver();
    void SingleSaleBtnClick();
    void DoubleSaleBtnClick();
    void ClearBowlsClick();
    void OpenHandBookClick();
    void CloseHandBookClick();
    void CheckHandBookRedHot();
    void Close() override;
    bool OnBack() override;

    std::vector<std::string> SampleNames() const override {
        return {"", "Filled", "Cooking", "Ready", "Handbook", "HandbookEnd"};
    }
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ShowWarehouse(int bowl);
    void HideWarehouse();
    void StartCooking();
    void ShowRewardNode();
    void SetRewardShown(bool shown);
    void GuideCheckOnOpen();
    int changedListener_ = 0;
    bool cooking_ = false;  // the chef works (after the merge animation's event)
};
