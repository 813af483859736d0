/*
 * Shows the six normal orders of a cycle and offers the ways to settle it, while OrderMgr keeps
 * the orders and decides whether a request is granted. A row reports a tap through its callback,
 * the panel asks OrderMgr to act, and the labels are then painted again from the save record.
 * OrderMgr's ordersChanged signal leads to the same repaint. Awake must have bound the widgets and
 * built the rows before OnEnter uses them. The close button, the back action and a row's go all
 * pass through Close, which also moves the tutorial on.
 */
#include "orders/OrderPanel.h"

#include <cmath>

#include "core/GameRoot.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/SceneRoot.h"
#include "orders/OrderItem.h"
#include "orders/OrderMgr.h"
#include "production/CreatMgr.h"
#include "production/CreatPanel.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "tasks/GuideMgr.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"

namespace {
LocalData& Record() {
    return GameRoot::Instance()->localData();
}
constexpr int32_t kFirstMainTask = GameRules::kFirstMainTask;
}  // namespace

void OrderPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    content = bind.Object("Window/List/content");
    totalOrderNumText = bind.Get<engine::Text>("Window/Summary/totalOrderNumText");
    relaxAddText = bind.Get<engine::Text>("Window/Summary/relaxAddText");
    overTimesText = bind.Get<engine::Text>("Window/Summary/overTimesText");
    progressImg = bind.Get<engine::Image>("Window/Summary/Progress/progressImg");
    proText = bind.Get<engine::Text>("Window/Summary/Progress/proText");
    totalBenefitText = bind.Get<engine::Text>("Window/Settle/totalBenefitText");
    singleNode = bind.Object("Window/Settle/singleNode");
    doubleNode = bind.Object("Window/Settle/doubleNode");
    singleBenefitText = bind.Get<engine::Text>("Window/Settle/singleNode/singleBenefitText");
    doubleBenefitText = bind.Get<engine::Text>("Window/Settle/doubleNode/doubleBenefitText");
    singleOverBtn = bind.Get<engine::Button>("Window/Settle/singleNode/singleOverBtn");
    doubleOverBtn = bind.Get<engine::Button>("Window/Settle/doubleNode/doubleOverBtn");
    overRedHot = bind.Object("Window/Settle/overRedHot");
    handSpin = bind.Object("Window/Settle/handSpin");
    allDone = bind.Object("Window/List/allDone");
    // Rows are pushed in slot order, so itemObjList[i] is the row of order slot i; ResetItems
    // relies on that match.
    for (int i = 0; i < OrderMgr::kSlots; ++i) {
        engine::GameObject* row = bind.Object("Window/List/content/Item" + std::to_string(i));
        OrderItem* item = row->AddComponent<OrderItem>();
        item->Bind();
        item->SetOrderIndex(i);
        engine::Handle<OrderPanel> self(this);
        // The row keeps this callback, so it captures a handle instead of the raw pointer: a call
        // after the panel is destroyed does nothing.
        item->onCompleted = [self](int32_t index) {
            if (self) self->OnRowCompleted(index);
        };
        item->onGo = [self](int32_t index) {
            if (self) self->OnRowGo(index);
        };
        itemObjList.push_back(item);
    }
    OnClick(closeBtn, [this] { Close(); });
    OnClick(singleOverBtn, [this] { SingleOverBtnClick(); });
    OnClick(doubleOverBtn, [this] { DoubleGetBtnClick(); });
    engine::Handle<OrderPanel> self(this);
    // An inactive panel ignores the signal, since OnEnter repaints everything on the next opening.
    // The id is kept so that OnDestroy can remove the listener.
    changedListener_ = OrderMgr::Instance()->ordersChanged.AddListener([self] {
        if (self && self->gameObject()->activeSelf()) self->ResetItems();
    });
}

void OrderPanel::OnDestroy() {
    // The manager may already be gone when the scene is torn down, hence the Exists check before
    // Instance.
    if (OrderMgr::Exists()) OrderMgr::Instance()->ordersChanged.RemoveListener(changedListener_);
}

