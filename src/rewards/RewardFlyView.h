#pragma once
#include <cstdint>

#include "ui/TopBarPanel.h"
#include "ui/UIManager.h"

// The top bar's reward animation after a payment a panel made: diamonds (1), gold (2) or
// happiness (3) fly to their counter. Nothing when the bar is not built.
inline void PlayRewardFly(int32_t kind) {
    if (!UIManager::Exists()) return;
    if (TopBarPanel* top = UIManager::Instance()->GetUI<TopBarPanel>()) top->PlayRewardAnim(kind);
}
