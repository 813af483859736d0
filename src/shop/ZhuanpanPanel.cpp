/*
 * Runs a wheel spin from the button press to the paid prize. A free or video spin is first taken
 * from ShopMgr, then Move has the prize decided and sets the wheel turning. Update slows it,
 * StartFinalTurn eases it onto the decided sector, and GetReward pays and unlocks the panel.
 * canOperate guards this chain: while it is false, the buttons and the back key start nothing and
 * close nothing. Counts, cool-down and prizes are read from ShopMgr, so the panel holds just what
 * it shows and animates.
 */
#include "shop/ZhuanpanPanel.h"

#include <cmath>

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "core/Rewards.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "production/CreatPanel.h"
#include "rewards/ComGetRewardPanel.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "shop/RewardLook.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"

namespace {
// The show report and the click report both use this pair, so the two carry the same position.
constexpr const char* kAdPos = "转盘抽奖";
constexpr const char* kAdPosType = "道具";
// 360 degrees over the eight sectors; it must change together with kSectors.
constexpr float kSectorDegrees = 45;

void RefreshCreatDot() {
    if (auto* creat = UIManager::Instance()->GetUI<CreatPanel>()) creat->CheckZhuanpanRedHot();
}
}  // namespace

void ZhuanpanPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    wheel = bind.Object("Window/Wheel")->transform();
    for (int32_t k = 0; k < kSectors; ++k) {
        const std::string path = "Window/Wheel/Prize" + std::to_string(k);
        sectors[static_cast<size_t>(k)] = {bind.Get<engine::Image>(path + "/Icon"),
                                           bind.Get<engine::Text>(path + "/Num")};
    }
    tokenMark = bind.Object("Window/Token");
    freeMark = bind.Object("Window/FreeBtn/FreeMark");
    freeCdText = bind.Get<engine::Text>("Window/FreeCd");
    freeTimesText = bind.Get<engine::Text>("Window/FreeTimes");
    adTimesText = bind.Get<engine::Text>("Window/AdTimes");
    freeBtn = bind.Get<engine::Button>("Window/FreeBtn");
    operateBtn = bind.Get<engine::Button>("Window/AdBtn");
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    OnClick(freeBtn, [this] { FreeBtnClick(); });
    OnClick(operateBtn, [this] { OperateBtnClick(); });
    OnClick(closeBtn, [this] {
        // Closing waits for the payment, since GetReward runs on this panel.
        if (!canOperate) return;
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        Close();
    });
}

void ZhuanpanPanel::OnEnter() {
    UIBase::OnEnter();
    // A spin cut off before its payment (the game killed, the panel closed by force) pays now.
    engine::tween::Kill(wheel);
    // The tween and the delayed call must go before the waiting prize is paid below, or the old
    // spin could still reach GetReward after the panel has reopened.
    CancelInvoke("GetReward");
    zhuan = false;
    canOperate = true;
    // Paid before ShowCounts and ShowSectors, so both show the state after the payment.
    ShopMgr::PayWaitingPrizes();
    realRotateSpeed = initRotateSpeed;
    wheel->SetLocalEulerAngles({0, 0, 0});
    ShowCounts();
    ShowSectors();
    StartCd();
    if (ShopMgr::RouletteAdSpins() > 0) SDKMgr::Instance()->adBtnShow(kAdPos, kAdPosType);
}

void ZhuanpanPanel::Close() {
    CancelInvoke("OverCd");
    UIBase::Close();
    RefreshCreatDot();
}

// Leaving without Close needs the same clean-up: the timer stops and the dot is checked again.
void ZhuanpanPanel::OnExit() {
    CancelInvoke("OverCd");
    UIBase::OnExit();
    RefreshCreatDot();
}

bool ZhuanpanPanel::OnBack() {
    if (canOperate) Close();
    return true;
}

void ZhuanpanPanel::ShowCounts() {
    adTimesText->SetText("今日剩余次数：" + std::to_string(ShopMgr::RouletteAdSpins()));
    freeTimesText->SetText("今日剩余次数：" + std::to_string(ShopMgr::RouletteFreeSpins()));
}

