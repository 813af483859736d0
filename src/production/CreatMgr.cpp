/*
 * Runs the three production lines on top of the saved record. Starting a batch writes a dish,
 * amount, start time and duration into a seat; from then on the seat's state is worked out from
 * the clock whenever it is asked for, so no timer has to finish a batch. Collecting moves the
 * amount into the warehouse, feeds the tasks and empties the seat. A check repeated each second
 * notices when the boost begins or ends and tells the screen to look again. Changes reach the
 * screen through signals, while pop-ups and panels are asked for through requests. The flow
 * descriptions are built in Awake, and the price, seat and time rules all read them.
 */
#include "production/CreatMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Log.h"
#include "core/GameRoot.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "orders/OrderMgr.h"
#include "rewards/GameToolsMgr.h"
#include "save/LocalData.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "staff/WorkerMgr.h"
#include "tasks/GameTaskMgr.h"
#include "tasks/GuideMgr.h"

namespace {
constexpr const char* kUnmetColour = "#e8412c";

// Returns the live record by reference: a write counts at once in memory but reaches the file only
// with SaveData, so methods that change it must save.
LocalData& Record() {
    return GameRoot::Instance()->localData();
}

// Drops the fraction and keeps the cast within range, since converting an out-of-range float to an
// integer is undefined. The negated test sends NaN to 0 along with zero and negatives. The limit
// written as a float rounds up to 2147483648, so whatever passes below it fits.
int32_t TruncateSeconds(float v) {
    if (!(v > 0)) return 0;
    if (v >= 2147483647.0f) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// Takes the first value that opens the gate. The entry buttons test with a strict "greater than"
// and therefore pass their constant plus one: 36 becomes "37" in the text.
std::string SoftGateTip(int gate) {
    return "愉悦度达到" + std::to_string(gate) + "解锁，快去升级澡堂吧！";
}
}  // namespace

// ---- record ----

void CreatMgr::NewGame(LocalData& r, const Data& d) {
    // The root may not exist yet when a new game is built, hence the null test before its
    // configuration is read.
    const bool gm = GameRoot::Instance() && GameRoot::Instance()->configMgr.GM;
    r.wareHouseData.clear();
    // Each dish needs an entry even at zero, because OverFoodBySeat refuses to collect a dish the
    // warehouse has no entry for.
    for (const Food& row : d.foodBaseDatas) r.wareHouseData[row.fid] = 0;
    r.creatingStateList.clear();
    for (int32_t line = 0; line < kCreatLineCount; ++line) {
        CreatingObjState state;
        for (int32_t seat = 1; seat <= kCreatSeatCount; ++seat) state.seatsDic[seat] = CreatingSeatState{};
        // Level 0 means locked. Outside GM mode only the first line starts open.
        state.level = gm ? GameRules::kGmLineLevel : (line == 0 ? 1 : 0);
        r.creatingStateList.push_back(state);
    }
    r.lastQuickCreatStarTime = NumberUtil::LongAgo();
}

// Fills gaps without touching amounts or seats that are already there. The list is padded to three
// lines before the last step indexes its first entry.
void CreatMgr::Repair(LocalData& r, const Data& d) {
    for (const Food& row : d.foodBaseDatas)
        if (!r.wareHouseData.contains(row.fid)) r.wareHouseData.Add(row.fid, 0);
    // An edited or truncated record still gets three lines of five seats within the level range.
    while (r.creatingStateList.size() < static_cast<size_t>(kCreatLineCount)) {
        Log::PrintErr("存档的生产线不足三条，补上未解锁的生产线");
        r.creatingStateList.emplace_back();
    }
    for (CreatingObjState& line : r.creatingStateList) {
        // Seat keys run from 1, not 0; ChooseFood looks them up as index plus one.
        for (int32_t seat = 1; seat <= kCreatSeatCount; ++seat)
            if (!line.seatsDic.contains(seat)) line.seatsDic.Add(seat, CreatingSeatState{});
        line.level = std::clamp(line.level, 0, kCreatMaxLevel);
    }
    if (r.creatingStateList[0].level < 1) r.creatingStateList[0].level = 1;
}

// ---- seats ----

CreatMgr::SeatState CreatMgr::StateOf(const CreatingSeatState& seat) {
    // The dish id alone decides whether a seat is occupied; the other fields mean nothing while it
    // is 0. With a dish set, a batch of 60 seconds is producing at 59 elapsed and finished at 60.
    if (seat.aimFoodId == 0) return SeatState::Empty;
    return NumberUtil::SecondsSince(seat.startTime) < seat.needTime ? SeatState::Producing
                                                                    : SeatState::Finished;
}

int64_t CreatMgr::SecondsLeft(const CreatingSeatState& seat) {
    if (seat.aimFoodId == 0 || seat.needTime <= 0) return 0;
    return NumberUtil::SecondsLeft(seat.startTime, seat.needTime);
}

// Line numbers start at 1 and list positions at 0. The pointer leads into the record's own list,
// so use it at once and do not keep it across anything that resizes or replaces that list.
CreatingObjState* CreatMgr::LineState(int line) {
    auto& list = Record().creatingStateList;
    if (line < 1 || static_cast<size_t>(line) > list.size()) return nullptr;
    return &list[static_cast<size_t>(line - 1)];
}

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
    WorkerMgr& workers = *WorkerMgr::Instance();
    float sum = 0;
    for (int32_t place : flowData.placeIdList) {
        const Staff* worker = workers.GetWorkerByPlace(place);
        // A place may have no worker, and workers of another type standing at the line add nothing
        // to this sum.
        if (worker && worker->type == staffType) sum += workers.GetBenefitByWorkerId(worker->id);
    }
    return sum;
}
}  // namespace

