/*
 * Fills and runs the panel of one production line: its level and upgrade price, two staff slots,
 * the seats with their batches, and the dishes to start. SetType is the way in; it stores the line
 * number and a copy of its FlowUseData, and the later refreshes and taps read those two. A dish
 * tap travels from the cell to ChooseItemClick, while collecting a seat leads back into
 * RefreshItems, which redraws dishes and then seats. A seat points into the saved line state and
 * runs its own one-second countdown, which must be cancelled when the seat is refilled or hidden.
 */
#include "production/Creat_SelectPanel.h"

#include <algorithm>
#include <cstdio>

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameControl.h"
#include "orders/OrderMgr.h"
#include "production/CreatMgr.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "staff/WorkerMgr.h"
#include "tasks/GuideMgr.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"

namespace {
LocalData& Record() {
    return GameRoot::Instance()->localData();
}

// The staff slots open above this happiness, not at it: with 27 they are still locked, with 28
// they are open.
constexpr int kStaffSoft = 27;
// Cells built once in Awake. A line with fewer dishes hides the rest, and dishes past the tenth
// get no cell.
constexpr int kDishItems = 10;

// Takes null and skips a SetActive that would change nothing, so the refreshes can call it for
// nodes in whatever state they are.
void SetShown(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// The listener keeps a handle instead of the bare owner and asks it at tap time, so a tap is
// dropped once the handle gives null.
template <class T>
void HookButton(engine::Button* button, T* owner, void (T::*fn)()) {
    if (!button) return;
    engine::Handle<T> self(owner);
    button->onClick.AddListener([self, fn] {
        if (T* t = self.get()) (t->*fn)();
    });
}
}  // namespace

// ---- dish item ----

void Creat_SelectPanelItem::Bind() {
    engine::TemplateBinder bind(gameObject());
    enableNode = bind.Object("enableNode");
    lockNode = bind.Object("lockNode");
    lockLevelText = bind.Get<engine::Text>("lockNode/lockLevelText");
    selectNode = bind.Object("selectNode");
    nameText = bind.Get<engine::Text>("enableNode/nameText");
    showImg = bind.Get<engine::Image>("enableNode/showImg");
    showProNumText = bind.Get<engine::Text>("enableNode/showProNumText");
    tuijianObj = bind.Object("enableNode/tuijianObj");
    outFoodTuijianObj = bind.Object("enableNode/outFoodTuijianObj");
    // The button sits on the cell's root, outside enableNode and lockNode, so a locked dish can
    // still be tapped and answers with its unlock level.
    HookButton(gameObject()->GetComponent<engine::Button>(), this, &Creat_SelectPanelItem::SelectBtnClick);
}

// Brings a cell into one of three states: hidden when ac is false, locked when the line's level is
// too low, or open with stock and order marks.
void Creat_SelectPanelItem::SetData(bool ac, const FoodUseData& food, bool isTuijian, int32_t level) {
    SetShown(selectNode, false);
    if (!ac) {
        SetShown(gameObject(), false);
        return;
    }
    // Stored before the lock test, because a tap on a locked cell needs the dish's unlock level
    // for its tip.
    foodData = food;
    lineLevel = level;
    SetShown(gameObject(), true);
    // The unlock level itself is enough: a dish with unlock 3 is locked at level 2 and open at
    // level 3.
    if (level < food.unlock) {
        SetShown(enableNode, false);
        SetShown(lockNode, true);
        lockLevelText->SetText(std::to_string(food.unlock) + "级解锁");
        return;
    }
    SetShown(enableNode, true);
    SetShown(lockNode, false);
    nameText->SetText(food.name);
    ResourcesManager::Instance()->SetSprite(showImg, food.resName);
    const int32_t w = CreatMgr::WarehouseCount(food.id);
    const int32_t t = (OrderMgr::Exists() ? OrderMgr::Instance()->GetTotalAimNumByFoodId(food.id) : 0);
    // Stock against the total demand: 3 in stock with 5 wanted gives a red 3/5, while 5 of 5 is
    // green. Without an OrderMgr the demand counts as 0.
    showProNumText->SetText(std::string(w < t ? "<color=red>" : "<color=green>") + std::to_string(w) +
                            "</color>/" + std::to_string(t));
    SetShown(tuijianObj, isTuijian);
    // An outFoodOrderId of 0 stands for no open takeaway order, so the mark stays hidden. With 4
    // wanted it shows at a stock of 3 and goes at 4.
    const int32_t takeaway = Record().outFoodOrderId != 0 ? (OrderMgr::Exists() ? OrderMgr::Instance()->OutFoodAimNum(food.id) : 0) : 0;
    SetShown(outFoodTuijianObj, takeaway > 0 && w < takeaway);
}

void Creat_SelectPanelItem::SelectBtnClick() {
    if (locked()) {
        TipsPanel::Show("生产线达到" + std::to_string(foodData.unlock) + "级解锁");
        return;
    }
    // The cell holds no pointer to its panel and looks it up instead; the panel knows which line
    // the dish is to be started on.
    if (auto* panel = UIManager::Instance()->GetUI<Creat_SelectPanel>()) panel->ChooseItemClick(foodData.id);
}

// ---- seat item ----

void CreatSelect_seatItem::Bind() {
    engine::TemplateBinder bind(gameObject());
    lockNode = bind.Object("lockNode");
    selectNode = bind.Object("selectNode");
    creatingNode = bind.Object("creatingNode");
    creating_showImg = bind.Get<engine::Image>("creatingNode/showImg");
    creating_numText = bind.Get<engine::Text>("creatingNode/numText");
    creating_timeText = bind.Get<engine::Text>("creatingNode/timeText");
    clearCdNode = bind.Object("clearCdNode");
    clearDiamondNumText = bind.Get<engine::Text>("clearCdNode/numText");
    overNode = bind.Object("overNode");
    HookButton(bind.Get<engine::Button>("clearCdNode"), this, &CreatSelect_seatItem::ClearCdBtnClick);
    HookButton(bind.Get<engine::Button>("overNode"), this, &CreatSelect_seatItem::OverBtnClick);
}

// Redraws the seat from the saved line state. It runs again on each panel refresh, so the old
// countdown is cancelled first and cannot tick beside the new one.
void CreatSelect_seatItem::SetData(int index, int flow) {
    CancelInvoke("OverCd");
    seatIndex = index;
    flowId = flow;
    CreatingObjState* line = CreatMgr::LineState(flow);
    const FlowUseData* data = CreatMgr::Instance()->Flow(flow);
    // Cleared before the lock test, so that on a locked seat the taps and OverCd find null and
    // return.
    state = nullptr;
    // Seats count from 1. If SeatNum gives 2 for the line's level, seats 1 and 2 are usable and
    // seat 3 shows its lock.
    if (!line || !data || data->SeatNum(line->level) < seatIndex) {
        SetShown(lockNode, true);
        for (auto* go : {selectNode, clearCdNode, overNode, creatingNode}) SetShown(go, false);
        return;
    }
    SetShown(lockNode, false);
    SetShown(overNode, false);
    SetShown(clearCdNode, false);
    // Points at the line's own seat record, not at a copy, so taps and countdown ticks see what
    // CreatMgr has changed in it since.
    state = &line->seatsDic[seatIndex];
    if (state->aimFoodId == 0) {
        SetShown(selectNode, true);
        SetShown(creatingNode, false);
        return;
    }
    SetShown(selectNode, false);
    SetShown(creatingNode, true);
    const auto& foods = GameRoot::Instance()->foodBaseDic;
    if (auto food = foods.find(state->aimFoodId); food != foods.end())
        ResourcesManager::Instance()->SetSprite(creating_showImg, food->second.resName);
    creating_numText->SetText(std::to_string(state->num));
    ShowTime();
    // A finished batch needs no ticks. For a running one ShowTime has just drawn the current
    // value, so the first tick can wait a second.
    if (distanceTime > 0) {
        engine::Handle<CreatSelect_seatItem> self(this);
        InvokeRepeating("OverCd", 1, 1, [self] {
            if (self) self->OverCd();
        });
    }
}

// Picks the running or the finished look from the time left. It overwrites distanceTime, which
// OverCd relies on as the value of the previous draw.
void CreatSelect_seatItem::ShowTime() {
    distanceTime = state ? static_cast<int32_t>(CreatMgr::SecondsLeft(*state)) : 0;
    if (distanceTime > 0) {
        SetShown(clearCdNode, true);
        SetShown(overNode, false);
        // The price is worked out from the remaining seconds, so it has to be renewed with each
        // tick, like the clock text.
        clearDiamondNumText->SetText(std::to_string(GameRoot::GetClearCdPrice(distanceTime)));
        creating_timeText->SetText(NumberUtil::UpdateTime(distanceTime));
    } else {
        SetShown(overNode, true);
        SetShown(clearCdNode, false);
        creating_timeText->SetText("完成");
    }
}

void CreatSelect_seatItem::OverCd() {
    if (!state || state->aimFoodId == 0) return;
    // Must be taken before ShowTime replaces distanceTime. It singles out the tick on which the
    // batch finishes: going from 1 to 0 moves guide step 12 on, while a later tick starts at 0 and
    // does nothing.
    const bool wasRunning = distanceTime > 0;
    // Read from the clock, so a countdown that was away in the background is right on return.
    ShowTime();
    if (wasRunning && distanceTime <= 0 && Record().guideStep == 12) GuideMgr::Instance()->GuideStep(13);
}

// Collects a finished batch. The state is tested again here, so the tap does not depend on the
// button having been shown at the right time.
void CreatSelect_seatItem::OverBtnClick() {
    if (!state || CreatMgr::StateOf(*state) != CreatMgr::SeatState::Finished) return;
    CreatMgr::Instance()->CollectSeatWithTip(*state);
    CancelInvoke("OverCd");
    // Redraws this seat even if the lookup below finds no panel. With a panel, RefreshItems also
    // brings the dishes' stock numbers up to date.
    SetData(seatIndex, flowId);
    if (auto* panel = UIManager::Instance()->GetUI<Creat_SelectPanel>()) panel->RefreshItems();
    if (Record().guideStep == 13) GuideMgr::Instance()->GuideStep(14);
}

void CreatSelect_seatItem::ClearCdBtnClick() {
    if (!state) return;
    // On success the time left is read anew at once instead of at the next tick. On failure the
    // seat keeps its look and its countdown goes on.
    if (CreatMgr::Instance()->ClearSeatCd(*state)) {
        SetShown(clearCdNode, false);
        ShowTime();
    }
}

// Stops the ticking while the seat is hidden. Enabling it does not resume the countdown; that
// takes another SetData.
void CreatSelect_seatItem::OnDisable() {
    CancelInvoke("OverCd");
}

// ---- panel ----

void Creat_SelectPanel::Awake() {
    // The paths below have to match the panel's template. Seats and dish cells are created here
    // once and are merely refilled afterwards.
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    titleText1 = bind.Get<engine::Text>("Window/Title/titleText1");
    levelText = bind.Get<engine::Text>("Window/Title/levelText");
    creatNumText = bind.Get<engine::Text>("Window/UpLevel/creatNumText");
    nextCreatNumText = bind.Get<engine::Text>("Window/UpLevel/nextCreatNumText");
    nextCreatTimeReduceText = bind.Get<engine::Text>("Window/UpLevel/nextCreatTimeReduceText");
    goldText = bind.Get<engine::Text>("Window/UpLevel/UpLevelBtn/goldText");
    upCondiText = bind.Get<engine::Text>("Window/UpLevel/upCondiText");
    upLevelTipSpin = bind.Object("Window/UpLevel/UpLevelBtn/upLevelTipSpin");
    handUpLevelSpin = bind.Object("Window/UpLevel/UpLevelBtn/handUpLevelSpin");
    descTipsText = bind.Get<engine::Text>("Window/Dishes/descTipsText");
    handSpin = bind.Object("Window/Dishes/handSpin");
    for (int i = 0; i < 2; ++i) {
        // Slot names count from 1 but the array from 0, so index 0 binds to Slot1 and index 1 to
        // Slot2.
        const std::string slot = "Window/Staff/Slot" + std::to_string(i + 1) + "/";
        WorkerSlot& w = workerSlots[i];
        w.enableWorkerNode = bind.Object(slot + "enableWorkerNode");
        w.noWorkerNode = bind.Object(slot + "noWorkerNode");
        w.lockWorkerNode = bind.Object(slot + "lockWorkerNode");
        w.workerBg = bind.Get<engine::Image>(slot + "enableWorkerNode");
        w.workerImg = bind.Get<engine::Image>(slot + "enableWorkerNode/workerImg");
        w.workerRankImg = bind.Get<engine::Image>(slot + "enableWorkerNode/workerRankImg");
        w.workerLevelText = bind.Get<engine::Text>(slot + "enableWorkerNode/workerLevelText");
    }
    lastBtnObj = bind.Object("Window/lastBtn");
    nextBtnObj = bind.Object("Window/nextBtn");
    helpNode = bind.Object("helpNode");
    helpNode_titleText = bind.Get<engine::Text>("helpNode/Frame/titleText");
    helpImg = bind.Get<engine::Image>("helpNode/Frame/helpImg");

    engine::GameObject* seats = bind.Object("Window/Seats/List");
    for (int i = 0; i < kCreatSeatCount; ++i) {
        engine::GameObject* go = ResourcesManager::Instance()->GetObjInstance("CreatSelect_seatItem", seats);
        // A failed instance ends the loop with a shorter list. The refreshes go by the list's
        // size, so they work with the seats that exist.
        if (!go) break;
        auto* item = go->AddComponent<CreatSelect_seatItem>();
        item->Bind();
        seatItemsObjList.push_back(item);
    }
    engine::GameObject* dishes = bind.Object("Window/Dishes/Grid");
    for (int i = 0; i < kDishItems; ++i) {
        engine::GameObject* go =
            ResourcesManager::Instance()->GetObjInstance("Creat_SelectPanelItem", dishes);
        if (!go) break;
        auto* item = go->AddComponent<Creat_SelectPanelItem>();
        // Has to come before the first SetData, which writes to the bound texts without testing
        // them for null.
        item->Bind();
        normalSelectItemObjList.push_back(item);
    }

    OnClick(bind.Get<engine::Button>("Window/UpLevel/UpLevelBtn"), [this] { UpLevelClick(); });
    OnClick(bind.Get<engine::Button>("Window/lastBtn"), [this] { LastBtnClick(); });
    OnClick(bind.Get<engine::Button>("Window/nextBtn"), [this] { NextBtnClick(); });
    OnClick(bind.Get<engine::Button>("Window/CloseBtn"), [this] { CloseBtnClick(); });
    OnClick(bind.Get<engine::Button>("Window/Title/HelpBtn"), [this] { HelpBtnClick(); });
    OnClick(bind.Get<engine::Button>("helpNode/Frame/CloseBtn"), [this] { CloseHelpBtnClick(); });
    OnClick(bind.Get<engine::Button>("helpNode/Frame/ConfirmBtn"), [this] { CloseHelpBtnClick(); });
    OnClick(bind.Get<engine::Button>("Window/Staff/WorkerBtn"), [this] { WorkerBtnClick(); });
    helpNode->SetActive(false);
}

void Creat_SelectPanel::OnEnter() {
    UIBase::OnEnter();
    engine::Handle<Creat_SelectPanel> self(this);
    Invoke("GuideCheck", 0.1f, [self] {
        if (!self) return;
        // Read when the delay ends, not on entry, so a step reached in between counts. The local
        // copy keeps both tests on the same step, even after the first one has moved the guide.
        const int step = Record().guideStep;
        if (step == 10) GuideMgr::Instance()->GuideStep(11);
        if (step == 22) GuideMgr::Instance()->GuideStep(23);
    });
}

void Creat_SelectPanel::OnExit() {
    // The countdowns belong to the seats and not to the panel, so they are cancelled seat by seat.
    for (CreatSelect_seatItem* item : seatItemsObjList) item->CancelInvoke();
    UIBase::OnExit();
}

// Returns true even when CloseBtnClick refuses to close during guide step 6, so the result does
// not tell whether the panel is gone.
bool Creat_SelectPanel::OnBack() {
    // The help card over the panel closes first, as its own close button would.
    if (helpNode && helpNode->activeSelf()) {
        CloseHelpBtnClick();
        return true;
    }
    CloseBtnClick();
    return true;
}

bool Creat_SelectPanel::ShowSample(const std::string& name) {
    if (!name.empty()) return false;
    if (CreatMgr::Exists()) SetType(1, false, false);
    return true;
}

void Creat_SelectPanel::SetType(int type, bool showGuideHand, bool showUplevelGuideHand) {
    CreatMgr& mgr = *CreatMgr::Instance();
    const FlowUseData* flow = mgr.Flow(type);
    // A line without flow data or below level 1 cannot be shown here. The panel closes and passes
    // the type to the manager before any of its own fields are changed.
    if (!flow || mgr.LineLevel(type) < 1) {
        Close();
        mgr.OpenSelectPanel(type);
        return;
    }
    const LocalData& r = Record();
    selectLineType = type;
    // Both pointing hands need the caller's request and early progress: a main task below 1006 for
    // this one, a line level below 5 for the upgrade hand.
    SetShown(handSpin, r.mainTaskId < 1006 && showGuideHand);
    // Has to be set before the fill and refresh calls below, since they take places, dishes and
    // the flow id from this copy.
    flowData = *flow;
    FillWorkerSlots();
    const int32_t level = mgr.LineLevel(type);
    titleText1->SetText(flowData.name);
    levelText->SetText(NumberUtil::Level(level));
    SetShown(handUpLevelSpin, level < 5 && showUplevelGuideHand);
    // Two ways to be at the top: level 10 and above, or a level at which the price list has ended
    // and Consume gives -1.
    if (level > 9 || flowData.Consume(level) < 0) {
        goldText->SetText("满级");
        upCondiText->SetText("满级");
        upCondiText->SetColor(engine::Color::FromBytes(46, 139, 58));
        SetShown(upLevelTipSpin, false);
    } else {
        upLevelConsume = flowData.Consume(level);
        upLevelCondiSoft = flowData.UnlockSoft(level);
        goldText->SetText(NumberUtil::Numdispose(upLevelConsume, 1));
        upCondiText->SetText(std::to_string(upLevelCondiSoft));
        // Red only while the happiness is short of it, as every condition of the game.
        upCondiText->SetColor(r.soft >= upLevelCondiSoft ? engine::Color::FromBytes(46, 139, 58)
                                                         : engine::Color::FromBytes(192, 57, 43));
        // The hint needs happiness and gold together. With a price of 500 and 499 gold it stays
        // hidden, though the condition text may already be green.
        SetShown(upLevelTipSpin, r.soft >= upLevelCondiSoft && r.gold >= upLevelConsume);
    }
    creatNumText->SetText(std::to_string(flowData.CreatNum(level)));
    // The level doubles as the zero-based index of the next level's entry: at level 3, index 3 is
    // the fourth value, the one for level 4. In a list of 10, level 10 fails the test and the
    // top-level text is shown.
    if (level < static_cast<int32_t>(flowData.creatNumList.size())) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(flowData.time_inter));
        nextCreatTimeReduceText->SetText(buf);
        nextCreatNumText->SetText(std::to_string(flowData.creatNumList[static_cast<size_t>(level)]));
    } else {
        nextCreatTimeReduceText->SetText("满级");
        nextCreatNumText->SetText("满级");
    }
    RefreshItems();
    RefreshChangeState();
}

