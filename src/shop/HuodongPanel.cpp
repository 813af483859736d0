/*
 * Shows the activities hub and leads to the four activity panels. Awake binds the widgets and
 * click handlers and has to run before OnEnter, because ShowDots uses those pointers unchecked.
 * OnEnter asks HuodongMgr for the current states and passes them on as flags; the dots are not
 * refreshed while the panel stays open. Each activity button opens its panel and closes this one.
 */
#include "shop/HuodongPanel.h"

#include "core/GameRoot.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "services/AudioMgr.h"
#include "shop/HuodongMgr.h"
#include "ui/UIManager.h"

void HuodongPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    signBtn = bind.Get<engine::Button>("Window/SignBtn");
    onlineBtn = bind.Get<engine::Button>("Window/OnlineBtn");
    passBtn = bind.Get<engine::Button>("Window/PassBtn");
    saveBankBtn = bind.Get<engine::Button>("Window/SaveBankBtn");
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    signRedHot = bind.Object("Window/SignBtn/RedHot");
    onlineRedHot = bind.Object("Window/OnlineBtn/RedHot");
    passRedHot = bind.Object("Window/PassBtn/RedHot");
    saveBankRedHot = bind.Object("Window/SaveBankBtn/RedHot");
    OnClick(signBtn, [this] { SignBtnClick(); });
    OnClick(onlineBtn, [this] { OnlineBtnClick(); });
    OnClick(passBtn, [this] { PassBtnClick(); });
    OnClick(saveBankBtn, [this] { SaveBankClick(); });
    OnClick(closeBtn, [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        Close();
    });
}

void HuodongPanel::OnEnter() {
    UIBase::OnEnter();
    const int32_t signedDays = GameRoot::Instance()->localData().sevenDaySign;
    // The sign-in button and its dot follow different rules: after today's sign-in only the dot
    // goes, and after the seventh day the whole button goes.
    ShowDots(signedDays < HuodongMgr::kSignDays, HuodongMgr::CanSign(), HuodongMgr::AnyOnlineReady(),
             HuodongMgr::AnyPassReady(), HuodongMgr::SaveBankFull());
}

// Takes plain flags and reads no game state, so ShowSample can show every dot without touching the
// record.
void HuodongPanel::ShowDots(bool signShown, bool sign, bool online, bool pass, bool saveBank) {
    signBtn->gameObject()->SetActive(signShown);
    signRedHot->SetActive(sign);
    onlineRedHot->SetActive(online);
    passRedHot->SetActive(pass);
    saveBankRedHot->SetActive(saveBank);
}

void HuodongPanel::OpenAndClose(const std::string& panel, bool asPopUp) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    UIManager& ui = *UIManager::Instance();
    // Pop-ups go under popTrans and full panels under topTrans; of the four, only the sign-in asks
    // for the pop-up layer.
    ui.OpenUI(panel, asPopUp ? ui.popTrans : ui.topTrans);
    Close();
}

void HuodongPanel::SaveBankClick() {
    OpenAndClose("SaveBankPanel", false);
}
void HuodongPanel::PassBtnClick() {
    OpenAndClose("PassPanel", false);
}
void HuodongPanel::OnlineBtnClick() {
    OpenAndClose("OnlinePanel", false);
}
void HuodongPanel::SignBtnClick() {
    OpenAndClose("SevenSignPanel", true);
}

// Closes without the click sound that the close button plays.
bool HuodongPanel::OnBack() {
    Close();
    return true;
}

bool HuodongPanel::ShowSample(const std::string& name) {
    // The empty name keeps the state OnEnter produced; an unknown name is refused with false.
    if (name.empty()) return true;
    if (name != "AllDots") return false;
    ShowDots(true, true, true, true, true);
    return true;
}
