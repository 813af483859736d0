/*
 * Connects the bar's buttons to what they open and keeps its task line and red dots in step with
 * the saved data. Awake binds the widgets and click handlers; Start then settles the tutorial step
 * and does the first refresh. A tap either opens a panel by name through UIManager or calls a
 * function in Links, through which this layer reaches screens above it. The task line is drawn
 * from a fresh answer of the mainTask link at each refresh, so whoever changes the task has to
 * call RefreshMainTask.
 */
#include "ui/BottomPanel.h"

#include <string>

#include "base/Log.h"
#include "core/GameRoot.h"
#include "core/GameRules.h"
#include "core/NumberUtil.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "save/DataObject.h"
#include "services/AudioMgr.h"
#include "ui/PanelLinks.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"

namespace {
constexpr int32_t kHandBookSoft = GameRules::Gate::kHandBook;
constexpr int32_t kSkillCardSoft = GameRules::Gate::kTechCards;
// Start hands over to the tutorial below step 48; otherwise it stores 100, which lies past the
// step checks made by the task and shop buttons.
constexpr int32_t kGuideLastStep = 48;
constexpr int32_t kGuideOver = 100;
constexpr int32_t kShopLockedGuideStep = 24;
constexpr int32_t kTaskBtnIsMainTaskUntil = 18;
constexpr int32_t kSaveBankFull = 100;

// Accepts a null object and leaves one alone that is already in the wanted state, so repeated
// refreshes cause no needless activation changes.
void SetActiveIfChanged(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// Calls a link that a higher layer sets; an unset one logs the missing part once per call.
template <class F, class... A>
void CallLink(const F& fn, const char* what, A... args) {
    if (fn)
        fn(args...);
    else
        Log::Print(std::string("底栏功能尚未接入: ") + what);
}
}  // namespace

BottomPanel::Links& BottomPanel::links() {
    return PanelLinks<Links>();
}

void BottomPanel::Awake() {
    UIBase::Awake();
    // The paths below are node paths in the panel's template; renaming or moving a node there
    // needs the same change here.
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

    // The handlers look the link up at the tap, not here, so a link set after this Awake still
    // works.
    OnClick(relaxBtn, [] { CallLink(links().relaxAction, "澡堂"); });
    OnClick(creatBtn, [] { CallLink(links().creatAction, "生产"); });
    OnClick(workerBtn, [] { CallLink(links().workerAction, "员工"); });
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

    // The listener holds a handle instead of `this` and checks it first, because it may fire when
    // the panel no longer exists.
    engine::Handle<BottomPanel> self(this);
    // The reminder animation loops, and this runs at the end of a pass. It asks for the task again
    // and hides the box if there is none or it is not complete, which leaves a box with a finished
    // task playing.
    taskBoxSpin->Complete.AddListener([self](const engine::TrackEntry&) {
        if (!self) return;
        const auto task = links().mainTask ? links().mainTask() : std::nullopt;
        if (!task || !task->complete) self->taskBoxSpin->gameObject()->SetActive(false);
    });
}

void BottomPanel::Start() {
    GameRoot* root = GameRoot::Instance();
    LocalData& d = root->localData();
    if (root->configMgr.guide && d.guideStep < kGuideLastStep) {
        CallLink(links().guideCheck, "新手引导");
    } else {
        // With the tutorial switched off, a save at step 10 would otherwise keep the task button
        // acting as the main-task button; 100 releases it.
        d.guideStep = kGuideOver;
    }
    RefreshMainTask();
    CheckShopRedHot();
    CheckHuoDongRedHot();
}

// Opens the panel when `soft` has reached `need`, the exact value included, and otherwise shows a
// tip with the required number. The click sound plays in both cases.
void BottomPanel::Gate(int32_t need, const char* panel, engine::Transform* layer) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (GameRoot::Instance()->localData().soft >= need)
        UIManager::Instance()->OpenUI(panel, layer);
    else
        TipsPanel::Show("愉悦度达到" + std::to_string(need) + "解锁，快去升级澡堂吧！");
}

