/*
 * Draws the task window and turns its clicks into claims or into jumps to where a task is worked
 * on. Task state stays in GameTaskMgr; the panel keeps the row objects, the claimed count and a
 * flag per activity box for a running opening animation. Awake binds the widgets and subscribes to
 * the manager's two signals, OnEnter refills the rows and shows the main tab, and later signals
 * redraw the panel while it is active. A box click pays through the manager first and animates
 * after; the go buttons route by task type and then close the window.
 */
#include "tasks/GameTaskPanel.h"

#include <algorithm>
#include <string>

#include "bathhouse/RelaxationMgr.h"
#include "core/GameRoot.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "production/CreatMgr.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "tasks/DailyTaskItem.h"
#include "tasks/GameTaskMgr.h"
#include "ui/BottomPanel.h"
#include "ui/UIManager.h"

namespace {
// The number is the box number counted from 1, not the array slot: box 2 gives "task_box2", or
// "task_box2_open" when open is set.
std::string BoxSprite(int index, bool open) {
    return "task_box" + std::to_string(index) + (open ? "_open" : "");
}
}  // namespace

void GameTaskPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    mainContent = bind.Object("Window/MainContent");
    dailyContent = bind.Object("Window/DailyContent");
    mainTabBtn = bind.Get<engine::Button>("Window/MainTaskBtn");
    dailyTabBtn = bind.Get<engine::Button>("Window/DailyTaskBtn");
    dailyRedPoint = bind.Object("Window/DailyTaskBtn/RedPoint");
    itemParent = bind.Get<engine::RectTransform>("Window/DailyContent/List/Viewport/Content");
    activityBar = bind.Get<engine::Image>("Window/DailyContent/Activity/Bar/Fill");
    for (int i = 0; i < 3; ++i) {
        const std::string path = "Window/DailyContent/Activity/Bar/Box" + std::to_string(i + 1);
        Box& box = boxes[static_cast<size_t>(i)];
        box.button = bind.Get<engine::Button>(path);
        box.image = bind.Get<engine::Image>(path);
        box.glow = bind.Object(path + "/Glow");
        box.glowAni = bind.Get<engine::ClipAnimator>(path + "/Glow");
        OnClick(box.button, [this, i] { DailyRewardBoxClick(i + 1); });
    }
    const std::string main = "Window/MainContent/";
    mainProBar = bind.Get<engine::Image>(main + "Card/ProBar/Fill");
    mainProText = bind.Get<engine::Text>(main + "Card/ProBar/Text");
    mainDescText = bind.Get<engine::Text>(main + "Card/DescText");
    mainRewardImg = bind.Get<engine::Image>(main + "Card/Reward/RewardImg");
    mainRewardText = bind.Get<engine::Text>(main + "Card/Reward/RewardText");
    mainOperateBtn = bind.Get<engine::Button>(main + "OperateBtn");
    mainOperateImg = bind.Get<engine::Image>(main + "OperateBtn");
    mainOperateText = bind.Get<engine::Text>(main + "OperateBtn/Text");
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");

    OnClick(mainTabBtn, [this] { MainTaskBtnClick(); });
    OnClick(dailyTabBtn, [this] { DailyTaskBtnClick(); });
    OnClick(mainOperateBtn, [this] { MainTaskOperateBtnClick(); });
    OnClick(closeBtn, [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        Close();
    });

    // The manager's changes while the panel is open (a claim, a counter) redraw it.
    engine::Handle<GameTaskPanel> self(this);
    GameTaskMgr& tasks = *GameTaskMgr::Instance();
    // The handle is tested first because the signal belongs to the manager and can fire after the
    // panel is gone. A hidden panel skips the redraw, since OnEnter refills it on the next
    // opening.
    dailyListener_ = tasks.dailyTaskChanged.AddListener([self] {
        if (self && self->gameObject()->activeInHierarchy()) {
            self->RefreshDailyAllPro();
            self->CheckRedPoint();
        }
    });
    mainListener_ = tasks.mainTaskChanged.AddListener([self] {
        if (self && self->gameObject()->activeInHierarchy()) self->RefreshMainTask();
    });
}

