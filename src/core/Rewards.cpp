/*
 * Pays one reward into the player's record and reports what was really added. Grant turns away
 * non-positive counts and a record that is not ready, then branches on the kind. Gold and diamonds
 * go through the game root, staff through the worker manager, and the remaining kinds add to
 * counters in the record directly. A refused reward leaves the amount at 0.
 */
#include "core/Rewards.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "base/Log.h"
#include "core/GameRoot.h"
#include "staff/WorkerMgr.h"

namespace {

int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// Adds to a 32-bit counter, stopping at its maximum; returns what was actually added.
int64_t AddSaturating(int32_t& field, int64_t num) {
    const int64_t before = field;
    // Capping num first keeps the 64-bit sum from overflowing. With the field at 2147483600 and
    // num 100, it stops at 2147483647 and 47 is returned.
    field = ClampToInt32(before + std::min<int64_t>(num, std::numeric_limits<int32_t>::max()));
    return int64_t{field} - before;
}

void Refused(int32_t dropId, int64_t num, const std::string& why) {
    Log::PrintErr("奖励未发放: 类型 " + std::to_string(dropId) + " 数量 " + std::to_string(num) + " " + why);
}
}  // namespace

int64_t Rewards::GoldForSeconds(float goldSpeed, int64_t seconds) {
    // The product in single precision like every reward, then truncated into 64 bits.
    const float gold = goldSpeed * static_cast<float>(seconds);
    if (std::isnan(gold) || gold <= 0.0f) return 0;
    // The literal is 2^63, one past the int64 maximum; casting a float that large would be
    // undefined.
    if (gold >= 9.2233720368547758e18f) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(gold);
}

RewardGrant Rewards::Grant(int32_t dropId, int64_t num, int32_t foodId, GoldIn goldIn) {
    RewardGrant out{dropId, 0, 0, 0};
    if (num <= 0) return out;
    GameRoot* root = GameRoot::Instance();
    if (!root || !root->data) {
        Refused(dropId, num, "存档未就绪");
        return out;
    }
    LocalData& r = root->localData();

    switch (dropId) {
        case kDiamond: {
            // The balance is read before and after, so the grant reports the real change rather
            // than the request.
            const int32_t before = r.rareDiamond;
            root->AddDiamond(ClampToInt32(num));
            out.amount = int64_t{r.rareDiamond} - before;
            return out;
        }
        case kGold: {
            // At a goldSpeed of 0.5, 5 seconds make 2 coins, while 1 second truncates to 0 and
            // pays nothing.
            const int64_t coins = goldIn == GoldIn::Coins ? num : GoldForSeconds(r.goldSpeed, num);
            if (coins <= 0) return out;
            const int64_t before = r.gold;
            root->AddGold(coins);
            out.amount = r.gold - before;
            return out;
        }
        case kStaff: {
            // Here num is an id, so it is range-checked before the cast and never clamped, which
            // would name another worker.
            if (num > std::numeric_limits<int32_t>::max() || !WorkerMgr::GrantStaff(static_cast<int32_t>(num))) {
                Refused(dropId, num, "没有这个员工");
                return out;
            }
            out.staffId = static_cast<int32_t>(num);
            out.amount = 1;
            root->SaveData();
            return out;
        }
        case kShopPoints:
            out.amount = AddSaturating(r.shop_Grade, num);
            root->SaveData();
            return out;
        case kDish: {
            // Looking up with find keeps an unknown id from creating a new entry.
            auto dish = r.wareHouseData.find(foodId);
            if (dish == r.wareHouseData.end()) {
                Refused(dropId, num, "没有这个食品: " + std::to_string(foodId));
                return out;
            }
            out.foodId = foodId;
            out.amount = AddSaturating(dish->second, num);
            root->SaveData();
            return out;
        }
        default: {
            // Staff chips have no case of their own and land here, with dropId as the key.
            auto tool = r.gameToolsData.find(dropId);
            if (tool == r.gameToolsData.end()) {
                Refused(dropId, num, "没有这个道具");
                return out;
            }
            out.amount = AddSaturating(tool->second.num, num);
            root->SaveData();
            return out;
        }
    }
}
