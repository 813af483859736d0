/*
 * Holds the rules that change the bathhouse's part of the save record and tells the view and
 * panels about it through signals. A purchase enters at UpLevel, which writes level, gold,
 * happiness and income, saves, and only then fires its signals. Showing a map goes through
 * InitItems, whether from Start, the scene's listener or ChangeMap. Both paths end in
 * CheckUnlockNewMap, which may raise the highest unlocked map. Levels, prices and needs are read
 * afresh from the record and the table rows, so shownMapId_ is the main state kept here.
 */
#include "bathhouse/RelaxationMgr.h"

#include <algorithm>
#include <limits>

#include "base/Log.h"
#include "core/GameRoot.h"
#include "core/GameRules.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "production/CreatMgr.h"
#include "sdk/SDKMgr.h"
#include "staff/WorkerMgr.h"
#include "tasks/GameTaskMgr.h"

namespace {
constexpr const char* kNoUpgradeTip = "当前地图没有可以升级的建筑了,请移步下一个澡堂";
constexpr const char* kMapLockedTip = "还没解锁，确认下状态！！！";
constexpr const char* kNewMapTip = "解锁了新的澡堂，点击地图查看";
}  // namespace

RelaxationMgr::Screens& RelaxationMgr::screens() {
    // Built at the first call, so code that runs during static initialization can already use it.
    static Screens requests;
    return requests;
}

void RelaxationMgr::Awake() {
    MonoSingleton::Awake();
    // The view joins before Start or the listener below can show a map; a mapShown fired earlier
    // would not reach it.
    screens().drawBathhouse(*this);
    // The doubled-income period ends by the clock even while the bathhouse panel is hidden.
    InvokeRepeating("superAddSpeed", 1, 1, [this] { CheckSuperAddSpeed(); });

    // The listener holds a handle, not a bare this, and does nothing once the manager is gone.
    engine::Handle<RelaxationMgr> self(this);
    // Showing the bathhouse shows its highest unlocked map.
    shownListener_ = SceneRoot::Instance()->relaxationShown.AddListener([self] {
        if (!self) return;
        const int32_t highest = GameRoot::Instance()->localData().maxRelationMapID;
        if (self->ShownMapId() != highest) self->InitItems(highest);
    });
}

void RelaxationMgr::OpenUpgradeableDecoration() {
    const int32_t id = SuggestedDecoration();
    if (id > 0) OpenDecorationUpgrade(ShownMapId(), id);
}

void RelaxationMgr::OpenDecorationUpgrade(int32_t mapId, int32_t decorationId) {
    if (mapId != ShownMapId()) ChangeMap(mapId);
    if (mapId != ShownMapId()) return;  // locked: ChangeMap said so
    if (const std::vector<Bath>* rows = MapRows(mapId))
        for (const Bath& row : *rows)
            if (row.id == decorationId) return screens().openUpgradeDialog(RelaxationData::FromRow(row));
    Log::PrintErr("澡堂装饰不存在: map " + std::to_string(mapId) + " id " + std::to_string(decorationId));
}

void RelaxationMgr::GoToDecorationTask(int32_t taskType, int32_t decorationId) {
    // Must come before the dialog: showing the bathhouse can switch to the highest unlocked map,
    // which would replace the task's map if that were chosen first.
    SceneRoot::Instance()->ShowRelaxation();
    OpenDecorationUpgrade(taskType == 5 ? 1 : taskType - 13, decorationId);
}

void RelaxationMgr::CollectPool(int32_t multiplier) {
    GameRoot& root = *GameRoot::Instance();
    // Widened before multiplying, so a large pool cannot overflow 32 bits. A pool of 30 with
    // multiplier 2 pays 60.
    const int64_t amount = int64_t{root.localData().tempDiamond} * multiplier;
    root.localData().tempDiamond = 0;
    root.AddGold(amount);
    // Saved after both changes, so the record holds the emptied pool together with the gold paid
    // for it.
    root.SaveData();
    Notices::Get().rewardAnim.Invoke(2);
    poolCollected.Invoke(amount);
}

void RelaxationMgr::Start() {
    // Skipped when the listener has already shown a map, or while no record is loaded.
    if (!shownMapId_ && GameRoot::Instance()->data) InitItems(GameRoot::Instance()->localData().maxRelationMapID);
}

