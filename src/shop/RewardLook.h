#pragma once
#include <cstdint>
#include <string>

#include "core/Rewards.h"

// How a reward looks in the activity panels: its Drop picture and its pack picture.
struct RewardLook {
    // The picture of a Drop id ("" for an id the table lacks).
    static std::string DropSprite(int32_t dropId);
    // A gold or diamond pack drawn by its size (a bag, a chest, a cart); "" for other rewards.
    // Gold is counted in seconds of income.
    static std::string PackSprite(int32_t rewardType, int64_t amount);
};