void OrderPanel::OnEnter() {
    UIBase::OnEnter();
    // The step is read when the delayed call fires, not when the panel opens. It is copied once,
    // so a step changed by the first call cannot also trigger the second.
    Invoke("GuideCheck", 0.1f, [] {
        const int32_t step = Record().guideStep;
        if (step == 8) GuideMgr::Instance()->GuideStep9();
        if (step == 15) GuideMgr::Instance()->GuideStep16();
    });
    // Comes before ResetItems so that the rows are painted with the refreshed rewards.
    OrderMgr::Instance()->RefreshOrderBenefit();
    ResetItems();
    singleOverBtn->gameObject()->SetActive(true);
    doubleOverBtn->gameObject()->SetActive(true);
    handSpin->SetActive(Record().mainTaskId > kFirstMainTask);
    // With the cycle unfinished there is nothing to settle: ResetItems has already hidden both
    // settle nodes, and the ad button is not reported as shown.
    if (Record().curCdOrderOverNum < OrderMgr::kSlots) {
        overRedHot->SetActive(false);
        return;
    }
    // The first whole settlement is free and plays no video, so the ad button is reported only
    // when a tap would really start one.
    if (OrderMgr::Instance()->DoubleSettlement() == OrderMgr::Settlement::Double)
        SDKMgr::Instance()->adBtnShow(kAdPos, kAdPosType);
    overRedHot->SetActive(true);
    singleNode->SetActive(true);
    doubleNode->SetActive(true);
    handSpin->SetActive(false);
}

void OrderPanel::RefreshTotals() {
    const LocalData& r = Record();
    relaxAddText->SetText(std::to_string(r.relaxAdd));
    // True once all six orders are done, which means ready to be settled, not already paid.
    const bool settled = r.curCdOrderOverNum > OrderMgr::kSlots - 1;
    overRedHot->SetActive(settled);
    singleNode->SetActive(settled);
    doubleNode->SetActive(settled);
    allDone->SetActive(settled);
    totalBenefitText->SetText("本轮订单收益：" + NumberUtil::Numdispose(r.curCdOrderBenefit, 1));
    doubleBenefitText->SetText(NumberUtil::Numdispose(r.curCdOrderBenefit, 1));
    // The single button's tenth, with the fraction cut off: takings of 2000 show 200, and 345
    // gives 34.5, shown as 34.
    singleBenefitText->SetText(
        NumberUtil::Numdispose(static_cast<int64_t>(static_cast<float>(r.curCdOrderBenefit) * 0.1f), 1));
    totalOrderNumText->SetText(std::to_string(r.curCdOrderOverNum));
    // The cap keeps the bar at 1 at most. Four orders of six give 0.667, which rounds to 67%,
    // where plain truncation would show 66%.
    const float share = static_cast<float>(std::min(r.curCdOrderOverNum, OrderMgr::kSlots)) / OrderMgr::kSlots;
    proText->SetText(std::to_string(static_cast<int>(std::lround(share * 100))) + "%");
    progressImg->SetFillAmount(share);
}

void OrderPanel::ResetItems() {
    RefreshTotals();
    const auto& orders = OrderMgr::Instance()->GetOrderDatas();
    // Counts down with an unsigned index: the test comes before the decrement, so the loop ends
    // after row 0 without wrapping. A sliding row is left alone so that its movement isn't
    // disturbed, and rows without an order are hidden.
    for (size_t i = itemObjList.size(); i-- > 0;) {
        if (itemObjList[i]->sliding()) continue;
        if (i < orders.size()) itemObjList[i]->SetData(orders[i]);
        else itemObjList[i]->gameObject()->SetActive(false);
    }
}

void OrderPanel::OnRowCompleted(int32_t index) {
    handSpin->SetActive(false);
    // The reward animation plays only if OrderMgr accepted the order; a refusal still repaints the
    // rows below.
    if (OrderMgr::Instance()->GetOrderReward(index)) Notices::Get().rewardAnim.Invoke(2);
    ResetItems();
    if (Record().guideStep == 16) GuideMgr::Instance()->GuideStep17();
    // Asked after the reward, because the order just completed may be the sixth one that makes the
    // prompt due.
    if (OrderMgr::Instance()->FirstSettlementPromptDue()) GuideMgr::Instance()->GuideOverOrder();
}

