/*
 * Runs the settings window: two switches kept in PlayerPrefs, and a gift-code box that goes
 * through SDKMgr in two steps. Redeem answers an entered code with its package as JSON, which
 * fills the reward slots; a press on the take button then confirms that code. Once confirmed, the
 * whole package is paid and saved before the first pop-up opens, and each pop-up's callback asks
 * for the next one. The SDK and pop-up callbacks that touch the panel hold a Handle, because the
 * panel may be gone when they run.
 */
#include "ui/HelpPanel.h"

#include "core/Notices.h"

#include <charconv>
#include <string_view>

#include "services/AudioMgr.h"
#include "save/DataObject.h"
#include "core/GameRoot.h"
#include "core/Rewards.h"
#include "base/Log.h"
#include "core/NumberUtil.h"
#include "services/ResourcesManager.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "sdk/SDKMgr.h"

using engine::PlayerPrefs;

namespace {
// The reward kind of an item; 0 for anything that is not a plain decimal number.
int KeyOf(const RedeItem& item) {
    int k = 0;
    auto [end, ec] = std::from_chars(item.key.data(), item.key.data() + item.key.size(), k);
    // Both tests are needed: for "3x" from_chars succeeds with 3 but stops before the x, so the
    // end check turns the result into 0.
    return ec == std::errc() && end == item.key.data() + item.key.size() ? k : 0;
}

// The entry without the blanks around it (spaces, tabs, line breaks, the full-width space).
std::string TrimmedCode(std::string_view text) {
    // Three bytes in UTF-8, so it is matched and cut as a whole; testing its bytes singly could
    // damage other characters that share them.
    constexpr std::string_view kWideSpace = "\xE3\x80\x80";
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    // Each pass cuts one blank, from the front first and then from the back, so mixed runs of
    // blanks go too. A text of blanks alone ends empty.
    for (;;) {
        if (!text.empty() && blank(text.front()))
            text.remove_prefix(1);
        else if (text.starts_with(kWideSpace))
            text.remove_prefix(kWideSpace.size());
        else if (!text.empty() && blank(text.back()))
            text.remove_suffix(1);
        else if (text.ends_with(kWideSpace))
            text.remove_suffix(kWideSpace.size());
        else
            return std::string(text);
    }
}

std::string DropResOfRow(int row) {
    // Rows count from 1, so row 1 reads drops[0]. Row 0, which KeyOf gives for an unreadable key,
    // negative rows and rows past the end give an empty name.
    const auto& drops = GameRoot::Instance()->ExcelData().dropBaseDatas;
    return row >= 1 && static_cast<size_t>(row) <= drops.size() ? drops[row - 1].res.str() : std::string();
}

void SetSwitch(engine::Button* btn, bool on, const std::string& onSp, const std::string& offSp) {
    auto* img = btn->GetComponent<engine::Image>();
    ResourcesManager::Instance()->SetSprite(img, on ? onSp : offSp);
    if (auto* label = btn->gameObject()->GetComponentInChildren<engine::Text>(true))
        label->SetText(on ? "开启" : "关闭");
}
}  // namespace

void HelpPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    musicBtn = bind.Get<engine::Button>("Window/Music/MusicBtn");
    effectBtn = bind.Get<engine::Button>("Window/Effect/EffectBtn");
    privacyBtn = bind.Get<engine::Button>("Window/PrivacyBtn");
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    changeNode = bind.Object("Window/Change");
    inputNode = bind.Object("Window/Change/InputNode");
    inputText = bind.Get<engine::InputField>("Window/Change/InputNode/Input");
    confirmBtn = bind.Get<engine::Button>("Window/Change/InputNode/ConfirmBtn");
    rewardShowNode = bind.Object("Window/RewardShow");
    slotParent_ = bind.Object("Window/RewardShow/List");
    takeBtn = bind.Get<engine::Button>("Window/RewardShow/TakeBtn");

    OnClick(musicBtn, [this] { ToggleMusic(); });
    OnClick(effectBtn, [this] { ToggleEffect(); });
    OnClick(privacyBtn, [] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        SDKMgr::Instance()->PrivacyBtnClick();
    });
    OnClick(closeBtn, [this] { OnClose(); });
    OnClick(confirmBtn, [this] { OnConfirm(); });
    OnClick(takeBtn, [this] { OnTake(); });
    // Needs both switch buttons bound above. OnEnter does not repeat it; after this the faces
    // change through the two toggles.
    RefreshSwitches();
}

