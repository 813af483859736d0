#pragma once
#include <cstdint>
#include <string>

#include "save/LocalData.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// Advertisement offers of gold and diamonds from the top bar's supply button, ten of each a day
// while advertisements are on.
class SupplyPanel : public UIBase {
public:
    engine::Text* goldNumText = nullptr;
    engine::Text* goldRemainText = nullptr;
    engine::Text* diamondNumText = nullptr;
    engine::Text* diamondRemainText = nullptr;
    engine::Button* goldOperateBtn = nullptr;
    engine::Button* diamondOperateBtn = nullptr;
    engine::Button* closeBtn = nullptr;

    void OnEnter() override;
    void GoldOperateBtnClick();
    void DiamondOperateBtnClick();
    bool OnBack() override;

    static inline const char* kGoldAdPos = "虚拟币_获取金币";
    static inline const char* kDiamondAdPos = "虚拟币_获取钻石";
    static inline const char* kAdPosType = "虚拟币";
    static constexpr int32_t kDailyOffers = 10;
    static constexpr float kGoldRate = 4;
    static constexpr float kDiamondRate = 100;

protected:
    void Awake() override;

private:
    void Refresh();
    // The rewarded offer: refused at the day's limit while videos are on, else paid when watched.
    void Offer(int32_t LocalData::*counter, const char* pos, int32_t dropId);
};