void OrderPanel::OnRowGo(int32_t index) {
    const auto& orders = OrderMgr::Instance()->GetOrderDatas();
    // The panel closes before any check, so the button closes it even when no production line can
    // be opened.
    Close();
    if (Record().mainTaskId < kFirstMainTask + 1) return;
    if (index < 0 || static_cast<size_t>(index) >= orders.size() || orders[static_cast<size_t>(index)].aimNum.empty())
        return;
    // The order's first dish decides where the player is sent: its flow picks the production line
    // to open.
    const int32_t food = orders[static_cast<size_t>(index)].aimNum.front().key;
    auto it = GameRoot::Instance()->foodBaseDic.find(food);
    if (it == GameRoot::Instance()->foodBaseDic.end()) return;
    CreatMgr::Instance()->OpenSelectPanel(it->second.flow, true, false);
}

void OrderPanel::SingleOverBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // SettleCycle makes the readiness check itself and pays nothing when it refuses, so the tip is
    // all that is left to do.
    if (!OrderMgr::Instance()->SettleCycle(OrderMgr::Settlement::Tenth)) {
        TipsPanel::Show(kNotReadyTip);
        return;
    }
    RefreshTotals();
}

// Takes one of three paths: a tip while the cycle is unfinished, the whole takings at once the
// first time, or a video followed by the double.
void OrderPanel::DoubleGetBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    OrderMgr& orders = *OrderMgr::Instance();
    if (!orders.CycleReadyToSettle()) {
        TipsPanel::Show(kNotReadyTip);
        return;
    }
    if (orders.DoubleSettlement() == OrderMgr::Settlement::FirstWhole) {
        orders.SettleCycle(OrderMgr::Settlement::FirstWhole);
        ShowSettled();
        return;
    }
    SDKMgr::Instance()->adBtnClick(kAdPos, kAdPosType);
    engine::Handle<OrderPanel> self(this);
    // SettleCycle stands before the handle test on purpose: the player is paid even if the panel
    // was destroyed during the video, and only the repaint is skipped.
    SDKMgr::Instance()->PlayRewardAd([self] {
        // The reward arrives later: it pays only while the cycle is still waiting to be settled.
        if (OrderMgr::Instance()->SettleCycle(OrderMgr::Settlement::Double) && self) self->ShowSettled();
    });
}

// RefreshTotals may show the settle nodes again, so they are hidden after it, not before.
void OrderPanel::ShowSettled() {
    RefreshTotals();
    singleNode->SetActive(false);
    doubleNode->SetActive(false);
}

void OrderPanel::Close() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (SceneRoot::Exists()) SceneRoot::Instance()->ShowCreat();
    // The production panel may not exist, in which case there is no order badge to refresh.
    if (CreatPanel* creat = UIManager::Instance()->GetUI<CreatPanel>()) creat->CheckOrderRedHot();
    UIBase::Close();
    // Runs after the base close, so the next tutorial step starts with this panel already closed.
    if (Record().guideStep == 17) GuideMgr::Instance()->GuideStep18();
}

bool OrderPanel::OnBack() {
    Close();
    return true;
}

// Fills the live save record with sample values, then opens the panel through the usual OnEnter.
// An unknown name returns false.
bool OrderPanel::ShowSample(const std::string& name) {
    LocalData& r = Record();
    OrderMgr* mgr = OrderMgr::Instance();
    if (mgr->GetOrderDatas().empty()) mgr->InitOrderDatas();
    if (name == "Settle") {
        r.orderIdList.assign(OrderMgr::kSlots, 0);
        r.curCdOrderOverNum = OrderMgr::kSlots;
        r.curCdOrderBenefit = 2000;
        mgr->InitOrderDatas();
        // Set a second time so that the sample shows a full cycle whatever InitOrderDatas leaves
        // in the count.
        r.curCdOrderOverNum = OrderMgr::kSlots;
    } else if (!name.empty()) {
        return false;
    } else {
        // A fresh cycle's six orders: the first covered by the warehouse, the others partly supplied.
        r.soft = 15;  // a group with several dishes
        mgr->InitOrderDatas();
        const auto& orders = mgr->GetOrderDatas();
        // Stocks half of each dish, rounded down: 5 wanted gives 2, and 1 gives 0.
        for (size_t i = 1; i < orders.size(); ++i)
            for (const KeyValue& p : orders[i].aimNum) r.wareHouseData[p.key] = p.value / 2;
        // Done last and with max, because orders may share a dish: if the loop above stored 2 and
        // the first order wants 5, the stock becomes 5 and that order stays covered.
        for (const KeyValue& p : orders[0].aimNum) r.wareHouseData[p.key] = std::max(r.wareHouseData[p.key], p.value);
        r.curCdOrderBenefit = 340;
    }
    OnEnter();
    return true;
}