float CreatMgr::ReduceCreatTimeByWoker(const FlowUseData& flowData) const {
    // The sum is added to 1 in GetRealCreatTime, so a negative benefit shortens the time and a
    // positive one lengthens it.
    return LineStaffBenefit(flowData, 3);
}

int32_t CreatMgr::AddCreatNumByWoker(const FlowUseData& flowData) const {
    // Only whole dishes count: a sum of 2.7 adds 2, and a sum of zero or less adds none.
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
    // Staff benefit is added and card benefit subtracted, then the floor applies. Staff -0.2 and
    // card 0.1 give 0.7, so a unit of 10 seconds takes 7; staff -0.6 and card 0.5 would give -0.1
    // and are held at 0.05, half a second.
    const double factor = std::max(static_cast<double>(1 + staff) - card, kMinTimeFactor);
    const float unit = food->second.time * static_cast<float>(flow->time_init);
    return static_cast<float>(factor * static_cast<double>(unit));
}

int32_t CreatMgr::GetCreatNum(int line) const {
    const FlowUseData* flow = Flow(line);
    if (!flow) return 0;
    const double card = GameControl::Instance()->GetCardBenefitByRewardId(5);
    // The card benefit is a double, so it is checked for infinity and NaN and clamped before the
    // cast, which would otherwise be undefined for such values. The clamp also leaves room for the
    // additions below.
    const int32_t cards = std::isfinite(card) ? static_cast<int32_t>(std::clamp(card, -1e6, 1e6)) : 0;
    return flow->CreatNum(LineLevel(line)) + AddCreatNumByWoker(*flow) + cards;
}

int32_t CreatMgr::GetBatchNeedTime(int32_t foodId, int32_t num) const {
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
    // The dish must belong to this very line, and the line must be unlocked. The lookups above may
    // all have failed, so nothing is dereferenced before this test.
    if (!state || !flow || state->level < 1 || food == foods.end() || food->second.flow != line) {
        Log::PrintErr("不能在生产线" + std::to_string(line) + "生产食物" + std::to_string(foodId));
        return ChooseResult::Refused;
    }
    // The level decides how many seats count as usable; the record holds all five regardless, and
    // those beyond this number are never chosen below.
    const int32_t usable = flow->SeatNum(state->level);
    CreatingSeatState* seat = nullptr;
    for (int32_t i = 0; i < kCreatSeatCount; ++i) {
        CreatingSeatState& s = state->seatsDic[i + 1];
        if (StateOf(s) == SeatState::Producing) continue;
        if (i < usable) {
            seat = &s;
            break;
        }
    }
    if (!seat) {
        Notices::Get().tip("没有空位了，请升级生产线后再试");
        return ChooseResult::NoSeat;
    }
    // The chosen seat is either empty or finished. A finished batch has to be collected now,
    // because the lines below overwrite its dish and amount.
    if (StateOf(*seat) == SeatState::Finished) CollectSeatWithTip(*seat);
    // Amount and duration are fixed at the start, amount first because the duration is computed
    // from it. A later upgrade or change of staff affects only later batches.
    const int32_t num = GetCreatNum(line);
    seat->aimFoodId = foodId;
    seat->num = num;
    seat->startTime = NumberUtil::GetCurTimeSeconds();
    seat->needTime = GetBatchNeedTime(foodId, num);
    GameRoot::Instance()->SaveData();
    if (Record().guideStep == 11) GuideMgr::Instance()->GuideStep(12);
    CheckBoxState(line);
    return ChooseResult::Started;
}