void BottomPanel::OnTaskBtn() {
    // Up to and including step 18 this button stands in for the main-task line. It returns before
    // the click sound because OnMainTaskBtn plays its own.
    if (GameRoot::Instance()->localData().guideStep <= kTaskBtnIsMainTaskUntil) return OnMainTaskBtn();
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    UIManager& ui = *UIManager::Instance();
    ui.OpenUI("GameTaskPanel", ui.baseTrans);
}

void BottomPanel::OnShopBtn() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // At step 24 the tap is heard but the shop stays shut, so the player cannot leave the tutorial
    // step through it.
    if (GameRoot::Instance()->localData().guideStep == kShopLockedGuideStep) return;
    UIManager& ui = *UIManager::Instance();
    ui.OpenUI("ShopPanel", ui.popTrans);
}

void BottomPanel::RefreshMainTask() {
    // An unset link counts as having no task, which clears the line and hides the box.
    const auto task = links().mainTask ? links().mainTask() : std::nullopt;
    engine::GameObject* box = taskBoxSpin->gameObject();
    if (!task) {
        mainTaskDescText->SetText("");
        SetActiveIfChanged(box, false);
        return;
    }
    if (task->complete) {
        mainTaskDescText->SetText("<color=yellow>" + task->desc + "</color>\n已完成");
        SetActiveIfChanged(box, true);
        // Starting the animation again on each refresh would make it jump back to its first frame,
        // so it is set just when another one is current.
        if (taskBoxSpin->AnimationName() != "tixing") taskBoxSpin->SetAnimation(0, "tixing", true);
    } else {
        // An unfinished task reads as its description and progress, such as "desc(3/10)".
        mainTaskDescText->SetText(task->desc + "(" + std::to_string(task->progress) + "/" +
                                  std::to_string(task->targetCount) + ")");
        SetActiveIfChanged(box, false);
    }
}

// Works on a copy of the task taken before anything changes. A finished task is completed first,
// then the tutorial is told if it stands at step 18, and the line is refreshed last so that it
// shows what the mainTask link returns after completion. An unfinished task leads to Navigate
// instead.
void BottomPanel::OnMainTaskBtn() {
    const auto task = links().mainTask ? links().mainTask() : std::nullopt;
    if (!task) return;
    if (task->complete) {
        AudioMgr::Instance()->PlaySfx(AudioMgr::OverTask);
        CallLink(links().completeMainTask, "主线任务");
        if (GameRoot::Instance()->localData().guideStep == kTaskBtnIsMainTaskUntil &&
            links().mainTaskCompletedInGuide)
            links().mainTaskCompletedInGuide();
        RefreshMainTask();
        return;
    }
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Navigate(*task);
}

