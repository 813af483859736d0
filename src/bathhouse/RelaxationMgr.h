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
class RelaxationMap;
class RelaxationObjItem;

namespace engine {
class ClipAnimator;
class GameObject;
class Text;
}  // namespace engine

// The bathhouse: shows the highest unlocked map in the world layer, performs decoration upgrades
// and map unlocks, and places the pointing finger at the decoration to build next. It also keeps
// the bathhouse's share of the save record (levels, unlocked maps, income and happiness); the daily
// upgrade counter is the task manager's.
class RelaxationMgr : public MonoSingleton<RelaxationMgr> {
public:
    static constexpr int32_t kMapCount = GameRules::kMaps;
    static constexpr int32_t kItemsPerMap = GameRules::kDecorationsPerMap;
    static constexpr int32_t kMaxLevel = GameRules::kLevels;
    // The doubled-income period lasts this long from its start.
    static constexpr int32_t kSuperAddSpeedSeconds = 180;
    // The idle animations (steam, twinkles, the finger, the guests) step at this rate: the screen
    // redraws a few times a second instead of every frame while they run.
    static constexpr float kIdleFps = 8;

    engine::Handle<RelaxationMap> curMap;
    engine::Text* fingerRelaxText = nullptr;
    engine::Handle<engine::GameObject> fingerAni;
    // The finger shows where it was placed unless the tutorial's overlay is up: the tutorial's own
    // hand is then the only one pointing.
    bool FingerWanted() const { return fingerWanted_; }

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
        // The upgrade dialog of a decoration is opened over the bathhouse.
        engine::Request<void(const RelaxationData& decoration)> openUpgradeDialog{
            "RelaxationMgr.openUpgradeDialog"};
    };
    static Screens& screens();

    void InitItems(int32_t mapid);
    void ChangeMap(int32_t aimMapId);
    void UpLevel(const RelaxationData& data);
    void CheckUnlockNewMap();
    // The decoration the finger suggests on `map` (none: null, and the tip says so).
    RelaxationObjItem* GetCanUpLevelRelax(RelaxationMap* map);
    // Some decoration of map `mapId` can be upgraded now by happiness and undiscounted price.
    bool HasCanUpLevelRelax(int32_t mapId) const;
    // Hands an idle animation to the bathhouse's idle clock (it no longer moves every frame).
    static void DriveByIdleClock(engine::ClipAnimator* anim);
    // Opens the upgrade dialog of the decoration the finger suggests, if any.
    void OpenUpgradeableDecoration();
    // Opens the upgrade dialog of decoration `decorationId` of map `mapId`, showing that map first
    // (a locked map only shows its tip).
    void OpenDecorationUpgrade(int32_t mapId, int32_t decorationId);
    // Pays the collection pool out as gold, `multiplier` times (2 after the rewarded video).
    void CollectPool(int32_t multiplier);
    // Shows the finger over `item` (hides it for none).
    void PlaceFinger(RelaxationObjItem* item);
    // The map shown now (0 before the first).
    int32_t ShownMapId() const;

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
    void Update() override;
    void OnDestroy() override;

private:
    // Ends the doubled-income period by the clock, whether or not the bathhouse panel is shown.
    void CheckSuperAddSpeed();
    engine::GameObject* MapParent();
    void StepIdle(float dt);
    int shownListener_ = 0;
    float idleClock_ = 0;
    void ShowFingerUnlessGuided();
    bool fingerWanted_ = false;
};
