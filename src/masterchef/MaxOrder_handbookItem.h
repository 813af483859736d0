#pragma once
#include <cstdint>
#include <functional>

#include "engine/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

// A small handbook entry: the dish's picture and name, optionally its reward box while the dish is
// made and its reward not yet taken.
class MaxOrder_handbookItem : public engine::Behaviour {
public:
    int32_t maxFoodId = 0;
    bool showReward = false;
    engine::Image* pic = nullptr;
    engine::GameObject* lockCover = nullptr;
    engine::Text* nameText = nullptr;
    engine::GameObject* rewardBox = nullptr;
    std::function<void()> onCollected;

    void Bind();
    void SetData(int32_t id, bool withReward);
    void RewardBoxClick();
};