void GameTaskPanel::OnDestroy() {
    // The manager can be gone before the panel at shutdown; there is then no signal left to detach
    // from.
    if (!GameTaskMgr::Exists()) return;
    GameTaskMgr::Instance()->dailyTaskChanged.RemoveListener(dailyListener_);
    GameTaskMgr::Instance()->mainTaskChanged.RemoveListener(mainListener_);
}

void GameTaskPanel::OnEnter() {
    UIBase::OnEnter();
    Refill();
    SelectTab(false);
}

void GameTaskPanel::Refill() {
    GameTaskMgr& tasks = *GameTaskMgr::Instance();
    CheckRedPoint();
    const auto& list = tasks.dailyTaskDataList;
    // Row objects are reused between openings: with 8 rows and a list of 10, two are added, and
    // surplus rows are hidden below.
    while (items.size() < list.size()) {
        engine::GameObject* row =
            ResourcesManager::Instance()->GetObjInstance("DailyTaskItem", itemParent->gameObject());
        // Without the break a failed creation would loop forever, as items.size() would not
        // advance. Later loops check both lengths for the same reason.
        if (!row) break;
        auto* item = row->AddComponent<DailyTaskItem>();
        engine::Handle<GameTaskPanel> self(this);
        item->onGo = [self](DailyTaskItem& it) {
            if (self) self->GoToDailyTask(it);
        };
        // The reward animation is announced even if the panel has gone; the red dot alone needs
        // the panel.
        item->onClaimed = [self](DailyTaskItem&) {
            Notices::Get().rewardAnim.Invoke(1);
            if (self) self->CheckRedPoint();
        };
        items.push_back(item);
    }
    // Rows in the manager's order; SetData then lifts claimable rows and sinks claimed ones.
    for (size_t i = 0; i < items.size(); ++i) {
        const bool used = i < list.size();
        items[i]->gameObject()->SetActive(used);
        if (used) items[i]->transform()->SetAsLastSibling();
    }
    // Front to back, so that claimed rows sinking one after another keep the list's order among
    // themselves.
    for (size_t i = 0; i < items.size() && i < list.size(); ++i)
        if (list[i].state != 1) items[i]->SetData(list[i]);
    // Back to front, because a lifted row lands above those lifted before it: with rows 2 and 5
    // claimable, 5 goes up first and 2 then ends above it. The test before the decrement lets the
    // body see size - 1 down to 0, and nothing for an empty pool.
    for (size_t i = items.size(); i-- > 0;)
        if (i < list.size() && list[i].state == 1) items[i]->SetData(list[i]);
    for (int i = 1; i <= 3; ++i) {
        Box& box = boxes[static_cast<size_t>(i - 1)];
        // If the window closed during the opening animation the flag can still be set, and ShowBox
        // would then keep skipping this box.
        box.opening = false;
        ResourcesManager::Instance()->SetSprite(box.image, BoxSprite(i, tasks.IsDailyBoxClaimed(i)));
    }
    RefreshDailyAllPro();
    RefreshMainTask();
}

void GameTaskPanel::CheckRedPoint() {
    const bool on = GameTaskMgr::Instance()->CheckDailyTask();
    if (dailyRedPoint->activeSelf() != on) dailyRedPoint->SetActive(on);
}

void GameTaskPanel::RefreshDailyAllPro() {
    GameTaskMgr& tasks = *GameTaskMgr::Instance();
    // Counts claimed tasks, not merely finished ones, against the length of the list: 6 claimed
    // out of 12 hands 6 and 12 to BarFill.
    dailyTaskOverNum = tasks.ClaimedDailyTaskNum();
    activityBar->SetFillAmount(
        DailyTaskItem::BarFill(dailyTaskOverNum, static_cast<int32_t>(tasks.dailyTaskDataList.size())));
    for (int i = 1; i <= 3; ++i) ShowBox(i);
}

