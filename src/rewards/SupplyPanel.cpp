/*
 * Sells gold and diamonds for rewarded advertisements, with a daily counter for each in the save.
 * Refresh fills the amounts and remaining counts on entry. Both buttons lead to Offer, which
 * checks the limit, plays the video and, in its callback, pays, counts, saves, updates the top bar
 * and closes the panel.
 */
#include "rewards/SupplyPanel.h"

#include <algorithm>
#include <string>

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "core/Rewards.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "ui/TipsPanel.h"
#include "ui/UiHooks.h"

namespace {
// With ten offers a day, 3 taken reads 7 and 12 taken reads 0.
std::string Remaining(int32_t taken) {
    // Without advertisements there is no limit, and the count never reads below zero.
    return "今日剩余次数：" + std::to_string(std::max(0, SupplyPanel::kDailyOffers - taken));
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
    SDKMgr::Instance()->adBtnShow(kGoldAdPos, kAdPosType);
    SDKMgr::Instance()->adBtnShow(kDiamondAdPos, kAdPosType);
}

void SupplyPanel::Refresh() {
    GameRoot& root = *GameRoot::Instance();
    const LocalData& d = root.localData();
    goldNumText->SetText("+" + NumberUtil::Numdispose(root.GetSupplyByType(2, kGoldRate), 1));
    diamondNumText->SetText("+" + NumberUtil::Numdispose(root.GetSupplyByType(1, kDiamondRate), 1));
    goldRemainText->SetText(Remaining(d.adGoldLimit));
    diamondRemainText->SetText(Remaining(d.adDiamondLimit));
}

void SupplyPanel::GoldOperateBtnClick() {
    Offer(&LocalData::adGoldLimit, kGoldAdPos, Rewards::kGold);
}

void SupplyPanel::DiamondOperateBtnClick() {
    Offer(&LocalData::adDiamondLimit, kDiamondAdPos, Rewards::kDiamond);
}

// The member pointer says which of the save's counters to check and raise, so one routine serves
// both kinds.
void SupplyPanel::Offer(int32_t LocalData::*counter, const char* pos, int32_t dropId) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    GameRoot& root = *GameRoot::Instance();
    // The tenth offer passes with a count of 9, and a count of 10 is refused. With needAd off
    // nothing is refused, yet the counter still rises and may go beyond ten.
    if (root.localData().*counter >= kDailyOffers && root.configMgr.needAd) {
        TipsPanel::Show("今日次数已达上限");
        return;
    }
    SDKMgr::Instance()->adBtnClick(pos, kAdPosType);
    engine::Handle<SupplyPanel> self(this);
    // Nothing captured depends on the panel being alive: the counter names a member of LocalData,
    // not an address in an object, and the save is fetched afresh inside.
    SDKMgr::Instance()->PlayRewardAd([self, counter, pos, dropId] {
        GameRoot& r = *GameRoot::Instance();
        const bool gold = dropId == Rewards::kGold;
        // Worked out again at payment, so if the supply has changed since Refresh, the player gets
        // the current amount and not the one on the label.
        const int32_t amount = gold ? r.GetSupplyByType(2, kGoldRate) : r.GetSupplyByType(1, kDiamondRate);
        Rewards::Grant(dropId, amount, 0, Rewards::GoldIn::Coins);
        int32_t& taken = r.localData().*counter;
        // Raised before SaveData so that the used offer is stored along with the payment; the
        // check keeps it from overflowing.
        if (taken < INT32_MAX) ++taken;
        r.SaveData();
        UiHooks::Get().topBarRefresh();
        UiHooks::Get().topBarRewardAnim(gold ? 2 : 1);
        SDKMgr::Instance()->adBtnShow(pos, kAdPosType);
        if (SupplyPanel* p = self.get()) p->Close();
    });
}

bool SupplyPanel::OnBack() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Close();
    return true;
}
