/*
 * Runs the production lines. A seat stores its dish, amount, start time and needed seconds in the
 * save record, and its state is computed from these whenever it is asked for. ChooseFood fills a
 * seat, OverFoodBySeat empties it into the warehouse, and UpLevelLine and UnlockCreatLine raise
 * levels. Awake builds the flow table and then the scene, and Start begins a check each second
 * that turns seat states into what the line views show. Upgrade and unlock clips report their end
 * through one shared handler, which refreshes the view and, for an unlock, also raises the level.
 */
#include "production/CreatMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>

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
#include "game/SceneRoot.h"
#include "production/CreatLineObj.h"
#include "production/CreatLinks.h"
#include "production/CreatPanel.h"
#include "production/Creat_SelectPanel.h"
#include "save/LocalData.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "staff/WorkerMgr.h"
#include "tasks/GameTaskMgr.h"
#include "tasks/GuideMgr.h"
#include "tasks/GuidePanel.h"
#include "ui/PopTips.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"

namespace {
LocalData& Record() {
    return GameRoot::Instance()->localData();
}

// Drops the fraction, so 12.9 becomes 12. The negated test also turns NaN into 0. The upper bound
// is needed because converting a float beyond the int32 range is undefined; as a float the limit
// rounds up to 2147483648, the first value that no longer fits.
int32_t TruncateSeconds(float v) {
    if (!(v > 0)) return 0;
    if (v >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

void ShowShortage(PopTipsType type, UIBase* from) {
    auto* ui = UIManager::Instance();
    if (auto* pop = ui->OpenUI<PopTips>("", ui->popTrans)) pop->SetData(type, from);
}

std::string SoftGateTip(int gate) {
    return "愉悦度达到" + std::to_string(gate) + "解锁，快去升级澡堂吧！";
}

const char* kSceneTemplate = "CreatScene";

// Runs fn on every click for as long as the manager lives.
void Hook(engine::Button* button, CreatMgr* mgr, std::function<void(CreatMgr&)> fn) {
    if (!button) return;
    engine::Handle<CreatMgr> self(mgr);
    button->onClick.AddListener([self, fn = std::move(fn)] {
        if (CreatMgr* m = self.get()) fn(*m);
    });
}
}  // namespace

// ---- record ----

void CreatMgr::NewGame(LocalData& r, const Data& d) {
    const bool gm = GameRoot::Instance() && GameRoot::Instance()->configMgr.GM;
    r.wareHouseData.clear();
    for (const Food& row : d.foodBaseDatas) r.wareHouseData[row.fid] = 0;
    r.creatingStateList.clear();
    for (int32_t line = 0; line < kCreatLineCount; ++line) {
        CreatingObjState state;
        for (int32_t seat = 1; seat <= kCreatSeatCount; ++seat) state.seatsDic[seat] = CreatingSeatState{};
        state.level = gm ? GameRules::kGmLineLevel : (line == 0 ? 1 : 0);
        r.creatingStateList.push_back(state);
    }
    r.lastQuickCreatStarTime = NumberUtil::LongAgo();
}

void CreatMgr::Repair(LocalData& r, const Data& d) {
    // Amounts already in the record are kept and dishes it lacks are added at 0. OverFoodBySeat
    // depends on this, since it refuses to collect a dish that has no warehouse entry.
    for (const Food& row : d.foodBaseDatas)
        if (!r.wareHouseData.contains(row.fid)) r.wareHouseData.Add(row.fid, 0);
    // An edited or truncated record still gets three lines of five seats within the level range.
    while (r.creatingStateList.size() < static_cast<size_t>(kCreatLineCount)) {
        Log::PrintErr("存档的生产线不足三条，补上未解锁的生产线");
        r.creatingStateList.emplace_back();
    }
    for (CreatingObjState& line : r.creatingStateList) {
        for (int32_t seat = 1; seat <= kCreatSeatCount; ++seat)
            if (!line.seatsDic.contains(seat)) line.seatsDic.Add(seat, CreatingSeatState{});
        line.level = std::clamp(line.level, 0, kCreatMaxLevel);
    }
    if (r.creatingStateList[0].level < 1) r.creatingStateList[0].level = 1;
}

// ---- seats ----

CreatMgr::SeatState CreatMgr::StateOf(const CreatingSeatState& seat) {
    // A dish id of 0 is the only mark of an empty seat. With a needTime of 60, 59 elapsed seconds
    // still mean producing and 60 mean finished. Setting needTime to 0 therefore finishes a batch
    // without touching its start time, which is how ClearSeatCd works.
    if (seat.aimFoodId == 0) return SeatState::Empty;
    return NumberUtil::SecondsSince(seat.startTime) < seat.needTime ? SeatState::Producing
                                                                    : SeatState::Finished;
}

int64_t CreatMgr::SecondsLeft(const CreatingSeatState& seat) {
    if (seat.aimFoodId == 0 || seat.needTime <= 0) return 0;
    return NumberUtil::SecondsLeft(seat.startTime, seat.needTime);
}

// Lines count from 1 and the list from 0. The result points into the record itself, so a write
// through it changes what the next SaveData stores. Lines outside the list give null.
CreatingObjState* CreatMgr::LineState(int line) {
    auto& list = Record().creatingStateList;
    if (line < 1 || static_cast<size_t>(line) > list.size()) return nullptr;
    return &list[static_cast<size_t>(line - 1)];
}

// Null for a line whose row is absent or was rejected by BuildFlows, so callers have to test the
// result.
const FlowUseData* CreatMgr::Flow(int line) const {
    auto it = flowUseDataDic.find(line);
    return it == flowUseDataDic.end() ? nullptr : &it->second;
}

int32_t CreatMgr::LineLevel(int line) const {
    const CreatingObjState* s = LineState(line);
    return s ? s->level : 0;
}

// ---- formulas ----

namespace {
// Single-precision sum of the benefits of the workers of one staff type at the line's places.
float LineStaffBenefit(const FlowUseData& flowData, int32_t staffType) {
    // Only workers standing at this line's own places count, and only those of the wanted type.
    // Places without a worker add nothing.
    WorkerMgr& workers = *WorkerMgr::Instance();
    float sum = 0;
    for (int32_t place : flowData.placeIdList) {
        const Staff* worker = workers.GetWorkerByPlace(place);
        if (worker && worker->type == staffType) sum += workers.GetBenefitByWorkerId(worker->id);
    }
    return sum;
}
}  // namespace

// GetRealCreatTime adds this sum to 1, so the sign matters: a total of -0.2 shortens the time by a
// fifth and a positive total lengthens it.
float CreatMgr::ReduceCreatTimeByWoker(const FlowUseData& flowData) const {
    return LineStaffBenefit(flowData, 3);
}

int32_t CreatMgr::AddCreatNumByWoker(const FlowUseData& flowData) const {
    return TruncateSeconds(LineStaffBenefit(flowData, 5));
}

float CreatMgr::GetRealCreatTime(int32_t foodId) const {
    const auto& foods = GameRoot::Instance()->foodBaseDic;
    auto food = foods.find(foodId);
    if (food == foods.end()) {
        Log::PrintErr("没有这个食物: " + std::to_string(foodId));
        return 0;
    }
    const FlowUseData* flow = Flow(food->second.flow);
    if (!flow) {
        Log::PrintErr("食物" + std::to_string(foodId) +
                      "的生产线不存在: " + std::to_string(food->second.flow));
        return 0;
    }
    const float staff = ReduceCreatTimeByWoker(*flow);
    const double card = GameControl::Instance()->GetCardBenefitByRewardId(3);
    // Staff and card benefits add up rather than multiply: staff -0.2 and card 0.1 give 1 - 0.2 -
    // 0.1 = 0.7, so a unit time of 30 seconds becomes about 21. The lower bound keeps large
    // benefits from bringing the time to zero or below.
    const double factor = std::max(static_cast<double>(1 + staff) - card, kMinTimeFactor);
    const float unit = food->second.time * static_cast<float>(flow->time_init);
    return static_cast<float>(factor * static_cast<double>(unit));
}

int32_t CreatMgr::GetCreatNum(int line) const {
    const FlowUseData* flow = Flow(line);
    if (!flow) return 0;
    const double card = GameControl::Instance()->GetCardBenefitByRewardId(5);
    // Converting NaN, infinity or a huge double to an integer is undefined, hence the test and the
    // clamp. The card fraction is dropped separately from the staff fraction, so 0.9 from each
    // adds no dish.
    const int32_t cards = std::isfinite(card) ? static_cast<int32_t>(std::clamp(card, -1e6, 1e6)) : 0;
    return flow->CreatNum(LineLevel(line)) + AddCreatNumByWoker(*flow) + cards;
}

int32_t CreatMgr::GetBatchNeedTime(int32_t foodId, int32_t num) const {
    // The time covers the whole batch and is truncated last: 4.5 seconds a dish times 5 dishes is
    // 22.5, halved to 11.25 during quick production and stored as 11. The seat keeps this result,
    // so later changes of staff or cards do not alter a running batch.
    float t = GetRealCreatTime(foodId) * static_cast<float>(num);
    if (IsQuickCreat()) t *= 0.5f;
    return TruncateSeconds(t);
}

// ---- batches ----

CreatMgr::ChooseResult CreatMgr::ChooseFood(int line, int32_t foodId) {
    CreatingObjState* state = LineState(line);
    const FlowUseData* flow = Flow(line);
    auto& foods = GameRoot::Instance()->foodBaseDic;
    auto food = foods.find(foodId);
    // The dish has to belong to this very line and the line has to be unlocked; a mismatch is
    // logged and leaves the record as it was.
    if (!state || !flow || state->level < 1 || food == foods.end() || food->second.flow != line) {
        Log::PrintErr("不能在生产线" + std::to_string(line) + "生产食物" + std::to_string(foodId));
        return ChooseResult::Refused;
    }
    const int32_t usable = flow->SeatNum(state->level);
    CreatingSeatState* seat = nullptr;
    // Takes the lowest seat that is not producing and lies within the number the level allows. A
    // finished seat counts as free: with two usable seats, the first producing and the second
    // finished, the second is chosen and its dishes are collected below.
    for (int32_t i = 0; i < kCreatSeatCount; ++i) {
        CreatingSeatState& s = state->seatsDic[i + 1];
        if (StateOf(s) == SeatState::Producing) continue;
        if (i < usable) {
            seat = &s;
            break;
        }
    }
    if (!seat) {
        TipsPanel::Show("没有空位了，请升级生产线后再试");
        return ChooseResult::NoSeat;
    }
    // Collecting reads the old dish and amount and then clears the seat, so it has to happen
    // before the new batch is written into the same fields.
    if (StateOf(*seat) == SeatState::Finished) CollectSeatWithTip(*seat);
    // The amount is fixed here and stored with the batch. A line upgrade during production changes
    // the next batch, not this one.
    const int32_t num = GetCreatNum(line);
    seat->aimFoodId = foodId;
    seat->num = num;
    seat->startTime = NumberUtil::GetCurTimeSeconds();
    seat->needTime = GetBatchNeedTime(foodId, num);
    GameRoot::Instance()->SaveData();
    if (Record().guideStep == 11) CreatLinks::Get().GuideStep(12);
    // Updates the bubble at once instead of waiting for the next check, up to a second later.
    CheckBoxState(line);
    return ChooseResult::Started;
}

// Moves the seat's dishes into the warehouse and clears the seat. It does not look at the timer,
// so a caller has to make sure that the batch is finished. The result is false when nothing was
// collected.
bool CreatMgr::OverFoodBySeat(CreatingSeatState& state) {
    LocalData& r = Record();
    if (state.aimFoodId == 0) return false;
    auto entry = r.wareHouseData.find(state.aimFoodId);
    // Leaving here, before anything is changed, keeps the batch in its seat.
    if (entry == r.wareHouseData.end()) {
        Log::PrintErr("仓库里没有食物" + std::to_string(state.aimFoodId) + "，不能收取");
        return false;
    }
    AudioMgr::Instance()->PlaySfx(AudioMgr::PickupFood);
    const int32_t num = std::max(state.num, 0);
    int32_t total;
    // The builtin reports overflow instead of letting the sum run into undefined behaviour, and
    // the stock then stays at the maximum: 2147483000 plus 1000 becomes 2147483647. The daily
    // counter below is capped in the same way.
    if (__builtin_add_overflow(entry->second, num, &total)) total = std::numeric_limits<int32_t>::max();
    entry->second = total;
    GameTaskMgr& tasks = *GameTaskMgr::Instance();
    // One batch can count twice: always towards producing any dish, and also towards the aimed
    // dish when its id matches the current main task.
    tasks.ProgressMainTask(kMainTaskCreatAny, num);
    if (state.aimFoodId == tasks.mainTaskData.aimId) tasks.ProgressMainTask(kMainTaskCreatAim, num);
    if (__builtin_add_overflow(r.dailyTask_creatFoodNum, num, &r.dailyTask_creatFoodNum))
        r.dailyTask_creatFoodNum = std::numeric_limits<int32_t>::max();
    GameRoot::Instance()->SaveData();
    if (auto* panel = UIManager::Instance()->GetUI<CreatPanel>()) {
        panel->CheckOrderRedHot();
        panel->CheckMaxOrderRedHot();
    }
    if (r.soft > kBossOrderSoft) CreatLinks::Get().CheckBossOrderRedHot();
    // Cleared only now because the warehouse lookup and the task comparison above need the id.
    // From here on StateOf reports the seat as empty.
    state.aimFoodId = 0;
    state.num = 0;
    state.needTime = 0;
    GameRoot::Instance()->SaveData();
    return true;
}

bool CreatMgr::CollectSeatWithTip(CreatingSeatState& state) {
    if (state.aimFoodId == 0) return false;
    const auto& foods = GameRoot::Instance()->foodBaseDic;
    auto food = foods.find(state.aimFoodId);
    // The message is built first because OverFoodBySeat resets the amount and the dish id. An
    // unknown dish shows its amount without a name.
    TipsPanel::Show("收取+" + std::to_string(state.num) + (food == foods.end() ? "" : food->second.name));
    return OverFoodBySeat(state);
}

bool CreatMgr::ClearSeatCd(CreatingSeatState& state) {
    if (StateOf(state) != SeatState::Producing) return false;
    // Read before needTime is zeroed, since SecondsLeft answers 0 from then on. The 64-bit value
    // is capped when it is passed on because the price function receives 32 bits.
    const int64_t left = SecondsLeft(state);
    const int32_t price = GameRoot::GetClearCdPrice(
        static_cast<int32_t>(std::min<int64_t>(left, std::numeric_limits<int32_t>::max())));
    GameRoot& root = *GameRoot::Instance();
    if (root.localData().rareDiamond < price) {
        ShowShortage(PopTipsType::Diamond, nullptr);
        return false;
    }
    // Zero needed seconds make the batch finished, but its dishes stay in the seat until they are
    // collected.
    state.needTime = 0;
    root.localData().rareDiamond -= price;
    root.NotifyCurrencyChanged();
    // Saved at once, so the finished seat and its price reach the file together.
    root.SaveData();
    return true;
}

CreatMgr::UpLevelResult CreatMgr::UpLevelLine(int line, UIBase* from) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    CreatingObjState* state = LineState(line);
    const FlowUseData* flow = Flow(line);
    // Level 0 is refused here because a locked line is opened through UnlockClick, which asks for
    // soft but takes no gold.
    if (!state || !flow || state->level < 1) return UpLevelResult::Refused;
    const int32_t level = state->level;
    if (level > 9) {
        TipsPanel::Show("已经达到最高级");
        return UpLevelResult::MaxLevel;
    }
    // Price and gate are looked up by the level being left, so an upgrade from 4 to 5 reads entry
    // 4. A negative value means the table has no such step.
    const int64_t price = flow->Consume(level);
    const int32_t need = flow->UnlockSoft(level);
    if (price < 0 || need < 0) {
        Log::PrintErr("生产线" + std::to_string(line) + "没有" + std::to_string(level + 1) + "级的配置");
        return UpLevelResult::Refused;
    }
    LocalData& r = Record();
    // Soft is tested before gold, so a player short of both is told about soft alone.
    if (r.soft < need) {
        ShowShortage(PopTipsType::Soft, from);
        return UpLevelResult::NeedSoft;
    }
    if (r.gold < price) {
        ShowShortage(PopTipsType::Gold, from);
        return UpLevelResult::NeedGold;
    }
    // Raised before ReduceGold, whose save then holds the new level and the lower balance
    // together. The main task is refreshed after both, and the line view takes on its new look
    // when the upgrade clip ends.
    state->level = level + 1;
    PlayUpLevelCreatLine(line);
    SDKMgr::Instance()->Report("kivaro_game_line", "{ \"liname\": \"" + flow->name + "\", \"linlev\": " +
                                                       std::to_string(state->level) + "}");
    // ReduceGold saves at once: a level paid for is never lost to a closed game.
    GameRoot::Instance()->ReduceGold(price);
    GameTaskMgr::Instance()->RefreshMainTask();
    if (r.guideStep == 23 && CreatLinks::Get().GuidePanelOpen()) CreatLinks::Get().CloseGuidePanel();
    return UpLevelResult::Done;
}

// ---- quick production ----

bool CreatMgr::IsQuickCreat() {
    if (!GameRoot::Instance()->data) return false;
    const int64_t d = NumberUtil::GetCurTimeSeconds() - Record().lastQuickCreatStarTime;
    // The lower bound rejects a start time in the future, as happens when the device clock is set
    // back; without it the bonus would run until the clock had caught up.
    return d >= 0 && d < kQuickCreatSeconds;
}

int32_t CreatMgr::QuickCreatTimeLeft() {
    if (!IsQuickCreat()) return 0;
    return static_cast<int32_t>(kQuickCreatSeconds -
                                (NumberUtil::GetCurTimeSeconds() - Record().lastQuickCreatStarTime));
}

void CreatMgr::StartQuickCreat() {
    LocalData& r = Record();
    r.lastQuickCreatStarTime = NumberUtil::GetCurTimeSeconds();
    // Halves the full time of each occupied seat, not the rest of it: a batch of 100 seconds with
    // 60 already passed now needs 50 and is finished at once. Batches started later are halved in
    // GetBatchNeedTime instead, so neither kind is missed.
    for (CreatingObjState& line : r.creatingStateList)
        for (auto& [key, seat] : line.seatsDic)
            if (seat.aimFoodId != 0) seat.needTime /= 2;
    GameRoot::Instance()->SaveData();
    GameTaskMgr::Instance()->ProgressMainTask(kMainTaskQuickCreat, 1);
    ApplyAnimationSpeed();
    // Shows batches that the halving has just finished without waiting for the next timed check.
    CheckCreat();
}

void CreatMgr::ApplyAnimationSpeed() {
    const float speed = IsQuickCreat() ? 2.0f : 1.0f;
    // Remembers which pace the views were last given, so CheckCreat can tell when the period has
    // run out and calls this only on a change.
    quickShown_ = speed > 1;
    GameControl& control = *GameControl::Instance();
    control.isQuickCreat = quickShown_;
    control.creatAniFpsRate = speed;
    for (CreatLineObj* obj : creatLineObjs)
        if (obj) obj->SetSpeed(speed);
}

// ---- the screen ----

// Production's tutorial moments call the tutorial's steps; the tutorial reaches back through its links.
void CreatMgr::LinkGuide() {
    // Only the tutorial's entries are filled in here. The order and tool entries are left as they
    // are and answer with their fallbacks until their own subsystems set them.
    CreatLinks& links = CreatLinks::Get();
    links.guideStep = [](int step) { GuideMgr::Instance()->GuideStep(step); };
    links.guidePanelOpen = [] { return GuideMgr::Instance()->PanelOpen(); };
    links.closeGuidePanel = [] { GuideMgr::Instance()->CloseGuide(); };
    links.showGuideLockNode = [] { GuideMgr::Instance()->Panel()->ShowLockNode(); };
    GuideMgr::Links& guide = GuideMgr::links();
    // Captures nothing and looks the manager up when called, because the tutorial can hold this
    // callback for longer than the manager exists.
    guide.showMaxOrderBtn = [] {
        if (CreatMgr::Exists() && CreatMgr::Instance()->maxOrderBtn) CreatMgr::Instance()->maxOrderBtn->SetActive(true);
    };
    guide.playRecruitUnlock = [] {
        if (auto* panel = UIManager::Instance()->GetUI<CreatPanel>()) panel->PlayRecruitUnlock();
    };
}

void CreatMgr::Awake() {
    // The order of these steps matters. The line views made by BuildScene call
    // CreatMgr::Instance() during their Setup, so the singleton's own Awake goes first. Each view
    // also receives a copy of its flow data, so BuildFlows has to run before BuildScene.
    MonoSingleton<CreatMgr>::Awake();
    BuildFlows();
    BuildScene();
    GameControl& control = *GameControl::Instance();
    control.creat = sceneRoot;
    SceneRoot::Instance()->setUpCreatSelect = [](int32_t lineType) {
        if (auto* panel = UIManager::Instance()->GetUI<Creat_SelectPanel>())
            panel->SetType(lineType, false, false);
    };
    LinkGuide();
    engine::Handle<CreatMgr> self(this);
    // An event that arrives while CreatPanel is not on show is dropped, not kept for later.
    control.creatEventTriggered.AddListener([self](int32_t id) {
        auto* ui = UIManager::Instance();
        if (!self || ui->GetUIState<CreatPanel>() != UIState::Show) return;
        ui->GetUI<CreatPanel>()->TriggerRelaxEventById(id);
    });
    control.saveBankChanged.AddListener([self] {
        if (!self) return;
        if (auto* panel = UIManager::Instance()->GetUI<CreatPanel>()) panel->CheckSaveBankRedHot();
    });
    // A quick period from the saved record may still be running, so the pace is applied once the
    // line views exist.
    ApplyAnimationSpeed();
}

void CreatMgr::BuildFlows() {
    flowUseDataDic.clear();
    GameRoot& root = *GameRoot::Instance();
    static const std::vector<Food> kNoFoods;
    for (const ::Flow& row : root.ExcelData().flowBaseDatas) {
        auto foods = root.foodDicData.find(row.id);
        // Each row is caught separately, so a bad one costs its own line and the rest still load.
        // A second row with the same id replaces the first.
        try {
            flowUseDataDic.insert_or_assign(
                row.id,
                FlowUseData::FromRow(row, foods == root.foodDicData.end() ? kNoFoods : foods->second));
        } catch (const FlowDataError& e) {
            Log::PrintErr(e.what());
        }
    }
}

void CreatMgr::BuildScene() {
    auto* ui = UIManager::Instance();
    ui->CanvasTrans();
    engine::GameObject* parent = ui->creatBase ? ui->creatBase->gameObject() : nullptr;
    sceneRoot = ResourcesManager::Instance()->GetObjInstance(kSceneTemplate, parent);
    // Without the scene the list of line views stays empty. GetCreatLineObj then answers null and
    // the checks made each second skip the drawing.
    if (!sceneRoot) {
        Log::PrintErr("生产场景没有建成: " + std::string(kSceneTemplate));
        return;
    }
    sceneRoot->transform()->StretchToParent();
    engine::TemplateBinder bind(sceneRoot);
    order1 = bind.Object("order1");
    order2 = bind.Object("order2");
    order3 = bind.Object("order3");
    // These are the same Line objects that receive a CreatLineObj in the loop below. They are kept
    // separately so that UnlockCreatLine can switch them on.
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
    outFoodOrderBtn = bind.Object("outFoodOrderBtn");
    outFoodOrderSpin = bind.Get<engine::ClipAnimator>("outFoodOrderBtn/Spin");
    outFoodCdText = bind.Get<engine::Text>("outFoodOrderBtn/CdText");
    maxOrderBtn = bind.Object("maxOrderBtn");
    laoshu = bind.Object("laoshuPath/laoshu");
    taiTuziTx = bind.Object("taiTuziTx");
    maxHandBookTXList.clear();
    for (int i = 1; i <= 5; ++i)
        maxHandBookTXList.push_back(bind.Object("maxHandBookTX" + std::to_string(i)));
    Tool_liugenghong = bind.Object("Tool_liugenghong");

    creatLineObjs.clear();
    engine::GameObject* areas[] = {order1, order2, order3};
    for (int line = 1; line <= kCreatLineCount; ++line) {
        engine::GameObject* lineObj = bind.Object("order" + std::to_string(line) + "/Line");
        auto* view = lineObj->AddComponent<CreatLineObj>();
        const FlowUseData* flow = Flow(line);
        // A line without flow data still gets a view with default data, so the position in
        // creatLineObjs stays line - 1 for all three.
        view->Setup(line, flow ? *flow : FlowUseData{});
        creatLineObjs.push_back(view);
        Hook(areas[line - 1]->GetComponent<engine::Button>(), this,
             [line](CreatMgr& m) { m.ClickCreatLine(line); });
    }
    Hook(bind.Get<engine::Button>("unlock1"), this, [](CreatMgr& m) { m.UnlockClick("kaoyaLock"); });
    Hook(bind.Get<engine::Button>("unlock2"), this, [](CreatMgr& m) { m.UnlockClick("baomihuaLock"); });
    Hook(bind.Get<engine::Button>("bossOrderBtn"), this, [](CreatMgr& m) { m.BossOrderBtnClick(); });
    Hook(bind.Get<engine::Button>("outFoodOrderBtn"), this, [](CreatMgr& m) { m.OutfoodOrderBtnClick(); });
    Hook(bind.Get<engine::Button>("maxOrderBtn"), this, [](CreatMgr& m) { m.MaxOrderBtnClick(); });
    Hook(bind.Get<engine::Button>("taiTuziTx"), this, [](CreatMgr& m) { m.OpenSaveBank(); });
    Hook(bind.Get<engine::Button>("laoshuPath/laoshu"), this, [](CreatMgr& m) { m.LaoshuClick(); });

    engine::Handle<CreatMgr> self(this);
    for (int line = 1; line <= kCreatLineCount; ++line)
        LineSpin(line)->Complete.AddListener([self, line](const engine::TrackEntry&) {
            if (!self) return;
            if (self->pendingUnlock_ == line)
                self->OnUnlockAnimationDone(line);
            else
                self->OnUpLevelAnimationDone(line);
        });

    bossOrderBtn_numNode->gameObject()->SetActive(Record().soft > kBossOrderSoft);
    RefreshCreatLine();
    CheckToolsUse();
    // Gives each bubble a defined pose at once. The first CheckCreat, which Start schedules
    // without delay, replaces it with the real state.
    for (CreatLineObj* obj : creatLineObjs) obj->SetStatus(CreatLineObj::Status::Empty);
    RefreshUnlockCondiShow();
}

void CreatMgr::Start() {
    engine::Handle<CreatMgr> self(this);
    InvokeRepeating("CheckCreat", 0, 1, [self] {
        if (self) self->CheckCreat();
    });
    LaoshuMove();
}

void CreatMgr::OnDisable() {
    CancelInvoke();
    // The walk renews itself at the end of each leg, so it has to be stopped explicitly.
    if (laoshu) engine::tween::Kill(laoshu->transform());
}

void CreatMgr::ShowScene(bool show) {
    if (sceneRoot) sceneRoot->SetActive(show);
}

void CreatMgr::CheckCreat() {
    const bool quick = IsQuickCreat();
    // The quick period ends by the clock alone and nothing announces it, so this check is what
    // brings the animations back to normal pace.
    if (quick != quickShown_) ApplyAnimationSpeed();
    for (int line = 1; line <= kCreatLineCount; ++line) {
        CheckBoxState(line);
        const CreatingObjState* state = LineState(line);
        // The machine looks only at producing seats while the bubble puts finished ones first. A
        // line with one seat of each kind therefore shows the ready bubble over a working machine.
        bool producing = false;
        if (state)
            for (const auto& [key, seat] : state->seatsDic)
                producing |= StateOf(seat) == SeatState::Producing;
        if (CreatLineObj* obj = GetCreatLineObj(line)) obj->SetWorking(producing);
    }
}

void CreatMgr::CheckBoxState(int line) {
    const CreatingObjState* state = LineState(line);
    CreatLineObj* obj = GetCreatLineObj(line);
    if (!state || !obj) return;
    // One finished seat is enough for Ready, even when the others are still producing, because
    // there is something to collect. Producing needs an occupied seat and none finished.
    bool finished = false, occupied = false;
    for (const auto& [key, seat] : state->seatsDic) {
        const SeatState s = StateOf(seat);
        finished |= s == SeatState::Finished;
        occupied |= s != SeatState::Empty;
    }
    obj->SetStatus(finished   ? CreatLineObj::Status::Ready
                   : occupied ? CreatLineObj::Status::Producing
                              : CreatLineObj::Status::Empty);
}

bool CreatMgr::ClickCreatLine(int line) {
    CreatingObjState* state = LineState(line);
    if (!state || state->level < 1) return false;
    // One click empties all finished seats of the line. Only a click that collects nothing is
    // passed on to the scene, and the return value tells the two cases apart.
    bool collected = false;
    for (auto& [key, seat] : state->seatsDic)
        if (StateOf(seat) == SeatState::Finished) collected |= OverFoodBySeat(seat);
    if (collected) {
        if (auto* panel = UIManager::Instance()->GetUI<CreatPanel>()) panel->PlayReward(line);
        // The bubble is set to Empty and then worked out again, so a line with batches still
        // running goes back to the producing clip.
        if (CreatLineObj* obj = GetCreatLineObj(line)) obj->SetStatus(CreatLineObj::Status::Empty);
        CheckBoxState(line);
        return true;
    }
    SceneRoot::Instance()->ClickCreat(line);
    return false;
}

void CreatMgr::OpenSelectPanel(int line, bool showGuideHand, bool showUplevelGuideHand) {
    if (LineLevel(line) < 1) {
        // Orders and tasks can ask for a line that is still locked: show its lock instead.
        Log::Print("生产线" + std::to_string(line) + "还没有解锁");
        ShowScene(true);
        engine::GameObject* lock = line == 2 ? unlock1 : unlock2;
        if (lock) {
            lock->SetActive(true);
            auto* t = lock->transform();
            engine::tween::Kill(t, true);
            // Resets the size so that a repeated call does not start its pulse from a half-grown
            // lock. The four yoyo loops then run up, down, up and down in 0.6 seconds; an even
            // number is needed to end at the normal size.
            t->SetLocalScale({1, 1, 1});
            engine::tween::Scale(t, 1.12f, 0.15f)->SetLoops(4, engine::tween::LoopType::Yoyo).SetTarget(t);
        }
        TipsPanel::Show("愉悦度达到" + std::to_string(Flow(line) ? Flow(line)->UnlockSoft(0) : 0) +
                        "解锁，快去升级澡堂吧！");
        return;
    }
    auto* ui = UIManager::Instance();
    if (auto* panel = ui->OpenUI<Creat_SelectPanel>("", ui->topTrans))
        panel->SetType(line, showGuideHand, showUplevelGuideHand);
}

CreatLineObj* CreatMgr::GetCreatLineObj(int line) const {
    if (line < 1 || static_cast<size_t>(line) > creatLineObjs.size()) return nullptr;
    return creatLineObjs[static_cast<size_t>(line - 1)];
}

void CreatMgr::UnlockClick(const std::string& lockName) {
    int line = 0;
    if (lockName == "kaoyaLock") line = 2;
    if (lockName == "baomihuaLock") line = 3;
    if (line == 0) return;
    const FlowUseData* flow = Flow(line);
    CreatingObjState* state = LineState(line);
    if (!flow || !state) return;
    // Reaching the gate is enough and no currency is taken. The level stays 0 until the clip ends,
    // when OnUnlockAnimationDone raises it. A click on a line that is already open does nothing.
    if (state->level == 0 && Record().soft >= flow->UnlockSoft(0)) {
        if (line == 2 && CreatLinks::Get().GuidePanelOpen()) CreatLinks::Get().ShowGuideLockNode();
        engine::ClipAnimator* spin = LineSpin(line);
        pendingUnlock_ = line;
        spin->gameObject()->SetActive(true);
        (line == 2 ? unlock1 : unlock2)->SetActive(false);
        if (line == 2) unlock2->SetActive(true);
        spin->ClearTracks();
        spin->SetAnimation(0, "animation", false);
    } else if (state->level == 0) {
        ShowShortage(PopTipsType::Soft, nullptr);
    }
}

void CreatMgr::OnUnlockAnimationDone(int line) {
    // Cleared first, so the next run of this clip counts as an upgrade. The level test then keeps
    // a line that has meanwhile been opened from being set back to 1.
    pendingUnlock_ = 0;
    if (LineLevel(line) == 0) {
        UnlockCreatLine(line);
        if (line == 2 && CreatLinks::Get().GuidePanelOpen()) CreatLinks::Get().CloseGuidePanel();
    }
    if (CreatLineObj* obj = GetCreatLineObj(line)) obj->RefreshLook();
    LineSpin(line)->gameObject()->SetActive(false);
}

void CreatMgr::UnlockCreatLine(int line) {
    if (line == 2 || line == 3) {
        CreatingObjState* state = LineState(line);
        if (!state) return;
        // From level 1 on, ChooseFood, ClickCreatLine and OpenSelectPanel accept the line. The
        // level is saved before any object is switched.
        state->level = 1;
        GameRoot::Instance()->SaveData();
        if (line == 3) {
            order3->SetActive(true);
            baomihua->SetActive(true);
            unlock1->SetActive(false);
            unlock2->SetActive(false);
        } else {
            unlock1->SetActive(false);
            kaoya->SetActive(true);
            order2->SetActive(true);
            unlock2->SetActive(LineLevel(3) == 0);
        }
        if (CreatLineObj* obj = GetCreatLineObj(line)) obj->RefreshLook();
        WorkerMgr::Instance()->RefreshWorkPlaceList();
    }
    GameTaskMgr::Instance()->RefreshMainTask();
}

void CreatMgr::RefreshCreatLine() {
    if (LineLevel(3) > 0) {
        order3->SetActive(true);
        order2->SetActive(true);
        unlock1->SetActive(false);
        unlock2->SetActive(false);
    } else if (LineLevel(2) > 0) {
        order3->SetActive(false);
        unlock1->SetActive(false);
        order2->SetActive(true);
        unlock2->SetActive(true);
    }
}

void CreatMgr::RefreshUnlockCondiShow() {
    const int32_t soft = Record().soft;
    auto text = [soft](const FlowUseData* flow) {
        const int32_t req = flow ? flow->UnlockSoft(0) : 0;
        // Red below the gate and white from the gate on, in step with the test in UnlockClick: 30
        // of 50 is red, 50 of 50 is white.
        return std::string(soft < req ? "<color=red>" : "<color=white>") + std::to_string(soft) + "/" +
               std::to_string(req) + "</color>";
    };
    if (unlockSoftCondiText1) unlockSoftCondiText1->SetText(text(Flow(2)));
    if (unlockSoftCondiText2) unlockSoftCondiText2->SetText(text(Flow(3)));
}

// Any number other than 1 or 2 selects the third clip, so callers have to pass a valid line.
engine::ClipAnimator* CreatMgr::LineSpin(int line) const {
    return line == 1 ? shanzhazhiUpLevelSpin : line == 2 ? kaoyaUnlockSpin : baomihuaUnlockSpin;
}

void CreatMgr::PlayUpLevelCreatLine(int line) {
    engine::ClipAnimator* spin = LineSpin(line);
    CreatLineObj* obj = GetCreatLineObj(line);
    if (!spin || !obj) return;
    // The clip takes the place of the line, which stays hidden until OnUpLevelAnimationDone shows
    // it again with its new look. Clearing the tracks restarts the clip when upgrades follow each
    // other quickly.
    spin->gameObject()->SetActive(true);
    obj->gameObject()->SetActive(false);
    spin->ClearTracks();
    spin->SetAnimation(0, "animation", false);
}

void CreatMgr::OnUpLevelAnimationDone(int line) {
    CreatLineObj* obj = GetCreatLineObj(line);
    if (line == 3 && unlockHandSpin) unlockHandSpin->SetActive(false);
    if (obj) {
        obj->gameObject()->SetActive(true);
        obj->RefreshLook();
    }
    LineSpin(line)->gameObject()->SetActive(false);
}

void CreatMgr::CheckToolsUse() {
    if (Tool_liugenghong) Tool_liugenghong->SetActive(CreatLinks::Get().ToolIsUsing(kToolLiugenghong));
}

void CreatMgr::ShowBossOrderRedHot(bool show) {
    if (!bossOrderBtn_numNode) return;
    const char* name = show ? "linquzhuantai" : "jingzhizhuantai";
    // Setting the clip only when its name differs keeps repeated calls from restarting it. The
    // flag also decides looping: the highlighted state repeats and the resting one plays once.
    if (bossOrderBtn_numNode->AnimationName(0) != name) bossOrderBtn_numNode->SetAnimation(0, name, show);
}

void CreatMgr::BossOrderBtnClick() {
    // The gate is exclusive, hence the + 1 in the message: with a constant of 99 the button opens
    // from 100, and 100 is what the player is told. The other two order buttons follow the same
    // pattern.
    if (Record().soft > kBossOrderSoft) {
        auto* ui = UIManager::Instance();
        ui->OpenUI("BOSSOrderPanel", ui->popTrans);
    } else {
        TipsPanel::Show(SoftGateTip(kBossOrderSoft + 1));
    }
}

void CreatMgr::OutfoodOrderBtnClick() {
    if (Record().soft > kOutFoodOrderSoft) {
        auto* ui = UIManager::Instance();
        ui->OpenUI("OutFoodOrderPanel", ui->popTrans);
    } else {
        TipsPanel::Show(SoftGateTip(kOutFoodOrderSoft + 1));
    }
}

void CreatMgr::MaxOrderBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (Record().soft > kMaxOrderSoft) {
        // Done before the panel opens, so that it starts from current aims.
        CreatLinks::Get().RefreshMaxOrderAim();
        auto* ui = UIManager::Instance();
        ui->OpenUI("MaxOrderPanel", ui->popTrans);
    } else {
        TipsPanel::Show(SoftGateTip(kMaxOrderSoft + 1));
    }
}

