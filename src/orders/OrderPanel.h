#pragma once
#include <array>
#include <vector>

#include "ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
class OrderItem;

// The six normal orders of the cycle, its progress, and the two ways to settle it.
class OrderPanel : public UIBase {
public:
    engine::GameObject* content = nullptr;
    // Filled once in Awake; position i shows order slot i.
    std::vector<OrderItem*> itemObjList;
    engine::Text* totalBenefitText = nullptr;
    engine::Text* singleBenefitText = nullptr;
    engine::Text* doubleBenefitText = nullptr;
    engine::Text* totalOrderNumText = nullptr;
    engine::Text* overTimesText = nullptr;
    engine::Text* relaxAddText = nullptr;
    engine::Image* progressImg = nullptr;
    engine::Text* proText = nullptr;
    // This node and doubleNode appear when six orders are done and are hidden again after
    // settling.
    engine::GameObject* singleNode = nullptr;
    engine::GameObject* doubleNode = nullptr;
    engine::Button* singleOverBtn = nullptr;
    engine::Button* doubleOverBtn = nullptr;
    engine::GameObject* overRedHot = nullptr;
    // Hidden up to the first main task, once a row is completed, and while the cycle waits to be
    // settled.
    engine::GameObject* handSpin = nullptr;
    engine::GameObject* allDone = nullptr;  // the cycle is complete: nothing left to deliver
    engine::Button* closeBtn = nullptr;

    // Passed with kAdPosType to both the shown and the clicked report, so the two refer to the
    // same placement.
    static constexpr const char* kAdPos = "订单_结算奖励翻倍";
    static constexpr const char* kAdPosType = "物品";
    static constexpr const char* kNotReadyTip = "当前订单进度达到100%可结算";

    void OnEnter() override;
    void ResetItems();
    void SingleOverBtnClick();
    void DoubleGetBtnClick();
    void Close() override;
    bool OnBack() override;

    // Must list the names ShowSample accepts; the empty one is the mixed state.
    std::vector<std::string> SampleNames() const override { return {"", "Settle"}; }
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnRowCompleted(int32_t index);
    void OnRowGo(int32_t index);
    void RefreshTotals();
    // After a settlement: the totals anew, the settle buttons gone.
    void ShowSettled();
    int changedListener_ = 0;
};
