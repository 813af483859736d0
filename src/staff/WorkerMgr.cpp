/*
 * Holds the rules for owning, recruiting, upgrading and placing staff. Static values per worker
 * are built once into workerUseDataDic, while level, star and place live in the save record, and
 * most methods join the two by worker id. Recruiting ends in GetWoker, which either adds the
 * worker or turns a duplicate into experience books. The place list and the sorted lists are
 * snapshots rebuilt by their own methods, so they have to be refreshed after the record changes.
 * Benefits are worked out on request from level, star and place.
 */
#include "staff/WorkerMgr.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Scripts/Game/Model/TableText.h"
#include "base/Log.h"
#include "core/GameRoot.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "game/GameControl.h"
#include "save/DataObject.h"
#include "sdk/SDKMgr.h"
#include "tasks/GameTaskMgr.h"

namespace {
GameRoot& Root() {
    return *GameRoot::Instance();
}
LocalData& Record() {
    return Root().localData();
}

// Float price to a whole price: truncated toward zero, never below 0, clamped to int.
int32_t WholePrice(float v) {
    // Written as a negated test so that NaN also ends up as 0.
    if (!(v > 0.0f)) return 0;
    // The bound is 2 to the power 31, which a float holds exactly, while the largest int32_t does
    // not fit a float. Converting a larger value to int would be undefined.
    if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// Finds the experience book entry or creates it, taking its drop row from the tables. The
// reference returned points into the record, so adding to num changes the save.
ToolData& ExpBooks(LocalData& r, const Data& d) {
    auto it = r.gameToolsData.find(WorkerMgr::kExpBookToolId);
    if (it != r.gameToolsData.end()) return it->second;
    ToolData tool;
    tool.id = WorkerMgr::kExpBookToolId;
    for (const Drop& row : d.dropBaseDatas)
        if (row.id == WorkerMgr::kExpBookToolId) tool.dropData = row;
    r.gameToolsData.insert_or_assign(tool.id, tool);
    return r.gameToolsData.at(tool.id);
}

struct RankOdds {
    int32_t upTo;  // last roll of the band
    const char* rank;
};
// Rolls 0..15 UR, 16..204 SSR, 205..704 SR, 705..849 R, 850..999 N.
constexpr RankOdds kRankOdds[] = {{15, "UR"}, {204, "SSR"}, {704, "SR"}, {849, "R"}, {999, "N"}};
constexpr int32_t kPityRoll = 5;  // a roll inside the UR band
}  // namespace

// ---- record ----

void WorkerMgr::NewGame(LocalData& r, const Data&) {
    // A draw time far in the past means the free draw has no cooldown left in a new game.
    r.lastSingleDrawCardTime = NumberUtil::LongAgo();
    r.workerRecuTimes = 0;
}

// Works on the record and tables passed in and not on the ones held by GameRoot. A second run adds
// nothing, because existing books and owned workers are left as they are.
void WorkerMgr::Repair(LocalData& r, const Data& d) {
    // Books are never lost: a save without the entry gets one holding 0.
    ExpBooks(r, d);
    // Staff bought in the points exchange that an older save did not keep in the roster.
    if (r.shop_grade_exchangeList) {
        for (const Shop& row : d.shopBaseDatas) {
            if (row.site == 1) continue;
            KeyValue reward;
            try {
                reward = TableText::ParsePair(row.reward.str());
            } catch (const TableTextError&) {
                // One unreadable reward skips that row alone, and the rest of the shop is still
                // checked.
                continue;
            }
            if (reward.key != 7) continue;
            auto it = r.shop_grade_exchangeList->find(row.id);
            if (it == r.shop_grade_exchangeList->end() || it->second != 1) continue;
            if (r.workerList.contains(reward.value)) continue;
            // The id must exist in the staff table, otherwise the roster would hold a worker for
            // whom GetUseData finds nothing.
            bool known = std::any_of(d.staffBaseDatas.begin(), d.staffBaseDatas.end(),
                                     [&](const Staff& s) { return s.id == reward.value; });
            if (!known) continue;
            r.workerList.insert_or_assign(reward.value, WorkerSaveData{reward.value, 0, 1, 0});
        }
    }
}

// ---- life ----

void WorkerMgr::Awake() {
    MonoSingleton<WorkerMgr>::Awake();
    // Has to come before SortSaveList, which leaves out workers without use data and would give an
    // empty list.
    BuildUseData();
    if (GameRoot::Exists() && Root().data) {
        RefreshWorkPlaceList();
        SortSaveList();
    }
}

void WorkerMgr::Start() {
    if (!GameRoot::Exists() || !Root().data) return;
    RefreshWorkPlaceList();
    SortSaveList();
}

// True means the id is a real worker, not that the worker is new: for one already owned GetWoker
// pays books and this still returns true.
bool WorkerMgr::GrantStaff(int32_t staffId) {
    WorkerMgr& mgr = *Instance();
    if (!mgr.GetUseData(staffId)) {
        Log::PrintErr("没有这个员工: " + std::to_string(staffId));
        return false;
    }
    mgr.GetWoker(staffId);
    return true;
}


void WorkerMgr::BuildUseData() {
    workerUseDataDic.clear();
    if (!GameRoot::Exists() || !Root().excelData) return;
    for (const Staff& row : Root().ExcelData().staffBaseDatas)
        workerUseDataDic.insert_or_assign(row.id, WorkerUseData::FromRow(row));
}

const WorkerUseData* WorkerMgr::GetUseData(int32_t id) const {
    auto it = workerUseDataDic.find(id);
    return it == workerUseDataDic.end() ? nullptr : &it->second;
}

// Null when the worker is not owned. Otherwise the pointer leads into the record, so callers
// change the save through it and must call SaveData themselves.
WorkerSaveData* WorkerMgr::GetSaveData(int32_t id) {
    auto& list = Record().workerList;
    auto it = list.find(id);
    return it == list.end() ? nullptr : &it->second;
}

const WorkPlace* WorkerMgr::GetPlace(int32_t placeId) const {
    for (const WorkPlace& row : Root().ExcelData().workPlaceBaseDatas)
        if (row.id == placeId) return &row;
    return nullptr;
}

// ---- acquisition ----

bool WorkerMgr::GetWoker(int32_t wokerId) {
    const WorkerUseData* use = GetUseData(wokerId);
    if (!use) {
        Log::PrintErr("没有这个员工: " + std::to_string(wokerId));
        return false;
    }
    LocalData& r = Record();
    bool isNew = false;
    if (r.workerList.contains(wokerId)) {
        // Higher ranks are worth more books: an SR duplicate, rank level 3, pays three times
        // kBooksPerRankLevel.
        const int32_t books = kBooksPerRankLevel * GetRankLevel(use->rank);
        ToolData& tool = ExpBooks(r, Root().ExcelData());
        // The room left is compared before adding, so a nearly full count stops at the int32_t
        // maximum instead of overflowing.
        tool.num = tool.num > std::numeric_limits<int32_t>::max() - books
                       ? std::numeric_limits<int32_t>::max()
                       : tool.num + books;
        Notices::Get().longTip(std::string(kDuplicateTip) + std::to_string(books), 2);
    } else {
        r.workerList.insert_or_assign(wokerId, WorkerSaveData{wokerId, 0, 1, 0});
        isNew = true;
    }
    Root().SaveData();
    if (GameControl::Exists()) GameControl::Instance()->CheckHandBookRedHot();
    return isNew;
}

int32_t WorkerMgr::GetSingleWorker(bool& isNew) {
    LocalData& r = Record();
    int32_t roll = engine::Random::Range(0, kDrawRange);
    // workerRecuTimes counts draws since the last UR. After kPityDraws - 1 of them without one,
    // the roll is replaced by 5, which lies in the 0..15 band, so the next draw is UR.
    if (r.workerRecuTimes >= kPityDraws - 1) roll = kPityRoll;
    // Starts at the last band, N, so a rank is set even if no band matches.
    const char* rank = kRankOdds[std::size(kRankOdds) - 1].rank;
    for (const RankOdds& band : kRankOdds) {
        if (roll <= band.upTo) {
            rank = band.rank;
            break;
        }
    }
    // Stays 0 when the rolled rank has nobody to offer.
    int32_t result = 0;
    auto group = Root().staffDicGroupByType.find(rank);
    if (group != Root().staffDicGroupByType.end() && !group->second.empty()) {
        const auto& ids = group->second;
        result = ids[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(ids.size())))];
    } else {
        Log::PrintErr(std::string("没有可招募的") + rank + "员工");
    }
    // The counter follows the rolled rank, whichever worker is handed out below.
    if (std::string_view(rank) == "UR")
        r.workerRecuTimes = 0;
    else
        ++r.workerRecuTimes;
    // As long as kFirstDrawWorkerId is not owned, the draw gives that worker whatever was rolled.
    // This must stand before GetWoker, which adds the worker and so ends the exception for later
    // draws.
    if (!r.workerList.contains(kFirstDrawWorkerId)) result = kFirstDrawWorkerId;
    isNew = GetWoker(result);
    ++r.dailyTask_recuriteNum;
    GameTaskMgr::Instance()->ProgressMainTask(kRecruitTaskType, 1);
    return result;
}