void RelaxationMgr::OnDestroy() {
    if (SceneRoot::Exists()) SceneRoot::Instance()->relaxationShown.RemoveListener(shownListener_);
}

const std::vector<Bath>* RelaxationMgr::MapRows(int32_t mapId) {
    const GameRoot& root = *GameRoot::Instance();
    auto it = root.bathDicData.find(mapId);
    // An empty row list counts as none, so a non-null result has at least one row; MapUnlockSoft
    // relies on this when it calls front().
    return it == root.bathDicData.end() || it->second.empty() ? nullptr : &it->second;
}

int32_t RelaxationMgr::Level(const LocalData& record, int32_t mapId, int32_t id) {
    auto it = record.relaxationData.levelData.find(mapId);
    // Ids start at 1 and the list at 0: decoration 3 is element 2. The id < 1 test comes before
    // the cast, which would turn a negative id into a huge index.
    if (it == record.relaxationData.levelData.end() || id < 1 || static_cast<size_t>(id) > it->second.size())
        return 0;
    return it->second[static_cast<size_t>(id - 1)];
}

int32_t RelaxationMgr::MapUnlockSoft(int32_t mapId) {
    const std::vector<Bath>* rows = MapRows(mapId);
    return rows ? rows->front().unlock1 : std::numeric_limits<int32_t>::max();
}

int64_t RelaxationMgr::GetUpLevelPrice(const RelaxationData& data, int32_t level) {
    // The two reductions are added, not compounded: 0.25 from staff and 0.25 from cards bring 1000
    // down to 500.
    return RelaxationData::DiscountedPrice(
        data.GetUpLevelCost(level), WorkerMgr::Instance()->GetReduceGoldConsumeBenefitByWoker(data.mapId), GameControl::Instance()->GetCardBenefitByRewardId(4));
}

int64_t RelaxationMgr::IncomePerSecond() {
    // The income tick's own formula, one second of it: the text and the tick always agree.
    return SceneRoot::Income(GameRoot::Instance()->localData().goldSpeed, GameControl::Instance()->GetCardBenefitByRewardId(1),
                             SceneRoot::StaffGoldBonus(), 1, SuperAddSpeedSecondsLeft() > 0);
}

int32_t RelaxationMgr::SuperAddSpeedSecondsLeft() {
    const LocalData& d = GameRoot::Instance()->localData();
    const int64_t elapsed = NumberUtil::GetCurTimeSeconds() - d.lastSuperAddSpeedStarTime;
    // A start time in the future, as after the clock is set back, reads as not running. At 179
    // seconds elapsed 1 is left, at 180 none.
    if (elapsed < 0 || elapsed >= kSuperAddSpeedSeconds) return 0;
    return static_cast<int32_t>(kSuperAddSpeedSeconds - elapsed);
}

void RelaxationMgr::CheckSuperAddSpeed() {
    if (!GameRoot::Instance()->data) return;
    const bool running = SuperAddSpeedSecondsLeft() > 0;
    // Only ever switches the flag off. The check runs once a second, so the flag can outlast the
    // period by about that long.
    if (SceneRoot::Instance()->superAddSpeed && !running) SceneRoot::Instance()->SetSuperAddSpeed(false);
}

void RelaxationMgr::InitItems(int32_t mapid) {
    // Set before any signal, because listeners and CheckUnlockNewMap read the shown map. mapShown
    // goes first so that the decorations are filled before fingerDue asks for one of them, and
    // mapChanged follows any unlock.
    shownMapId_ = mapid;
    mapShown.Invoke(mapid);
    CheckUnlockNewMap();
    mapChanged.Invoke(mapid);
}

void RelaxationMgr::ChangeMap(int32_t aimMapId) {
    const LocalData& d = GameRoot::Instance()->localData();
    // Tables without rows for the map refuse it just as a locked map does; the shown map then
    // stays, which is how OpenDecorationUpgrade notices the refusal.
    if (aimMapId > d.maxRelationMapID || !MapRows(aimMapId)) {
        Notices::Get().tip(kMapLockedTip);
        return;
    }
    if (aimMapId == ShownMapId()) return;
    InitItems(aimMapId);
}

