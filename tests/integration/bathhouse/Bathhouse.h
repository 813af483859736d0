#pragma once
// The bathhouse screen on a harness: the manager with its map in the world layer and the screen
// panel over it, as the game shows them.
#include <string>

#include "GameHarness.h"
#include "bathhouse/RelaxationMgr.h"
#include "bathhouse/RelaxationPanel.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"

namespace bath {

// The game scene as it starts: scene root, game control and the bathhouse, which the game control
// shows first.
inline RelaxationPanel* Show(GameHarness& h) {
    SceneRoot::Instance();
    GameControl::Instance();
    RelaxationMgr::Instance();
    h.Advance(0.6);
    return h.ui().GetUI<RelaxationPanel>();
}

// A decoration's node on the shown map ("Deco3/UnlockObj" …).
inline std::string Deco(int mapId, int id, const std::string& part = "") {
    return "World/relaxBase/relax(Clone)/RelaxationMgr/relaxMap" + std::to_string(mapId) +
           "(Clone)/Items/Deco" + std::to_string(id) + (part.empty() ? "" : "/" + part);
}

inline std::vector<int32_t>& Levels(GameHarness& h, int mapId) {
    return h.data().relaxationData.levelData[mapId];
}

}  // namespace bath
