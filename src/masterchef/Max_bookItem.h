#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// A master-chef dish in the handbook: picture, name, up to three ingredients, its reward and the
// collect button, by the dish's state (0 not made, 1 made, 2 reward collected).
class Max_bookItem : public engine::Behaviour {
public:
    int32_t maxFoodId = 0;
    engine::Image* pic = nullptr;
    engine::GameObject* lockCover = nullptr;
    engine::Text* nameText = nullptr;
    struct Ingredient {
        engine::GameObject* node = nullptr;
        engine::Image* img = nullptr;
        engine::GameObject* lock = nullptr;
        engine::Text* name = nullptr;
    };
    std::array<Ingredient, 3> ingredients{};
    engine::Image* rewardIcon = nullptr;
    engine::Text* rewardText = nullptr;
    engine::Button* getBtn = nullptr;
    engine::Image* getBtnImg = nullptr;
    engine::Text* getBtnText = nullptr;
    // After a collection, so the group and the red dots follow.
    std::function<void()> onCollected;

    void Bind();
    void SetData(int32_t id);
    void GetBtnClick();
};