void CreatMgr::OpenSaveBank() {
    auto* ui = UIManager::Instance();
    ui->OpenUI("SaveBankPanel", ui->popTrans);
}

void CreatMgr::LaoshuMove() {
    if (!laoshu || laoshuGone_) return;
    LaoshuStep(0);
}

void CreatMgr::LaoshuStep(int leg) {
    engine::RectTransform* t = laoshu->transform();
    // Leg 0 walks to x = -200 and leg 1 walks back to 0 with the first child turned by 180
    // degrees. Each takes two seconds and starts the other through 1 - leg, so a round trip lasts
    // four seconds and repeats until the walk is stopped.
    if (t->childCount() > 0) t->GetChild(0)->SetLocalEulerAngles({0, leg == 0 ? 0.f : 180.f, 0});
    engine::Handle<CreatMgr> self(this);
    engine::tween::LocalMoveX(t, leg == 0 ? -200.f : 0.f, 2.f)->SetTarget(t).OnComplete([self, leg] {
        if (self && !self->laoshuGone_) self->LaoshuStep(1 - leg);
    });
}

void CreatMgr::LaoshuClick() {
    auto* ui = UIManager::Instance();
    ui->OpenUI("LaoshuEventPopPanel", ui->popTrans);
    // Set before the tween is killed, so a completion callback that still fires starts no new leg.
    // LaoshuMove respects it as well.
    laoshuGone_ = true;
    engine::tween::Kill(laoshu->transform());
    laoshu->SetActive(false);
}

