/*
 * Runs the bar at the foot of the game scene: it wires the buttons to panels and screens, shows
 * the main task's line, and keeps the red dots in step with the game state. Awake binds the
 * template's objects and subscribes to manager signals; Start then settles the tutorial step and
 * draws the first state. From there, taps and signals lead to small refresh methods that read the
 * save and the managers afresh, so the bar holds little state of its own. ShowScreen swaps the
 * bathhouse and production panels and remembers the open one in curSelectPanel, which the next
 * swap closes.
 */
#include "ui/BottomPanel.h"

#include <string>

#include "bathhouse/RelaxationMgr.h"
#include "core/GameRoot.h"
#include "core/GameRules.h"
#include "core/NumberUtil.h"
#include "engine/World.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "production/CreatMgr.h"
#include "services/AudioMgr.h"
#include "shop/HuodongMgr.h"
#include "staff/WorkerMgr.h"
#include "tasks/GameTaskMgr.h"
#include "tasks/GuideMgr.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"

namespace {
constexpr int32_t kHandBookSoft = GameRules::Gate::kHandBook;
constexpr int32_t kSkillCardSoft = GameRules::Gate::kTechCards;
// Start compares with this: a save at step 47 still goes through the tutorial's own check, while
// one at 48 or later is marked finished.
constexpr int32_t kGuideLastStep = 48;
constexpr int32_t kGuideOver = 100;
constexpr int32_t kShopLockedGuideStep = 24;
// Inclusive: at step 18 the task button still acts for the main task, and from step 19 it opens
// the task panel.
constexpr int32_t kTaskBtnIsMainTaskUntil = 18;

// Accepts null and skips the call when the state already matches, so refreshes can run as often as
// they like without switching objects on that are on already.
void SetActiveIfChanged(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// The main task on offer, null when the chain is done (or the game scene has no task manager).
const MainTaskUseData* MainTask() {
    // The result points into the manager's own mainTaskData, so callers fetch it anew for each use
    // instead of keeping it across a claim.
    if (!GameTaskMgr::Exists() || !GameTaskMgr::Instance()->HasMainTask()) return nullptr;
    return &GameTaskMgr::Instance()->mainTaskData;
}
}  // namespace

// Binding comes first, because the click handlers and the listeners below use the bound pointers,
// taskBoxSpin among them.
void BottomPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    relaxBtn = bind.Get<engine::Button>("Bar/relaxBtn");
    creatBtn = bind.Get<engine::Button>("Bar/creatBtn");
    relaxBtnRedHot = bind.Object("Bar/relaxBtn/relaxBtnRedHot");
    creatBtnRedHot = bind.Object("Bar/creatBtn/creatBtnRedHot");
    taskBtn = bind.Get<engine::Button>("Bar/taskBtn");
    dailyTaskRedHot = bind.Object("Bar/taskBtn/dailyTaskRedHot");
    shopBtn = bind.Get<engine::Button>("Bar/shopBtn");
    shop_redHot = bind.Object("Bar/shopBtn/shop_redHot");
    huodongBtn = bind.Get<engine::Button>("Bar/huodongBtn");
    huodong_redHot = bind.Object("Bar/huodongBtn/huodong_redHot");
    workerBtn = bind.Get<engine::Button>("Bar/workerBtn");
    mainTaskBtn = bind.Get<engine::Button>("MainTask");
    mainTaskDescText = bind.Get<engine::Text>("MainTask/mainTaskDescText");
    taskBoxSpin = bind.Get<engine::ClipAnimator>("MainTask/taskBoxSpin");
    zhankaiBtnNode = bind.Object("Side/zhankaiBtnNode");
    zhankaiBtn = bind.Get<engine::Button>("Side/zhankaiBtnNode/zhankaiBtn");
    zhankaiRedHot = bind.Object("Side/zhankaiBtnNode/zhankaiBtn/zhankaiRedHot");
    shouBtnNode = bind.Object("Side/shouBtnNode");
    shouBtn = bind.Get<engine::Button>("Side/shouBtnNode/shouBtn");
    tujianBtnNode = bind.Object("Side/tujianBtnNode");
    tujianBtn = bind.Get<engine::Button>("Side/tujianBtnNode/tujianBtn");
    handBookRedHot = bind.Object("Side/tujianBtnNode/tujianBtn/handBookRedHot");
    cangkuBtnNode = bind.Object("Side/cangkuBtnNode");
    cangkuBtn = bind.Get<engine::Button>("Side/cangkuBtnNode/cangkuBtn");
    skillBtnNode = bind.Object("Side/skillBtnNode");
    skillBtn = bind.Get<engine::Button>("Side/skillBtnNode/skillBtn");
    skillRedHot = bind.Object("Side/skillBtnNode/skillBtn/skillRedHot");
    guanzhuBtnNode = bind.Object("Side/guanzhuBtnNode");
    guanzhuBtn = bind.Get<engine::Button>("Side/guanzhuBtnNode/guanzhuBtn");

