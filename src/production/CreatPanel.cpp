/*
 * Binds the production overlay's nodes and keeps their badges, locks and countdowns in step with
 * the save record and the managers. Awake looks up the nodes, wires the clicks and subscribes to
 * manager events; Start adds the clip-end handlers and two once-a-second refreshes. Entering and
 * resuming both go through BecameVisible, which recomputes what may have changed while the panel
 * was away. A random event runs from TriggerRelaxEventById through the ticks of OverRelaxCd until
 * its time is up or OverRelaxTriggerEvent cuts it short.
 */
#include "production/CreatPanel.h"

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameControl.h"
#include "orders/OrderMgr.h"
#include "production/CreatMgr.h"
#include "production/CreatSceneView.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "shop/HuodongMgr.h"
#include "shop/ShopMgr.h"
#include "staff/RecruitPanel.h"
#include "tasks/GuideMgr.h"
#include "ui/BottomPanel.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"

namespace {
// Returns the record by reference, so each check reads the happiness (soft) and the guide step as
// they are at that moment.
LocalData& Record() {
    return GameRoot::Instance()->localData();
}

constexpr int kRecruitSoft = RecruitPanel::kRecruitSoft;
constexpr int kSignSoft = 23;
constexpr int kZhuanpanSoft = 13;
constexpr int kSaveBankSoft = 16;
// Compared with a strict greater-than, so the quick-production button first appears at happiness
// 6.
constexpr int kQuickShowSoft = 5;

// Tolerates a missing node and skips SetActive when the node's own flag already matches, so the
// checks that run every second cost little.
void SetShown(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

const char* kFlyBone[] = {"SkeletonUtility-SkeletonRoot/root/szyidong",
                          "SkeletonUtility-SkeletonRoot/root/KYyidong",
                          "SkeletonUtility-SkeletonRoot/root/BMHyidong"};
}  // namespace

// Nodes are looked up once by their path in the template and kept in fields, so a node renamed
// there must be renamed here too. The subscriptions come last, when the fields their handlers use
// are filled.
void CreatPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    orderBtn = bind.Get<engine::Button>("Right/orderBtn");
    orderRedHotObj = bind.Object("Right/orderBtn/RedHot");
    recuritBtn = bind.Get<engine::Button>("Right/recuritBtn");
    recuritRedhot = bind.Object("Right/recuritBtn/RedHot");
    recruitLock_ = bind.Object("Right/recuritLock");
    unlock_recuritSpin = bind.Get<engine::ClipAnimator>("Right/recuritLock/Spin");
    skillBtn = bind.Get<engine::Button>("Right/skillBtn");
    quickCreatBtn = bind.Object("Right/quickCreatBtn");
    quickCreatBtn_ableNode = bind.Object("Right/quickCreatBtn/ableNode");
    quickCreatBtn_showCdText = bind.Get<engine::Text>("Right/quickCreatBtn/ableNode/CdText");
    signRedHot = bind.Object("Left/signBtn/RedHot");
    zhuanpanRedHot = bind.Object("Left/zhuanpanBtn/RedHot");
    saveBankRedHot = bind.Object("Left/saveBankBtn/RedHot");
    maxOrderRedHot = bind.Object("Left/maxOrderRedHot");
    relaxEventBtn = bind.Object("Left/relaxEventBtn");
    relaxEventBtnText = bind.Get<engine::Text>("Left/relaxEventBtn/Text");
    relaxEventBtnImage = bind.Get<engine::Image>("Left/relaxEventBtn/Image");
    relaxEventCdText = bind.Get<engine::Text>("Left/relaxEventBtn/CdText");
    spin_shanzhazhi = bind.Get<engine::ClipAnimator>("Fly/spin_shanzhazhi");
    spin_kaoya = bind.Get<engine::ClipAnimator>("Fly/spin_kaoya");
    spin_baomihua = bind.Get<engine::ClipAnimator>("Fly/spin_baomihua");

    OnClick(orderBtn, [this] { orderBtnClick(); });
    OnClick(recuritBtn, [this] { RecruitBtnClick(); });
    OnClick(bind.Get<engine::Button>("Right/quickCreatBtn"), [this] { QuickBtnClick(); });
    OnClick(bind.Get<engine::Button>("Left/signBtn"), [this] { sevenSignBtnClick(); });
    OnClick(bind.Get<engine::Button>("Left/zhuanpanBtn"), [this] { ZhuanpanBtnClick(); });
    OnClick(bind.Get<engine::Button>("Left/saveBankBtn"), [this] { SaveBankBtnClick(); });
    OnClick(bind.Get<engine::Button>("Left/relaxEventBtn"), [this] { RelaxEventBtnClick(); });
    // Below the tech cards' happiness the button says so, as the bottom bar's does.
    OnClick(skillBtn, [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        if (!Gate(Record().soft, GameRules::Gate::kTechCards)) return;
        auto* ui = UIManager::Instance();
        ui->OpenUI("SkillCardPanel", ui->topTrans);
    });

