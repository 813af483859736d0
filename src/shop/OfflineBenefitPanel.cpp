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

int64_t SaturatingTimes(int64_t value, int64_t by) {
    if (value > 0 && by > 0 && value > std::numeric_limits<int64_t>::max() / by)
        return std::numeric_limits<int64_t>::max();
    return value * by;
}
}  // namespace

OfflineBenefitPanel::Offer OfflineBenefitPanel::Compute(int32_t offlineTime, float goldSpeed) {
    Offer o;
    o.seconds = std::clamp(offlineTime, 0, kMaxSeconds);
    o.rate = o.seconds <= 900 ? 5 : o.seconds <= 1800 ? 4 : o.seconds <= 3600 ? 3 : 2;
    const float gold = static_cast<float>(o.seconds) * 0.1f * goldSpeed;
    // Truncated toward zero; a rate too large for the field saturates instead of wrapping.
    if (!(gold > 0))
        o.goldNum = 0;
    else if (gold >= static_cast<float>(std::numeric_limits<int64_t>::max()))
        o.goldNum = std::numeric_limits<int64_t>::max();
    else
        o.goldNum = static_cast<int64_t>(gold);
    o.multiplied = SaturatingTimes(o.goldNum, o.rate);
    return o;
}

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
    paid_ = false;
    if (GameControl* control = GameControl::Instance()) SetData(control->offlineSeconds);
}

void OfflineBenefitPanel::SetData(int32_t offlineTime) {
    Show(Compute(offlineTime, GameRoot::Instance()->localData().goldSpeed));
}

void OfflineBenefitPanel::Show(const Offer& o) {
    rate = o.rate;
    goldNum = o.goldNum;
    multiplied_ = o.multiplied;
    rateText->SetText("+" + std::to_string(rate * 100) + "%");
    timeText->SetText("离线时长：" + NumberUtil::UpdateTime(o.seconds));
    singleNumText->SetText("X" + NumberUtil::Numdispose(goldNum, 1));
    doubleNumText->SetText("X" + NumberUtil::Numdispose(multiplied_, 1));
    SDKMgr::Instance()->adBtnShow(kAdPos, kAdPosType);
}

void OfflineBenefitPanel::Pay(int64_t gold) {
    if (paid_) return;
    paid_ = true;
    Rewards::Grant(Rewards::kGold, gold, 0, Rewards::GoldIn::Coins);
    Notices::Get().rewardAnim.Invoke(kGoldAnim);
    Close();
}

void OfflineBenefitPanel::SingleBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Pay(goldNum);
}

void OfflineBenefitPanel::DoubleBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (paid_) return;
    SDKMgr::Instance()->adBtnClick(kAdPos, kAdPosType);
    engine::Handle<OfflineBenefitPanel> self(this);
    SDKMgr::Instance()->PlayRewardAd([self] {
        if (OfflineBenefitPanel* p = self.get()) p->Pay(p->multiplied_);
    });
}

bool OfflineBenefitPanel::OnBack() {
    Close();
    return true;
}

bool OfflineBenefitPanel::ShowSample(const std::string& name) {
    if (name.empty()) return true;
    if (name != "ThreeHours") return false;
    Show(Compute(kMaxSeconds, 12.5f));  // a made-up rate of 12.5 gold a second
    return true;
}
