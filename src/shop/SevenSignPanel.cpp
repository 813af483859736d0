/*
 * Draws the seven sign-in days and runs the daily sign. Show derives each cell's look from two
 * values, the days already signed and whether today can be signed; OnEnter takes them from the
 * record and the rules, ShowSample passes made-up ones. OperateBtnClick signs through HuodongMgr,
 * announces the prize, and then changes just the signed cell and the button instead of redrawing
 * the panel.
 */
#include "shop/SevenSignPanel.h"

#include "core/GameRoot.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "core/Rewards.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "services/TweenMgr.h"
#include "shop/HuodongMgr.h"

void SevenSignItem::HasGet() {
    today->SetActive(false);
    signedMark->SetActive(true);
}
void SevenSignItem::CurGetDay() {
    today->SetActive(true);
    signedMark->SetActive(false);
}
// The plain look, for a day that is neither signed nor open now.
void SevenSignItem::SetDeafult() {
    today->SetActive(false);
    signedMark->SetActive(false);
}
// The mark must be active before it is scaled; without a tween manager it simply appears.
void SevenSignItem::Sign() {
    HasGet();
    if (TweenMgr* tweens = TweenMgr::Instance()) tweens->UIPanelDoScale(signedMark->transform());
}

void SevenSignPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    for (int32_t i = 0; i < HuodongMgr::kSignDays; ++i) {
        const std::string cell = "Window/Day" + std::to_string(i + 1);
        SevenSignItem& item = items[static_cast<size_t>(i)];
        item.day = i + 1;
        item.today = bind.Object(cell + "/Today");
        item.signedMark = bind.Object(cell + "/Signed");
        item.icon = bind.Get<engine::Image>(cell + "/Icon");
        item.num = bind.Get<engine::Text>(cell + "/Num");
    }
    operateBtn = bind.Get<engine::Button>("Window/OperateBtn");
    operateText = bind.Get<engine::Text>("Window/OperateBtn/Text");
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    OnClick(operateBtn, [this] { OperateBtnClick(); });
    OnClick(closeBtn, [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        Close();
    });
}

void SevenSignPanel::OnEnter() {
    UIBase::OnEnter();
    Show(GameRoot::Instance()->localData().sevenDaySign, HuodongMgr::CanSign());
}

void SevenSignPanel::Show(int32_t signedDays, bool canSign) {
    const float goldSpeed = GameRoot::Instance()->localData().goldSpeed;
    for (SevenSignItem& item : items) {
        const HuodongMgr::Prize prize = HuodongMgr::SignPrize(item.day);
        // Diamonds are the default look, so a prize that is neither staff nor gold is drawn as
        // diamonds.
        std::string icon = "drop_diamond", num;
        if (prize.dropId == Rewards::kStaff) {
            icon = "drop_staff";
            num = "员工";
        } else if (prize.dropId == Rewards::kGold) {
            icon = "drop_gold";
            // Gold prizes are counted in seconds of income, so the figure shown depends on the
            // current goldSpeed.
            num = NumberUtil::Times(Rewards::GoldForSeconds(goldSpeed, prize.num));
        } else {
            num = NumberUtil::Times(prize.num);
        }
        ResourcesManager::Instance()->SetSprite(item.icon, icon);
        item.num->SetText(num);
        const int32_t index = item.day - 1;
        // With signedDays 3 and signing allowed, days 1 to 3 show as signed, day 4 as today and
        // days 5 to 7 plain. When signing is not allowed, day 4 is plain too.
        if (index < signedDays)
            item.HasGet();
        else if (index == signedDays && canSign)
            item.CurGetDay();
        else
            item.SetDeafult();
    }
    operateText->SetText(canSign ? "签到" : "已签到");
    operateBtn->SetInteractable(canSign);
}

void SevenSignPanel::OperateBtnClick() {
    // Asks the rules again instead of relying on the button's look, which dates from the last
    // draw.
    if (!HuodongMgr::CanSign()) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // Read before Sign, which advances the count; afterwards the same sum would name the following
    // day.
    const int32_t day = GameRoot::Instance()->localData().sevenDaySign + 1;
    HuodongMgr::Sign();
    GetReward(day);
    // The range check guards the array: days 1 to 7 map to indexes 0 to 6.
    if (day >= 1 && day <= HuodongMgr::kSignDays) items[static_cast<size_t>(day - 1)].Sign();
    operateText->SetText("已签到");
    operateBtn->SetInteractable(false);
}

// Pays nothing itself, as Sign has done that; it looks the prize up again by day to choose the
// announcement, then tells listeners that the currency changed.
void SevenSignPanel::GetReward(int32_t day) {
    const HuodongMgr::Prize prize = HuodongMgr::SignPrize(day);
    if (prize.dropId == Rewards::kStaff)
        Notices::Get().reward(RewardGrant{Rewards::kStaff, 1, 0, static_cast<int32_t>(prize.num)}, {});
    else
        Notices::Get().rewardAnim.Invoke(prize.dropId == Rewards::kGold ? 2 : 1);
    GameRoot::Instance()->NotifyCurrencyChanged();
}

bool SevenSignPanel::OnBack() {
    Close();
    return true;
}

// Samples redraw the cells and button only and leave the sign-in record as it is; an unknown name
// returns false.
bool SevenSignPanel::ShowSample(const std::string& name) {
    if (name.empty()) return true;
    if (name == "Day4Ready") Show(3, true);
    else if (name == "AllSigned") Show(HuodongMgr::kSignDays, false);
    else return false;
    return true;
}