    OnClick(relaxBtn, [] { SceneRoot::Instance()->ShowRelaxation(); });
    OnClick(creatBtn, [] { SceneRoot::Instance()->ShowCreat(); });
    OnClick(workerBtn, [] { GameControl::Instance()->WorkerBtnClick(); });
    OnClick(mainTaskBtn, [this] { OnMainTaskBtn(); });
    OnClick(taskBtn, [this] { OnTaskBtn(); });
    OnClick(shopBtn, [this] { OnShopBtn(); });
    OnClick(huodongBtn, [] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        UIManager& ui = *UIManager::Instance();
        ui.OpenUI("HuodongPanel", ui.topTrans);
    });
    OnClick(tujianBtn, [this] { Gate(kHandBookSoft, "HandBookPanel", UIManager::Instance()->baseTrans); });
    OnClick(skillBtn, [this] { Gate(kSkillCardSoft, "SkillCardPanel", UIManager::Instance()->topTrans); });
    OnClick(cangkuBtn, [] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        UIManager& ui = *UIManager::Instance();
        ui.OpenUI("WareHousePanel", ui.baseTrans);
    });
    OnClick(guanzhuBtn, [] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        UIManager& ui = *UIManager::Instance();
        ui.OpenUI("GuanzhuPanel", ui.popTrans);
    });
    OnClick(zhankaiBtn, [this] { Expand(true); });
    OnClick(shouBtn, [this] { Expand(false); });

    // The listeners hold a handle instead of a bare this, so a signal that arrives after the bar
    // is gone finds the handle empty and does nothing.
    engine::Handle<BottomPanel> self(this);
    // When the animation completes, the box is hidden unless a task is waiting to be claimed; with
    // state 1 it stays visible.
    taskBoxSpin->Complete.AddListener([self](const engine::TrackEntry&) {
        if (!self) return;
        const MainTaskUseData* task = MainTask();
        if (!task || task->state != 1) self->taskBoxSpin->gameObject()->SetActive(false);
    });
    // The bar lives as long as the game scene: it listens from here to its end.
    if (GameTaskMgr::Exists())
        mainTaskListener_ = GameTaskMgr::Instance()->mainTaskChanged.AddListener([self] {
            if (self) self->RefreshMainTask();
        });
    // The returned ids are kept because OnDestroy needs them to remove exactly these listeners.
    if (GameControl::Exists()) {
        GameControl& control = *GameControl::Instance();
        redDotListener_ = control.redDotsDue.AddListener([self] {
            if (self) self->CheckRedDots();
        });
        handBookListener_ = control.handBookRedHotChanged.AddListener([self](bool show) {
            if (self) self->ShowHandBookRedHot(show);
        });
    }
}