void HelpPanel::OnEnter() {
    UIBase::OnEnter();
    inputText->SetText("");
    // Forgets the code of an earlier visit, so that a press on the take button cannot confirm a
    // package no longer shown. While paid items still wait for their pop-ups the code stays.
    if (!handingOut_ && showTimes <= 0) inquiredCode_.clear();
    for (engine::GameObject* slot : rewardObjList) slot->SetActive(false);
    rewardShowNode->SetActive(false);
    changeNode->SetActive(true);
    inputNode->SetActive(true);
}

void HelpPanel::RefreshSwitches() {
    // A setting that was never stored reads as 1, so both switches start out on.
    SetSwitch(musicBtn, PlayerPrefs::GetInt(DataObject::Setting_music, 1) == 1, enableSp, disAbleSp);
    SetSwitch(effectBtn, PlayerPrefs::GetInt(DataObject::Setting_effect, 1) == 1, enableSp, disAbleSp);
}

void HelpPanel::ToggleMusic() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    const bool wasOn = PlayerPrefs::GetInt(DataObject::Setting_music, 1) == 1;
    // Stored before the refreshes below, since RefreshSwitches reads the setting back from
    // PlayerPrefs.
    PlayerPrefs::SetInt(DataObject::Setting_music, wasOn ? 0 : 1);
    AudioMgr::Instance()->RefreshBgm();
    RefreshSwitches();
}

void HelpPanel::ToggleEffect() {
    const bool wasOn = PlayerPrefs::GetInt(DataObject::Setting_effect, 1) == 1;
    PlayerPrefs::SetInt(DataObject::Setting_effect, wasOn ? 0 : 1);
    // The click sounds with the new setting, so switching effects on is heard at once.
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    RefreshSwitches();
}

void HelpPanel::OnClose() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Close();
}

bool HelpPanel::OnBack() {
    // Back takes the same path as the close button, click sound included.
    OnClose();
    return true;
}

void HelpPanel::OnConfirm() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    const std::string code = TrimmedCode(inputText->text());
    if (code.empty()) {
        TipsPanel::Show("请输入有效内容");
        return;
    }
    engine::Handle<HelpPanel> self(this);
    // The callback keeps its own copy of this number. If code A goes out as 1 and code B as 2, a
    // late answer for A still carries 1 while inquiry_ is 2, and is dropped.
    const int inquiry = ++inquiry_;
    SDKMgr::Instance()->Redeem(
        code,
        [self, inquiry, code](const std::string& json) {
            HelpPanel* p = self.get();
            // Closed meanwhile, or another code asked for since: this answer is stale.
            if (!p || inquiry != p->inquiry_ || !p->gameObject()->activeInHierarchy()) return;
            // Set before the package is shown, because ShowDuihuanmaReward clears it again when
            // the answer cannot be parsed. The other order would leave a code set with no package
            // to go with it.
            p->inquiredCode_ = code;
            p->ShowDuihuanmaReward(json);
        },
        [](int, const std::string&) { TipsPanel::Show("无效兑换码"); });
}

engine::GameObject* HelpPanel::Slot(size_t index) {
    // Slots are made on demand and kept for later packages, so the list grows to the largest
    // package shown. Null means that an instance could not be made.
    while (rewardObjList.size() <= index) {
        engine::GameObject* slot =
            ResourcesManager::Instance()->GetObjInstance("HelpRewardItem", slotParent_);
        if (!slot) return nullptr;
        rewardObjList.push_back(slot);
    }
    return rewardObjList[index];
}

void HelpPanel::ShowDuihuanmaReward(const std::string& text) {
    try {
        package = RedePackage::FromJson(text);
    } catch (const std::exception& e) {
        Log::PrintErr(e.what());
        // The failed parse left the earlier package in place; with the code cleared, OnTake stops
        // before it could confirm or pay anything.
        inquiredCode_.clear();
        TipsPanel::Show("无效兑换码");
        return;
    }
    changeNode->SetActive(false);
    rewardShowNode->SetActive(true);
    // Slots are reused: after a package of three items, one with a single item would otherwise
    // still show the second and third.
    for (engine::GameObject* slot : rewardObjList) slot->SetActive(false);
    for (size_t i = 0; i < package.tools.size(); ++i) {
        engine::GameObject* slot = Slot(i);
        if (!slot) break;
        const RedeItem& item = package.tools[i];
        const int key = KeyOf(item);
        slot->SetActive(true);
        // Kind 3 takes its icon from row 8 of the drop table; the other kinds use their own number
        // as the row.
        ResourcesManager::Instance()->SetSprite(slot->Find("Icon")->GetComponent<engine::Image>(),
                                                DropResOfRow(key == 3 ? 8 : key));
        slot->Find("Num")->GetComponent<engine::Text>()->SetText(NumberUtil::Numdispose(item.count, 1));
    }
}

