/*
 * Shows one reward as picture, name and count, and routes the player's answer. SetData and
 * ShowGrant both store the callback, go through Fill for the content and ShowButtons for the
 * choice, so a panel holds one reward at a time. Which buttons are active then doubles as the
 * panel's state: OnBack and GiveUpBtnClick read it to tell a plain pop-up from an advertisement
 * offer. Payment happens elsewhere, before a plain pop-up or through GameEventMgr for an offer.
 */
#include "rewards/ComGetRewardPanel.h"

#include <utility>

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "events/GameEventMgr.h"
#include "rewards/RewardFlyView.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "ui/UIManager.h"

namespace {
// Searches the Drop table row by row; an id without a row gives null, which Fill turns into an
// empty picture name and an empty name.
const Drop* DropRow(int32_t id) {
    for (const Drop& row : GameRoot::Instance()->ExcelData().dropBaseDatas)
        if (row.id == id) return &row;
    return nullptr;
}
}  // namespace

ComGetRewardPanel* ComGetRewardPanel::Open() {
    UIManager& ui = *UIManager::Instance();
    return ui.OpenUI<ComGetRewardPanel>("", ui.popTrans);
}

void ComGetRewardPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    iconImg = bind.Get<engine::Image>("Window/Icon");
    nameText = bind.Get<engine::Text>("Window/NameText");
    numText = bind.Get<engine::Text>("Window/NumText");
    operateBtn = bind.Get<engine::Button>("Window/OperateBtn");
    adBtn = bind.Get<engine::Button>("Window/AdBtn");
    giveUpBtn = bind.Get<engine::Button>("Window/GiveUpBtn");
    // The reward is paid before the pop-up shows: confirming is the only way out (or give up).
    bind.Object("Window/CloseBtn")->SetActive(false);
    OnClick(operateBtn, [this] { OperateBtnClick(); });
    OnClick(adBtn, [this] { AdBtnClick(); });
    OnClick(giveUpBtn, [this] { GiveUpBtnClick(); });
}

// Each kind takes its picture and name from a different table. An id missing from the dish or Drop
// table leaves both strings empty, and the texts and sprite are still set, so nothing of an
// earlier reward stays in them.
void ComGetRewardPanel::Fill(int32_t dropId, int64_t amount, int32_t foodId, int32_t staffId) {
    GameRoot& root = *GameRoot::Instance();
    std::string picture, name, count;
    if (dropId == Rewards::kDish) {
        auto food = root.foodBaseDic.find(foodId);
        if (food != root.foodBaseDic.end()) {
            picture = food->second.resName;
            name = food->second.name;
        }
        count = NumberUtil::Times(amount);
    } else if (dropId == Rewards::kStaff) {
        // The picture name is built from the id alone, so staff 12 asks for "12_whole" even when
        // the staff table has no such entry; only the name then stays empty.
        picture = std::to_string(staffId) + "_whole";
        auto staff = root.staffDicData.find(staffId);
        if (staff != root.staffDicData.end()) name = staff->second.name.str();
        // Fixed at one because SetData passes the staff id as the amount too: staff 12 would
        // otherwise read as twelve of them.
        count = "×1";
    } else {
        if (const Drop* row = DropRow(dropId)) {
            picture = row->res.str();
            name = row->name.str();
        }
        count = NumberUtil::Times(amount);
    }
    ResourcesManager::Instance()->SetSprite(iconImg, picture);
    nameText->SetText(name);
    numText->SetText(count);
}

// The confirm button and the advertisement pair exclude each other; OnBack relies on this when it
// looks at the confirm button alone.
void ComGetRewardPanel::ShowButtons(bool showAd) {
    operateBtn->gameObject()->SetActive(!showAd);
    adBtn->gameObject()->SetActive(showAd);
    giveUpBtn->gameObject()->SetActive(showAd);
}

void ComGetRewardPanel::SetData(int32_t dropId, int32_t num, bool showAd, int32_t foodId,
                                std::function<void()> callback) {
    callback_ = std::move(callback);
    AudioMgr::Instance()->PlaySfx(AudioMgr::Get);
    const float goldSpeed = GameRoot::Instance()->localData().goldSpeed;
    // Only gold is converted, from seconds of income at the current goldSpeed to coins. Any other
    // kind keeps num as given, so 6 dishes stay 6.
    const int64_t amount = dropId == Rewards::kGold ? Rewards::GoldForSeconds(goldSpeed, num) : num;
    // num goes in twice, as amount and as staff id; Fill reads the second only for staff.
    Fill(dropId, amount, foodId, num);
    ShowButtons(showAd);
    if (showAd) {
        // Has to follow Fill, which has just written the count worked out from num. An offer shows
        // the chase reward's own sum instead, so num does not affect the number the player sees.
        numText->SetText(NumberUtil::Times(GameEventMgr::ChaseRewardGold()));
        SDKMgr::Instance()->adBtnShow(kEventAdPos, kEventAdPosType);
    }
}