// Each manager is checked again here, since it may have been destroyed before the bar when the
// scene ends.
void BottomPanel::OnDestroy() {
    if (GameTaskMgr::Exists()) GameTaskMgr::Instance()->mainTaskChanged.RemoveListener(mainTaskListener_);
    if (GameControl::Exists()) {
        GameControl::Instance()->redDotsDue.RemoveListener(redDotListener_);
        GameControl::Instance()->handBookRedHotChanged.RemoveListener(handBookListener_);
    }
    UIBase::OnDestroy();
}

// Runs whenever GameControl signals redDotsDue. The handbook's dot is not recomputed here: it
// arrives with its value through handBookRedHotChanged.
void BottomPanel::CheckRedDots() {
    CheckHuoDongRedHot();
    CheckShopRedHot();
    ShowDailyTaskRedHot(GameTaskMgr::Exists() && GameTaskMgr::Instance()->CheckDailyTask());
    ShowSkillRedHot(GameControl::Instance()->SkillCardReady());
}

// The tutorial step is settled before the main task is refreshed and drawn. With the guide
// switched off in the configuration, even a new save at step 0 is set to 100, which ends the
// tutorial for that save.
void BottomPanel::Start() {
    GameRoot* root = GameRoot::Instance();
    LocalData& d = root->localData();
    if (root->configMgr.guide && d.guideStep < kGuideLastStep) {
        GuideMgr::Instance()->CheckGuide();
    } else {
        d.guideStep = kGuideOver;
    }
    // The task's progress as the game now stands (a happiness or a level reached while away from
    // this bar: a save from before a table change, a repaired one), then its line.
    if (GameTaskMgr::Exists()) GameTaskMgr::Instance()->RefreshMainTask();
    // Drawn directly as well, so the line is right whether or not the manager's refresh raised
    // mainTaskChanged, and is blank when there is no manager.
    RefreshMainTask();
    CheckShopRedHot();
    CheckHuoDongRedHot();
}

// Opens the panel once the save's soft value has reached need, the exact value included; below it
// a tip names the number required. The button stays tappable either way, and the click sounds in
// both cases.
void BottomPanel::Gate(int32_t need, const char* panel, engine::Transform* layer) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (GameRoot::Instance()->localData().soft >= need)
        UIManager::Instance()->OpenUI(panel, layer);
    else
        TipsPanel::Show("愉悦度达到" + std::to_string(need) + "解锁，快去升级澡堂吧！");
}

// The early return comes before the click sound because OnMainTaskBtn plays its own, so a tap is
// heard once.
void BottomPanel::OnTaskBtn() {
    if (GameRoot::Instance()->localData().guideStep <= kTaskBtnIsMainTaskUntil) return OnMainTaskBtn();
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    UIManager& ui = *UIManager::Instance();
    ui.OpenUI("GameTaskPanel", ui.baseTrans);
}

void BottomPanel::OnShopBtn() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // At this one tutorial step the tap is heard but the shop stays shut; the steps before and
    // after it open it as usual.
    if (GameRoot::Instance()->localData().guideStep == kShopLockedGuideStep) return;
    UIManager& ui = *UIManager::Instance();
    ui.OpenUI("ShopPanel", ui.popTrans);
}

// Draws one of three faces: empty without a task, yellow with the box when claimable, otherwise
// the description with its progress. A task with pro 3 and aimNum 10 ends in "(3/10)".
void BottomPanel::RefreshMainTask() {
    const MainTaskUseData* task = MainTask();
    engine::GameObject* box = taskBoxSpin->gameObject();
    if (!task) {
        mainTaskDescText->SetText("");
        SetActiveIfChanged(box, false);
        return;
    }
    if (task->state == 1) {
        mainTaskDescText->SetText("<color=yellow>" + task->desc + "</color>\n已完成");
        SetActiveIfChanged(box, true);
        // The name check keeps a repeated refresh from restarting the loop from its first frame
        // while it already plays.
        if (taskBoxSpin->AnimationName() != "tixing") taskBoxSpin->SetAnimation(0, "tixing", true);
    } else {
        mainTaskDescText->SetText(task->desc + "(" + std::to_string(task->pro) + "/" +
                                  std::to_string(task->aimNum) + ")");
        SetActiveIfChanged(box, false);
    }
}

