#pragma once
#include <cstdint>
#include <functional>

#include "engine/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

// A warehouse dish offered for the chosen bowl: picture, count and name.
class Max_foodItem : public engine::Behaviour {
public:
    int32_t foodId = 0;
    engine::Image* foodImg = nullptr;
    engine::Text* numText = nullptr;
    engine::Text* nameText = nullptr;
    std::function<void()> onChoose;

    void Bind();
    // Shows the dish with its warehouse count; a dish the warehouse lacks hides the entry.
    void SetData(int32_t id, int32_t count);
};