void RelaxationMgr::UpLevel(const RelaxationData& data) {
    // The map, the id and the level cap are all checked before the first write, so a refused call
    // leaves the record as it was.
    if (!shownMapId_ || data.mapId != shownMapId_) {
        Log::PrintErr("地图信息不匹配");
        return;
    }
    GameRoot& root = *GameRoot::Instance();
    LocalData& d = root.localData();
    const std::vector<Bath>* rows = MapRows(shownMapId_);
    const bool described = rows && std::any_of(rows->begin(), rows->end(),
                                                [&](const Bath& row) { return row.id == data.id; });
    auto levels = d.relaxationData.levelData.find(shownMapId_);
    if (!described || levels == d.relaxationData.levelData.end() || data.id < 1 ||
        static_cast<size_t>(data.id) > levels->second.size()) {
        Log::PrintErr("澡堂装饰不存在: map " + std::to_string(shownMapId_) + " id " + std::to_string(data.id));
        return;
    }
    // A reference into the record: assigning to it changes the saved level itself.
    int32_t& level = levels->second[static_cast<size_t>(data.id - 1)];
    if (level >= kMaxLevel) {
        Log::PrintErr("已经达到最高级: " + data.name);
        return;
    }
    const int32_t L = level + 1;
    level = L;
    // The level is already raised, so the price is asked for the one before. On map 1 the first
    // upgrade costs factor^0 x base, the plain base price before reductions.
    const int64_t price = GetUpLevelPrice(data, L - 1);
    root.ReduceGold(price);
    // Added in 64 bits and clamped, so happiness neither wraps around nor falls below 0.
    d.soft = static_cast<int32_t>(
        std::clamp<int64_t>(int64_t{d.soft} + data.cheerful, 0, std::numeric_limits<int32_t>::max()));
    CreatMgr::Instance()->RefreshUnlockCondiShow();
    // goldSpeed already contains the previous level's income, so only the difference is added.
    // With output 5 on map 2, level 1 adds 5 x 11 = 55 and level 2 adds 60 - 55 = 5. Level 1
    // counts whole because the formula does not give 0 at level 0: there it would yield 50.
    const int64_t raise = L >= 2 ? data.GetBenefitGold(L) - data.GetBenefitGold(L - 1) : data.GetBenefitGold(1);
    d.goldSpeed += static_cast<float>(raise);
    // What the upgrade counts for, with the purchase: a map change or a quit during the effect
    // loses none of it.
    d.dailyTask_upLevelRelaxNum += 1;
    GameTaskMgr::Instance()->ProgressMainTask(2, 1);
    GameTaskMgr::Instance()->RefreshMainTask();
    SDKMgr::Instance()->relaxUp(data.name, L);
    root.NotifyCurrencyChanged();
    root.SaveData();
    // The view starts the effect before a possible unlock shows its tip and moves the finger.
    // upgraded comes last, so the panel refreshes with the final highest map.
    decorationUpgraded.Invoke(data, price);
    CheckUnlockNewMap();
    upgraded.Invoke();
}

void RelaxationMgr::CheckUnlockNewMap() {
    GameRoot& root = *GameRoot::Instance();
    LocalData& d = root.localData();
    // Unlocks at most one map a call. If happiness passes two thresholds at once, the second map
    // waits for the next upgrade or map change. The kMapCount test keeps the last map from looking
    // for a successor.
    if (d.maxRelationMapID < kMapCount && d.soft >= MapUnlockSoft(d.maxRelationMapID + 1)) {
        d.maxRelationMapID += 1;
        SDKMgr::Instance()->unlockNewMap(d.maxRelationMapID);
        Notices::Get().longTip(kNewMapTip, 2);
        WorkerMgr::Instance()->RefreshWorkPlaceList();
        root.SaveData();
        unlockNewMap.Invoke(d.maxRelationMapID);
    }
    // Fired even without an unlock, since a purchase or a map change can also alter the
    // suggestion.
    if (shownMapId_) fingerDue.Invoke();
}

