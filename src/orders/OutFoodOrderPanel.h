/*
 * Declares the takeaway window, which works on a snapshot of the order and its own countdowns,
 * both renewed by OnEnter.
 */
#pragma once
#include <cstdint>
#include <vector>

#include "orders/OutFoodOrderUseData.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine
class OutFoodOrder_item;

// The takeaway order: its four dishes and the time left, or the time until the next one.
class OutFoodOrderPanel : public UIBase {
public:
    engine::GameObject* orderNode = nullptr;
    engine::GameObject* waitNode = nullptr;
    // Four rows made in Awake; row i shows dish i of the order.
    std::vector<OutFoodOrder_item*> items;
    engine::Text* doubleText = nullptr;
    engine::Text* singleText = nullptr;
    engine::Text* timeText = nullptr;
    engine::Text* waitText = nullptr;
    engine::Button* operateBtn = nullptr;
    engine::Button* singleBtn = nullptr;
    engine::Button* closeBtn = nullptr;
    // Copy taken on entry for display; submitting uses the manager's own order.
    OutFoodOrderUseData useData;
    // Seconds left, read from the manager on entry and then lowered by one per tick.
    int64_t failCdTime = 0, waitCdTime = 0;

    static constexpr const char* kAdPos = "外卖订单多倍收益";
    static constexpr const char* kAdPosType = "虚拟币";

    void OnEnter() override;
    void SingleCommitBtnClick();
    void DoubleCommitBtnClick();
    void OverCd();
    void OverWaitCd();
    void Close() override;
    bool OnBack() override;

    // Must match the names ShowSample accepts.
    std::vector<std::string> SampleNames() const override { return {"", "Wait"}; }
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;
};
