#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "engine/Component.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine
class Max_bookItem;
class MaxOrder_handbookItem;

// One handbook group: its dishes and the group reward. Groups 1 to 5 show their dishes in full,
// group 6 as small entries with reward boxes, group 7 its legendary dish and the two staff members
// it gives.
class Max_handBookGroup : public engine::Behaviour {
public:
    static constexpr int kPlaces = 4;
    static constexpr float kFullHeight = 730, kSmallHeight = 270, kLegendHeight = 350;

    int32_t groupId = 0;
    engine::Text* title = nullptr;
    engine::Text* tipsText = nullptr;
    engine::Button* getBtn = nullptr;
    engine::Image* getBtnImg = nullptr;
    engine::Text* getBtnText = nullptr;
    engine::GameObject* smallRow = nullptr;
    engine::GameObject* bookGrid = nullptr;
    engine::GameObject* legendNode = nullptr;
    std::array<Max_bookItem*, kPlaces> books{};
    std::array<MaxOrder_handbookItem*, kPlaces> smalls{};
    engine::Image* legendDish = nullptr;
    engine::Text* legendDishName = nullptr;
    std::array<engine::Image*, 2> staffImgs{};
    std::array<engine::Text*, 2> staffNames{};
    // After anything in the group was collected.
    std::function<void()> onCollected;

    void Bind();
    void SetData(int32_t id);
    void GetBtnClick();

private:
    void ShowRewards(const std::vector<struct RewardGrant>& paid, size_t from);
};