void ZhuanpanPanel::ShowSectors() {
    rate = ShopMgr::RouletteRate();
    tokenMark->SetActive(ShopMgr::RouletteTokenPending());
    ResourcesManager& res = *ResourcesManager::Instance();
    for (int32_t k = 0; k < kSectors; ++k) {
        Sector& s = sectors[static_cast<size_t>(k)];
        const ShopMgr::RoulettePrize prize = ShopMgr::SectorPrize(k);
        // Sector 0 has a fixed look, whatever SectorPrize returns for it; staff gets a word in
        // place of an amount.
        if (k == 0) {
            res.SetSprite(s.icon, "ui_x10");
            s.num->SetText("翻倍");
        } else if (prize.dropId == Rewards::kStaff) {
            res.SetSprite(s.icon, RewardLook::DropSprite(Rewards::kStaff));
            s.num->SetText("员工");
        } else {
            res.SetSprite(s.icon, RewardLook::DropSprite(prize.dropId));
            s.num->SetText(NumberUtil::Numdispose(prize.num, 1));
        }
    }
}

// ---- the free spin's cool-down ----

void ZhuanpanPanel::StartCd() {
    // A free spin restarts the countdown while the panel is open, so the old timer goes first and
    // two never tick together.
    CancelInvoke("OverCd");
    refreshCdTime = ShopMgr::RouletteCdLeft();
    ShowCd();
    // The first tick comes after a second because ShowCd has already drawn the current value.
    if (refreshCdTime > 0) InvokeRepeating("OverCd", 1, 1, [this] { OverCd(); });
}

void ZhuanpanPanel::OverCd() {
    // Read from the stamp each second, so time spent with the game in the background counts.
    refreshCdTime = ShopMgr::RouletteCdLeft();
    ShowCd();
    if (refreshCdTime > 0) return;
    CancelInvoke("OverCd");
    RefreshCreatDot();
}

void ZhuanpanPanel::ShowCd() {
    const bool cooling = refreshCdTime > 0;
    freeCdText->gameObject()->SetActive(cooling);
    freeMark->SetActive(!cooling && ShopMgr::RouletteFreeSpins() > 0);
    // A press while cooling down or with no free spin left only gets a tip: it looks disabled.
    freeBtn->SetLooksDisabled(cooling || ShopMgr::RouletteFreeSpins() <= 0);
    if (cooling) freeCdText->SetText(NumberUtil::UpdateTime(static_cast<int32_t>(refreshCdTime)));
}

// ---- spins ----

void ZhuanpanPanel::FreeBtnClick() {
    if (!canOperate) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // TakeFreeSpin both checks and takes, so the counts and the countdown are read again only
    // after it reports Taken.
    switch (ShopMgr::TakeFreeSpin()) {
        case ShopMgr::FreeSpin::CoolingDown:
            TipsPanel::Show("请等待倒计时结束");
            return;
        case ShopMgr::FreeSpin::NoneLeft:
            TipsPanel::Show("今日免费抽取已达上限");
            return;
        case ShopMgr::FreeSpin::Taken:
            break;
    }
    ShowCounts();
    StartCd();
    Move();
}

void ZhuanpanPanel::OperateBtnClick() {
    if (!canOperate || ShopMgr::RouletteAdSpins() <= 0) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    SDKMgr::Instance()->adBtnClick(kAdPos, kAdPosType);
    engine::Handle<ZhuanpanPanel> self(this);
    SDKMgr::Instance()->PlayRewardAd([self] {
        ZhuanpanPanel* p = self.get();
        // Checked again because the panel may have gone or another spin begun during the video.
        // TakeAdSpin stands last, so in those cases it is not called.
        if (!p || !p->canOperate || !ShopMgr::TakeAdSpin()) return;
        p->ShowCounts();
        p->Move();
    });
}