std::vector<KeyValue> WorkerMgr::GetMutilWorker(int32_t times) {
    std::vector<KeyValue> out;
    for (int32_t i = 0; i < times; ++i) {
        bool isNew = false;
        const int32_t id = GetSingleWorker(isNew);
        // The pairs keep the draw order, with value 1 for a new worker and 0 for a duplicate. A
        // worker drawn twice in one batch is new only the first time, since each draw updates the
        // roster at once.
        out.push_back(KeyValue{id, isNew ? 1 : 0});
    }
    SDKMgr::Instance()->recuiteWorker(1);
    GameTaskMgr::Instance()->ProgressMainTask(kRecruitTaskType, times);
    return out;
}

int64_t WorkerMgr::FreeDrawSecondsLeft() {
    return NumberUtil::SecondsLeft(GameRoot::Instance()->localData().lastSingleDrawCardTime, kFreeDrawCd);
}

bool WorkerMgr::FreeDrawReady() {
    return GameRoot::Instance()->localData().soft >= GameRules::Gate::kStaff && FreeDrawSecondsLeft() <= 0;
}

// Tests the cooldown alone; the soft gate is checked in FreeDrawReady. On false, drawn and isNew
// are left untouched.
bool WorkerMgr::DrawFree(int32_t& drawn, bool& isNew) {
    if (FreeDrawSecondsLeft() > 0) return false;
    drawn = GetSingleWorker(isNew);
    SDKMgr::Instance()->recuiteWorker(0);
    // The cooldown starts here, after the save inside GetWoker, so the SaveData below is needed to
    // keep it.
    Record().lastSingleDrawCardTime = NumberUtil::GetCurTimeSeconds();
    Root().SaveData();
    return true;
}