// Shows one of three nodes per slot: locked, empty or occupied. The lock depends on happiness
// alone and so applies to both slots together.
void Creat_SelectPanel::FillWorkerSlots() {
    const bool open = Record().soft > kStaffSoft;
    for (int i = 0; i < 2; ++i) {
        WorkerSlot& w = workerSlots[i];
        SetShown(w.lockWorkerNode, !open);
        if (!open) {
            SetShown(w.enableWorkerNode, false);
            SetShown(w.noWorkerNode, false);
            continue;
        }
        // A line may list fewer than two places; the slot without a place is treated as one
        // without a worker.
        const Staff* worker =
            static_cast<size_t>(i) < flowData.placeIdList.size()
                ? WorkerMgr::Instance()->GetWorkerByPlace(flowData.placeIdList[static_cast<size_t>(i)])
                : nullptr;
        const bool has = worker != nullptr;
        SetShown(w.enableWorkerNode, has);
        SetShown(w.noWorkerNode, !has);
        if (!has) continue;
        auto* res = ResourcesManager::Instance();
        const std::string rank = worker->rank.str();
        res->SetSprite(w.workerImg, std::to_string(worker->id) + "_half");
        res->SetSprite(w.workerRankImg, rank + "ic");
        res->SetSprite(w.workerBg, rank + "_headic");
        const auto& saved = Record().workerList;
        const auto entry = saved.find(worker->id);
        // Id and rank come from the Staff row, but the level comes from the player's record; a
        // worker with no entry there shows level 0.
        const int32_t level = entry == saved.end() ? 0 : entry->second.level;
        w.workerLevelText->SetText(NumberUtil::Level(level));
    }
}

