/*
 * Lists the online reward table as scrolling rows and lets a ready row be claimed. OnEnter walks
 * the table, takes a row object for each entry from Item and fills it through SetData. A tap goes
 * to the row's OnClick, which asks HuodongMgr for the state again, claims, and redraws the same
 * row. Row objects are kept in items and reused at the next opening.
 */
#include "shop/OnlinePanel.h"

#include "core/GameRoot.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "core/Rewards.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "shop/HuodongMgr.h"
#include "shop/RewardLook.h"
#include "ui/TipsPanel.h"

// Keeps a copy of the table row, because OnClick later claims from data and not from the table.
void onlineRewardItem::SetData(const OnlineRewards& row) {
    data = row;
    ResourcesManager::Instance()->SetSprite(icon, RewardLook::DropSprite(row.reward_type));
    const float goldSpeed = GameRoot::Instance()->localData().goldSpeed;
    // A gold row stores seconds of income, so it is converted at the current goldSpeed; the other
    // kinds show reward_num as it is.
    num->SetText(row.reward_type == Rewards::kGold
                     ? NumberUtil::Times(Rewards::GoldForSeconds(goldSpeed, row.reward_num))
                     : NumberUtil::Times(row.reward_num));
    title->SetText("在线" + std::to_string(row.times) + "分钟");
    const HuodongMgr::ClaimState state = HuodongMgr::OnlineState(row);
    fill->SetFillAmount(HuodongMgr::OnlineProgress(row));
    claimed->SetActive(state == HuodongMgr::ClaimState::Claimed);
    switch (state) {
        case HuodongMgr::ClaimState::Claimed:
            btnText->SetText("已领取");
            ResourcesManager::Instance()->SetSprite(btnImg, "ui_btn_disabled");
            break;
        case HuodongMgr::ClaimState::NotYet:
            btnText->SetText(std::to_string(row.times) + "分钟");
            ResourcesManager::Instance()->SetSprite(btnImg, "ui_btn_red");
            break;
        case HuodongMgr::ClaimState::Ready:
            btnText->SetText("领取");
            ResourcesManager::Instance()->SetSprite(btnImg, "ui_btn_confirm");
            break;
    }
}

// The state is read again at the tap, since minutes may have passed since the row was drawn.
void onlineRewardItem::OnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    switch (HuodongMgr::OnlineState(data)) {
        case HuodongMgr::ClaimState::Claimed: TipsPanel::Show("已经领取过该奖励"); return;
        case HuodongMgr::ClaimState::NotYet: TipsPanel::Show("时间还没到哦"); return;
        case HuodongMgr::ClaimState::Ready: break;
    }
    // A ready row can still pay nothing, as gold does while income is 0. The empty grant then
    // leads to a tip instead of a reward notice.
    const RewardGrant paid = HuodongMgr::ClaimOnline(data);
    if (paid) {
        GameRoot::Instance()->NotifyCurrencyChanged();
        Notices::Get().reward(paid, {});
    } else {
        TipsPanel::Show(HuodongMgr::kNothingPaidYet);
    }
    // Redraws from the row's own copy, so a paid claim turns to its claimed look and an unpaid one
    // stays ready.
    SetData(data);
}

void OnlinePanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    onlineTimeText = bind.Get<engine::Text>("Window/OnlineTime");
    content = bind.Object("Window/Scroll/Viewport/Content");
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    OnClick(closeBtn, [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        Close();
    });
}

// Grows the list one object at a time until index exists, and returns null if an object cannot be
// created. The pointer is good only until the next growth, because push_back may move the items.
onlineRewardItem* OnlinePanel::Item(size_t index) {
    while (items.size() <= index) {
        engine::GameObject* obj = ResourcesManager::Instance()->GetObjInstance("OnlineRewardItem", content);
        if (!obj) return nullptr;
        engine::TemplateBinder bind(obj);
        onlineRewardItem item;
        item.obj = obj;
        item.icon = bind.Get<engine::Image>("Icon");
        item.num = bind.Get<engine::Text>("Num");
        item.title = bind.Get<engine::Text>("Title");
        item.fill = bind.Get<engine::Image>("Progress/Fill");
        item.btn = bind.Get<engine::Button>("Btn");
        item.btnImg = bind.Get<engine::Image>("Btn");
        item.btnText = bind.Get<engine::Text>("Btn/Text");
        item.claimed = bind.Object("Claimed");
        items.push_back(item);
        // Captures the index and not the item's address, which would dangle once the vector
        // reallocates.
        UIBase::OnClick(item.btn, [this, index] { items[index].OnClick(); });
    }
    return &items[index];
}

void OnlinePanel::OnEnter() {
    UIBase::OnEnter();
    const auto& rows = GameRoot::Instance()->ExcelData().onlineRewardsBaseDatas;
    // Hides what an earlier opening left, so rows beyond the table's present length do not stay
    // visible.
    for (auto& item : items) item.obj->SetActive(false);
    for (size_t i = 0; i < rows.size(); ++i) {
        onlineRewardItem* item = Item(i);
        if (!item) break;
        item->obj->SetActive(true);
        item->SetData(rows[i]);
    }
    onlineTimeText->SetText("今日在线：" +
                            NumberUtil::UpdateTimeHour(GameRoot::Instance()->localData().todayOnlineTimes));
    SDKMgr::Instance()->FuncBtnClick("Online");
}

bool OnlinePanel::OnBack() {
    Close();
    return true;
}
