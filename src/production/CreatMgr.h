#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/MonoSingleton.h"
#include "engine/Object.h"
#include "engine/Request.h"
#include "engine/Signal.h"
#include "production/CreatLineType.h"
#include "production/FlowUseData.h"
#include "save/CreatingObjState.h"
#include "save/OrderedMap.h"
#include "ui/PopTipsType.h"

struct Data;
struct LocalData;
class UIBase;

// The workshop's three production lines: their seats, batches, levels and unlocks, the warehouse
// they fill, the quick-production boost, and the rules of the production screen's entry buttons and
// mini-events. A batch is a start stamp and a duration, so it goes on while the game is closed. The
// screen itself (production/CreatSceneView) reads the manager and listens to its signals.
class CreatMgr : public MonoSingleton<CreatMgr> {
public:
    enum class SeatState { Empty, Producing, Finished };
    enum class ChooseResult { Started, NoSeat, Refused };
    enum class UpLevelResult { Done, MaxLevel, NeedSoft, NeedGold, Refused };
    // What a line's status bubble shows: a batch waits, one is being made, or nothing is on it.
    enum class LineStatus { Empty, Producing, Ready };

    // A time factor of bonuses summing to nothing or less would make batches instant or negative.
    static constexpr double kMinTimeFactor = 0.05;
    static constexpr int32_t kQuickCreatSeconds = 300;
    static constexpr int32_t kBossOrderSoft = 36;
    static constexpr int32_t kMaxOrderSoft = 18;
    static constexpr int32_t kOutFoodOrderSoft = 46;
    static constexpr int32_t kToolLiugenghong = GameRules::Item::kHelper;
    static constexpr int kMainTaskCreatAny = 14;
    static constexpr int kMainTaskCreatAim = 4;
    static constexpr int kMainTaskQuickCreat = 28;
    static constexpr int kHandBookEffects = 5;
    static constexpr float kEffectSeconds = 120;

    OrderedMap<int32_t, FlowUseData> flowUseDataDic;

    // ---- what the screen listens to ----
    // The lines' status or working state may have changed (once a second and after every change of
    // a seat); 0 names every line.
    engine::Signal<int> linesChanged;
    // The rest of the screen's state changed: lock texts, the boost item in use, the boss badge,
    // the timed effects, the mouse.
    engine::Signal<> sceneChanged;
    // A line's unlock animation starts (the manager unlocks the line when the screen says it ended,
    // UnlockAnimationDone), a line was unlocked, a line's upgrade animation starts.
    engine::Signal<int> unlockStarted;
    engine::Signal<int> lineUnlocked;
    engine::Signal<int> upgradeStarted;
    // Finished seats of a line were collected by tapping it (the dishes fly to the warehouse).
    engine::Signal<int> lineCollected;
    // Dishes reached or left the warehouse: the overlay's order and master-chef badges look again.
    engine::Signal<> badgesChanged;
    // A locked line was asked for: the screen comes up and points at its lock.
    engine::Signal<int> lockedLineAsked;
    // The hand over the third line's lock is wanted (it goes with the unlock).
    engine::Signal<> unlockHandShown;

    // ---- what the manager asks the screens for ----
    engine::Request<void(int line, bool showGuideHand, bool showUplevelGuideHand)> openDishSelect{
        "CreatMgr.openDishSelect"};
    // Opens a panel by name in the pop-up layer (the boss, takeaway, master-chef, piggy-bank and
    // mouse-event panels of the entry buttons).
    engine::Request<void(const std::string& panel)> openPanel{"CreatMgr.openPanel"};
    // The shortage pop-up; `from` is the panel that asked.
    engine::Request<void(PopTipsType type, UIBase* from)> shortage{"CreatMgr.shortage"};

    // Record parts: the new game's lines, seats, warehouse and boost stamp, and their start-up repair
    // (the daily production counter belongs to the daily tasks).
    static void NewGame(LocalData& record, const Data& tables);
    static void Repair(LocalData& record, const Data& tables);

    // Seat state now; seconds a batch still needs (0 when finished or empty).
    static SeatState StateOf(const CreatingSeatState& seat);
    static int64_t SecondsLeft(const CreatingSeatState& seat);

    // The line's save entry and description; null for a number that is no line.
    static CreatingObjState* LineState(int line);
    const FlowUseData* Flow(int line) const;
    int32_t LineLevel(int line) const;

