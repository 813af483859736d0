/*
 * Lets the player collect plainly or doubled for an advertisement, handing both actions to
 * functions held in links(). The plain choice closes the panel itself, while the doubled one
 * leaves it open for the linked function to close. SetData writes to numText, so Awake must have
 * bound it first.
 */
#include "rewards/DoubleGetDiamondPanel.h"

#include "base/Log.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"

namespace {
// Calling an empty std::function would throw, so an unset link only logs which action was asked
// for.
void Call(const std::function<void()>& fn, const char* what) {
    if (fn)
        fn();
    else
        Log::Print(std::string("澡堂收取尚未接入: ") + what);
}
}  // namespace

// One static set shared by all instances, so links set once also serve panels created later.
DoubleGetDiamondPanel::Links& DoubleGetDiamondPanel::links() {
    static Links l;
    return l;
}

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
    numText->SetText("X" + showNum);
    SDKMgr::Instance()->adBtnShow(kAdPos, kAdPosType);
}

void DoubleGetDiamondPanel::AdBtnClick() {
    Call(links().doubleCollect, "双倍收取");
}

void DoubleGetDiamondPanel::SingleBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Call(links().singleCollect, "普通收取");
    Close();
}

bool DoubleGetDiamondPanel::OnBack() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Close();
    return true;
}

bool DoubleGetDiamondPanel::ShowSample(const std::string& name) {
    if (name.empty()) return true;
    if (name != "Amount") return false;
    numText->SetText("X240");
    return true;
}
