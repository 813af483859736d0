/*
 * Offers a timed speed-up in exchange for a rewarded advertisement. Entering the panel reports the
 * offer to the SDK, tapping it reports the click and starts the video, and the reward callback
 * records the start time, switches the speed on and raises speedUpStarted. The close button and
 * Back leave the speed untouched.
 */
#include "rewards/AddSpeedDiamondPanel.h"

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"

engine::Signal<>& AddSpeedDiamondPanel::speedUpStarted() {
    static engine::Signal<> signal;
    return signal;
}

void AddSpeedDiamondPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    oprateBtn = bind.Get<engine::Button>("Window/OprateBtn");
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    OnClick(oprateBtn, [this] { OprateBtnClick(); });
    OnClick(closeBtn, [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        Close();
    });
}

void AddSpeedDiamondPanel::OnEnter() {
    UIBase::OnEnter();
    SDKMgr::Instance()->adBtnShow(kAdPos, kAdPosType);
}

void AddSpeedDiamondPanel::OprateBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    SDKMgr::Instance()->adBtnClick(kAdPos, kAdPosType);
    // The callback may outlive the panel, so it holds a handle: the speed-up applies either way
    // and only the closing needs the panel.
    engine::Handle<AddSpeedDiamondPanel> self(this);
    SDKMgr::Instance()->PlayRewardAd([self] {
        GameRoot& root = *GameRoot::Instance();
        root.localData().lastSuperAddSpeedStarTime = NumberUtil::GetCurTimeSeconds();
        root.SaveData();
        SceneRoot::Instance()->superAddSpeed = true;
        GameControl::Instance()->relaxAniFpsRate = kAniFpsRate;
        // Raised last, so listeners already find the saved start time and the new pace.
        speedUpStarted().Invoke();
        if (AddSpeedDiamondPanel* p = self.get()) p->Close();
    });
}

bool AddSpeedDiamondPanel::OnBack() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Close();
    return true;
}