std::string WorkerMgr::HandBookGiftKey(int32_t id) {
    return DataObject::HandBookWorker + std::to_string(id);
}

bool WorkerMgr::HandBookGiftWaiting(int32_t id) {
    return GameRoot::Instance()->localData().workerList.contains(id) &&
           engine::PlayerPrefs::GetInt(HandBookGiftKey(id), 0) != 1;
}

// The gift is marked as taken before it is paid. If the mark cannot be written it is removed again
// and nothing is paid, so the gift can still be claimed. Paying first could pay the same gift
// twice when the mark is lost.
WorkerMgr::GiftClaim WorkerMgr::ClaimHandBookGift(int32_t id) {
    if (!HandBookGiftWaiting(id)) return GiftClaim::NotWaiting;
    engine::PlayerPrefs::SetInt(HandBookGiftKey(id), 1);
    if (!engine::PlayerPrefs::WriteError().empty()) {
        Log::PrintErr("图鉴礼物标记写入失败: " + engine::PlayerPrefs::WriteError());
        engine::PlayerPrefs::DeleteKey(HandBookGiftKey(id));
        return GiftClaim::NotSaved;
    }
    Root().AddDiamond(kHandBookGiftDiamonds);
    return GiftClaim::Paid;
}

// Picks at random among the workers of baseZhuanpanWorkerIdList not yet owned, or returns 0 when
// all are owned. It adds nobody to the roster.
int32_t WorkerMgr::GetZhuanPanWorker() {
    std::vector<int32_t> missing;
    for (int32_t id : baseZhuanpanWorkerIdList)
        if (!Record().workerList.contains(id)) missing.push_back(id);
    if (missing.empty()) return 0;
    return missing[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(missing.size())))];
}

// ---- progression ----

int32_t WorkerMgr::GetUpLevelConsumeById(int32_t workerId) {
    const WorkerUseData* use = GetUseData(workerId);
    const WorkerSaveData* w = GetSaveData(workerId);
    if (!use || !w) return 0;
    return WholePrice(use->upLevelConsume * static_cast<float>(w->level));
}

