#pragma once
#include "Scripts/Game/Model/KeyValue.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// One dish of the takeaway order: its picture and name, and how much of it the warehouse holds.
class OutFoodOrder_item : public engine::Behaviour {
public:
    engine::Image* foodIc = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* proText = nullptr;
    engine::Image* proImg = nullptr;
    engine::GameObject* overObj = nullptr;
    engine::GameObject* noOverObj = nullptr;

    void Bind();
    void Refresh(const KeyValue& keyValue);
};