// One button with two jobs: a finished task is claimed, an unfinished one takes the player to
// where it can be done. Without a task the tap does nothing.
void BottomPanel::OnMainTaskBtn() {
    const MainTaskUseData* task = MainTask();
    if (!task) return;
    if (task->state == 1) {
        AudioMgr::Instance()->PlaySfx(AudioMgr::OverTask);
        // The claim may replace the data that task points to, so task is not read after this call;
        // RefreshMainTask below fetches it again.
        GameTaskMgr::Instance()->OverMainTask();
        // The tutorial's step 18 waits on this claim with its panel open.
        if (GameRoot::Instance()->localData().guideStep == kTaskBtnIsMainTaskUntil)
            GuideMgr::Instance()->CloseGuide();
        RefreshMainTask();
        return;
    }
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    GoToMainTask(task->type, task->aimId, task->aimNum);
}

// The meaning of targetId depends on type: for 4 it is a key into foodBaseDic, for 13 it is what
// OpenSelectPanel takes. Types without a case are ignored, so a new task type needs its own case
// here before its tap leads anywhere.
void BottomPanel::GoToMainTask(int32_t type, int32_t targetId, int32_t targetCount) {
    UIManager& ui = *UIManager::Instance();
    SceneRoot& scene = *SceneRoot::Instance();
    switch (type) {
        case 2:
        case 30:
            scene.ShowRelaxation();
            break;
        case 18:
        case 20:
        case 24: {
            // Happiness comes from the decorations: the bathhouse, and there the one to upgrade next.
            const bool there = scene.curScreen() == SceneObjType::Relax;
            // The current screen was read before this call, which may change it. A tap from
            // elsewhere therefore only shows the bathhouse, and a tap made while already there
            // opens the decoration.
            scene.ShowRelaxation();
            if (there) RelaxationMgr::Instance()->OpenUpgradeableDecoration();
            break;
        }
        case 3:
            ui.OpenUI("OrderPanel", ui.topTrans);
            break;
        case 4: {
            // Already on the production screen the tap opens the line that makes the dish, so it
            // never does nothing.
            const bool there = scene.curScreen() == SceneObjType::Creat;
            scene.ShowCreat();
            const auto& foods = GameRoot::Instance()->foodBaseDic;
            // A dish missing from the table leaves the player on the production screen without
            // opening a line.
            if (auto food = foods.find(targetId); there && food != foods.end())
                CreatMgr::Instance()->OpenSelectPanel(food->second.flow);
            break;
        }
        case 5:
        case 15:
        case 16:
        case 17:
            RelaxationMgr::Instance()->GoToDecorationTask(type, targetId);
            break;
        case 13:
            scene.ShowCreat();
            // Only the pair of target 3 and count 1 shows the unlock hand; target 3 with count 2,
            // for example, opens the selection panel for 3.
            if (targetCount == 1 && targetId == 3)
                CreatMgr::Instance()->ShowUnlockHand();
            else
                CreatMgr::Instance()->OpenSelectPanel(targetId);
            break;
        case 19:
            CreatMgr::Instance()->BossOrderBtnClick();
            break;
        case 22:
            ui.OpenUI("SkillCardPanel", ui.topTrans);
            break;
        case 26:
            WorkerMgr::Instance()->OpenWorkerManage();
            break;
        case 27:
            ui.OpenUI("RecruitPanel", ui.popTrans);
            break;
        case 29:
            ui.OpenUI("MaxOrderPanel", ui.popTrans);
            break;
        default:
            break;
    }
}