// Refills dishes and seats from the current stock and orders. The tip is emptied first, so one
// from an earlier fill does not outlast its order.
void Creat_SelectPanel::RefreshItems() {
    descTipsText->SetText("");
    const auto& foods = GameRoot::Instance()->foodBaseDic;
    const int32_t level = CreatMgr::Instance()->LineLevel(selectLineType);
    for (size_t i = 0; i < normalSelectItemObjList.size(); ++i) {
        Creat_SelectPanelItem* item = normalSelectItemObjList[i];
        // A cell past the end of the list and a dish id without a row both end up as end(), and
        // the cell is hidden.
        auto food = i < flowData.lowFoodList.size() ? foods.find(flowData.lowFoodList[i]) : foods.end();
        if (food == foods.end()) {
            item->SetData(false, FoodUseData{}, false, level);
            continue;
        }
        const int32_t a = (OrderMgr::Exists() ? OrderMgr::Instance()->GetAimNumByFoodId(food->second.id) : 0);
        // Judged by GetAimNumByFoodId, while the cell prints GetTotalAimNumByFoodId, so this mark
        // and the red number need not agree.
        const bool recommended = a > 0 && CreatMgr::WarehouseCount(food->second.id) < a;
        // There is one tip for all dishes, so with several recommended the last in list order
        // stays on screen.
        if (recommended) descTipsText->SetText("有订单需要" + std::to_string(a) + "个" + food->second.name);
        item->SetData(true, food->second, recommended, level);
    }
    RefreshSeats();
}