// Does not look at the star cap; WorkerControlItem tests ShowUpStar before calling.
void WorkerMgr::UpLevelWorker(int32_t workerId) {
    WorkerSaveData* w = GetSaveData(workerId);
    const WorkerUseData* use = GetUseData(workerId);
    if (!w || !use) {
        Log::PrintErr("请检查是否解锁了员工" + std::to_string(workerId));
        return;
    }
    LocalData& r = Record();
    // Read before the level goes up. At 100 per level, going from 4 to 5 costs 400, and reading it
    // afterwards would charge 500.
    const int32_t price = GetUpLevelConsumeById(workerId);
    if (r.gold >= price) {
        ++w->level;
        ++r.dailyTask_upLevelWorkerNum;
        SDKMgr::Instance()->upWorkerLevel(use->name, w->level);
        GameTaskMgr::Instance()->ProgressMainTask(kUpLevelTaskType, 1);
        // Takes the gold, tells the bars and saves the new level with it.
        Root().ReduceGold(price);
    } else if (r.soft >= kGoldPopSoft) {
        shortage(Shortage::Gold);
    }
}

// True when the level has reached the cap of the current star. With star_up 10 and 1 star that is
// level 20 and above. It does not ask whether a further star exists, which is what IsComplete
// answers.
bool WorkerMgr::ShowUpStar(const WorkerSaveData& woker) {
    const WorkerUseData* use = GetUseData(woker.id);
    if (!use || use->rank == "N") return false;
    // Widened to 64 bits so that large table values cannot overflow the product.
    return int64_t{woker.level} >= int64_t{use->star_up} * (int64_t{woker.starLevel} + 1);
}

// N workers are finished by level, other ranks by stars. A worker without use data counts as
// complete.
bool WorkerMgr::IsComplete(const WorkerSaveData& woker) {
    const WorkerUseData* use = GetUseData(woker.id);
    if (!use) return true;
    if (use->rank == "N") return woker.level >= kNoStarMaxLevel;
    return woker.starLevel >= use->StarSteps();
}

void WorkerMgr::UpStarWorker(int32_t wokerId) {
    WorkerSaveData* w = GetSaveData(wokerId);
    const WorkerUseData* use = GetUseData(wokerId);
    if (!w || !use) {
        Log::PrintErr("请检查是否解锁了员工" + std::to_string(wokerId));
        return;
    }
    const size_t s = static_cast<size_t>(std::max(0, w->starLevel));
    // Both cost lists need an entry for the next star, so the shorter one sets the limit.
    if (s >= use->upStarConsumeGoldList.size() || s >= use->upStarConsumeChipsList.size()) {
        Log::PrintErr("员工已满星: " + std::to_string(wokerId));
        return;
    }
    LocalData& r = Record();
    // Despite the list's name this amount is charged in rareDiamond. Negative table values count
    // as free.
    const int32_t diamonds = std::max(0, use->upStarConsumeGoldList[s]);
    const int32_t books = std::max(0, use->upStarConsumeChipsList[s]);
    if (r.rareDiamond < diamonds) {
        shortage(Shortage::Diamonds);
        return;
    }
    auto tool = r.gameToolsData.find(kExpBookToolId);
    // Diamonds and books are both checked before either is taken, so a refusal leaves the record
    // unchanged.
    if (tool == r.gameToolsData.end() || tool->second.num < books) {
        Notices::Get().tip("经验书不足");
        return;
    }
    r.rareDiamond -= diamonds;
    tool->second.num -= books;
    ++w->starLevel;
    Root().SaveData();
    SDKMgr::Instance()->upWorkStar(use->name, w->starLevel);
    Root().NotifyCurrencyChanged();
}

// ---- benefits ----

float WorkerMgr::GetBenefitNumById(int32_t workerId) {
    const WorkerUseData* use = GetUseData(workerId);
    const WorkerSaveData* w = GetSaveData(workerId);
    if (!use || !w) return 0.0f;
    return use->PerLevel() * static_cast<float>(w->level) + use->PerStar() * static_cast<float>(w->starLevel);
}

// Production lines accept benefit types 2, 3 and 5, relax places 1 and 4. An unknown place or
// another place type accepts none.
bool WorkerMgr::CheckBenefitType(int32_t placeId, int32_t t) {
    const WorkPlace* place = GetPlace(placeId);
    if (!place) return false;
    if (place->type == static_cast<int32_t>(WorkerPlace::creatLine)) return t == 2 || t == 3 || t == 5;
    if (place->type == static_cast<int32_t>(WorkerPlace::relax)) return t == 1 || t == 4;
    return false;
}