int32_t RelaxationMgr::SuggestedDecoration() const {
    const std::vector<Bath>* rows = MapRows(shownMapId_);
    const LocalData& d = GameRoot::Instance()->localData();
    int32_t found = 0;
    if (rows)
        for (const Bath& row : *rows) {
            const RelaxationData item = RelaxationData::FromRow(row);
            if (item.upLevelNeedSoft.empty()) continue;
            const int32_t l = Level(d, shownMapId_, row.id);
            // Gold is not considered. The level test comes first, so a finished decoration is
            // never suggested.
            if (l > kMaxLevel - 1 || d.soft < item.NeedSoft(l)) continue;
            found = row.id;
        }
    // Not a silent query: each call that finds nothing shows the tip. HasCanUpLevelRelax answers
    // without one.
    if (!found) Notices::Get().tip(kNoUpgradeTip);
    return found;
}

int64_t RelaxationMgr::ShareOfIncome(int64_t credited, double benefitGold) {
    const double rate = GameRoot::Instance()->localData().goldSpeed;
    // Also keeps the division below from a zero rate. A decoration earning 25 of 100 a second made
    // 75 of a credit of 300; fractions are dropped.
    if (rate <= 0 || credited <= 0 || benefitGold <= 0) return 0;
    return static_cast<int64_t>(static_cast<double>(credited) * benefitGold / rate);
}

bool RelaxationMgr::HasCanUpLevelRelax(int32_t mapId) const {
    const std::vector<Bath>* rows = MapRows(mapId);
    if (!rows) return false;
    const LocalData& d = GameRoot::Instance()->localData();
    for (const Bath& row : *rows) {
        const RelaxationData item = RelaxationData::FromRow(row);
        const int32_t l = Level(d, mapId, row.id);
        // Happiness and gold must both suffice for the same decoration, not each for a different
        // one.
        if (l <= kMaxLevel - 1 && d.soft >= item.NeedSoft(l) && d.gold >= item.GetUpLevelCost(l)) return true;
    }
    return false;
}

// ---- the record ----

void RelaxationMgr::NewGame(LocalData& r, const Data&) {
    // The list for map kMapCount is not made here; Repair adds it when it is missing.
    for (int32_t map = 1; map <= 3; ++map)
        r.relaxationData.levelData[map] = std::vector<int32_t>(kItemsPerMap, 0);
    r.maxRelationMapID = 1;
    r.tempDiamond = 0;
    r.lastAutoGetStartTime = NumberUtil::LongAgo();
    r.lastSuperAddSpeedStarTime = NumberUtil::LongAgo();
}

void RelaxationMgr::Repair(LocalData& r, const Data& tables) {
    if (!r.relaxationData.levelData.contains(kMapCount))
        r.relaxationData.levelData[kMapCount] = std::vector<int32_t>(kItemsPerMap, 0);
    // Only a record without income is rebuilt, so one that has income keeps its totals. A record
    // with no levels bought also comes through here and ends with both at 0.
    if (r.goldSpeed == 0.0f) {
        // Income and happiness again from the decoration levels.
        r.soft = 0;
        for (const auto& [map, levels] : r.relaxationData.levelData) {
            // Levels are matched to the map's rows by table order, while UpLevel stores them at id
            // - 1. The two agree as long as each map's rows are listed by id from 1.
            std::vector<const Bath*> rows;
            for (const Bath& row : tables.bathBaseDatas)
                if (row.map == map) rows.push_back(&row);
            for (size_t j = 0; j < levels.size(); ++j) {
                const int32_t level = levels[j];
                if (level <= 0) continue;
                if (j >= rows.size()) {
                    Log::PrintErr("存档的澡堂等级没有对应的装饰: map " + std::to_string(map) + " position " +
                                  std::to_string(j + 1));
                    continue;
                }
                // Each decoration's income as its upgrades added it up (a whole number of gold a
                // second at each level); 64-bit: an edited save may hold any level.
                r.goldSpeed += static_cast<float>(RelaxationData::FromRow(*rows[j]).GetBenefitGold(level));
                // Each level counts as one happiness: levels 3 and 2 give 5.
                r.soft = static_cast<int32_t>(
                    std::min<int64_t>(int64_t{r.soft} + level, std::numeric_limits<int32_t>::max()));
            }
        }
    }
    // Applied last, so it replaces the happiness whether or not it was rebuilt. The Exists test
    // lets this static method run without a game root.
    if (GameRoot::Exists() && GameRoot::Instance()->configMgr.GM) r.soft = GameRules::kGmHappiness;
}