void Creat_SelectPanel::RefreshSeats() {
    // List index 0 holds seat 1, as the seat records and SeatNum count from 1.
    for (size_t i = 0; i < seatItemsObjList.size(); ++i)
        seatItemsObjList[i]->SetData(static_cast<int>(i) + 1, flowData.id);
}

void Creat_SelectPanel::RefreshChangeState() {
    CreatMgr& mgr = *CreatMgr::Instance();
    SetShown(lastBtnObj, selectLineType != 1);
    SetShown(nextBtnObj, selectLineType < 3 && mgr.LineLevel(selectLineType + 1) > 0);
}

void Creat_SelectPanel::ChooseItemClick(int32_t foodId) {
    // Any result but Started leaves the panel as it was. After a start the refresh is needed to
    // show the new batch in its seat.
    if (CreatMgr::Instance()->ChooseFood(selectLineType, foodId) != CreatMgr::ChooseResult::Started) return;
    SetShown(handSpin, false);
    RefreshItems();
}

void Creat_SelectPanel::UpLevelClick() {
    CreatMgr& mgr = *CreatMgr::Instance();
    // Anything but Done keeps the panel open and unchanged. After an upgrade it closes, so the
    // level and price texts are not redrawn here.
    if (mgr.UpLevelLine(selectLineType, this) != CreatMgr::UpLevelResult::Done) return;
    SetShown(handUpLevelSpin, false);
    UIManager::Instance()->CloseUI(this);
}