// Works on the bar registered with UIManager, which may be absent: the screen then still opens,
// and only the bar's own updates are skipped. The previous screen is closed before the new one
// opens, and curSelectPanel must be set afterwards or the next switch would leave this screen
// open.
void BottomPanel::ShowScreen(SceneObjType screen) {
    UIManager& ui = *UIManager::Instance();
    BottomPanel* bottom = ui.GetUI<BottomPanel>();
    if (bottom && bottom->curSelectPanel) ui.CloseUI(bottom->curSelectPanel.get());
    const bool relax = screen == SceneObjType::Relax;
    UIBase* panel = ui.OpenUI(relax ? "RelaxationPanel" : "CreatPanel", ui.baseTrans);
    // A screen lies under the bar and under any window open over the screens (the warehouse, the
    // task panel …): a pop-up's way to the bathhouse must not bury that window's close button.
    if (panel) panel->gameObject()->SetAsFirstSibling();
    if (!bottom) return;
    bottom->curSelectPanel = panel;
    // The bar offers the way to the other screen: in the bathhouse the production button shows,
    // and in production the bathhouse button.
    bottom->ShowSwitchFace(relax);
    // Arriving on a screen clears the dot on the button that leads to it.
    if (relax)
        bottom->ShowRelaxRedHot(false);
    else
        bottom->ShowCreatRedHot(false);
}

void BottomPanel::ShowRelaxRedHot(bool show) {
    SetActiveIfChanged(relaxBtnRedHot, show);
}
void BottomPanel::ShowCreatRedHot(bool show) {
    SetActiveIfChanged(creatBtnRedHot, show);
}
void BottomPanel::ShowDailyTaskRedHot(bool show) {
    SetActiveIfChanged(dailyTaskRedHot, show);
}
void BottomPanel::ShowHandBookRedHot(bool show) {
    SetActiveIfChanged(handBookRedHot, show);
    CheckZhankaiRedHot();
}
void BottomPanel::ShowSkillRedHot(bool show) {
    SetActiveIfChanged(skillRedHot, show);
    CheckZhankaiRedHot();
}

// The unfold button carries a dot when the handbook or the skill cards have one, so a hint is
// visible while the side menu is folded. activeSelf reads the dots' own flags, which hold even
// when their parent nodes are switched off. Both setters above call this to keep the sum current.
void BottomPanel::CheckZhankaiRedHot() {
    SetActiveIfChanged(zhankaiRedHot, handBookRedHot->activeSelf() || skillRedHot->activeSelf());
}

// Gold and diamonds have separate timers and either one lights the dot. If kShopFreeSeconds were
// 600, gold taken at second 1000 would light it from second 1600 on, that second included.
void BottomPanel::CheckShopRedHot() {
    const LocalData& d = GameRoot::Instance()->localData();
    const int64_t now = NumberUtil::GetCurTimeSeconds();
    SetActiveIfChanged(shop_redHot, now >= d.lastShop_goldGetTime + kShopFreeSeconds ||
                                        now >= d.lastShop_diamondGetTime + kShopFreeSeconds);
}

// All four checks are stored before they are combined, so each field is fresh even when an earlier
// one is already true.
void BottomPanel::CheckHuoDongRedHot() {
    sign = HuodongMgr::CanSign();
    saveBank = HuodongMgr::SaveBankFull();
    online = HuodongMgr::AnyOnlineReady();
    pass = HuodongMgr::AnyPassReady();
    SetActiveIfChanged(huodong_redHot, sign || saveBank || online || pass);
}

void BottomPanel::ShowSwitchFace(bool showCreatFace) {
    SetActiveIfChanged(creatBtn->gameObject(), showCreatFace);
    SetActiveIfChanged(relaxBtn->gameObject(), !showCreatFace);
}

// The fold and unfold buttons are kept opposite to each other, so one of them is there to reverse
// the last tap; the four entries follow the open state.
void BottomPanel::Expand(bool open) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    for (engine::GameObject* node : {tujianBtnNode, cangkuBtnNode, skillBtnNode, guanzhuBtnNode})
        SetActiveIfChanged(node, open);
    SetActiveIfChanged(zhankaiBtnNode, !open);
    SetActiveIfChanged(shouBtnNode, open);
}