// The grant's amount is final, so gold is not converted here: 36500 is shown as 36500 coins, not
// taken as seconds.
void ComGetRewardPanel::ShowGrant(const RewardGrant& grant, std::function<void()> callback) {
    callback_ = std::move(callback);
    AudioMgr::Instance()->PlaySfx(AudioMgr::Get);
    Fill(grant.dropId, grant.amount, grant.foodId, grant.staffId);
    ShowButtons(false);
}

void ComGetRewardPanel::OperateBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // Taken before closing: a callback that opens the next pop-up gets a fresh slot.
    std::function<void()> callback = std::exchange(callback_, {});
    Close();
    if (callback) callback();
    GameRoot::Instance()->NotifyCurrencyChanged();
}

// Dropping the callback means that whatever the opener planned for a confirmation does not run.
void ComGetRewardPanel::GiveUpBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    callback_ = {};
    // Read while the panel is still open. Only a real offer is reported to GameEventMgr as given
    // up; a plain pop-up just closes.
    const bool offer = adBtn->gameObject()->activeSelf();
    Close();
    if (offer && GameEventMgr::Exists()) GameEventMgr::Instance()->GiveUpChaseReward();
}

bool ComGetRewardPanel::OnBack() {
    // Back confirms a plain pop-up (the reward is already paid) and gives up an offer.
    if (operateBtn->gameObject()->activeSelf())
        OperateBtnClick();
    else
        GiveUpBtnClick();
    return true;
}

// The reward is taken in the video's callback, so a tap alone pays nothing. The handle lets the
// payment and the coin animation go ahead even if the panel is gone by then.
void ComGetRewardPanel::AdBtnClick() {
    SDKMgr::Instance()->adBtnClick(kEventAdPos, kEventAdPosType);
    engine::Handle<ComGetRewardPanel> self(this);
    SDKMgr::Instance()->PlayRewardAd([self] {
        GameEventMgr::Instance()->TakeChaseReward();
        PlayRewardFly(Rewards::kGold);
        if (ComGetRewardPanel* p = self.get()) {
            // The offer is settled by TakeChaseReward, so the stored callback is cleared and not
            // run.
            p->callback_ = {};
            p->Close();
        }
    });
}

namespace {
// Made-up grants as the game would pay them (gold as coins), and the random event's offer.
struct Sample {
    const char* name;
    int32_t dropId;
    int64_t amount;
};
// An amount of 0 marks the event entry, which ShowSample sends through SetData as an offer; the
// others go through ShowGrant with the amount as it stands.
constexpr Sample kSamples[] = {
    {"Diamond", 1, 50}, {"Gold", 2, 36500}, {"Staff", 7, 1}, {"Dish", 9, 6},
    {"Item", 5, 3},     {"Chips", 8, 20},   {"Event", 2, 0},
};
}  // namespace

std::vector<std::string> ComGetRewardPanel::SampleNames() const {
    std::vector<std::string> names;
    for (const Sample& s : kSamples) names.emplace_back(s.name);
    return names;
}

bool ComGetRewardPanel::ShowSample(const std::string& name) {
    GameRoot& root = *GameRoot::Instance();
    for (const Sample& s : kSamples) {
        if (name != s.name) continue;
        if (s.amount == 0) {
            SetData(s.dropId, 0, true, 0, {});
            return true;
        }
        // Staff and dish ids start at 0 and are replaced by the first entry of their table, so the
        // samples need no fixed ids. With an empty table the id stays 0.
        RewardGrant grant{s.dropId, s.amount, 0, 0};
        if (s.dropId == Rewards::kStaff && !root.staffDicData.empty())
            grant.staffId = root.staffDicData.begin()->first;
        if (s.dropId == Rewards::kDish && !root.foodBaseDic.empty())
            grant.foodId = root.foodBaseDic.begin()->first;
        ShowGrant(grant);
        return true;
    }
    return false;
}