// The benefit that counts at the current seat: 0 for a worker without a place, where wokerPlaceId
// is 0, or in a place that does not suit the benefit type.
float WorkerMgr::GetBenefitByWorkerId(int32_t wokerId) {
    const WorkerSaveData* w = GetSaveData(wokerId);
    const WorkerUseData* use = GetUseData(wokerId);
    if (!w || !use || w->wokerPlaceId == 0) return 0.0f;
    if (!CheckBenefitType(w->wokerPlaceId, use->benefitType)) return 0.0f;
    return GetBenefitNumById(wokerId);
}

float WorkerMgr::GetAddDiamondBenefitByWoker() {
    float sum = 0.0f;
    // Walks the unlocked places only, so workerPlaceList must be up to date for the sum to be
    // right.
    for (const WorkPlace& place : workerPlaceList) {
        if (place.type == static_cast<int32_t>(WorkerPlace::creatLine)) continue;
        const Staff* worker = GetWorkerByPlace(place.id);
        if (worker && worker->type == 1) sum += GetBenefitNumById(worker->id);
    }
    return sum;
}

float WorkerMgr::GetReduceGoldConsumeBenefitByWoker(int32_t pos) {
    float sum = 0.0f;
    for (const WorkPlace& place : workerPlaceList) {
        // Unlike the diamond sum, this takes only the places at the given pos.
        if (place.type == static_cast<int32_t>(WorkerPlace::creatLine) || place.pos != pos) continue;
        const Staff* worker = GetWorkerByPlace(place.id);
        if (worker && worker->type == 4) sum += GetBenefitNumById(worker->id);
    }
    return sum;
}

// Place ids come straight from the flow table, whether or not the line is unlocked. An unknown
// flow or unreadable text gives an empty list, which makes the sums built on it 0.
std::vector<int32_t> WorkerMgr::GetLinePlaceIds(int32_t flowId) const {
    for (const Flow& row : Root().ExcelData().flowBaseDatas) {
        if (row.id != flowId) continue;
        try {
            return TableText::ParseIntList(row.placeId.str());
        } catch (const TableTextError& e) {
            Log::PrintErr("Flow " + std::to_string(flowId) + " placeId: " + e.problem());
            return {};
        }
    }
    return {};
}

float WorkerMgr::GetAddPriceBenefitByFoodId(int32_t foodId) {
    auto food = Root().foodBaseDic.find(foodId);
    if (food == Root().foodBaseDic.end()) return 0.0f;
    float sum = 0.0f;
    // The food names its flow, and the flow names the seats whose type 2 workers raise the price.
    for (int32_t placeId : GetLinePlaceIds(food->second.flow)) {
        const Staff* worker = GetWorkerByPlace(placeId);
        if (worker && worker->type == 2) sum += GetBenefitNumById(worker->id);
    }
    return sum;
}

float WorkerMgr::GetLineBenefitByType(int32_t flowId, int32_t benefitType) {
    float sum = 0.0f;
    for (int32_t placeId : GetLinePlaceIds(flowId)) {
        const Staff* worker = GetWorkerByPlace(placeId);
        // Goes through GetBenefitByWorkerId, so a type that production lines do not accept, such
        // as 1, adds 0.
        if (worker && worker->type == benefitType) sum += GetBenefitByWorkerId(worker->id);
    }
    return sum;
}

std::string WorkerMgr::BenefitText(int32_t benefitType, float benefit) {
    // Type 5 is a plain amount, printed without trailing zeros: 2.5 gives "+2.5" and 3 gives "+3".
    if (benefitType == 5) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "+%g", static_cast<double>(benefit));
        return buf;
    }
    // For type 3 the word carries the direction, so the sign is dropped: -0.2 is shown as "缩短"
    // followed by the percentage of 0.2.
    if (benefitType == 3)
        return (benefit <= 0.0f ? "缩短" : "延长") + NumberUtil::Percent(std::fabs(static_cast<double>(benefit)));
    return "+" + NumberUtil::Percent(static_cast<double>(benefit));
}

// ---- places and dispatch ----

void WorkerMgr::RefreshWorkPlaceList() {
    workerPlaceList.clear();
    const LocalData& r = Record();
    for (const WorkPlace& row : Root().ExcelData().workPlaceBaseDatas) {
        if (row.type == static_cast<int32_t>(WorkerPlace::relax)) {
            if (row.pos <= r.maxRelationMapID) workerPlaceList.push_back(row);
        } else if (row.type == static_cast<int32_t>(WorkerPlace::creatLine)) {
            // pos counts from 1 and creatingStateList from 0, so pos 3 reads entry 2. The range
            // test below covers lines the record has no state for.
            const int32_t line = row.pos - 1;
            if (line >= 0 && static_cast<size_t>(line) < r.creatingStateList.size() &&
                r.creatingStateList[static_cast<size_t>(line)].level >= 1)
                workerPlaceList.push_back(row);
        }
    }
}

