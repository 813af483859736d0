#pragma once
#include <cstdint>
#include <string>

#include "rewards/GameToolsMgr.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// Advertisement offers of gold and diamonds from the top bar's supply button, ten of each a day
// while advertisements are on (the offers are GameToolsMgr's).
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

protected:
    void Awake() override;

private:
    void Refresh();
    // Hands the offer to the boost-item manager; once paid, the bar's animation and the panel closes.
    void Offer(GameToolsMgr::Supply kind);
};