    // The event handlers test this handle before they touch the panel, so a call that arrives
    // after the panel is destroyed does nothing.
    engine::Handle<CreatPanel> self(this);
    GameControl& control = *GameControl::Instance();
    // Ignored unless this panel is showing; BecameVisible later picks the event up from
    // curRelaxEventId.
    eventListener_ = control.creatEventTriggered.AddListener([self](int32_t id) {
        if (self && UIManager::Instance()->GetUIState<CreatPanel>() == UIState::Show)
            self->TriggerRelaxEventById(id);
    });
    // Has no visibility test, unlike the two handlers around it, so the save bank badge also
    // follows changes made while the panel is hidden.
    saveBankListener_ = control.saveBankChanged.AddListener([self] {
        if (self) self->CheckSaveBankRedHot();
    });
    if (CreatMgr::Exists())
        badgesListener_ = CreatMgr::Instance()->badgesChanged.AddListener([self] {
            if (!self || UIManager::Instance()->GetUIState<CreatPanel>() != UIState::Show) return;
            self->CheckOrderRedHot();
            self->CheckMaxOrderRedHot();
        });
}

void CreatPanel::Start() {
    engine::Handle<CreatPanel> self(this);
    for (engine::ClipAnimator* spin : {spin_shanzhazhi, spin_kaoya, spin_baomihua}) {
        // The handler keeps the clip's own object, not the panel. PlayReward switches that object
        // on, and the end of the clip switches it off again.
        engine::Handle<engine::GameObject> go(spin->gameObject());
        spin->Complete.AddListener([go](const engine::TrackEntry&) {
            if (go) go->SetActive(false);
        });
    }
    // End of the clip started by PlayRecruitUnlock. Moving the guide from 34 to 35 matters beyond
    // the tutorial, because the lock test in Start and BecameVisible wants a step above 34.
    unlock_recuritSpin->Complete.AddListener([self](const engine::TrackEntry&) {
        if (!self) return;
        GuideMgr& guide = *GuideMgr::Instance();
        if (guide.PanelOpen()) guide.ShowLockNode();
        if (Record().guideStep == 34) guide.GuideStep(35);
        SetShown(self->recruitLock_, false);
    });
    const LocalData& r = Record();
    // Reaching the recruitment gate is not enough by itself: at guide step 34 the lock stays up,
    // at step 35 it goes. A high enough happiness removes it whatever the step.
    SetShown(recruitLock_, !((r.soft >= kRecruitSoft && r.guideStep > 34) || r.soft >= 29));
    InvokeRepeating("RefreshAdFuncState", 0, 1, [self] {
        if (self) self->RefreshAdFuncState();
    });
    // The game control's one-second check: the free draw comes off its cool-down on this screen.
    secondListener_ = GameControl::Instance()->onSecond.AddListener([self] {
        if (self) self->CheckRecuriRedHot();
    });
    // OnEnter can come before Start. Until this is set BecameVisible leaves the recruitment lock
    // alone, and Start gives it its first state.
    started_ = true;
}

// The managers may already be gone when the panel is destroyed, so each is asked for with Exists
// before its listeners are removed by the ids kept from AddListener.
void CreatPanel::OnDestroy() {
    if (GameControl::Exists()) {
        GameControl& control = *GameControl::Instance();
        control.onSecond.RemoveListener(secondListener_);
        control.creatEventTriggered.RemoveListener(eventListener_);
        control.saveBankChanged.RemoveListener(saveBankListener_);
    }
    if (CreatMgr::Exists()) CreatMgr::Instance()->badgesChanged.RemoveListener(badgesListener_);
    UIBase::OnDestroy();
}

void CreatPanel::OnEnter() {
    UIBase::OnEnter();
    BecameVisible();
}

void CreatPanel::OnResume() {
    UIBase::OnResume();
    BecameVisible();
}