void CreatMgr::TriggerMaxTx(int id) {
    // Ids count from 1 and the list from 0, so 1 to 5 are valid once the scene is built and other
    // values are ignored.
    if (id < 1 || static_cast<size_t>(id) > maxHandBookTXList.size()) return;
    engine::GameObject* fx = maxHandBookTXList[static_cast<size_t>(id - 1)];
    fx->SetActive(true);
    engine::Handle<CreatMgr> self(this);
    // The id is part of the timer's name, which gives each effect its own 120 seconds. The effect
    // is held by a handle because it may be destroyed before the timer fires.
    Invoke("CloseMaxTx_" + std::to_string(id), 120, [self, fx = engine::Handle<engine::GameObject>(fx)] {
        if (self && fx) fx->SetActive(false);
    });
}

void CreatMgr::TriggerTaiTuzi() {
    if (!taiTuziTx) return;
    taiTuziTx->SetActive(true);
    engine::Handle<CreatMgr> self(this);
    // Drops the timer of an earlier trigger. Otherwise a second trigger after 100 seconds would be
    // hidden 20 seconds later instead of getting its full 120.
    CancelInvoke("CloseTaiTuzi");
    Invoke("CloseTaiTuzi", 120, [self] {
        if (self) self->CloseTaiTuzi();
    });
}

void CreatMgr::CloseTaiTuzi() {
    if (taiTuziTx) taiTuziTx->SetActive(false);
}
