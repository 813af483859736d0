#pragma once
#include <cstdint>
#include <functional>

#include "core/GameRules.h"

// The one way a reward reaches the player, for every kind of the Drop table: the shop, orders,
// production, gift codes, tasks and events all pay through Grant and show what it returns.
//
// Kinds: 1 diamonds; 2 gold given in seconds of income (goldSpeed x num); 7 a staff member (num is
// the staff id); 8 staff chips (boost item 8); 9 a dish into the warehouse (foodId, num units);
// 10 shop points; any other id: num of the boost item of that id.
struct RewardGrant {
    int32_t dropId = 0;
    // What was paid: diamonds, gold coins (not seconds), item count, dish units, points; 1 for staff.
    int64_t amount = 0;
    int32_t foodId = 0;   // kind 9
    int32_t staffId = 0;  // kind 7
    explicit operator bool() const { return amount > 0; }
};

class Rewards {
public:
    // How kind 2 reads `num`: seconds of income (every table reward) or coins as they stand (gift
    // codes carry the gold itself).
    enum class GoldIn { IncomeSeconds, Coins };

    // Pays `num` of kind `dropId` into the live record and saves. Counts of 0 or below pay nothing;
    // large counts saturate at the field's limit. Unknown dishes, items or staff pay nothing and log.
    static RewardGrant Grant(int32_t dropId, int64_t num, int32_t foodId = 0,
                             GoldIn gold = GoldIn::IncomeSeconds);

    // Gold for `seconds` of income at the current rate, truncated, saturating at the int64 limit.
    static int64_t GoldForSeconds(float goldSpeed, int64_t seconds);


    static constexpr int32_t kDiamond = GameRules::Reward::kDiamond;
    static constexpr int32_t kGold = GameRules::Reward::kGoldSeconds;
    static constexpr int32_t kStaff = GameRules::Reward::kStaff;
    static constexpr int32_t kStaffChips = GameRules::Reward::kStaffChips;
    static constexpr int32_t kDish = GameRules::Reward::kDish;
    static constexpr int32_t kShopPoints = GameRules::Reward::kShopPoints;
};