// Badge changes are ignored while the panel is not shown, so this recomputation is what brings the
// order badges up to date on return.
void CreatPanel::BecameVisible() {
    AudioMgr::Instance()->PlayBgm(AudioMgr::CreatingBgm);
    CreatSceneView* scene = CreatSceneView::Current();
    if (scene) scene->Show(true);
    CheckOrderRedHot();
    CheckSignRedHot();
    CheckShowQuickCreat();
    CheckZhuanpanRedHot();
    CheckMaxOrderRedHot();
    CheckSaveBankRedHot();
    CheckRecuriRedHot();
    SDKMgr::Instance()->Report(
        "adspeedup_button_show",
        "{ \"ad_type\": \"激励视频\", \"ad_position\": \"加速生产\", \"ad_position_type\": \"食物\"}");
    const LocalData& r = Record();
    if (started_) SetShown(recruitLock_, !((r.soft >= kRecruitSoft && r.guideStep > 34) || r.soft >= 30));
    // This button belongs to the scene view, not to the panel, hence the null test on the scene.
    // The comparison is strict: it is still hidden at exactly kMaxOrderSoft.
    if (scene) SetShown(scene->maxOrderBtn, r.soft > CreatMgr::kMaxOrderSoft);
    // An event that fired while another screen was shown is offered now.
    const int pending = GameControl::Instance()->curRelaxEventId;
    // Only ids 1 to 3 are offered. The activeSelf test keeps a button that is already up from
    // being triggered again, which would report the event as shown a second time.
    if (pending >= 1 && pending <= 3 && !relaxEventBtn->activeSelf()) TriggerRelaxEventById(pending);
    RefreshAdFuncState();
}

void CreatPanel::OpenPanel(const std::string& name) {
    auto* ui = UIManager::Instance();
    ui->OpenUI(name, ui->popTrans);
}

// The bound is inclusive. With a gate of 23, happiness 23 passes, while 22 shows a tip naming 23
// and returns false, so callers only have to stop.
bool CreatPanel::Gate(int soft, int gate) {
    if (soft >= gate) return true;
    TipsPanel::Show("愉悦度达到" + std::to_string(gate) + "解锁，快去升级澡堂吧！");
    return false;
}

void CreatPanel::orderBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    OpenPanel("OrderPanel");
    GameControl::Instance()->SetCurScene(SceneObjType::Null);
}

void CreatPanel::RecruitBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (Gate(Record().soft, kRecruitSoft)) OpenPanel("RecruitPanel");
}

// Returns without sound or tip while a boost is running and at guide steps 10 and 22.
void CreatPanel::QuickBtnClick() {
    const int step = Record().guideStep;
    if (CreatMgr::IsQuickCreat() || step == 10 || step == 22) return;
    OpenPanel("QuickCreatPanel");
}

void CreatPanel::sevenSignBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (!Gate(Record().soft, kSignSoft)) return;
    OpenPanel("SevenSignPanel");
    GameControl::Instance()->SetCurScene(SceneObjType::Null);
}

void CreatPanel::ZhuanpanBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (Gate(Record().soft, kZhuanpanSoft)) OpenPanel("ZhuanpanPanel");
}

void CreatPanel::SaveBankBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (Gate(Record().soft, kSaveBankSoft)) OpenPanel("SaveBankPanel");
}

// The event id is dispatched only if the panel opened, and it is the one last stored by
// TriggerRelaxEventById.
void CreatPanel::RelaxEventBtnClick() {
    auto* ui = UIManager::Instance();
    if (ui->OpenUI("GameEventPanel", ui->popTrans))
        ui->Dispatch("GameEventPanel", relaxEventId, relaxEventId);
}

// Either source lights the badge: the order manager's own flag, or a curCdOrderOverNum of 6 or
// more, which counts even without an order manager.
void CreatPanel::CheckOrderRedHot() {
    SetShown(orderRedHotObj, (OrderMgr::Exists() && OrderMgr::Instance()->OrderBadge()) || Record().curCdOrderOverNum > 5);
}

void CreatPanel::CheckMaxOrderRedHot() {
    SetShown(maxOrderRedHot, Record().soft >= 19 && OrderMgr::Exists() && OrderMgr::Instance()->MaxOrderRedHot());
}

// Above 22 is the same bound as kSignSoft, so the badge cannot light before the button's gate
// opens.
void CreatPanel::CheckSignRedHot() {
    SetShown(signRedHot, Record().soft > 22 && HuodongMgr::CanSign());
}

// A free spin must be left and its cool-down must have run out; one without the other shows
// nothing.
void CreatPanel::CheckZhuanpanRedHot() {
    SetShown(zhuanpanRedHot,
             Record().soft > 15 && ShopMgr::RouletteFreeSpins() > 0 && ShopMgr::RouletteCdLeft() <= 0);
}

// Does more than set a badge: each call that finds the bank full also calls TriggerTaiTuzi on the
// production manager.
void CreatPanel::CheckSaveBankRedHot() {
    const bool full = Record().soft > 12 && HuodongMgr::SaveBankFull();
    SetShown(saveBankRedHot, full);
    if (full) CreatMgr::Instance()->TriggerTaiTuzi();
}