void Creat_SelectPanel::LastBtnClick() {
    if (selectLineType <= 1) return;
    // Called for the line being left, so it has to come before SetType replaces selectLineType.
    CreatMgr::Instance()->CheckBoxState(selectLineType);
    SetType(selectLineType - 1, false, false);
}

void Creat_SelectPanel::NextBtnClick() {
    // Repeats the condition of the arrow's visibility at tap time, so SetType is not sent to a
    // locked line from here.
    if (selectLineType >= 3 || CreatMgr::Instance()->LineLevel(selectLineType + 1) < 1) return;
    CreatMgr::Instance()->CheckBoxState(selectLineType);
    SetType(selectLineType + 1, false, false);
}

// OnBack ends here too, so the block at guide step 6 holds for both ways out. Step 14 moves on
// before the panel closes.
void Creat_SelectPanel::CloseBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    const int step = Record().guideStep;
    if (step == 6) {
        TipsPanel::Show("新手引导中");
        return;
    }
    if (step == 14) GuideMgr::Instance()->GuideStep(15);
    CreatMgr::Instance()->CheckBoxState(selectLineType);
    UIManager::Instance()->CloseUI(this);
}

void Creat_SelectPanel::HelpBtnClick() {
    helpNode_titleText->SetText(flowData.name);
    const size_t i = static_cast<size_t>(std::clamp(selectLineType, 1, 3) - 1);
    ResourcesManager::Instance()->SetSprite(helpImg, helpShowSpList[i]);
    helpNode->SetActive(true);
}