void GameTaskPanel::ShowBox(int index) {
    GameTaskMgr& tasks = *GameTaskMgr::Instance();
    Box& box = boxes[static_cast<size_t>(index - 1)];
    // While the opening animation plays, a redraw from dailyTaskChanged must not touch the box, or
    // it would hide the glow object that carries the animation.
    if (box.opening) return;
    const bool claimed = tasks.IsDailyBoxClaimed(index);
    const bool canOpen = tasks.CanOpenDailyBox(index);
    box.button->SetInteractable(canOpen);
    // A box that can be opened glows; its own picture gives way to the glowing copy.
    box.image->SetAlpha(canOpen ? 0.0f : 1.0f);
    if (box.glow->activeSelf() != canOpen) box.glow->SetActive(canOpen);
    // ShowBox runs on every redraw, so the loop is started only when another animation is set;
    // otherwise the glow would keep jumping back to its start.
    if (canOpen && box.glowAni->AnimationName() != "task_box_glow")
        box.glowAni->SetAnimation(0, "task_box_glow", true);
    ResourcesManager::Instance()->SetSprite(box.image, BoxSprite(index, claimed));
}

void GameTaskPanel::DailyRewardBoxClick(int index) {
    GameTaskMgr& tasks = *GameTaskMgr::Instance();
    if (index < 1 || index > 3 || tasks.IsDailyBoxClaimed(index)) return;
    const RewardGrant paid = tasks.OverDailyBox(index);
    // An empty grant means nothing was paid, so the box stays as it is.
    if (!paid) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Box& box = boxes[static_cast<size_t>(index - 1)];
    // The flag is set after the payment. If OverDailyBox raises dailyTaskChanged, ShowBox still
    // runs in full for this box, so button, picture and glow get their opening state here,
    // afterwards.
    box.opening = true;
    box.button->SetInteractable(false);
    box.image->SetAlpha(0.0f);
    box.glow->SetActive(true);
    engine::Handle<GameTaskPanel> self(this);
    box.glowAni->Complete.RemoveAllListeners();
    box.glowAni->Complete.AddListener([self, index](const engine::TrackEntry& e) {
        // Complete can also report the looping glow, which plays on the same animator, so the clip
        // name decides. Clearing the flag gives the box back to ShowBox.
        if (!self || e.animation != "task_box_open") return;
        Box& b = self->boxes[static_cast<size_t>(index - 1)];
        b.opening = false;
        b.glow->SetActive(false);
        b.image->SetAlpha(1.0f);
        ResourcesManager::Instance()->SetSprite(b.image, BoxSprite(index, true));
        b.button->SetInteractable(false);
    });
    box.glowAni->SetAnimation(0, "task_box_open", false);
    Notices::Get().reward(paid, {});
}

void GameTaskPanel::RefreshMainTask() {
    GameTaskMgr& tasks = *GameTaskMgr::Instance();
    const MainTaskUseData& m = tasks.mainTaskData;
    // Without a table row for the active id, the bar, the count and the reward text are emptied
    // and the button is disabled.
    const bool has = tasks.HasMainTask();
    mainProBar->SetFillAmount(has ? DailyTaskItem::BarFill(m.pro, m.aimNum) : 0.0f);
    mainProText->SetText(has ? std::to_string(m.pro) + "/" + std::to_string(m.aimNum) : "");
    mainDescText->SetText(has ? m.desc : "主线任务都做完了，策划快点写");
    const int32_t reward = GameRoot::Instance()->GetSupplyByType(1, m.reward);
    mainRewardText->SetText(has ? NumberUtil::Times(reward) : "");
    ResourcesManager::Instance()->SetSprite(mainRewardImg,
                                            m.rewardType == 1 ? "big_img_diamond" : "big_img_gold");
    // One button serves two uses: state 1 shows the claim label, any other state the go label.
    // MainTaskOperateBtnClick makes the same test, so both have to change together.
    const bool claimable = has && m.state == 1;
    ResourcesManager::Instance()->SetSprite(mainOperateImg, claimable ? "btn_queding" : "btn_quxiao");
    mainOperateText->SetText(claimable ? "领取" : "前往");
    mainOperateBtn->SetInteractable(has);
}

void GameTaskPanel::SelectTab(bool daily) {
    // The main content should be active when daily is false, so being equal to daily is the
    // mismatch that needs a switch.
    if (mainContent->activeSelf() == daily) mainContent->SetActive(!daily);
    if (dailyContent->activeSelf() != daily) dailyContent->SetActive(daily);
    ResourcesManager::Instance()->SetSprite(mainTabBtn->gameObject()->GetComponent<engine::Image>(),
                                            daily ? "ui_tab_off" : "ui_tab_on");
    ResourcesManager::Instance()->SetSprite(dailyTabBtn->gameObject()->GetComponent<engine::Image>(),
                                            daily ? "ui_tab_on" : "ui_tab_off");
    if (daily)
        for (int i = 1; i <= 3; ++i) ShowBox(i);  // the glows start as the tab shows
}

