/*
 * Runs the quick-production offer: entering the panel and tapping its button each pass the same
 * position pair to the SDK manager, and the tap then requests a rewarded video. The boost starts
 * only inside the callback given to that request.
 */
#include "production/QuickCreatPanel.h"

#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "production/CreatMgr.h"
#include "production/CreatPanel.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "ui/UIManager.h"

void QuickCreatPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    OnClick(bind.Get<engine::Button>("Window/AdBtn"), [this] { AdBtnClick(); });
    OnClick(bind.Get<engine::Button>("Window/CloseBtn"), [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        ClosePanel();
    });
}

void QuickCreatPanel::OnEnter() {
    UIBase::OnEnter();
    SDKMgr::Instance()->adBtnShow(kAdPos, kAdPosType);
}

void QuickCreatPanel::AdBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    SDKMgr::Instance()->adBtnClick(kAdPos, kAdPosType);
    engine::Handle<QuickCreatPanel> self(this);
    // The callback may run after this panel is gone, so it captures a handle instead of this. Only
    // the closing step depends on the handle; the boost starts either way.
    SDKMgr::Instance()->PlayRewardAd([self] {
        CreatMgr::Instance()->StartQuickCreat();
        if (auto* panel = UIManager::Instance()->GetUI<CreatPanel>()) panel->RefreshAdFuncState();
        if (self) self->ClosePanel();
    });
}

void QuickCreatPanel::ClosePanel() {
    UIManager::Instance()->CloseUI(this);
}

bool QuickCreatPanel::OnBack() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    ClosePanel();
    return true;
}
