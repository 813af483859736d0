/*
 * Builds the production scene from its template and draws it from the state of the production
 * manager. Build reuses or creates the view, Bind fills the node fields and Listen subscribes;
 * after that the manager's events drive the redraws, while clicks travel back to it through Hook.
 * Unlocks and upgrades take two steps: an event starts a clip, and OnSpinDone finishes the job
 * when the clip ends. The order manager is followed separately, because it can be replaced while
 * the view stays.
 */
#include "production/CreatSceneView.h"

#include <functional>

#include "base/Log.h"
#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameControl.h"
#include "orders/OrderMgr.h"
#include "production/CreatLineObj.h"
#include "production/CreatMgr.h"
#include "production/CreatPanel.h"
#include "rewards/ToolAniItem.h"
#include "save/LocalData.h"
#include "services/ResourcesManager.h"
#include "ui/UIManager.h"

namespace {
const char* kSceneTemplate = "CreatScene";
// The view most recently built. Build sets it and OnDestroy clears it, so Current can return null
// and its callers have to test for that.
engine::Handle<CreatSceneView> current;

const LocalData& Record() {
    return GameRoot::Instance()->localData();
}

void SetShown(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// Hands every click to the production manager of the moment.
void Hook(engine::Button* button, std::function<void(CreatMgr&)> fn) {
    // A template without this button loses only that click; the rest of the binding goes on.
    if (!button) return;
    button->onClick.AddListener([fn = std::move(fn)] {
        if (CreatMgr::Exists()) fn(*CreatMgr::Instance());
    });
}

// Empty leaves the switch and shares the last return, which also catches a value outside the enum.
CreatLineObj::Status Look(CreatMgr::LineStatus status) {
    switch (status) {
        case CreatMgr::LineStatus::Ready: return CreatLineObj::Status::Ready;
        case CreatMgr::LineStatus::Producing: return CreatLineObj::Status::Producing;
        case CreatMgr::LineStatus::Empty: break;
    }
    return CreatLineObj::Status::Empty;
}
}  // namespace

// A standing view is reused only if it was bound to the present manager; its listeners hang on
// that manager, so a different one needs a new view. Returns null when the template cannot be
// instantiated.
CreatSceneView* CreatSceneView::Build() {
    // The screen lives as long as its manager: a scene loaded again finds it standing.
    if (CreatSceneView* built = current.get(); built && built->creat_.get() == CreatMgr::Instance()) {
        // The manager's subscriptions still hold for a reused view, but the order manager may be a
        // new one, so that link and the button drawn from it are renewed.
        GameControl::Instance()->creat = built->gameObject();
        built->ListenToOrders();
        built->RefreshOutFoodButton();
        return built;
    }
    auto* ui = UIManager::Instance();
    ui->CanvasTrans();
    engine::GameObject* parent = ui->creatBase ? ui->creatBase->gameObject() : nullptr;
    engine::GameObject* root = ResourcesManager::Instance()->GetObjInstance(kSceneTemplate, parent);
    if (!root) {
        Log::PrintErr("生产场景没有建成: " + std::string(kSceneTemplate));
        return nullptr;
    }
    root->transform()->StretchToParent();
    auto* view = root->AddComponent<CreatSceneView>();
    current = engine::Handle<CreatSceneView>(view);
    GameControl::Instance()->creat = root;
    // Bind has to come first: it sets creat_, which Listen dereferences without a test, and it
    // fills the nodes the handlers draw on.
    view->Bind();
    view->Listen();
    return view;
}

CreatSceneView* CreatSceneView::Current() {
    return current.get();
}

void CreatSceneView::Bind() {
    CreatMgr& mgr = *CreatMgr::Instance();
    creat_ = engine::Handle<CreatMgr>(&mgr);
    engine::TemplateBinder bind(gameObject());
    order1 = bind.Object("order1");
    order2 = bind.Object("order2");
    order3 = bind.Object("order3");
    kaoya = bind.Object("order2/Line");
    baomihua = bind.Object("order3/Line");
    unlock1 = bind.Object("unlock1");
    unlock2 = bind.Object("unlock2");
    unlockSoftCondiText1 = bind.Get<engine::Text>("unlock1/CondiText");
    unlockSoftCondiText2 = bind.Get<engine::Text>("unlock2/CondiText");
    shanzhazhiUpLevelSpin = bind.Get<engine::ClipAnimator>("shanzhazhiUpLevelSpin");
    kaoyaUnlockSpin = bind.Get<engine::ClipAnimator>("kaoyaUnlockSpin");
    baomihuaUnlockSpin = bind.Get<engine::ClipAnimator>("baomihuaUnlockSpin");
    unlockHandSpin = bind.Object("unlock2/unlockHandSpin");
    bossOrderBtn = bind.Object("bossOrderBtn");
    bossOrderBtn_numNode = bind.Get<engine::ClipAnimator>("bossOrderBtn/numNode");
    bossOrderDot = bind.Object("bossOrderBtn/numNode/dot");
    outFoodOrderBtn = bind.Object("outFoodOrderBtn");
    outFoodOrderSpin = bind.Get<engine::ClipAnimator>("outFoodOrderBtn/Spin");
    outFoodCdText = bind.Get<engine::Text>("outFoodOrderBtn/CdText");
    maxOrderBtn = bind.Object("maxOrderBtn");
    laoshu = bind.Object("laoshuPath/laoshu");
    taiTuziTx = bind.Object("taiTuziTx");
    // The list is filled in order, so entry 0 holds effect 1; RefreshScene relies on this offset.
    maxHandBookTXList.clear();
    for (int i = 1; i <= CreatMgr::kHandBookEffects; ++i)
        maxHandBookTXList.push_back(bind.Object("maxHandBookTX" + std::to_string(i)));
    Tool_liugenghong = bind.Object("Tool_liugenghong");
    // The helper figure pays a little gold when tapped.
    Tool_liugenghong->AddComponent<ToolAniItem>();

    creatLineObjs.clear();
    engine::GameObject* areas[] = {order1, order2, order3};
    for (int line = 1; line <= kCreatLineCount; ++line) {
        engine::GameObject* lineObj = bind.Object("order" + std::to_string(line) + "/Line");
        auto* obj = lineObj->AddComponent<CreatLineObj>();
        const FlowUseData* flow = mgr.Flow(line);
        // A line without flow data is set up with a default record, so the list keeps one entry
        // for each line and GetCreatLineObj stays in step.
        obj->Setup(line, flow ? *flow : FlowUseData{});
        creatLineObjs.push_back(obj);
        // The click belongs to the whole area, not to the Line node inside it. The number is
        // captured by value, as the loop variable is gone by the time of a click.
        Hook(areas[line - 1]->GetComponent<engine::Button>(), [line](CreatMgr& m) { m.ClickCreatLine(line); });
    }
    Hook(bind.Get<engine::Button>("unlock1"), [](CreatMgr& m) { m.UnlockClick("kaoyaLock"); });
    Hook(bind.Get<engine::Button>("unlock2"), [](CreatMgr& m) { m.UnlockClick("baomihuaLock"); });
    Hook(bind.Get<engine::Button>("bossOrderBtn"), [](CreatMgr& m) { m.BossOrderBtnClick(); });
    Hook(bind.Get<engine::Button>("outFoodOrderBtn"), [](CreatMgr& m) { m.OutfoodOrderBtnClick(); });
    Hook(bind.Get<engine::Button>("maxOrderBtn"), [](CreatMgr& m) { m.MaxOrderBtnClick(); });
    Hook(bind.Get<engine::Button>("taiTuziTx"), [](CreatMgr& m) { m.OpenSaveBank(); });
    Hook(bind.Get<engine::Button>("laoshuPath/laoshu"), [](CreatMgr& m) { m.LaoshuClick(); });

    engine::Handle<CreatSceneView> self(this);
    // Each line has a single clip for both unlocking and upgrading, so one handler per line serves
    // both and OnSpinDone tells them apart.
    for (int line = 1; line <= kCreatLineCount; ++line)
        LineSpin(line)->Complete.AddListener([self, line](const engine::TrackEntry&) {
            if (self) self->OnSpinDone(line);
        });

    SetShown(bossOrderBtn_numNode->gameObject(), Record().soft > CreatMgr::kBossOrderSoft);
    RefreshBossBadge();
    RefreshCreatLine();
    CheckToolsUse();
    // A neutral first look; the real status of each line arrives with linesChanged.
    for (CreatLineObj* obj : creatLineObjs) obj->SetStatus(CreatLineObj::Status::Empty);
    RefreshUnlockCondiShow();
    // Kept so that RefreshLines passes the speed on to the lines only when it has changed.
    speed_ = mgr.AnimationSpeed();
    for (CreatLineObj* obj : creatLineObjs) obj->SetSpeed(speed_);
    RefreshOutFoodButton();
}

void CreatSceneView::Listen() {
    CreatMgr& mgr = *creat_;
    engine::Handle<CreatSceneView> self(this);
    // Turns a member function that takes a line number into a listener which first checks that the
    // view still exists.
    auto line = [self](void (CreatSceneView::*fn)(int)) {
        return [self, fn](int n) {
            if (CreatSceneView* v = self.get()) (v->*fn)(n);
        };
    };
    linesListener_ = mgr.linesChanged.AddListener(line(&CreatSceneView::RefreshLines));
    sceneListener_ = mgr.sceneChanged.AddListener([self] {
        if (self) self->RefreshScene();
    });
    unlockStartedListener_ = mgr.unlockStarted.AddListener(line(&CreatSceneView::PlayUnlock));
    unlockedListener_ = mgr.lineUnlocked.AddListener(line(&CreatSceneView::ShowUnlocked));
    upgradeListener_ = mgr.upgradeStarted.AddListener(line(&CreatSceneView::PlayUpgrade));
    collectedListener_ = mgr.lineCollected.AddListener(line(&CreatSceneView::PlayCollected));
    lockListener_ = mgr.lockedLineAsked.AddListener(line(&CreatSceneView::PointAtLock));
    handListener_ = mgr.unlockHandShown.AddListener([self] {
        if (self) SetShown(self->unlockHandSpin, true);
    });
    ListenToOrders();
}

// Can be called repeatedly: it returns if there is no order manager or if the present one is
// already followed, so the handler is not added twice.
void CreatSceneView::ListenToOrders() {
    if (!OrderMgr::Exists() || orders_.get() == OrderMgr::Instance()) return;
    // The old id has to be used here, before the new subscription below overwrites it. A manager
    // that is already gone needs no removal.
    if (OrderMgr* old = orders_.get()) old->outFoodChanged.RemoveListener(outFoodListener_);
    orders_ = engine::Handle<OrderMgr>(OrderMgr::Instance());
    engine::Handle<CreatSceneView> self(this);
    outFoodListener_ = orders_->outFoodChanged.AddListener([self] {
        if (self) self->RefreshOutFoodButton();
    });
}

void CreatSceneView::Start() {
    LaoshuMove();
}

void CreatSceneView::OnDestroy() {
    if (CreatMgr* mgr = creat_.get()) {
        mgr->linesChanged.RemoveListener(linesListener_);
        mgr->sceneChanged.RemoveListener(sceneListener_);
        mgr->unlockStarted.RemoveListener(unlockStartedListener_);
        mgr->lineUnlocked.RemoveListener(unlockedListener_);
        mgr->upgradeStarted.RemoveListener(upgradeListener_);
        mgr->lineCollected.RemoveListener(collectedListener_);
        mgr->lockedLineAsked.RemoveListener(lockListener_);
        mgr->unlockHandShown.RemoveListener(handListener_);
    }
    if (OrderMgr* orders = orders_.get()) orders->outFoodChanged.RemoveListener(outFoodListener_);
    // The walk's tween works on this transform, so it is stopped before the object goes away.
    if (laoshu) engine::tween::Kill(laoshu->transform());
    // A newer view may have registered itself before this one is destroyed; clearing without the
    // test would lose it.
    if (current.get() == this) current = {};
}

void CreatSceneView::Show(bool show) {
    SetShown(gameObject(), show);
}

CreatLineObj* CreatSceneView::GetCreatLineObj(int line) const {
    if (line < 1 || static_cast<size_t>(line) > creatLineObjs.size()) return nullptr;
    return creatLineObjs[static_cast<size_t>(line - 1)];
}

engine::GameObject* CreatSceneView::Area(int line) const {
    return line == 1 ? order1 : line == 2 ? order2 : line == 3 ? order3 : nullptr;
}

// Unlike Area, which returns null for an unknown line, this falls back to the third clip, so
// callers must pass a valid number.
engine::ClipAnimator* CreatSceneView::LineSpin(int line) const {
    return line == 1 ? shanzhazhiUpLevelSpin : line == 2 ? kaoyaUnlockSpin : baomihuaUnlockSpin;
}

void CreatSceneView::RefreshLines(int line) {
    CreatMgr* mgr = creat_.get();
    if (!mgr) return;
    const float speed = mgr->AnimationSpeed();
    if (speed != speed_) {
        speed_ = speed;
        for (CreatLineObj* obj : creatLineObjs) obj->SetSpeed(speed);
    }
    for (int n = 1; n <= kCreatLineCount; ++n) {
        if (line != 0 && n != line) continue;
        CreatLineObj* obj = GetCreatLineObj(n);
        if (!obj) continue;
        obj->SetStatus(Look(mgr->StatusOf(n)));
        // The once-a-second check also sets the machines working or idle.
        if (line == 0) obj->SetWorking(mgr->LineProducing(n));
    }
}

void CreatSceneView::RefreshScene() {
    CreatMgr* mgr = creat_.get();
    if (!mgr) return;
    RefreshUnlockCondiShow();
    CheckToolsUse();
    RefreshBossBadge();
    // MaxTxShown counts effects from 1, hence the i + 1.
    for (int i = 0; i < static_cast<int>(maxHandBookTXList.size()); ++i)
        SetShown(maxHandBookTXList[static_cast<size_t>(i)], mgr->MaxTxShown(i + 1));
    SetShown(taiTuziTx, mgr->TaiTuziShown());
    // The walk is stopped before the figure is hidden. LaoshuStep also asks LaoshuGone when a leg
    // ends, so no new leg follows.
    if (laoshu && mgr->LaoshuGone() && laoshu->activeSelf()) {
        engine::tween::Kill(laoshu->transform());
        laoshu->SetActive(false);
    }
}

void CreatSceneView::RefreshBossBadge() {
    CreatMgr* mgr = creat_.get();
    if (!mgr || !bossOrderBtn_numNode) return;
    const bool show = mgr->BossOrderRedHot();
    const char* name = show ? "linquzhuantai" : "jingzhizhuantai";
    // The clip is set only when its name differs; setting it on each refresh would keep restarting
    // it from the first frame. The collect clip loops, the idle one does not.
    if (bossOrderBtn_numNode->AnimationName(0) != name) bossOrderBtn_numNode->SetAnimation(0, name, show);
    // The idle clip is a still pose that leaves the dot as it was: nothing to collect, no dot.
    SetShown(bossOrderDot, show);
}

void CreatSceneView::RefreshCreatLine() {
    CreatMgr* mgr = creat_.get();
    if (!mgr) return;
    if (mgr->LineLevel(3) > 0) {
        SetShown(order3, true);
        SetShown(order2, true);
        SetShown(unlock1, false);
        SetShown(unlock2, false);
    } else if (mgr->LineLevel(2) > 0) {
        SetShown(order3, false);
        SetShown(unlock1, false);
        SetShown(order2, true);
        SetShown(unlock2, true);
    }
}

void CreatSceneView::RefreshUnlockCondiShow() {
    CreatMgr* mgr = creat_.get();
    if (!mgr) return;
    if (unlockSoftCondiText1) unlockSoftCondiText1->SetText(mgr->UnlockCondiText(2));
    if (unlockSoftCondiText2) unlockSoftCondiText2->SetText(mgr->UnlockCondiText(3));
}

void CreatSceneView::CheckToolsUse() {
    CreatMgr* mgr = creat_.get();
    if (mgr && Tool_liugenghong) SetShown(Tool_liugenghong, mgr->HelperInUse());
}

void CreatSceneView::RefreshOutFoodButton() {
    OrderMgr* orders = OrderMgr::Exists() ? OrderMgr::Instance() : nullptr;
    const bool open = Record().outFoodOrderId != 0;
    if (outFoodOrderSpin) {
        // The collect clip needs an open order, a live order manager and its word that the order
        // can be finished. With an order id of 0 the idle clip plays and the countdown below is
        // hidden.
        const std::string clip = open && orders && orders->CheckCanOverOutFoodOrder() ? "linquzhuantai" : "jinzhizhuantai";
        if (outFoodOrderSpin->AnimationName(0) != clip) outFoodOrderSpin->SetAnimation(0, clip, true);
    }
    if (outFoodCdText) {
        SetShown(outFoodCdText->gameObject(), open);
        if (open && orders)
            outFoodCdText->SetText(NumberUtil::UpdateTime(static_cast<int32_t>(orders->OutFoodSecondsLeft())));
    }
}

// Plays the clip and moves the locks only; the line's area appears in ShowUnlocked, when
// lineUnlocked arrives.
void CreatSceneView::PlayUnlock(int line) {
    engine::ClipAnimator* spin = LineSpin(line);
    spin->gameObject()->SetActive(true);
    SetShown(line == 2 ? unlock1 : unlock2, false);
    if (line == 2) SetShown(unlock2, true);
    spin->ClearTracks();
    spin->SetAnimation(0, "animation", false);
}

void CreatSceneView::ShowUnlocked(int line) {
    CreatMgr* mgr = creat_.get();
    if (line == 3) {
        SetShown(order3, true);
        SetShown(baomihua, true);
        SetShown(unlock1, false);
        SetShown(unlock2, false);
    } else if (line == 2) {
        SetShown(unlock1, false);
        SetShown(kaoya, true);
        SetShown(order2, true);
        SetShown(unlock2, mgr && mgr->LineLevel(3) == 0);
    }
    if (CreatLineObj* obj = GetCreatLineObj(line)) obj->RefreshLook();
}

// The line is drawn empty at once, without waiting for the next linesChanged. If the panel is not
// there, the dish does not fly but the line is still emptied.
void CreatSceneView::PlayCollected(int line) {
    if (auto* panel = UIManager::Instance()->GetUI<CreatPanel>()) panel->PlayReward(line);
    if (CreatLineObj* obj = GetCreatLineObj(line)) obj->SetStatus(CreatLineObj::Status::Empty);
}

// The line is hidden while the clip plays over it, and OnSpinDone shows it again. The test comes
// before anything is hidden, so a missing clip cannot leave the line invisible.
void CreatSceneView::PlayUpgrade(int line) {
    engine::ClipAnimator* spin = LineSpin(line);
    CreatLineObj* obj = GetCreatLineObj(line);
    if (!spin || !obj) return;
    spin->gameObject()->SetActive(true);
    obj->gameObject()->SetActive(false);
    spin->ClearTracks();
    spin->SetAnimation(0, "animation", false);
}

void CreatSceneView::OnSpinDone(int line) {
    CreatMgr* mgr = creat_.get();
    CreatLineObj* obj = GetCreatLineObj(line);
    if (mgr && mgr->PendingUnlock() == line) {
        mgr->UnlockAnimationDone(line);
        if (obj) obj->RefreshLook();
    } else {
        if (line == 3) SetShown(unlockHandSpin, false);
        if (obj) {
            obj->gameObject()->SetActive(true);
            obj->RefreshLook();
        }
    }
    // Done in both cases; PlayUnlock and PlayUpgrade switch the clip's object on again before the
    // next use.
    LineSpin(line)->gameObject()->SetActive(false);
}

void CreatSceneView::PointAtLock(int line) {
    Show(true);
    engine::GameObject* lock = line == 2 ? unlock1 : unlock2;
    if (!lock) return;
    lock->SetActive(true);
    auto* t = lock->transform();
    engine::tween::Kill(t, true);
    // An earlier pulse may still be running when the lock is asked for again. Ending it and
    // resetting the scale keeps repeated taps from starting at an enlarged size.
    t->SetLocalScale({1, 1, 1});
    // Four yoyo loops go 1 to 1.12, back, up and back, 0.6 seconds in all. The count must stay
    // even, or the lock would end enlarged.
    engine::tween::Scale(t, 1.12f, 0.15f)->SetLoops(4, engine::tween::LoopType::Yoyo).SetTarget(t);
}

void CreatSceneView::LaoshuMove() {
    CreatMgr* mgr = creat_.get();
    if (!laoshu || (mgr && mgr->LaoshuGone())) return;
    LaoshuStep(0);
}

// Walks one leg of an endless patrol: leg 0 goes to x -200, leg 1 back to 0, two seconds each, and
// the end of one starts the other through 1 - leg. Uses laoshu untested, since LaoshuMove has
// checked it.
void CreatSceneView::LaoshuStep(int leg) {
    engine::RectTransform* t = laoshu->transform();
    // Only the child is turned to face the way it walks; the moving transform itself keeps its
    // rotation.
    if (t->childCount() > 0) t->GetChild(0)->SetLocalEulerAngles({0, leg == 0 ? 0.f : 180.f, 0});
    engine::Handle<CreatSceneView> self(this);
    engine::tween::LocalMoveX(t, leg == 0 ? -200.f : 0.f, 2.f)->SetTarget(t).OnComplete([self, leg] {
        // Asked afresh when each leg ends, so the patrol stops by itself once the figure is gone
        // or the view is destroyed.
        CreatMgr* mgr = CreatMgr::Exists() ? CreatMgr::Instance() : nullptr;
        if (self && !(mgr && mgr->LaoshuGone())) self->LaoshuStep(1 - leg);
    });
}