void GameTaskPanel::MainTaskBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    SelectTab(false);
}

void GameTaskPanel::DailyTaskBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    SelectTab(true);
}

void GameTaskPanel::MainTaskOperateBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    GameTaskMgr& tasks = *GameTaskMgr::Instance();
    // A claim keeps the window open and redraws it with the task that is active afterwards; going
    // to a task closes it.
    if (tasks.HasMainTask() && tasks.mainTaskData.state == 1) {
        tasks.OverMainTask();
        RefreshMainTask();
        return;
    }
    GoToMainTask();
    Close();
}

void GameTaskPanel::GoToMainTask() {
    const MainTaskUseData& m = GameTaskMgr::Instance()->mainTaskData;
    SceneRoot& scene = *SceneRoot::Instance();
    UIManager& ui = *UIManager::Instance();
    // A type without a case does nothing here, and the caller still closes the window. Type 3
    // switches to the production view before it opens the order panel.
    switch (m.type) {
        case 3:
            scene.ShowCreat();
            ui.OpenUI("OrderPanel", ui.topTrans);
            break;
        case 4:
        case 13:
            scene.ShowCreat();
            break;
        case 5:
        case 15:
        case 16:
        case 17:
            RelaxationMgr::Instance()->GoToDecorationTask(m.type, m.aimId);
            break;
        case 26:
            GameControl::Instance()->WorkerBtnClick();
            break;
        case 27:
            scene.ShowCreat();
            ui.OpenUI("RecruitPanel", ui.popTrans);
            break;
        case 30:
            scene.ShowRelaxation();
            break;
        case 19:
            CreatMgr::Instance()->BossOrderBtnClick();
            break;
        default:
            break;
    }
}

void GameTaskPanel::GoToDailyTask(const DailyTaskItem& item) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    UIManager& ui = *UIManager::Instance();
    // Unlike the main tasks, types 3 and 27 open their panel without switching to the production
    // view first.
    switch (item.data.type) {
        case 2:
            SceneRoot::Instance()->ShowRelaxation();
            break;
        case 3:
            ui.OpenUI("OrderPanel", ui.topTrans);
            break;
        case 26:
            GameControl::Instance()->WorkerBtnClick();
            break;
        case 27:
            ui.OpenUI("RecruitPanel", ui.popTrans);
            break;
        default:
            break;  // 12 and the rest: the panel just closes
    }
    Close();
}

bool GameTaskPanel::OnBack() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Close();
    return true;
}

std::vector<std::string> GameTaskPanel::SampleNames() const {
    return {"", "Daily"};
}

bool GameTaskPanel::ShowSample(const std::string& name) {
    if (name.empty()) return true;
    if (name != "Daily") return false;
    // Made-up day: a few tasks done, some claimed, the first box open and the second glowing.
    GameTaskMgr& tasks = *GameTaskMgr::Instance();
    int n = 0;
    // Writes into the manager's own list, so the sample values stay there until that list is
    // changed or rebuilt.
    for (DailyTaskUseData& t : tasks.dailyTaskDataList) {
        // The factor cycles through one, two and three thirds: with aimNum 10 the integer division
        // gives 3, 6 and 10.
        t.pro = std::min(t.aimNum, t.aimNum * (n % 3 + 1) / 3);
        // The first six tasks count as claimed. With aimNum 10 the seventh and eighth, at 3 and 6,
        // stay unfinished and the ninth, at 10, becomes claimable.
        t.state = n < 6 ? 2 : (t.pro >= t.aimNum ? 1 : 0);
        ++n;
    }
    for (size_t i = 0; i < items.size() && i < tasks.dailyTaskDataList.size(); ++i)
        items[i]->SetData(tasks.dailyTaskDataList[i]);
    dailyTaskOverNum = 6;
    activityBar->SetFillAmount(
        DailyTaskItem::BarFill(6, static_cast<int32_t>(tasks.dailyTaskDataList.size())));
    SelectTab(true);
    return true;
}
