#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/MonoSingleton.h"
#include "engine/Object.h"
#include "production/CreatLineType.h"
#include "production/FlowUseData.h"
#include "save/CreatingObjState.h"
#include "save/OrderedMap.h"

struct Data;
struct LocalData;
class CreatLineObj;

namespace engine {
class Button;
class ClipAnimator;
class GameObject;
class Text;
}  // namespace engine

// The workshop's three production lines: their seats, batches, levels and unlocks, the warehouse
// they fill, the quick-production boost, and the production screen in the world layer. A batch is a
// start stamp and a duration, so it goes on while the game is closed.
class CreatMgr : public MonoSingleton<CreatMgr> {
public:
    enum class SeatState { Empty, Producing, Finished };
    enum class ChooseResult { Started, NoSeat, Refused };
    enum class UpLevelResult { Done, MaxLevel, NeedSoft, NeedGold, Refused };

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

    OrderedMap<int32_t, FlowUseData> flowUseDataDic;

    // The production screen (built under the world layer's creatBase when the manager starts).
    engine::GameObject* sceneRoot = nullptr;
    std::vector<CreatLineObj*> creatLineObjs;
    engine::GameObject* unlock1 = nullptr;
    engine::GameObject* unlock2 = nullptr;
    engine::Text* unlockSoftCondiText1 = nullptr;
    engine::Text* unlockSoftCondiText2 = nullptr;
    engine::GameObject* order1 = nullptr;
    engine::GameObject* order2 = nullptr;
    engine::GameObject* order3 = nullptr;
    engine::GameObject* kaoya = nullptr;
    engine::GameObject* baomihua = nullptr;
    engine::ClipAnimator* shanzhazhiUpLevelSpin = nullptr;
    engine::ClipAnimator* kaoyaUnlockSpin = nullptr;
    engine::ClipAnimator* baomihuaUnlockSpin = nullptr;
    engine::GameObject* unlockHandSpin = nullptr;
    engine::GameObject* bossOrderBtn = nullptr;
    engine::ClipAnimator* bossOrderBtn_numNode = nullptr;
    engine::GameObject* outFoodOrderBtn = nullptr;
    engine::ClipAnimator* outFoodOrderSpin = nullptr;
    engine::Text* outFoodCdText = nullptr;
    engine::GameObject* maxOrderBtn = nullptr;
    engine::GameObject* laoshu = nullptr;
    engine::GameObject* taiTuziTx = nullptr;
    std::vector<engine::GameObject*> maxHandBookTXList;
    engine::GameObject* Tool_liugenghong = nullptr;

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
    void CheckBoxState(int line);
    CreatLineObj* GetCreatLineObj(int line) const;
    void UnlockClick(const std::string& lockName);
    void UnlockCreatLine(int line);
    void RefreshCreatLine();
    void RefreshUnlockCondiShow();
    void CheckUnLockCreat() {}
    void PlayUpLevelCreatLine(int line);
    void CheckToolsUse();
    void ShowBossOrderRedHot(bool show);
    // Opens the dish selection of a line; a locked line shows its lock on the production screen.
    void OpenSelectPanel(int line, bool showGuideHand = false, bool showUplevelGuideHand = false);

    void BossOrderBtnClick();
    void OutfoodOrderBtnClick();
    void MaxOrderBtnClick();
    void OpenSaveBank();
    void LaoshuMove();
    void LaoshuClick();
    void TriggerMaxTx(int id);
    void TriggerTaiTuzi();
    void CloseTaiTuzi();

    // Quick production: running while fewer than 300 s have passed since its saved start.
    static bool IsQuickCreat();
    static int32_t QuickCreatTimeLeft();
    // The advertisement's reward: stamps the start, halves every batch on every seat, saves.
    void StartQuickCreat();
    // Animation pace of the screen: double while quick production runs.
    void ApplyAnimationSpeed();

    // Shows or hides the production screen.
    void ShowScene(bool show);

protected:
    void Awake() override;
    void Start() override;
    void OnDisable() override;

private:
    void LinkGuide();
    void BuildFlows();
    void BuildScene();
    void OnUnlockAnimationDone(int line);
    void OnUpLevelAnimationDone(int line);
    void LaoshuStep(int leg);
    engine::ClipAnimator* LineSpin(int line) const;
    bool quickShown_ = false;
    int pendingUnlock_ = 0;
    bool laoshuGone_ = false;
};