    // Seconds to make one unit of a dish now (0 for an unknown dish).
    float GetRealCreatTime(int32_t foodId) const;
    float ReduceCreatTimeByWoker(const FlowUseData& flowData) const;
    int32_t AddCreatNumByWoker(const FlowUseData& flowData) const;
    // Dishes in a new batch on the line at its level, with the staff and card bonuses.
    int32_t GetCreatNum(int line) const;
    // Duration of a new batch of `num` dishes, halved during quick production.
    int32_t GetBatchNeedTime(int32_t foodId, int32_t num) const;

    // Starts a batch of foodId on the first usable seat that is not producing; a finished seat
    // there is collected first (with its tip). Shows the no-seat tip when there is none.
    ChooseResult ChooseFood(int line, int32_t foodId);
    // Collects one seat's batch into the warehouse; false (nothing changes) for a seat without one.
    bool OverFoodBySeat(CreatingSeatState& state);
    // The seat item's collect: the tip "收取+" num name, then OverFoodBySeat.
    bool CollectSeatWithTip(CreatingSeatState& state);
    // Pays diamonds to finish a producing seat; false when it is not producing or diamonds are short
    // (the diamond pop-up is shown).
    bool ClearSeatCd(CreatingSeatState& state);
    // The upgrade rule; shows the level tip or the shortage pop-up itself (from = the asking panel).
    UpLevelResult UpLevelLine(int line, class UIBase* from = nullptr);

    void CheckCreat();
    // Collects the line's finished seats (true) or opens its dish selection (false).
    bool ClickCreatLine(int line);
    // Re-evaluates one line's status at once.
    void CheckBoxState(int line);
    LineStatus StatusOf(int line) const;
    // The first dish of the line that the open orders want (0 when they want none of its dishes)
    // and how many of a dish the warehouse holds.
    int32_t WantedFood(int line) const;
    static int32_t WarehouseCount(int32_t foodId);
    bool LineProducing(int line) const;
    void UnlockClick(const std::string& lockName);
    // The screen's unlock animation of `line` ended: the line unlocks if it is still locked.
    void UnlockAnimationDone(int line);
    int PendingUnlock() const { return pendingUnlock_; }
    void UnlockCreatLine(int line);
    void RefreshUnlockCondiShow();
    // The lock marker's condition text of line 2 or 3, "soft/need": red while short of it, in the
    // caption's own colour once met.
    std::string UnlockCondiText(int line) const;
    void CheckUnLockCreat() {}
    void PlayUpLevelCreatLine(int line);
    void CheckToolsUse();
    // Boost item 4 (the production helper) is in use: its figure stands on the production screen.
    bool HelperInUse() const;
    void ShowBossOrderRedHot(bool show);
    bool BossOrderRedHot() const { return bossOrderRedHot_; }
    // Opens the dish selection of a line; a locked line shows its lock on the production screen.
    void OpenSelectPanel(int line, bool showGuideHand = false, bool showUplevelGuideHand = false);
    // The hand over the third line's lock (the main task that unlocks it).
    void ShowUnlockHand() { unlockHandShown.Invoke(); }

    void BossOrderBtnClick();
    void OutfoodOrderBtnClick();
    void MaxOrderBtnClick();
    void OpenSaveBank();
    void LaoshuClick();
    bool LaoshuGone() const { return laoshuGone_; }
    void TriggerMaxTx(int id);
    void TriggerTaiTuzi();
    void CloseTaiTuzi();
    bool MaxTxShown(int id) const;
    bool TaiTuziShown() const { return taiTuziShown_; }

    // Quick production: running while fewer than 300 s have passed since its saved start.
    static bool IsQuickCreat();
    static int32_t QuickCreatTimeLeft();
    // The advertisement's reward: stamps the start, halves every batch on every seat, saves.
    void StartQuickCreat();
    // Animation pace of the screen: double while quick production runs.
    void ApplyAnimationSpeed();
    float AnimationSpeed() const { return quickShown_ ? 2.0f : 1.0f; }

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void BuildFlows();
    bool quickShown_ = false;
    int pendingUnlock_ = 0;
    bool laoshuGone_ = false;
    bool bossOrderRedHot_ = false;
    bool taiTuziShown_ = false;
    bool maxTxShown_[kHandBookEffects] = {};
};
