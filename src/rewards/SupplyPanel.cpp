/*
 * Shows the gold and diamond offers with their amounts and remaining counts, and passes a tap to
 * GameToolsMgr. OnEnter fills the texts and reports both advertisement buttons as shown. Both
 * offer buttons lead to Offer, whose callback plays the top bar's animation and closes the panel,
 * so the texts are not refreshed after a payment but on the next entry.
 */
#include "rewards/SupplyPanel.h"

#include <string>

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "core/Rewards.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "rewards/RewardFlyView.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"

namespace {
std::string Remaining(GameToolsMgr::Supply kind) {
    return "今日剩余次数：" + std::to_string(GameToolsMgr::SuppliesLeft(kind));
}
}  // namespace

void SupplyPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    goldNumText = bind.Get<engine::Text>("Window/GoldCard/NumText");
    goldRemainText = bind.Get<engine::Text>("Window/GoldCard/RemainText");
    goldOperateBtn = bind.Get<engine::Button>("Window/GoldCard/GoldOperateBtn");
    diamondNumText = bind.Get<engine::Text>("Window/DiamondCard/NumText");
    diamondRemainText = bind.Get<engine::Text>("Window/DiamondCard/RemainText");
    diamondOperateBtn = bind.Get<engine::Button>("Window/DiamondCard/DiamondOperateBtn");
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    OnClick(goldOperateBtn, [this] { GoldOperateBtnClick(); });
    OnClick(diamondOperateBtn, [this] { DiamondOperateBtnClick(); });
    OnClick(closeBtn, [this] { OnBack(); });
}

void SupplyPanel::OnEnter() {
    UIBase::OnEnter();
    Refresh();
    SDKMgr::Instance()->adBtnShow(GameToolsMgr::kGoldAdPos, GameToolsMgr::kSupplyAdPosType);
    SDKMgr::Instance()->adBtnShow(GameToolsMgr::kDiamondAdPos, GameToolsMgr::kSupplyAdPosType);
}

void SupplyPanel::Refresh() {
    using Supply = GameToolsMgr::Supply;
    // Amounts are read on entry, while the manager works them out again when it pays, so the sum
    // paid can differ if the rates changed in between.
    goldNumText->SetText("+" + NumberUtil::Numdispose(GameToolsMgr::SupplyAmount(Supply::Gold), 1));
    diamondNumText->SetText("+" + NumberUtil::Numdispose(GameToolsMgr::SupplyAmount(Supply::Diamond), 1));
    goldRemainText->SetText(Remaining(Supply::Gold));
    diamondRemainText->SetText(Remaining(Supply::Diamond));
}

void SupplyPanel::GoldOperateBtnClick() {
    Offer(GameToolsMgr::Supply::Gold);
}

void SupplyPanel::DiamondOperateBtnClick() {
    Offer(GameToolsMgr::Supply::Diamond);
}

// When the day's limit refuses the offer, the callback does not run and the panel stays open
// behind the manager's tip.
void SupplyPanel::Offer(GameToolsMgr::Supply kind) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    engine::Handle<SupplyPanel> self(this);
    GameToolsMgr::Instance()->OfferSupply(kind, [self](int32_t dropId) {
        // Only two kinds are paid here: gold plays animation 2, and the other, diamonds, plays 1.
        PlayRewardFly(dropId == Rewards::kGold ? 2 : 1);
        if (SupplyPanel* p = self.get()) p->Close();
    });
}

bool SupplyPanel::OnBack() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Close();
    return true;
}
