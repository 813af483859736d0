/*
 * Turns a reward into the picture and amount text that the handbook shows.
 */
#include "masterchef/MaxOrderStyle.h"

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "core/Rewards.h"

namespace MaxOrderStyle {

RewardLook LookOf(const KeyValue& reward) {
    GameRoot& root = *GameRoot::Instance();
    RewardLook look;
    // A key without a row leaves the sprite name empty.
    for (const auto& row : root.ExcelData().dropBaseDatas)
        if (row.id == reward.key) look.sprite = row.res.str();
    // Gold is stored as seconds of income, so its text changes with goldSpeed.
    if (reward.key == Rewards::kGold)
        look.amount =
            NumberUtil::Numdispose(Rewards::GoldForSeconds(root.localData().goldSpeed, reward.value), 1);
    else
        look.amount = std::to_string(reward.value);
    return look;
}

}  // namespace MaxOrderStyle