// Picks the destination from the task's type; a type without a case does nothing beyond the click
// sound already played by the caller.
void BottomPanel::Navigate(const MainTaskLine& task) {
    UIManager& ui = *UIManager::Instance();
    const Links& l = links();
    switch (task.type) {
        case 2:
        case 30:
            CallLink(l.relaxAction, "澡堂");
            break;
        case 3:
            ui.OpenUI("OrderPanel", ui.topTrans);
            break;
        case 4:
            CallLink(l.creatAction, "生产");
            break;
        case 5:
        case 15:
        case 16:
        case 17: {
            // The bathhouse screen is requested first, then the decoration upgrade that belongs on
            // it.
            CallLink(l.relaxAction, "澡堂");
            // Type 5 means map 1, while 15, 16 and 17 give maps 2, 3 and 4.
            const int32_t map = task.type == 5 ? 1 : task.type - 13;
            CallLink(l.openDecorationUpgrade, "装饰升级", map, task.targetId);
            break;
        }
        case 13:
            CallLink(l.creatAction, "生产");
            // A task with count 1 and target 3 gets the unlock hand; other type 13 tasks open the
            // dish choice for the line in `targetId`.
            if (task.targetCount == 1 && task.targetId == 3)
                CallLink(l.showUnlockHand, "解锁引导");
            else
                CallLink(l.openDishSelect, "选择菜品", task.targetId);
            break;
        case 19:
            CallLink(l.bossOrderAction, "老板订单");
            break;
        case 22:
            ui.OpenUI("SkillCardPanel", ui.topTrans);
            break;
        case 26:
            CallLink(l.openWorkerManage, "员工管理");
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
    // The expand button's dot is derived from this one and the skill dot, so both setters have to
    // recompute it.
    CheckZhankaiRedHot();
}
void BottomPanel::ShowSkillRedHot(bool show) {
    SetActiveIfChanged(skillRedHot, show);
    CheckZhankaiRedHot();
}

void BottomPanel::CheckZhankaiRedHot() {
    // activeSelf reads each dot's own flag, which stays set while the side buttons around it are
    // collapsed. A check that included the parents would lose the dot just when the expand button
    // has to show it.
    SetActiveIfChanged(zhankaiRedHot, handBookRedHot->activeSelf() || skillRedHot->activeSelf());
}

void BottomPanel::CheckShopRedHot() {
    const LocalData& d = GameRoot::Instance()->localData();
    const int64_t now = NumberUtil::GetCurTimeSeconds();
    // Either reward being ready is enough. A gold reward taken at second 5000 lights the dot from
    // 6200 on, but at the next call, as no timer runs here.
    SetActiveIfChanged(shop_redHot, now >= d.lastShop_goldGetTime + kShopFreeSeconds ||
                                        now >= d.lastShop_diamondGetTime + kShopFreeSeconds);
}

// Recomputes the four flags from scratch and lights the dot if one of them holds. Call it again
// after a claim or a change in the counters, since nothing here watches them.
void BottomPanel::CheckHuoDongRedHot() {
    GameRoot* root = GameRoot::Instance();
    const LocalData& d = root->localData();
    // Signing in counts as open when the last sign-in was on another day and fewer than seven days
    // have been signed.
    sign = !NumberUtil::IsSameDay(DateTime::Now(), NumberUtil::ConvertLongtoDataTime(d.lastSignTime)) &&
           d.sevenDaySign < 7;
    saveBank = engine::PlayerPrefs::GetInt(DataObject::SaveBankExp, 0) >= kSaveBankFull;
    online = false;
    const auto& onlineRows = root->ExcelData().onlineRewardsBaseDatas;
    for (size_t i = 0; i < onlineRows.size() && !online; ++i) {
        // A missing or too short record list means the reward has not been taken, so rows added to
        // the table later need no change to old saves.
        const bool taken = d.todayOnlineGetRecordList && i < d.todayOnlineGetRecordList->size() &&
                           (*d.todayOnlineGetRecordList)[i] != 0;
        // The row's `times` is multiplied by 60 before the comparison: 5 needs 300 in
        // `todayOnlineTimes`. Widening to 64 bits first keeps the product from overflowing. The
        // loop stops at the first reward ready to claim.
        online = !taken && int64_t{onlineRows[i].times} * 60 <= d.todayOnlineTimes;
    }
    pass = false;
    const auto& passRows = root->ExcelData().advCollectBaseDatas;
    for (size_t i = 0; i < passRows.size() && !pass; ++i) {
        const bool taken =
            d.passGetRecordList && i < d.passGetRecordList->size() && (*d.passGetRecordList)[i] != 0;
        // The same rule without scaling: a row with `adv_num` 3 is ready once `adTimes` is 3.
        pass = !taken && passRows[i].adv_num <= d.adTimes;
    }
    SetActiveIfChanged(huodong_redHot, sign || saveBank || online || pass);
}

// Both faces are set from one flag, so the switch shows one of them and a tap reaches the matching
// link.
void BottomPanel::ShowSwitchFace(bool showCreatFace) {
    SetActiveIfChanged(creatBtn->gameObject(), showCreatFace);
    SetActiveIfChanged(relaxBtn->gameObject(), !showCreatFace);
}

void BottomPanel::Expand(bool open) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // The four side buttons and the collapse button share one state and the expand button has the
    // opposite one, which leaves a way to toggle back.
    for (engine::GameObject* node : {tujianBtnNode, cangkuBtnNode, skillBtnNode, guanzhuBtnNode})
        SetActiveIfChanged(node, open);
    SetActiveIfChanged(zhankaiBtnNode, !open);
    SetActiveIfChanged(shouBtnNode, open);
}
