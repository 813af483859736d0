/*
 * Shows either the open takeaway order or the wait for the next one. OnEnter makes that choice,
 * copies the order and the seconds left, and starts a one-second tick; when the count runs out the
 * panel closes, and the next entry chooses afresh. Submitting goes to OrderMgr, which checks the
 * order and the warehouse again before paying.
 */
#include "orders/OutFoodOrderPanel.h"

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "orders/OrderMgr.h"
#include "orders/OutFoodOrder_item.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "tasks/GuideMgr.h"

void OutFoodOrderPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    orderNode = bind.Object("Window/orderNode");
    waitNode = bind.Object("Window/waitNode");
    timeText = bind.Get<engine::Text>("Window/orderNode/timeText");
    singleText = bind.Get<engine::Text>("Window/orderNode/singleNode/singleText");
    doubleText = bind.Get<engine::Text>("Window/orderNode/doubleNode/doubleText");
    singleBtn = bind.Get<engine::Button>("Window/orderNode/singleNode/singleBtn");
    operateBtn = bind.Get<engine::Button>("Window/orderNode/doubleNode/operateBtn");
    waitText = bind.Get<engine::Text>("Window/waitNode/waitText");
    // Four rows are built up front; OnEnter hides those the order has no dish for.
    for (int i = 0; i < 4; ++i) {
        auto* item = bind.Object("Window/orderNode/Rows/Item" + std::to_string(i))->AddComponent<OutFoodOrder_item>();
        item->Bind();
        items.push_back(item);
    }
    OnClick(closeBtn, [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        Close();
    });
    OnClick(singleBtn, [this] { SingleCommitBtnClick(); });
    OnClick(operateBtn, [this] { DoubleCommitBtnClick(); });
}

// Fills the panel for the state found at this moment. It can run again on an open panel, as
// ShowSample does.
void OutFoodOrderPanel::OnEnter() {
    UIBase::OnEnter();
    // Stops the ticks of an earlier entry, which would otherwise run beside the new one and count
    // down twice as fast.
    CancelInvoke();
    OrderMgr* mgr = OrderMgr::Instance();
    const bool open = mgr->HasOutFoodOrder();
    orderNode->SetActive(open);
    waitNode->SetActive(!open);
    if (open) {
        useData = mgr->curOutFoodUse;
        for (size_t i = 0; i < items.size(); ++i) {
            items[i]->gameObject()->SetActive(i < useData.foodList.size());
            if (i < useData.foodList.size()) items[i]->Refresh(useData.foodList[i]);
        }
        // Multiplied in 64 bits, since doubling a benefit above 1073741823 would overflow 32.
        doubleText->SetText(NumberUtil::Numdispose(int64_t{2} * useData.benefit, 1));
        singleText->SetText(NumberUtil::Numdispose(useData.benefit, 1));
        failCdTime = mgr->OutFoodSecondsLeft();
        InvokeRepeating("OverCd", 0, 1, [this] { OverCd(); });
        // Both submit buttons follow warehouse cover as it stands on entry, and the ad placement
        // is reported as shown just when it can be used.
        const bool can = mgr->CheckCanOverOutFoodOrder();
        if (can) SDKMgr::Instance()->adBtnShow(kAdPos, kAdPosType);
        operateBtn->SetInteractable(can);
        singleBtn->SetInteractable(can);
    } else {
        waitCdTime = mgr->OutFoodWaitSecondsLeft();
        InvokeRepeating("OverWaitCd", 0, 1, [this] { OverWaitCd(); });
    }
    SDKMgr::Instance()->FuncBtnClick("OutFood");
    if (open && GameRoot::Instance()->localData().guideStep == 47) GuideMgr::Instance()->GuideStep48();
}

// Tests before it subtracts, and the first tick comes without delay: 3 seconds left show as 2, 1,
// 0, and the fourth tick closes the panel.
void OutFoodOrderPanel::OverCd() {
    if (failCdTime <= 0) {
        Close();
        return;
    }
    failCdTime -= 1;
    timeText->SetText("剩余完成时间:" + NumberUtil::UpdateTime(static_cast<int32_t>(failCdTime)));
}

void OutFoodOrderPanel::OverWaitCd() {
    if (waitCdTime <= 0) {
        Close();
        return;
    }
    waitCdTime -= 1;
    waitText->SetText("下一次订单倒计时:" + NumberUtil::UpdateTime(static_cast<int32_t>(waitCdTime)));
}

// Closes whether or not the manager accepts; a refused submission pays nothing.
void OutFoodOrderPanel::SingleCommitBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    OrderMgr::Instance()->SubmitOutFoodOrder(1);
    Close();
}

// Submits at twice the reward once the ad has paid out. The order can expire meanwhile, and the
// panel can be gone, so the submission goes straight to the manager and the Handle guards just the
// closing.
void OutFoodOrderPanel::DoubleCommitBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    SDKMgr::Instance()->adBtnClick(kAdPos, kAdPosType);
    engine::Handle<OutFoodOrderPanel> self(this);
    SDKMgr::Instance()->PlayRewardAd([self] {
        // Pays only while the order is still open and covered (the manager checks).
        OrderMgr::Instance()->SubmitOutFoodOrder(2);
        if (self) self->Close();
    });
}

// The ticks are cancelled so that they can't act on a closed panel. A submission may have taken
// dishes from the warehouse, so the master-chef badge is checked again.
void OutFoodOrderPanel::Close() {
    CancelInvoke();
    OrderMgr::CheckMaxOrderRedHot();
    UIBase::Close();
}

bool OutFoodOrderPanel::OnBack() {
    // Close is silent here because the countdown also calls it, so the click sound belongs to the
    // callers that act on a press.
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Close();
    return true;
}

bool OutFoodOrderPanel::ShowSample(const std::string& name) {
    LocalData& r = GameRoot::Instance()->localData();
    OrderMgr* mgr = OrderMgr::Instance();
    if (name == "Wait") {
        // Clears both the saved id and the run-time order, and puts the last order's end 400
        // seconds back, so part of the 1800-second wait has passed.
        r.outFoodOrderId = 0;
        mgr->curOutFoodUse = {};
        r.outFoodOrderOverTime = NumberUtil::GetCurTimeSeconds() - 400;
    } else if (name.empty()) {
        // Raises happiness to the takeaway threshold, never lowering it.
        r.soft = std::max(r.soft, OrderMgr::kOutFoodSoft);
        mgr->CreatNewOutFoodOrder();
        // Moves the creation time back after the order is made, so 95 of its 600 seconds are used
        // up.
        r.outFoodOrderCreatTime -= 95;
        const auto& f = mgr->curOutFoodUse.foodList;
        // Adding the full need covers the first dish whatever was in stock; the second gets a
        // single unit.
        if (!f.empty()) r.wareHouseData[f[0].key] += f[0].value;
        if (f.size() > 1) r.wareHouseData[f[1].key] += 1;
    } else {
        return false;
    }
    OnEnter();
    return true;
}