void ZhuanpanPanel::Move() {
    realRotateSpeed = initRotateSpeed;
    AudioMgr::Instance()->PlaySfx(AudioMgr::Zhuanpan);
    zhuan = true;
    canOperate = false;
    // The prize is settled before the wheel moves; result only steers the animation, and PaySpin
    // is not given it.
    result = ShopMgr::DecideSpin().sector;
    RefreshCreatDot();
}

void ZhuanpanPanel::Update() {
    if (!zhuan) return;
    const float dt = engine::Time::deltaTime;
    const engine::Vector3 e = wheel->localEulerAngles();
    wheel->SetLocalEulerAngles({e.x, e.y, std::fmod(e.z + realRotateSpeed * dt, 360.0f)});
    realRotateSpeed -= reduceSpeed * dt;
    // With the default speeds, 550 falls by 50 a second to 100, so the free spinning lasts about 9
    // seconds.
    if (realRotateSpeed <= kStopSpeed) StartFinalTurn();
}

float ZhuanpanPanel::FinalTurnGoal(float z, int32_t sector) {
    const float t = static_cast<float>(sector) * kSectorDegrees;
    // The goal is never behind z, so the wheel keeps its direction. From z = 100, sector 3 gives
    // 135, while sector 2 at 90 is already passed and gives 450.
    return z <= t ? t : t + 360;
}

float ZhuanpanPanel::FinalTurnSeconds(float z, int32_t sector) {
    const float base = static_cast<float>(sector) * 0.5f;
    // Passing the start again gets 2.5 seconds more. From z = 100, sector 3 takes 1.5 + 1 = 2.5
    // seconds and sector 2 takes 1 + 3.5 = 4.5.
    return z <= static_cast<float>(sector) * kSectorDegrees ? base + 1 : base + 3.5f;
}

void ZhuanpanPanel::StartFinalTurn() {
    zhuan = false;
    float z = std::fmod(wheel->localEulerAngles().z, 360.0f);
    // fmod keeps the sign, and the two helpers expect an angle from 0 to 360.
    if (z < 0) z += 360;
    wheel->SetLocalEulerAngles({0, 0, z});
    engine::Handle<ZhuanpanPanel> self(this);
    engine::tween::LocalRotate(wheel, {0, 0, FinalTurnGoal(z, result)}, FinalTurnSeconds(z, result))
        ->SetEase(engine::tween::Ease::OutQuad)
        .OnComplete([self] {
            // The wheel rests on the sector for kPayDelay before the prize pops up.
            if (ZhuanpanPanel* p = self.get()) p->Invoke("GetReward", kPayDelay, [p] { p->GetReward(); });
        });
}

void ZhuanpanPanel::GetReward() {
    const RewardGrant paid = ShopMgr::PaySpin();
    // An empty grant opens no pop-up, but the steps below still run, or the panel would stay
    // locked.
    if (paid)
        if (ComGetRewardPanel* pop = ComGetRewardPanel::Open()) pop->ShowGrant(paid);
    ShowSectors();
    GameRoot::Instance()->NotifyCurrencyChanged();
    wheel->SetLocalEulerAngles({0, 0, 0});
    canOperate = true;
}

// ---- samples ----

std::vector<std::string> ZhuanpanPanel::SampleNames() const {
    return {"", "Spinning", "Token", "Cooling"};
}

bool ZhuanpanPanel::ShowSample(const std::string& name) {
    if (name.empty()) return true;
    if (name == "Spinning") {
        // The timer stops so that OverCd can't overwrite the fixed text. zhuan stays as it is, so
        // the sample itself starts no turning.
        CancelInvoke("OverCd");
        wheel->SetLocalEulerAngles({0, 0, 100});
        canOperate = false;
        freeMark->SetActive(false);
        freeCdText->gameObject()->SetActive(true);
        freeCdText->SetText(NumberUtil::UpdateTime(180));
    } else if (name == "Token") {
        tokenMark->SetActive(true);
        wheel->SetLocalEulerAngles({0, 0, 90});
    } else if (name == "Cooling") {
        CancelInvoke("OverCd");
        // Set by hand instead of through StartCd, which would read the real time left.
        refreshCdTime = 97;
        ShowCd();
    } else {
        return false;
    }
    return true;
}
