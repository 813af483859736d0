/*
 * Lets the player collect the bathhouse pool once, or twice over after a rewarded video. Both
 * choices end in RelaxationMgr::CollectPool, with 1 or 2 as the factor, and then close the panel.
 * SetData has to be called after opening, since it fills in the amount and reports the offer as
 * shown.
 */
#include "rewards/DoubleGetDiamondPanel.h"

#include "bathhouse/RelaxationMgr.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"

void DoubleGetDiamondPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    numText = bind.Get<engine::Text>("Window/NumText");
    adBtn = bind.Get<engine::Button>("Window/AdBtn");
    singleBtn = bind.Get<engine::Button>("Window/SingleBtn");
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    OnClick(adBtn, [this] { AdBtnClick(); });
    OnClick(singleBtn, [this] { SingleBtnClick(); });
    OnClick(closeBtn, [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        Close();
    });
}

void DoubleGetDiamondPanel::SetData(const std::string& showNum) {
    numText->SetText("×" + showNum);
    SDKMgr::Instance()->adBtnShow(kAdPos, kAdPosType);
}

void DoubleGetDiamondPanel::AdBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    SDKMgr& sdk = *SDKMgr::Instance();
    sdk.adBtnClick(kAdPos, kAdPosType);
    engine::Handle<DoubleGetDiamondPanel> self(this);
    // Collecting waits for the video's callback and does not depend on the panel, which may have
    // closed meanwhile; the manager is checked again at that moment.
    sdk.PlayRewardAd([self] {
        if (RelaxationMgr::Exists()) RelaxationMgr::Instance()->CollectPool(2);
        if (DoubleGetDiamondPanel* p = self.get()) p->Close();
    });
}

void DoubleGetDiamondPanel::SingleBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (RelaxationMgr::Exists()) RelaxationMgr::Instance()->CollectPool(1);
    Close();
}

// Going back collects nothing, so the pool is left as it is.
bool DoubleGetDiamondPanel::OnBack() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Close();
    return true;
}

bool DoubleGetDiamondPanel::ShowSample(const std::string& name) {
    // The empty name stands for the panel as built and counts as a known sample.
    if (name.empty()) return true;
    if (name != "Amount") return false;
    numText->SetText("×240");
    return true;
}
