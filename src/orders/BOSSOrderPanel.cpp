/*
 * Shows the boss orders with the day's activity bar and its chests, and opens a chest on click.
 * Refresh redraws everything from OrderMgr and the player's record; it runs on entry and whenever
 * OrderMgr reports a change while the panel is active, while a supplied slot redraws only its own
 * item. Chests ready to open pulse through tweens whose handles are kept in boxPulses, so each
 * path that redraws, closes or destroys the panel stops them first. Awake must have built the
 * items and chest arrays before any of this runs.
 */
#include "orders/BOSSOrderPanel.h"

#include <algorithm>

#include "engine/anim/ClipAnimator.h"
#include "core/GameRoot.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "core/Rewards.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "orders/BOSSOrder_item.h"
#include "orders/OrderMgr.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "tasks/GuideMgr.h"
#include "ui/UIManager.h"

namespace {
constexpr int32_t kGuideBossStep = 44;
// These three belong together: 30 orders at 5 points each make the 150 shown as the maximum, so
// changing one means changing another.
constexpr int32_t kActivityPerOrder = 5, kActivityMax = 150, kActivityOrders = 30;
// Returns a reference, so writes through it change the player's record itself.
LocalData& Record() {
    return GameRoot::Instance()->localData();
}
}  // namespace

void BOSSOrderPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    shopBtn = bind.Get<engine::Button>("Window/ShopBtn");
    huoyueduProText = bind.Get<engine::Text>("Window/Chests/huoyueduProText");
    huoyueduProImg = bind.Get<engine::Image>("Window/Chests/Bar/huoyueduProImg");
    todayRemainText = bind.Get<engine::Text>("Window/todayRemainText");
    for (int i = 0; i < OrderMgr::kBossSlots; ++i) {
        auto* item = bind.Object("Window/List/Viewport/content/Item" + std::to_string(i))->AddComponent<BOSSOrder_item>();
        item->Bind();
        items.push_back(item);
    }
    for (int i = 0; i < OrderMgr::kBossChests; ++i) {
        const std::string box = "Window/Chests/Row/Box" + std::to_string(i);
        boxBtns[static_cast<size_t>(i)] = bind.Get<engine::Button>(box + "/boxBtn");
        boxImgs[static_cast<size_t>(i)] = bind.Get<engine::Image>(box + "/boxBtn");
        openSpins[static_cast<size_t>(i)] = bind.Get<engine::ClipAnimator>(box + "/openSpin");
        engine::Handle<BOSSOrderPanel> self(this);
        // Second half of the opening begun in BoxClick: when the animation ends, the still picture
        // returns as the open chest and the animation object is hidden until the next use.
        openSpins[static_cast<size_t>(i)]->Complete.AddListener([self, i](const engine::TrackEntry&) {
            if (!self) return;
            engine::Image* img = self->boxImgs[static_cast<size_t>(i)];
            img->SetSprite("boss_box" + std::to_string(i + 1) + "_open");
            img->SetEnabled(true);
            self->openSpins[static_cast<size_t>(i)]->gameObject()->SetActive(false);
        });
        OnClick(boxBtns[static_cast<size_t>(i)], [this, i] { BoxClick(i); });
    }
    OnClick(closeBtn, [this] { Close(); });
    OnClick(shopBtn, [this] { ShopBtnClick(); });
    // OrderMgr is shared and can outlive the panel, so the listeners test a handle, and their ids
    // are kept for removal in OnDestroy.
    engine::Handle<BOSSOrderPanel> self(this);
    changedListener_ = OrderMgr::Instance()->bossOrdersChanged.AddListener([self] {
        if (self && self->gameObject()->activeSelf()) self->Refresh();
    });
    suppliedListener_ = OrderMgr::Instance()->bossSlotSupplied.AddListener([self](int32_t k) {
        // The slot number comes from outside, so it is checked against the items built in Awake
        // before it is used as an index.
        if (!self || !self->gameObject()->activeSelf() || k < 0 || k >= static_cast<int32_t>(self->items.size())) return;
        self->items[static_cast<size_t>(k)]->SetData(k, OrderMgr::Instance()->curBossOrderData[k]);
    });
}

void BOSSOrderPanel::OnDestroy() {
    StopPulses();
    // With the manager already gone there is no listener left to remove, and Instance() is not
    // asked for.
    if (!OrderMgr::Exists()) return;
    OrderMgr::Instance()->bossOrdersChanged.RemoveListener(changedListener_);
    OrderMgr::Instance()->bossSlotSupplied.RemoveListener(suppliedListener_);
}

void BOSSOrderPanel::OnEnter() {
    UIBase::OnEnter();
    Refresh();
    SDKMgr::Instance()->FuncBtnClick("Boss");
    Invoke("GuideCheck", 0.1f, [] {
        // The step is read when the delay ends, not when the panel opens, so a guide that has
        // moved on in between is left alone.
        if (Record().guideStep == kGuideBossStep) GuideMgr::Instance()->GuideStep45();
    });
}

void BOSSOrderPanel::StopPulses() {
    for (auto& seq : boxPulses) {
        if (seq && TweenMgr::Exists()) TweenMgr::Instance()->DoKillSequence(seq);
        // The handle is cleared even when the tween manager no longer exists, so no stale sequence
        // is left for a later kill.
        seq.reset();
    }
}

