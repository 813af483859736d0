#pragma once
#include <cstdint>
#include <functional>

#include "engine/Component.h"
#include "orders/OrderData.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

// One row of the order panel: the dishes of a slot's order, how many the warehouse covers, the
// reward, and a button that completes the order or goes to the line that makes its first dish.
class OrderItem : public engine::Behaviour {
public:
    int32_t index = 0;
    OrderData data;
    int32_t totlaNum = 0;
    int32_t realNum = 0;
    engine::Text* orderPrice = nullptr;
    engine::Text* goBtn_orderPrice = nullptr;
    engine::Text* getBtn_orderPrice = nullptr;
    engine::Text* progressText = nullptr;
    engine::GameObject* itemShowContant = nullptr;
    engine::Button* overBtn = nullptr;
    engine::Button* goBtn = nullptr;
    engine::Button* getBtn = nullptr;
    engine::RectTransform* moveNode = nullptr;

    // The owning panel's part in a tap: completion booked (slide ended) and "go" pressed.
    std::function<void(int32_t index)> onCompleted;
    std::function<void(int32_t index)> onGo;

    void Bind();
    void SetOrderIndex(int32_t i) { index = i; }
    void SetData(const OrderData& d);
    void GetBtnClick();
    bool sliding() const { return sliding_; }

private:
    bool sliding_ = false;
};
