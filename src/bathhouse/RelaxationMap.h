#pragma once
#include <cstdint>
#include <vector>

#include "Scripts/Game/Model/Bath.h"
#include "bathhouse/RelaxationData.h"
#include "engine/Component.h"

namespace engine {
class Image;
}
class RelaxationObjItem;

// One bathhouse map in the world layer: its background and its ten decorations in order.
class RelaxationMap : public engine::Behaviour {
public:
    std::vector<RelaxationObjItem*> relaxationItems;
    engine::Image* bg = nullptr;
    int32_t mapId = 0;

    // Binds the decorations of the map object (Items/Deco1 … Deco10) and shows the saved levels.
    void InitData(int32_t _mapId, const std::vector<Bath>& bathDatas);
    RelaxationObjItem* Item(int32_t id) const;

protected:
    void Awake() override;
};