void Creat_SelectPanel::CloseHelpBtnClick() {
    helpNode->SetActive(false);
}

void Creat_SelectPanel::WorkerBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    auto* ui = UIManager::Instance();
    // The message goes out only if WorkerPanel did open, whereas this panel closes in either case.
    if (UIBase* panel = ui->OpenUI("WorkerPanel", ui->popTrans)) ui->Dispatch(panel->uiName, 1);
    ui->CloseUI(this);
}

void Creat_SelectPanel::ConfirmBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
}

float Creat_SelectPanel::ReduceCreatTimeByWoker() const {
    return CreatMgr::Instance()->ReduceCreatTimeByWoker(flowData);
}

int32_t Creat_SelectPanel::AddCreatNumByWoker() const {
    return CreatMgr::Instance()->AddCreatNumByWoker(flowData);
}

// Workers' value is added to 1 and the card benefit subtracted, with kMinTimeFactor as the floor.
// For -0.1 and 0.2 the factor is 0.7, if the floor is lower; a foodTime of 2 and a time_init of 30
// then give 42.
float Creat_SelectPanel::GetRealCreatTime(float foodTime) const {
    const double factor = std::max(static_cast<double>(1 + ReduceCreatTimeByWoker()) -
                                       GameControl::Instance()->GetCardBenefitByRewardId(3),
                                   CreatMgr::kMinTimeFactor);
    return static_cast<float>(factor *
                              static_cast<double>(foodTime * static_cast<float>(flowData.time_init)));
}
