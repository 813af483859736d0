#pragma once
// Steps the shop and roulette tests share: open a panel as a player does, read the tip an action
// shows, confirm the reward pop-up.
#include <string>

#include "GameHarness.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"

namespace shopsteps {

template <class Panel>
Panel* Open(GameHarness& h) {
    Panel* panel = h.Open<Panel>();
    h.Advance(0.3);
    return panel;
}

// The tip shown by the next action: the last one is cleared first.
inline void ClearTip(GameHarness& h) {
    if (engine::GameObject* go = h.Find("TipsPanel/TipsBg/Text"))
        go->GetComponent<engine::Text>()->SetText("");
}

inline std::string Tip(const GameHarness& h) {
    return h.Text("TipsPanel/TipsBg/Text");
}

inline void ConfirmRewardIfShown(GameHarness& h) {
    if (h.Active("ComGetRewardPanel")) h.Click("ComGetRewardPanel/Window/OperateBtn");
}

}  // namespace shopsteps
