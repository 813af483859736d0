#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "base/MonoSingleton.h"
#include "core/GameRules.h"
#include "engine/Signal.h"
#include "orders/AdvFoodGroupData.h"
#include "orders/AdvFoodUseData.h"
#include "orders/BossOrderUseData.h"
#include "orders/NormalOrderUseData.h"
#include "orders/OrderData.h"
#include "orders/OutFoodOrderUseData.h"
#include "save/OrderedMap.h"

struct Data;
struct LocalData;

// Every kind of order: the six normal slots in cycles, the six boss slots on their timers and the
// one takeaway order at a time. Holds the run-time records; the panels show them and call here.
class OrderMgr : public MonoSingleton<OrderMgr> {
public:
    static constexpr int32_t kSlots = GameRules::kOrderSlots;
    static constexpr int32_t kBossSlots = GameRules::kOrderSlots;
    static constexpr int32_t kBossChests = GameRules::kBossOrderBoxes;
    static constexpr int32_t kBossRefillSeconds = 60;
    static constexpr int32_t kBossGroupFallback = 4;
    static constexpr int32_t kOutFoodSoft = GameRules::Gate::kTakeaway;
    static constexpr int32_t kOutFoodOpenSeconds = 600;
    static constexpr int32_t kOutFoodWaitSeconds = 1800;
    static constexpr int32_t kOutFoodGroupFloor = 4;
    static constexpr int32_t kMaxOrderSoft = GameRules::Gate::kMasterChef;     // master-chef orders open at this happiness
    static constexpr int32_t kMaxOrderAimSoft = 14;  // aims are refreshed as the scene starts above this
    // The kitchen's bowls: bowl i takes one dish of production line i + 1; two filled bowls make a dish.
    static constexpr int kMaxOrderBowls = GameRules::kProductionLines;
    static constexpr int kMaxOrderMinBowls = 2;
    static constexpr int32_t kOrderBankExp = 5, kBossBankExp = 10, kOutFoodBankExp = 20;

    // ---- tables, built at creation ----
    OrderedMap<int32_t, NormalOrderUseData> normalOrderDic;
    OrderedMap<int32_t, std::vector<std::vector<KeyValue>>> bossOrderGroup;
    OrderedMap<int32_t, std::vector<std::vector<KeyValue>>> outFoodOrderGroup;
    // Master-chef handbook groups (AdvFoodSet order) and dishes (AdvFood order: element k - 1 is dish k).
    OrderedMap<int32_t, AdvFoodGroupData> advFoodGroupDic;
    std::vector<AdvFoodUseData> maxOrderList;

    // ---- run-time records ----
    std::vector<OrderData> orderDatas;
    OrderedMap<int32_t, BossOrderUseData> curBossOrderData;
    // The open takeaway order; its dishes are empty while none is open.
    OutFoodOrderUseData curOutFoodUse;
    // Master-chef aims, by dish id: the recipes not made yet that the kitchen can make, each with one
    // of every ingredient. The production screen's master-chef badge looks for them in the warehouse.
    OrderedMap<int32_t, std::vector<KeyValue>> maxOrderAimList;

    // Something the panels show changed: normal slots, boss slots, the takeaway order.
    engine::Signal<> ordersChanged;
    engine::Signal<int32_t> bossSlotSupplied;
    engine::Signal<> bossOrdersChanged;
    engine::Signal<> outFoodChanged;

    // ---- normal orders ----
    void InitOrderDatas();
    const std::vector<OrderData>& GetOrderDatas() const { return orderDatas; }
    std::vector<KeyValue> GetRandomOrder(int32_t index);
    void SupplyOrder(int32_t index);
    bool CheckSingleOrderOver(int32_t index) const;
    bool ShowOrderRedHot() const;
    // The production screen's order badge: an order can be completed or the cycle can be settled.
    bool OrderBadge() const;
    // Completes the slot's order. Refused (false) unless the slot is active and the warehouse covers it.
    bool GetOrderReward(int32_t index);
    // Settles the cycle. Refused (false, nothing paid) unless all six orders of the cycle are done.
    bool OverAllBenefit(float rate);
    bool CycleReadyToSettle() const;
    // The ways to settle a full cycle: a tenth of its takings (the single button), the whole of it
    // once, free, the first time (the tutorial's prompt), or double after a video.
    enum class Settlement { Tenth, FirstWhole, Double };
    // What the double button does now: the whole, free, until the first settlement has been made
    // that way; double for a video after it.
    Settlement DoubleSettlement() const;
    // Settles the full cycle the given way, stamps the settlement (lastOrderOverTime) for the tenth
    // and the double, and ends the tutorial's prompt after the first whole one. Refused (false,
    // nothing paid or stamped) unless the cycle is ready.
    bool SettleCycle(Settlement way);
    // The cycle's six orders are done and the first settlement still waits: the tutorial points at it.
    bool FirstSettlementPromptDue() const;
    void RefreshOrderBenefit();
    int32_t GetAimNumByFoodId(int32_t foodId) const;
    int32_t GetTotalAimNumByFoodId(int32_t foodId) const;
    // Dishes of foodId the running takeaway order still wants (0 when none is running).
    int32_t OutFoodAimNum(int32_t foodId) const;