// Does not look at the clock: any occupied seat would be collected, even one still producing.
// Callers must check for Finished first, as ChooseFood and ClickCreatLine do.
bool CreatMgr::OverFoodBySeat(CreatingSeatState& state) {
    LocalData& r = Record();
    if (state.aimFoodId == 0) return false;
    auto entry = r.wareHouseData.find(state.aimFoodId);
    if (entry == r.wareHouseData.end()) {
        Log::PrintErr("仓库里没有食物" + std::to_string(state.aimFoodId) + "，不能收取");
        return false;
    }
    AudioMgr::Instance()->PlaySfx(AudioMgr::PickupFood);
    // A negative amount in the record counts as 0, so collecting never takes dishes out of the
    // warehouse.
    const int32_t num = std::max(state.num, 0);
    int32_t total;
    // A total beyond the 32-bit range stays at the maximum instead of wrapping to a negative
    // count; the daily counter below is capped the same way.
    if (__builtin_add_overflow(entry->second, num, &total)) total = std::numeric_limits<int32_t>::max();
    entry->second = total;
    GameTaskMgr& tasks = *GameTaskMgr::Instance();
    tasks.ProgressMainTask(kMainTaskCreatAny, num);
    // Compares the dish with the task's target, so it has to run before the seat's id is cleared.
    if (state.aimFoodId == tasks.mainTaskData.aimId) tasks.ProgressMainTask(kMainTaskCreatAim, num);
    if (__builtin_add_overflow(r.dailyTask_creatFoodNum, num, &r.dailyTask_creatFoodNum))
        r.dailyTask_creatFoodNum = std::numeric_limits<int32_t>::max();
    GameRoot::Instance()->SaveData();
    badgesChanged.Invoke();
    if (r.soft > kBossOrderSoft) OrderMgr::Instance()->CheckBossOrderRedHot();
    // Clearing the id is what empties the seat: a second call for the same seat returns false at
    // the top and adds nothing.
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
    // The tip is built before collecting because OverFoodBySeat resets both the amount and the
    // dish id. A dish missing from the table still gets its tip, without a name.
    Notices::Get().tip("收取+" + std::to_string(state.num) + (food == foods.end() ? "" : food->second.name));
    return OverFoodBySeat(state);
}

bool CreatMgr::ClearSeatCd(CreatingSeatState& state) {
    if (StateOf(state) != SeatState::Producing) return false;
    const int64_t left = SecondsLeft(state);
    // The price follows the seconds left at this moment. They are 64-bit and are capped before
    // narrowing, so a huge value cannot turn negative.
    const int32_t price = GameRoot::GetClearCdPrice(
        static_cast<int32_t>(std::min<int64_t>(left, std::numeric_limits<int32_t>::max())));
    GameRoot& root = *GameRoot::Instance();
    if (root.localData().rareDiamond < price) {
        shortage(PopTipsType::Diamond, nullptr);
        return false;
    }
    // With no time needed, StateOf reads the batch as finished. It stays on the seat and still has
    // to be collected.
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
    if (!state || !flow || state->level < 1) return UpLevelResult::Refused;
    const int32_t level = state->level;
    // Level 9 can still be raised to 10; from 10 on the upgrade stops here, before any price is
    // looked up.
    if (level > 9) {
        Notices::Get().tip("已经达到最高级");
        return UpLevelResult::MaxLevel;
    }
    // Price and requirement are looked up by the current level and cover the step to the next one.
    // A negative answer is treated as a missing configuration and must not reach the comparisons
    // below, which it would pass.
    const int64_t price = flow->Consume(level);
    const int32_t need = flow->UnlockSoft(level);
    if (price < 0 || need < 0) {
        Log::PrintErr("生产线" + std::to_string(line) + "没有" + std::to_string(level + 1) + "级的配置");
        return UpLevelResult::Refused;
    }
    LocalData& r = Record();
    if (r.soft < need) {
        shortage(PopTipsType::Soft, from);
        return UpLevelResult::NeedSoft;
    }
    if (r.gold < price) {
        shortage(PopTipsType::Gold, from);
        return UpLevelResult::NeedGold;
    }
    // The level is raised before the signal and the report, so both work with the new one. Every
    // check lies above this point; a refused upgrade changes nothing.
    state->level = level + 1;
    PlayUpLevelCreatLine(line);
    SDKMgr::Instance()->upCreatLine(flow->name, state->level);
    // ReduceGold saves at once: a level paid for is never lost to a closed game.
    GameRoot::Instance()->ReduceGold(price);
    GameTaskMgr::Instance()->RefreshMainTask();
    if (r.guideStep == 23 && GuideMgr::Instance()->PanelOpen()) GuideMgr::Instance()->CloseGuide();
    return UpLevelResult::Done;
}

