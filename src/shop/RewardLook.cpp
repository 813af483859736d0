/*
 * Looks up a reward's picture name by a linear scan of the Drop table.
 */
#include "shop/RewardLook.h"

#include "core/GameRoot.h"

std::string RewardLook::DropSprite(int32_t dropId) {
    for (const Drop& row : GameRoot::Instance()->ExcelData().dropBaseDatas)
        if (row.id == dropId) return row.res.str();
    return {};
}