// Pass a real place id: 0 is the mark of an unplaced worker and would match one of those.
const Staff* WorkerMgr::GetWorkerByPlace(int32_t placeNumId) {
    for (const auto& [id, w] : Record().workerList) {
        if (w.wokerPlaceId != placeNumId) continue;
        auto row = Root().staffDicData.find(id);
        return row == Root().staffDicData.end() ? nullptr : &row->second;
    }
    return nullptr;
}

// Seats a worker and keeps one worker per place by swapping. If A moves from place 3 to 5 where B
// sits, B gets 3; if A had no place, B is left without one.
void WorkerMgr::DispatchWorker(int32_t placeNumId, int32_t wokerId) {
    WorkerSaveData* w = GetSaveData(wokerId);
    if (!w) {
        Log::PrintErr("请检查是否解锁了员工" + std::to_string(wokerId));
        return;
    }
    const int32_t old = w->wokerPlaceId;
    for (auto& [id, other] : Record().workerList) {
        if (id != wokerId && other.wokerPlaceId == placeNumId) {
            other.wokerPlaceId = old;
            // One occupant per place is the rule, so the search ends at the first.
            break;
        }
    }
    w->wokerPlaceId = placeNumId;
    Root().SaveData();
}

OrderedMap<int32_t, WorkerSaveData>& WorkerMgr::GetAllEnableWorkers() {
    return Record().workerList;
}

// ---- lists and counts ----

int32_t WorkerMgr::GetRankLevel(const std::string& rank) {
    static constexpr std::pair<const char*, int32_t> kRanks[] = {
        {"N", 1}, {"R", 2}, {"SR", 3}, {"SSR", 4}, {"UR", 5}};
    for (const auto& [name, level] : kRanks)
        if (rank == name) return level;
    Log::PrintErr(kNoRankError);
    return 0;
}

void WorkerMgr::SortSaveList() {
    sortWorkerList.clear();
    for (const auto& [id, w] : Record().workerList)
        if (GetUseData(id)) sortWorkerList.push_back(id);
    // Stable: equal ranks keep the order they were acquired in.
    std::stable_sort(sortWorkerList.begin(), sortWorkerList.end(), [this](int32_t a, int32_t b) {
        return GetRankLevel(GetUseData(a)->rank) > GetRankLevel(GetUseData(b)->rank);
    });
}

// Lists all owned workers of one benefit type, including those already placed, and ranks them by
// the benefit they would give regardless of seat.
void WorkerMgr::SortWorksByBenefitNum(int32_t benefitType) {
    sortWorksByBenefitList.clear();
    for (const auto& [id, w] : Record().workerList) {
        const WorkerUseData* use = GetUseData(id);
        if (use && use->benefitType == benefitType) sortWorksByBenefitList.push_back(id);
    }
    // Best first: a production-time benefit shortens the time, so the most negative is the best.
    const bool shorterIsBetter = benefitType == 3;
    std::stable_sort(sortWorksByBenefitList.begin(), sortWorksByBenefitList.end(),
                     [this, shorterIsBetter](int32_t a, int32_t b) {
                         const float x = GetBenefitNumById(a), y = GetBenefitNumById(b);
                         // For type 3, -0.3 comes before -0.1; for the other types, 0.3 comes
                         // before 0.1.
                         return shorterIsBetter ? x < y : x > y;
                     });
}

int32_t WorkerMgr::GetAimLevelWorkerNum(int32_t level) {
    int32_t n = 0;
    for (const auto& [id, w] : Record().workerList)
        if (w.level >= level) ++n;
    return n;
}

// rank is the number from GetRankLevel and must match exactly, while level is a minimum. With 2, 4
// and 10 it asks for at least two SSR workers of level 10 or higher, and UR workers do not count.
bool WorkerMgr::CheckWorkerNumByRankAndLevel(int32_t num, int32_t rank, int32_t level) {
    int32_t n = 0;
    for (const auto& [id, w] : Record().workerList) {
        const WorkerUseData* use = GetUseData(id);
        if (use && GetRankLevel(use->rank) == rank && w.level >= level) ++n;
    }
    return n >= num;
}
