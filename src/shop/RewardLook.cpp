/*
 * Picks sprite names for rewards, by table search for a drop and by amount for a pack.
 */
#include "shop/RewardLook.h"

#include "core/GameRoot.h"

std::string RewardLook::DropSprite(int32_t dropId) {
    for (const Drop& row : GameRoot::Instance()->ExcelData().dropBaseDatas)
        if (row.id == dropId) return row.res.str();
    return {};
}

std::string RewardLook::PackSprite(int32_t rewardType, int64_t amount) {
    // Upper bounds are inclusive: 600 gives pack 1, 601 gives pack 2, 1801 gives pack 3.
    if (rewardType == Rewards::kGold) return "pack_gold_" + std::to_string(amount <= 600 ? 1 : amount <= 1800 ? 2 : 3);
    if (rewardType == Rewards::kDiamond) return "pack_diamond_" + std::to_string(amount <= 10 ? 1 : amount <= 20 ? 2 : 3);
    return {};
}
