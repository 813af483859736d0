#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "orders/BossOrderUseData.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// One boss-order slot: the customer, three dishes with the warehouse's counts, the reward and the
// submit button; while the slot waits for its next order, the countdown.
class BOSSOrder_item : public engine::Behaviour {
public:
    int32_t index = 0;
    BossOrderUseData useData;
    int64_t refreshCdTime = 0;
    engine::GameObject* waitNode = nullptr;
    engine::GameObject* enableNode = nullptr;
    engine::Image* headImg = nullptr;
    engine::Text* orderNameText = nullptr;
    engine::Text* goldText = nullptr;
    engine::Text* waitTimeText = nullptr;
    engine::GameObject* overNode = nullptr;
    engine::Color textColor{0x7a / 255.0f, 0x54 / 255.0f, 0x36 / 255.0f, 1};

    void Bind();
    void SetData(int32_t slot, const BossOrderUseData& data);
    void OrderClick();
    void OverCd();
};