void CreatPanel::CheckRecuriRedHot() {
    SetShown(recuritRedhot, RecruitPanel::FreeDrawReady());
}

// Only ever switches the button on. At lower happiness it keeps whatever state it had.
void CreatPanel::CheckShowQuickCreat() {
    if (Record().soft > kQuickShowSoft) SetShown(quickCreatBtn, true);
}

// The clip is played once, not looped; its end reaches the handler set in Start, which takes the
// overlay down again.
void CreatPanel::PlayRecruitUnlock() {
    SetShown(recruitLock_, true);
    unlock_recuritSpin->ClearTracks();
    unlock_recuritSpin->SetAnimation(0, "kaipaifeichu", false);
}

void CreatPanel::PlayReward(int lineType) {
    const int index = lineType == 1 ? 0 : lineType == 2 ? 1 : 2;
    engine::ClipAnimator* spin = index == 0 ? spin_shanzhazhi : index == 1 ? spin_kaoya : spin_baomihua;
    CreatSceneView* scene = CreatSceneView::Current();
    engine::GameObject* area = scene ? scene->Area(index + 1) : nullptr;
    if (!spin || !area) return;
    if (engine::GameObject* from = area->Find("spin"))
        spin->transform()->SetPosition(from->transform()->position());
    // Fallback target for when the bottom panel or its warehouse button is not there. The 0.5 lift
    // is added in both cases.
    engine::Vector3 to{0, -560, 0};
    if (auto* bottom = UIManager::Instance()->GetUI<BottomPanel>(); bottom && bottom->cangkuBtnNode)
        to = bottom->cangkuBtnNode->transform()->position();
    to.y += 0.5f;
    spin->ClearTracks();
    spin->gameObject()->SetActive(true);
    spin->SetAnimation(0, "caipin_fly", false);
    // The dish leaves the line and lands on the warehouse button while the clip pops and fades it.
    if (engine::RectTransform* bone = spin->Bone(kFlyBone[index])) {
        spin->HoldBone(kFlyBone[index]);
        // The previous flight left this bone at its target. Putting it back at its parent's origin
        // makes the new flight start from the line again.
        bone->SetLocalPosition({0, 0, 0});
        engine::tween::Move(bone, to, 0.7f)->SetEase(engine::tween::Ease::InQuad).SetTarget(bone);
    }
}

// An id without a row still shows the button, with an empty name. The id is stored first because
// RelaxEventBtnClick passes it on.
void CreatPanel::TriggerRelaxEventById(int eventId) {
    relaxEventId = eventId;
    const GameEvent* row = GameControl::EventRow(eventId);
    relaxEventBtnText->SetText(row ? row->name.str() : "");
    ResourcesManager::Instance()->SetSprite(relaxEventBtnImage, "eventIcon" + std::to_string(eventId));
    SetShown(relaxEventBtn, true);
    GameControl::ReportEventShown(eventId);
    engine::Handle<CreatPanel> self(this);
    // A new event may replace one still counting down; cancelling first leaves a single timer. The
    // new one ticks at once, so the countdown text is filled without a second's wait.
    CancelInvoke("OverRelaxCd");
    InvokeRepeating("OverRelaxCd", 0, 1, [self] {
        if (self) self->OverRelaxCd();
    });
}

// Takes the remaining time from the game control on every tick and does not count down itself. A
// value of -3 is displayed as 0, and the same tick expires the event, hides the button and stops
// the timer.
void CreatPanel::OverRelaxCd() {
    GameControl& control = *GameControl::Instance();
    const int64_t r = control.EventSecondsLeft(false);
    relaxEventCdText->SetText(NumberUtil::UpdateTime(static_cast<int32_t>(std::max<int64_t>(r, 0))));
    if (r <= 0) {
        control.ExpireEvent(false);
        SetShown(relaxEventBtn, false);
        CancelInvoke("OverRelaxCd");
    }
}

// Ends the event ahead of its time. The timer is stopped first, so no later tick can expire an
// event that is already over.
void CreatPanel::OverRelaxTriggerEvent() {
    CancelInvoke("OverRelaxCd");
    GameControl::Instance()->OverEvent(false);
    SetShown(relaxEventBtn, false);
}

void CreatPanel::RefreshAdFuncState() {
    // From the clock, so time spent in the background or closed counts against the boost.
    const bool running = CreatMgr::IsQuickCreat();
    quickCreatTimeCd = CreatMgr::QuickCreatTimeLeft();
    SetShown(quickCreatBtn_ableNode, running);
    // The text sits under ableNode, which is hidden when no boost runs, so it can be set without a
    // condition.
    quickCreatBtn_showCdText->SetText(NumberUtil::UpdateTime(quickCreatTimeCd));
}