// ---- quick production ----

bool CreatMgr::IsQuickCreat() {
    if (!GameRoot::Instance()->data) return false;
    // A start stamp in the future, as after the clock was set back, gives a negative difference
    // and counts as not running. At 299 seconds the boost still runs, at 300 it is over.
    const int64_t d = NumberUtil::GetCurTimeSeconds() - Record().lastQuickCreatStarTime;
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
    // Halves the full duration, not the time left, while the start stamp stays. A batch of 100
    // seconds begun 20 seconds ago drops from 80 left to 30, and one begun 60 seconds ago is
    // finished at once. Batches started later get their halving in GetBatchNeedTime.
    for (CreatingObjState& line : r.creatingStateList)
        for (auto& [key, seat] : line.seatsDic)
            if (seat.aimFoodId != 0) seat.needTime /= 2;
    GameRoot::Instance()->SaveData();
    GameTaskMgr::Instance()->ProgressMainTask(kMainTaskQuickCreat, 1);
    ApplyAnimationSpeed();
    CheckCreat();
}

void CreatMgr::ApplyAnimationSpeed() {
    const float speed = IsQuickCreat() ? 2.0f : 1.0f;
    // Remembers the state last passed on. CheckCreat compares against it, so the pace is applied
    // again only when the boost starts or runs out.
    quickShown_ = speed > 1;
    GameControl& control = *GameControl::Instance();
    control.isQuickCreat = quickShown_;
    control.creatAniFpsRate = speed;
    linesChanged.Invoke(0);
}

// ---- the screen's rules ----

void CreatMgr::Awake() {
    MonoSingleton<CreatMgr>::Awake();
    // The flows come before ApplyAnimationSpeed, which fires linesChanged: a listener asking for a
    // line's description then finds it.
    BuildFlows();
    bossOrderRedHot_ = false;
    ApplyAnimationSpeed();
}

void CreatMgr::BuildFlows() {
    flowUseDataDic.clear();
    GameRoot& root = *GameRoot::Instance();
    static const std::vector<Food> kNoFoods;
    for (const ::Flow& row : root.ExcelData().flowBaseDatas) {
        auto foods = root.foodDicData.find(row.id);
        try {
            // A row that cannot be turned into a flow is logged and left out, and the other lines
            // still load. Flow then returns null for that line, so choosing a dish or upgrading on
            // it is refused. If two rows share an id, the later one wins.
            flowUseDataDic.insert_or_assign(
                row.id,
                FlowUseData::FromRow(row, foods == root.foodDicData.end() ? kNoFoods : foods->second));
        } catch (const FlowDataError& e) {
            Log::PrintErr(e.what());
        }
    }
}

void CreatMgr::Start() {
    // The repeated call holds a handle rather than a bare pointer and tests it each time, so it
    // does nothing once the manager is gone.
    engine::Handle<CreatMgr> self(this);
    InvokeRepeating("CheckCreat", 0, 1, [self] {
        if (self) self->CheckCreat();
    });
}

void CreatMgr::OnDisable() {
    CancelInvoke();
}

void CreatMgr::CheckCreat() {
    const bool quick = IsQuickCreat();
    if (quick != quickShown_) ApplyAnimationSpeed();
    linesChanged.Invoke(0);
}

// The order of the line's dish list decides: when several dishes are wanted, the earliest in the
// list is returned, not the one wanted most.
int32_t CreatMgr::WantedFood(int line) const {
    const FlowUseData* flow = Flow(line);
    if (!flow || !OrderMgr::Exists()) return 0;
    for (int32_t food : flow->lowFoodList)
        if (OrderMgr::Instance()->GetAimNumByFoodId(food) > 0) return food;
    return 0;
}