    // The gold a dish is worth per unit now: benefit per second of production, scaled by happiness.
    int32_t UnitValue(int32_t foodId) const;
    // Bonus fraction of a normal order whose first dish is `firstFoodId`.
    double OrderBonusFraction(int32_t firstFoodId) const;
    // Sets an order's `baseBenefit` and `benifit` from its dishes, the happiness and the bonuses now.
    void ComputeReward(OrderData& order) const;

    // ---- boss orders ----
    void RestoreBossOrders();
    void CheckBossOrder();
    BossOrderUseData BossOrder_Supply(int32_t orderIndex);
    BossOrderUseData GetRandBossOrder();
    bool CheckCanSubmmitBossOrder(const BossOrderUseData& useData) const;
    // Submits slot `orderIndex`. Refused (false) unless the slot is open and the warehouse covers it.
    bool BossOrder_Submit(int32_t orderIndex);
    bool BossOrderRedHot() const;
    void CheckBossOrderRedHot();
    // Chest `boxIndex` (0..4) is claimable: today's count reached its threshold and it is not opened.
    bool BossChestReady(int32_t boxIndex) const;
    bool BossChestOpened(int32_t boxIndex) const;
    // Opens a claimable chest and pays its diamonds; returns the diamonds (0 when refused).
    int32_t OpenBossChest(int32_t boxIndex);
    static int32_t BossChestThreshold(int32_t boxIndex) { return 6 * (boxIndex + 1); }
    static int32_t BossChestDiamonds(int32_t boxIndex) { return 5 * boxIndex + 5; }
    // The scripted first order's dishes go to the warehouse once (the tutorial's gift).
    void GiveGuideBossGift();

    // ---- takeaway orders ----
    void RestoreOutFoodOrder();
    void CheckOutFoodOrder();
    void CreatNewOutFoodOrder();
    OutFoodOrderUseData GetRandOutFoodOrder();
    bool HasOutFoodOrder() const;
    bool CheckCanOverOutFoodOrder() const;
    // Submits the open order for `rewardRate` × its reward. Refused (false) unless an order is open
    // and the warehouse covers it.
    bool SubmitOutFoodOrder(int32_t rewardRate);
    int64_t OutFoodSecondsLeft() const;
    int64_t OutFoodWaitSecondsLeft() const;

    // ---- master-chef dishes ----
    // Rebuilds the aims from the handbook: call after a dish is made for the first time.
    void RefreshMaxOrderAim();
    // The production screen's master-chef badge: some aim is covered by the warehouse.
    bool MaxOrderRedHot() const;
    // Shows that badge anew on the production screen, when it is up: a panel over it that took
    // dishes from the warehouse or made a dish closes.
    static void CheckMaxOrderRedHot();
    // The recipe bowls holding these dishes make: the last whose every ingredient is among them
    // (extra dishes do not matter); 0 when none matches.
    int32_t MatchMaxFood(const std::vector<int32_t>& foods) const;
    // Whether the kitchen's bowls can hold the recipe's ingredients: at least two, each from a
    // different production line that has a bowl.
    bool BowlsTake(const AdvFoodUseData& recipe) const;
    // The dish or group of that id; null when the tables have none.
    const AdvFoodUseData* GetMaxFood(int32_t id) const;
    const AdvFoodGroupData* GetAdvFoodGroup(int32_t groupId) const;

    // ---- the record ----
    static void NewGame(LocalData& record, const Data& tables);
    static void Repair(LocalData& record, const Data& tables);
    static void DailyReset(LocalData& record, const Data& tables);

    // "1,5-101,3;2,4" → alternatives of dish/count pairs. A malformed pair is skipped with an error line.
    static std::vector<OrderAlternative> ParseAlternatives(const std::string& text, const std::string& where);
    // "201,5;101,3" → pairs.
    static std::vector<KeyValue> ParsePairs(const std::string& text, const std::string& where);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void BuildTables();
    void BuildMaxOrderTables();
    void TakeFromWarehouse(const std::vector<KeyValue>& pairs);
    bool WarehouseCovers(const OrderedMap<int32_t, int32_t>& aims) const;
    void ConnectScene();
    int secondListener_ = 0;
    int startListener_ = 0;
    int upgradedListener_ = 0;
};
