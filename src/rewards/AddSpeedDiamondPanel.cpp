/*
 * Offers the super speed-up in exchange for a rewarded advertisement. A tap on the offer reports
 * the click, plays the video, and its callback starts the speed-up through GameToolsMgr and then
 * closes the panel. Closing or going back starts nothing.
 */
#include "rewards/AddSpeedDiamondPanel.h"

#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "rewards/GameToolsMgr.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"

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
    // The video can outlast the panel, so the callback holds a handle: the speed-up starts either
    // way, and only the closing needs a live panel.
    engine::Handle<AddSpeedDiamondPanel> self(this);
    SDKMgr::Instance()->PlayRewardAd([self] {
        GameToolsMgr::Instance()->StartSuperSpeedUp();
        if (AddSpeedDiamondPanel* p = self.get()) p->Close();
    });
}

bool AddSpeedDiamondPanel::OnBack() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Close();
    return true;
}