void BOSSOrderPanel::Refresh() {
    OrderMgr* mgr = OrderMgr::Instance();
    const LocalData& r = Record();
    // Comes before the items are drawn, so whatever the gift changes is part of this same redraw.
    if (r.guideStep == kGuideBossStep) mgr->GiveGuideBossGift();
    // Without this, each refresh would start another pulse on a ready chest and lose the handle of
    // the running one.
    StopPulses();
    for (int k = 0; k < static_cast<int>(items.size()); ++k) items[static_cast<size_t>(k)]->SetData(k, mgr->curBossOrderData[k]);
    const int32_t done = r.todayBossOrderOverNum;
    // 12 orders read 60/150 and fill the bar to 12/30, or 0.4. At 30 the formula itself gives
    // 150/150; from 31 on the fixed text keeps the figure from passing the maximum.
    huoyueduProText->SetText(done > kActivityOrders ? "今日活跃度：150/150"
                                                     : "今日活跃度：" + std::to_string(kActivityPerOrder * done) + "/" +
                                                           std::to_string(kActivityMax));
    huoyueduProImg->SetFillAmount(static_cast<float>(done) / kActivityOrders);
    todayRemainText->SetText("今日完成订单数：" + std::to_string(done));
    for (int i = 0; i < OrderMgr::kBossChests; ++i) {
        const size_t s = static_cast<size_t>(i);
        // Opened is tested before ready, so a chest already emptied never gets its button back,
        // however many orders are done. Only the last case can be clicked and pulses.
        if (mgr->BossChestOpened(i)) {
            boxImgs[s]->SetSprite("boss_box" + std::to_string(i + 1) + "_open");
            boxBtns[s]->SetInteractable(false);
        } else if (!mgr->BossChestReady(i)) {
            boxImgs[s]->SetSprite("boss_box" + std::to_string(i + 1));
            boxBtns[s]->SetInteractable(false);
        } else {
            boxImgs[s]->SetSprite("boss_box" + std::to_string(i + 1));
            boxBtns[s]->SetInteractable(true);
            boxPulses[s] = TweenMgr::Instance()->DoScallByBox(boxBtns[s]->transform());
        }
    }
}

void BOSSOrderPanel::BoxClick(int i) {
    OrderMgr* mgr = OrderMgr::Instance();
    // OpenBossChest decides and returns the amount; the button state set by Refresh is only the
    // display, so a click is still checked here.
    const int32_t diamonds = mgr->OpenBossChest(i);
    if (diamonds <= 0) return;  // not reached yet, or already opened
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Notices::Get().reward(RewardGrant{Rewards::kDiamond, diamonds}, {});
    // Tells the listeners that the currency changed, so displays of it can follow the payment.
    GameRoot::Instance()->NotifyCurrencyChanged();
    const size_t s = static_cast<size_t>(i);
    openSpins[s]->gameObject()->SetActive(true);
    // The still picture makes way for the animation, and the Complete listener from Awake turns it
    // on again. Clips and sprites count from 1, so chest 0 plays clip "1".
    boxImgs[s]->SetEnabled(false);
    openSpins[s]->SetAnimation(0, std::to_string(i + 1), false);
    // The pulse is ended and the button locked here, as this method does not call Refresh itself.
    if (boxPulses[s] && TweenMgr::Exists()) TweenMgr::Instance()->DoKillSequence(boxPulses[s]);
    boxPulses[s].reset();
    boxBtns[s]->SetInteractable(false);
}

void BOSSOrderPanel::ShopBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    UIManager& ui = *UIManager::Instance();
    ui.OpenUI("ShopPanel", ui.popTrans);  // where the bottom bar opens it
    Close();
}

void BOSSOrderPanel::Close() {
    StopPulses();
    // Orders and chests may have changed while the panel was open, so both red dots are worked out
    // again on leaving.
    OrderMgr::Instance()->CheckBossOrderRedHot();
    OrderMgr::CheckMaxOrderRedHot();
    UIBase::Close();
}

bool BOSSOrderPanel::OnBack() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Close();
    return true;
}

bool BOSSOrderPanel::ShowSample(const std::string& name) {
    LocalData& r = Record();
    OrderMgr* mgr = OrderMgr::Instance();
    // An unknown sample name is refused before the record is touched; from here on the sample
    // writes into the live record.
    if (!name.empty() && name != "Chests") return false;
    r.bossOrderIdList = {1, 1, 0, 1, 1, 1};
    r.bossOrderOverTime[2] = NumberUtil::GetCurTimeSeconds() - 20;
    // Has to follow the ids and the time set above and precede the stocking below, which reads the
    // orders' food lists. The first order then gets all its dishes, the second just 2 of its first
    // one.
    mgr->RestoreBossOrders();
    for (const KeyValue& p : mgr->curBossOrderData[0].foodList) r.wareHouseData[p.key] += p.value;
    if (!mgr->curBossOrderData[1].foodList.empty()) r.wareHouseData[mgr->curBossOrderData[1].foodList[0].key] += 2;
    // 19 orders show as 95/150 and 4 as 20/150.
    r.todayBossOrderOverNum = name == "Chests" ? 19 : 4;
    if (name == "Chests") r.todayBossOrderBoxOverState = {1, 0, 0, 0, 0};
    OnEnter();
    return true;
}