int32_t CreatMgr::WarehouseCount(int32_t foodId) {
    const auto& w = GameRoot::Instance()->localData().wareHouseData;
    auto it = w.find(foodId);
    return it == w.end() ? 0 : it->second;
}

CreatMgr::LineStatus CreatMgr::StatusOf(int line) const {
    const CreatingObjState* state = LineState(line);
    if (!state) return LineStatus::Empty;
    bool finished = false, occupied = false;
    for (const auto& [key, seat] : state->seatsDic) {
        const SeatState s = StateOf(seat);
        finished |= s == SeatState::Finished;
        occupied |= s != SeatState::Empty;
    }
    // A finished seat outranks a producing one. With one of each the status is Ready, while
    // LineProducing still answers true, so the bubble and the working machine can differ.
    return finished ? LineStatus::Ready : occupied ? LineStatus::Producing : LineStatus::Empty;
}

bool CreatMgr::LineProducing(int line) const {
    const CreatingObjState* state = LineState(line);
    if (!state) return false;
    for (const auto& [key, seat] : state->seatsDic)
        if (StateOf(seat) == SeatState::Producing) return true;
    return false;
}

void CreatMgr::CheckBoxState(int line) {
    if (LineState(line)) linesChanged.Invoke(line);
}

bool CreatMgr::ClickCreatLine(int line) {
    CreatingObjState* state = LineState(line);
    if (!state || state->level < 1) return false;
    bool collected = false;
    // One tap collects each finished seat, since the compound assignment calls OverFoodBySeat even
    // after an earlier success. Seats still producing are left alone.
    for (auto& [key, seat] : state->seatsDic)
        if (StateOf(seat) == SeatState::Finished) collected |= OverFoodBySeat(seat);
    if (collected) {
        lineCollected.Invoke(line);
        CheckBoxState(line);
        return true;
    }
    // Reached when nothing was collected, so a tap on an idle or busy line opens it instead. The
    // false result does not mean the tap was ignored.
    SceneRoot::Instance()->ClickCreat(line);
    return false;
}

void CreatMgr::OpenSelectPanel(int line, bool showGuideHand, bool showUplevelGuideHand) {
    // LineLevel is also 0 for a number that is no line, so that case ends here too, and the
    // missing flow is covered by a requirement of 0 in the tip.
    if (LineLevel(line) < 1) {
        // Orders and tasks can ask for a line that is still locked: show its lock instead.
        Log::Print("生产线" + std::to_string(line) + "还没有解锁");
        lockedLineAsked.Invoke(line);
        Notices::Get().tip(SoftGateTip(Flow(line) ? Flow(line)->UnlockSoft(0) : 0));
        return;
    }
    openDishSelect(line, showGuideHand, showUplevelGuideHand);
}

// Only starts the unlock; the level changes in UnlockAnimationDone once the screen reports the end
// of the animation. Names other than the two locks are ignored.
void CreatMgr::UnlockClick(const std::string& lockName) {
    int line = 0;
    if (lockName == "kaoyaLock") line = 2;
    if (lockName == "baomihuaLock") line = 3;
    if (line == 0) return;
    const FlowUseData* flow = Flow(line);
    CreatingObjState* state = LineState(line);
    if (!flow || !state) return;
    if (state->level == 0 && Record().soft >= flow->UnlockSoft(0)) {
        GuideMgr& guide = *GuideMgr::Instance();
        if (line == 2 && guide.PanelOpen()) guide.ShowLockNode();
        // Set before the signal, so a listener that reads PendingUnlock during the call already
        // sees this line.
        pendingUnlock_ = line;
        unlockStarted.Invoke(line);
    } else if (state->level == 0) {
        shortage(PopTipsType::Soft, nullptr);
    }
}

void CreatMgr::UnlockAnimationDone(int line) {
    if (pendingUnlock_ == line) pendingUnlock_ = 0;
    // The level is checked again, so a repeated report for the same line does not unlock it twice
    // or reset a level gained since.
    if (LineLevel(line) == 0) {
        UnlockCreatLine(line);
        GuideMgr& guide = *GuideMgr::Instance();
        if (line == 2 && guide.PanelOpen()) guide.CloseGuide();
    }
}

void CreatMgr::UnlockCreatLine(int line) {
    if (line == 2 || line == 3) {
        CreatingObjState* state = LineState(line);
        if (!state) return;
        // The level is set and saved before lineUnlocked goes out, so listeners read an open line;
        // the work places are refreshed after that.
        state->level = 1;
        GameRoot::Instance()->SaveData();
        lineUnlocked.Invoke(line);
        WorkerMgr::Instance()->RefreshWorkPlaceList();
    }
    GameTaskMgr::Instance()->RefreshMainTask();
}

