#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Game/Model/KeyValue.h"
#include "base/MonoSingleton.h"
#include "core/Rewards.h"
#include "engine/Signal.h"
#include "orders/OrderMgr.h"

struct Data;
struct LocalData;

// One bowl of the master-chef kitchen: it takes dishes of one production line. foodId 0 = empty.
struct MaxOrderBowl {
    int32_t flowId = 0;
    int32_t foodId = 0;
    int32_t num = 0;
    bool Empty() const { return foodId == 0; }
    bool Filled() const { return foodId != 0 && num > 0; }
};

// The master-chef kitchen and its handbook. Warehouse dishes go into bowls; two or more filled bowls
// make a high-level dish whose sale pays gold. The amount is fixed when the dish is made and kept
// with the save until it is sold, so neither closing the panel nor a restart loses it.
class MaxOrderMgr : public MonoSingleton<MaxOrderMgr> {
public:
    static constexpr int kBowls = OrderMgr::kMaxOrderBowls;  // bowl i takes the dishes of line i + 1
    static constexpr int kMinFilledBowls = OrderMgr::kMaxOrderMinBowls;
    static constexpr int32_t kBankExp = 10;
    static constexpr int32_t kMainTaskCraft = 29;
    static constexpr int32_t kOrderEvent = 3;
    static constexpr int32_t kFallbackGroup = 6;  // no recipe matches: a dish of this group
    static constexpr int32_t kLegendGroup = 7;    // collected once groups 1 to 5 are complete
    static constexpr int32_t kLegendNeedsGroupsUpTo = 5;
    // Key-value store: the dish made and not yet sold, "dishId,gold".
    static inline const std::string kPendingSaleKey = "MAXORDER_PENDINGSALE";

    struct Sale {
        int32_t foodId = 0;
        int32_t gold = 0;
    };

    std::vector<MaxOrderBowl> bowls;
    int32_t curFoodId = 0;           // the high-level dish the bowls make now (0: fewer than two filled)
    int32_t rewardGoldNum = 0;       // the gold they would sell for
    std::vector<KeyValue> tempList;  // what the last craft took from the warehouse
    // The crafted dish waiting to be sold, with its amount frozen at craft time.
    std::optional<Sale> pendingSale;

    // Bowls, amount or pending sale changed.
    engine::Signal<> changed;

    // ---- kitchen ----
    enum class Choice { Ok, Duplicate, Refused };
    void ClearBowls();
    // The tutorial's ingredients as the kitchen opens in its chapter: the first dish of each bowl's
    // line, saved.
    void GiveTutorialIngredients();
    // Puts `foodId` into the bowl with 1 unit. Refused while a sale waits, for a bowl out of range,
    // a dish of another line or one the warehouse does not hold.
    Choice ChooseDish(int bowl, int32_t foodId);
    void AddNum(int bowl);
    void ReduceNum(int bowl);
    void MaxNum(int bowl);
    // Recomputes the amount and the resulting dish from the bowls.
    void RefreshShow();
    int FilledBowls() const;
    bool CanCraft() const;
    // Makes the dish: each bowl is clamped to the warehouse first; fewer than two filled bowls, or a
    // sale still waiting, refuse it (false). On success the warehouse gives up the dishes and the sale
    // is frozen and saved. `isNew` tells whether this was the first time the dish was made.
    bool Craft(bool* isNew = nullptr);
    // Sells the waiting dish for `rate` × its frozen amount; returns the gold paid (0: nothing waits).
    int64_t Sell(int32_t rate);
    // Gold one unit of a dish adds to the sale now.
    int32_t DishValue(int32_t foodId) const;
    int32_t WarehouseCount(int32_t foodId) const;
    // The group the goal line names: group 6 while it is uncollected, else the first uncollected one
    // (0 when all are collected).
    int32_t GoalGroupId() const;
    // The dishes of a production line in table order.
    std::vector<int32_t> LineFoods(int32_t flowId) const;

    // ---- handbook ----
    enum class Collect { Ok, Already, Locked };
    static int32_t DishState(int32_t maxFoodId);
    static int32_t GroupState(int32_t groupId);
    // A dish entry's collect button: state 1 pays its first reward (diamonds, or seconds of income).
    Collect CollectDish(int32_t maxFoodId, RewardGrant* paid);
    // A small entry's reward box: state 1 pays the first reward's amount in diamonds.
    Collect CollectDishBox(int32_t maxFoodId, RewardGrant* paid);
    bool GroupCollectable(int32_t groupId) const;
    // Marks the group collected and then pays it, one record write for both. `paid` lists what each
    // reward dialog shows, in order.
    Collect CollectGroup(int32_t groupId, std::vector<RewardGrant>* paid);
    bool HandBookRedHot() const;

    // ---- the record ----
    // A new game has no dish waiting to be sold.
    static void NewGame(LocalData& record, const Data& tables);

protected:
    void Awake() override;

private:
    bool ValidBowl(int bowl) const;
    // A made dish (state 1) becomes collected (2), then its first reward is paid: as it stands, or its
    // amount in diamonds.
    Collect CollectDishReward(int32_t maxFoodId, bool inDiamonds, RewardGrant* paid);
    void SavePendingSale();
    void LoadPendingSale();
};
