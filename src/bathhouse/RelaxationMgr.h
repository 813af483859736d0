#pragma once
#include <cstdint>
#include <string>

#include "base/MonoSingleton.h"
#include "bathhouse/RelaxationData.h"
#include "core/GameRules.h"
#include "engine/Object.h"
#include "engine/Request.h"
#include "engine/Signal.h"

struct Data;
struct LocalData;

// The bathhouse's rules: which map is shown, decoration upgrades and map unlocks, the decoration
// to build next, the collection pool and the doubled-income period. It also keeps the bathhouse's
// share of the save record (levels, unlocked maps, income and happiness); the daily upgrade counter
// is the task manager's. The world layer's drawing of it is RelaxationSceneView, which follows the
// signals below.
class RelaxationMgr : public MonoSingleton<RelaxationMgr> {
public:
    static constexpr int32_t kMapCount = GameRules::kMaps;
    static constexpr int32_t kItemsPerMap = GameRules::kDecorationsPerMap;
    static constexpr int32_t kMaxLevel = GameRules::kLevels;
    // The doubled-income period lasts this long from its start.
    static constexpr int32_t kSuperAddSpeedSeconds = 180;

    // A map is being shown (its id): the view draws it before the finger is placed.
    engine::Signal<int32_t> mapShown;
    // The decoration to build next may have changed: the view moves the finger (SuggestedDecoration).
    engine::Signal<> fingerDue;
    // A decoration's level was bought (its data and the gold paid), after the record is saved: the
    // view plays the upgrade.
    engine::Signal<const RelaxationData&, int64_t> decorationUpgraded;
    // A map was unlocked (its id), after the record is saved.
    engine::Signal<int32_t> unlockNewMap;
    // A decoration was upgraded and the record is saved: the bathhouse panel refreshes.
    engine::Signal<> upgraded;
    // The shown map changed (its id).
    engine::Signal<int32_t> mapChanged;
    // The collection pool was paid out (its gold, after the record is saved).
    engine::Signal<int64_t> poolCollected;

    // What the screens answer (once for the process, app/GameWiringScreens.cpp).
    struct Screens {
        // The world layer's drawing of the bathhouse joins the manager as it is built.
        engine::Request<void(RelaxationMgr& bathhouse)> drawBathhouse{"RelaxationMgr.drawBathhouse"};
        // The upgrade dialog of a decoration is opened over the bathhouse.
        engine::Request<void(const RelaxationData& decoration)> openUpgradeDialog{
            "RelaxationMgr.openUpgradeDialog"};
    };
    static Screens& screens();

    // Shows map `mapid` (no check: ChangeMap is the player's way).
    void InitItems(int32_t mapid);
    void ChangeMap(int32_t aimMapId);
    // Buys one level of the decoration described by `data` on the shown map: level, gold,
    // happiness, income, counters, task progress and the save all happen here, before the view's
    // effect plays.
    void UpLevel(const RelaxationData& data);
    void CheckUnlockNewMap();
    // The decoration the finger suggests on the shown map: the last one happiness allows (0 for
    // none, and the tip says so).
    int32_t SuggestedDecoration() const;
    // Some decoration of map `mapId` can be upgraded now by happiness and undiscounted price.
    bool HasCanUpLevelRelax(int32_t mapId) const;
    // The part of an income credit a decoration earning `benefitGold` a second made (0 without income).
    static int64_t ShareOfIncome(int64_t credited, double benefitGold);
    // Opens the upgrade dialog of the decoration the finger suggests, if any.
    void OpenUpgradeableDecoration();
    // Opens the upgrade dialog of decoration `decorationId` of map `mapId`, showing that map first
    // (a locked map only shows its tip).
    void OpenDecorationUpgrade(int32_t mapId, int32_t decorationId);
    // The "go" of a main task on a decoration (type 5 on map 1, 15, 16, 17 on maps 2, 3, 4): the
    // bathhouse screen, that map and the decoration's upgrade dialog.
    void GoToDecorationTask(int32_t taskType, int32_t decorationId);
    // Pays the collection pool out as gold, `multiplier` times (2 after the rewarded video).
    void CollectPool(int32_t multiplier);
    // The map shown now (0 before the first).
    int32_t ShownMapId() const { return shownMapId_; }

    // ---- rules shared with the panels ----
    // The rows of map `mapId`, or null when the tables have none (such a map reads as locked).
    static const std::vector<Bath>* MapRows(int32_t mapId);
    // The saved level of a decoration (0 for anything the record does not hold).
    static int32_t Level(const LocalData& record, int32_t mapId, int32_t id);
    // Gold price of going up from `level`, after staff and tech-card reductions.
    static int64_t GetUpLevelPrice(const RelaxationData& data, int32_t level);
    // Gold per second paid by the income tick, doubled while the doubled-income period runs.
    static int64_t IncomePerSecond();
    // Seconds left of the doubled-income period by the device clock (0: not running).
    static int32_t SuperAddSpeedSecondsLeft();
    // Happiness needed to unlock map `mapId` (the first decoration's first level); a map the
    // tables do not have is out of reach.
    static int32_t MapUnlockSoft(int32_t mapId);

    // ---- the record ----
    static void NewGame(LocalData& record, const Data& tables);
    static void Repair(LocalData& record, const Data& tables);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    // Ends the doubled-income period by the clock, whether or not the bathhouse panel is shown.
    void CheckSuperAddSpeed();
    int shownListener_ = 0;
    int32_t shownMapId_ = 0;
};