std::string CreatMgr::UnlockCondiText(int line) const {
    const int32_t soft = Record().soft;
    const FlowUseData* flow = Flow(line);
    // A line without a flow has a requirement of 0. With 12 of 20 the result is "12/20" wrapped in
    // the red colour tag, and with 20 of 20 the plain "20/20".
    const int32_t req = flow ? flow->UnlockSoft(0) : 0;
    const std::string count = std::to_string(soft) + "/" + std::to_string(req);
    // Met: the lock's own caption colour; short: the red every unmet condition is written in.
    return soft < req ? std::string("<color=") + kUnmetColour + ">" + count + "</color>" : count;
}

void CreatMgr::RefreshUnlockCondiShow() {
    sceneChanged.Invoke();
}

void CreatMgr::PlayUpLevelCreatLine(int line) {
    if (LineState(line)) upgradeStarted.Invoke(line);
}

bool CreatMgr::HelperInUse() const {
    return GameToolsMgr::Instance()->IsToolInUse(kToolLiugenghong);
}

void CreatMgr::CheckToolsUse() {
    sceneChanged.Invoke();
}

void CreatMgr::ShowBossOrderRedHot(bool show) {
    // Signals only on a real change, so callers may repeat the same value without making the
    // screen refresh.
    if (bossOrderRedHot_ == show) return;
    bossOrderRedHot_ = show;
    sceneChanged.Invoke();
}

void CreatMgr::BossOrderBtnClick() {
    if (Record().soft > kBossOrderSoft)
        openPanel("BOSSOrderPanel");
    else
        Notices::Get().tip(SoftGateTip(kBossOrderSoft + 1));
}

void CreatMgr::OutfoodOrderBtnClick() {
    if (Record().soft > kOutFoodOrderSoft)
        openPanel("OutFoodOrderPanel");
    else
        Notices::Get().tip(SoftGateTip(kOutFoodOrderSoft + 1));
}

void CreatMgr::MaxOrderBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (Record().soft > kMaxOrderSoft) {
        // The order's aims are brought up to date before the panel that shows them is opened.
        OrderMgr::Instance()->RefreshMaxOrderAim();
        openPanel("MaxOrderPanel");
    } else {
        Notices::Get().tip(SoftGateTip(kMaxOrderSoft + 1));
    }
}

void CreatMgr::OpenSaveBank() {
    openPanel("SaveBankPanel");
}

void CreatMgr::LaoshuClick() {
    openPanel("LaoshuEventPopPanel");
    // Kept in memory only, and nothing in this class sets it back, so it holds for the life of
    // this manager.
    laoshuGone_ = true;
    sceneChanged.Invoke();
}

bool CreatMgr::MaxTxShown(int id) const {
    // Ids run from 1 to 5 and array positions from 0 to 4; the range test comes first so that no
    // other id reaches the array.
    return id >= 1 && id <= kHandBookEffects && maxTxShown_[id - 1];
}

void CreatMgr::TriggerMaxTx(int id) {
    if (id < 1 || id > kHandBookEffects) return;
    maxTxShown_[id - 1] = true;
    sceneChanged.Invoke();
    engine::Handle<CreatMgr> self(this);
    // The id is part of the timer's name, which gives each effect its own timer, and effects
    // started at different times end separately.
    Invoke("CloseMaxTx_" + std::to_string(id), kEffectSeconds, [self, id] {
        if (!self) return;
        self->maxTxShown_[id - 1] = false;
        self->sceneChanged.Invoke();
    });
}

void CreatMgr::TriggerTaiTuzi() {
    taiTuziShown_ = true;
    sceneChanged.Invoke();
    engine::Handle<CreatMgr> self(this);
    // Drops the timer of an earlier trigger, so the full time starts again: triggered at 0 and at
    // 100 seconds, the effect ends at 220 rather than 120.
    CancelInvoke("CloseTaiTuzi");
    Invoke("CloseTaiTuzi", kEffectSeconds, [self] {
        if (self) self->CloseTaiTuzi();
    });
}

void CreatMgr::CloseTaiTuzi() {
    // Closing twice is harmless: when it is already hidden, no signal is sent.
    if (!taiTuziShown_) return;
    taiTuziShown_ = false;
    sceneChanged.Invoke();
}
