#pragma once
#include <cstdint>
#include <functional>

#include "core/FoodUseData.h"
#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine
struct MaxOrderBowl;

// One bowl of the kitchen: the production line it takes, the chosen dish and its quantity with the
// plus, minus and maximum buttons.
class Max_wanItem : public engine::Behaviour {
public:
    int32_t flowId = 0;
    FoodUseData foodData;  // id 0 = empty
    int32_t num = 0;
    engine::Button* selectBtn = nullptr;
    engine::GameObject* chooseNode = nullptr;
    engine::GameObject* emptyNode = nullptr;
    engine::Image* foodImg = nullptr;
    engine::Text* lineText = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* numText = nullptr;
    engine::Button* addBtn = nullptr;
    engine::Button* reduceBtn = nullptr;
    engine::Button* maxBtn = nullptr;

    std::function<void()> onSelect, onAdd, onReduce, onMax;

    void Bind();
    void SetData(const MaxOrderBowl& bowl);
    void SetChosen(bool chosen);
};