// The sample goes through the same display path as a real answer but sets no inquiredCode_, so by
// itself it gives OnTake nothing to confirm.
bool HelpPanel::ShowSample(const std::string& name) {
    if (name == "Reward")
        ShowDuihuanmaReward(
            R"({"code":"A","tools":[{"key":"1","count":50},{"key":"2","count":80000},{"key":"3","count":4}]})");
    return name.empty() || name == "Reward";
}

void HelpPanel::OnTake() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // Without an inquired code there is nothing to confirm, and while paid items still wait for
    // their pop-ups no further confirmation starts.
    if (inquiredCode_.empty() || handingOut_ || showTimes > 0) return;
    engine::Handle<HelpPanel> self(this);
    SDKMgr::Instance()->confirmCode(
        inquiredCode_,
        [self] {
            HelpPanel* p = self.get();
            if (!p) return;
            // Must come before HandOutNext: it fills paid_ and resets shown_, which the pop-up
            // steps read.
            p->PayPackage();
            p->HandOutNext();
        },
        [](int, const std::string&) { TipsPanel::Show("兑换失败"); });
}

void HelpPanel::HandOutNext() {
    // A reward pop-up that closes at once would call back from inside the step; run those as a
    // loop instead of recursing once per item.
    if (handingOut_) {
        nextRequested_ = true;
        return;
    }
    handingOut_ = true;
    do {
        // Cleared before the step, not after it: a pop-up that closes at once sets the flag during
        // the step, and clearing it afterwards would lose that request. If the pop-up stays open
        // the loop ends here, and its callback later starts a new one.
        nextRequested_ = false;
        if (!HandOutStep()) break;
    } while (nextRequested_);
    handingOut_ = false;
}

int HelpPanel::PayItem(const RedeItem& item) {
    // Outside input: kinds other than these three, and counts of nothing, are shown but not paid.
    int32_t dropId = 0;
    switch (KeyOf(item)) {
        case 1:
            dropId = Rewards::kDiamond;
            break;
        case 2:
            dropId = Rewards::kGold;
            break;
        case 3:
            dropId = Rewards::kStaffChips;
            break;
        default:
            return 0;
    }
    // A grant that fails also gives 0, so PayPackage leaves the item out of paid_ and no pop-up
    // announces it.
    return Rewards::Grant(dropId, item.count, 0, Rewards::GoldIn::Coins) ? dropId : 0;
}

void HelpPanel::PayPackage() {
    // The code is already kept as used; the whole package follows in one write, so closing or
    // killing the game during the pop-ups loses nothing. Items that pay nothing are passed over.
    paid_.clear();
    shown_ = 0;
    GameRoot* root = GameRoot::Instance();
    {
        GameRoot::OneWrite write(*root);
        // Counts down without passing below zero: three items give i = 2, 1, 0, and an empty
        // package skips the loop. This order puts the last item first in paid_.
        for (size_t i = package.tools.size(); i-- > 0;) {
            const RedeItem& item = package.tools[i];
            const int dropId = PayItem(item);
            if (dropId == 0) {
                Log::Print("兑换奖励不发放: key = " + item.key + ", count = " + std::to_string(item.count));
                continue;
            }
            paid_.push_back({dropId, item.count});
        }
        root->SaveData();
    }
    // Sent after the block has ended the OneWrite scope, when the whole package is paid and
    // SaveData has run.
    root->NotifyCurrencyChanged();
    // Counts only what was paid. Above zero it holds off OnTake and keeps OnEnter from clearing
    // the code.
    showTimes = static_cast<int>(paid_.size());
}

bool HelpPanel::HandOutStep() {
    // The pop-ups only show what has been paid, the last item of the package first.
    if (shown_ >= paid_.size()) {
        showTimes = 0;
        return false;
    }
    // The pair is copied and both counters move on before the pop-up opens, since its callback may
    // run at once. With three paid items showTimes goes 2, 1, 0.
    const auto [dropId, count] = paid_[shown_++];
    showTimes = static_cast<int>(paid_.size() - shown_);
    engine::Handle<HelpPanel> self(this);
    const RewardGrant shown{dropId, count, 0, dropId == Rewards::kStaff ? count : 0};
    Notices::Get().reward(shown, [self] {
        if (HelpPanel* p = self.get()) p->HandOutNext();
    });
    return true;
}
