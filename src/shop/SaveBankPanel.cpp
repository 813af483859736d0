/*
 * Shows the piggy bank's fill, gold and remaining claims, and asks HuodongMgr to open it on a tap.
 * RefreshTimes reads the live values and hands them to Show, which does the drawing; ShowSample
 * feeds Show fixed values instead. A claim finishes later through a callback, which runs
 * RefreshTimes again. The bank's state is held by HuodongMgr, not here.
 */
#include "shop/SaveBankPanel.h"

#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "shop/HuodongMgr.h"
#include "ui/TipsPanel.h"

void SaveBankPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    timesText = bind.Get<engine::Text>("Window/TimesText");
    goldText = bind.Get<engine::Text>("Window/Gold/Text");
    proImg = bind.Get<engine::Image>("Window/Progress/Fill");
    proText = bind.Get<engine::Text>("Window/Progress/Text");
    fullTip = bind.Object("Window/FullTip");
    operateBtn = bind.Get<engine::Button>("Window/OperateBtn");
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    OnClick(operateBtn, [this] { OperateBtnClick(); });
    OnClick(closeBtn, [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        Close();
    });
}

void SaveBankPanel::OnEnter() {
    UIBase::OnEnter();
    RefreshTimes();
    SDKMgr::Instance()->FuncBtnClick("Savemoney");
}

void SaveBankPanel::Show(int32_t exp, int64_t gold, int32_t times) {
    timesText->SetText("今日剩余次数：" + std::to_string(times));
    goldText->SetText(NumberUtil::Numdispose(gold, 1));
    // The cast to float matters: integer division would give 0 for any exp below kSaveBankFull.
    // The text below prints exp itself as the percentage.
    proImg->SetFillAmount(static_cast<float>(exp) / static_cast<float>(HuodongMgr::kSaveBankFull));
    proText->SetText(std::to_string(exp) + "%");
    fullTip->SetActive(exp >= HuodongMgr::kSaveBankFull);
}

void SaveBankPanel::RefreshTimes() {
    const int32_t exp = HuodongMgr::SaveBankExp();
    const int32_t times = HuodongMgr::SaveBankTimes();
    Show(exp, HuodongMgr::SaveBankGold(), times);
    // Reported only when the bank is full and a claim is left, the state in which the button can
    // lead to a video.
    if (exp >= HuodongMgr::kSaveBankFull && times > 0) SDKMgr::Instance()->adBtnShow("存钱罐", "虚拟币");
}

void SaveBankPanel::OperateBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // The callback may arrive after the panel has gone, so it holds a handle, not this, and does
    // nothing when the handle gives null.
    engine::Handle<SaveBankPanel> self(this);
    // The return value tells only whether the request was accepted. Requested shows no tip, since
    // the panel is redrawn when the callback comes.
    switch (HuodongMgr::ClaimSaveBank([self](int64_t) {
        if (SaveBankPanel* p = self.get()) p->RefreshTimes();
    })) {
        case HuodongMgr::BankClaim::NotFull: TipsPanel::Show("别急，存满了再来"); break;
        case HuodongMgr::BankClaim::NoTimesLeft: TipsPanel::Show("今日领取次数达到上限"); break;
        case HuodongMgr::BankClaim::Requested: break;
    }
}

bool SaveBankPanel::OnBack() {
    Close();
    return true;
}

bool SaveBankPanel::ShowSample(const std::string& name) {
    if (name.empty()) return true;
    if (name != "Full") return false;
    // A full bank with 12500 gold and 7 claims left, drawn without touching the real bank.
    Show(HuodongMgr::kSaveBankFull, 12500, 7);
    return true;
}
