/*
 * Draws the gold offered for time away and turns a tap into a claim. OnEnter and SetData each
 * obtain an offer and hand it to Show, which keeps a copy in offer_. Both buttons end in Pay,
 * which passes that copy to HuodongMgr: the single button at once, the double button only from the
 * video's success callback. Show must therefore run before a claim, since Pay acts on whatever
 * offer_ holds.
 */
#include "shop/OfflineBenefitPanel.h"

#include <algorithm>
#include <limits>

#include "core/GameRoot.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "core/Rewards.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameControl.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"

namespace {
constexpr const char* kAdPos = "离线收益_多倍金币";
constexpr const char* kAdPosType = "虚拟币";
constexpr int kGoldAnim = 2;
}  // namespace

void OfflineBenefitPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    timeText = bind.Get<engine::Text>("Window/TimeText");
    rateText = bind.Get<engine::Text>("Window/DoubleBtn/Rate/Text");
    singleNumText = bind.Get<engine::Text>("Window/SingleNum");
    doubleNumText = bind.Get<engine::Text>("Window/DoubleNum");
    singleBtn = bind.Get<engine::Button>("Window/SingleBtn");
    doubleBtn = bind.Get<engine::Button>("Window/DoubleBtn");
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    OnClick(singleBtn, [this] { SingleBtnClick(); });
    OnClick(doubleBtn, [this] { DoubleBtnClick(); });
    OnClick(closeBtn, [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        Close();
    });
}

void OfflineBenefitPanel::OnEnter() {
    UIBase::OnEnter();
    Show(HuodongMgr::CurrentOffline());
}

// Replaces the offer made by OnEnter with one for the given seconds, at the record's current gold
// rate.
void OfflineBenefitPanel::SetData(int32_t offlineTime) {
    Show(HuodongMgr::ComputeOffline(offlineTime, GameRoot::Instance()->localData().goldSpeed));
}

void OfflineBenefitPanel::Show(const HuodongMgr::OfflineOffer& o) {
    offer_ = o;
    rate = o.rate;
    goldNum = o.goldNum;
    rateText->SetText("+" + NumberUtil::Percent(rate));
    timeText->SetText("离线时长：" + NumberUtil::UpdateTime(o.seconds));
    singleNumText->SetText(NumberUtil::Times(goldNum));
    doubleNumText->SetText(NumberUtil::Times(o.multiplied));
    SDKMgr::Instance()->adBtnShow(kAdPos, kAdPosType);
}

// PayOffline marks offer_ itself as paid, so a second call gets false here and neither repeats the
// animation nor closes again.
void OfflineBenefitPanel::Pay(bool multiplied) {
    if (!HuodongMgr::PayOffline(offer_, multiplied)) return;
    Notices::Get().rewardAnim.Invoke(kGoldAnim);
    Close();
}

void OfflineBenefitPanel::SingleBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Pay(false);
}

void OfflineBenefitPanel::DoubleBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // A claimed offer would make PayOffline refuse after the video, so no video is started for it.
    if (offer_.paid) return;
    SDKMgr::Instance()->adBtnClick(kAdPos, kAdPosType);
    // The callback may run after the panel is gone, so it holds a handle instead of this and pays
    // only if the handle still resolves.
    engine::Handle<OfflineBenefitPanel> self(this);
    SDKMgr::Instance()->PlayRewardAd([self] {
        if (OfflineBenefitPanel* p = self.get()) p->Pay(true);
    });
}

bool OfflineBenefitPanel::OnBack() {
    Close();
    return true;
}

bool OfflineBenefitPanel::ShowSample(const std::string& name) {
    if (name.empty()) return true;
    if (name != "ThreeHours") return false;
    Show(HuodongMgr::ComputeOffline(HuodongMgr::kOfflineMaxSeconds, 12.5f));  // a made-up rate of 12.5 gold a second
    return true;
}
