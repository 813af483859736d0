#pragma once
#include <array>
#include <cstdint>

#include "engine/Component.h"
#include "engine/Math.h"
#include "save/WorkerSaveData.h"

namespace engine {
class Button;
class ClipAnimator;
class GameObject;
class Image;
class Text;
}  // namespace engine

// One roster worker on the management tab: picture, skill, benefit, level and star with their
// prices; levels are bought for gold up to the cap of the current star, stars for diamonds and books.
class WorkerControlItem : public engine::Behaviour {
public:
    static constexpr int kMaxStars = 5;

    WorkerSaveData workerSaveData;
    int32_t upLevelNum = 0;
    engine::Color normalColor = engine::Color::FromBytes(0x4a, 0x2c, 0x17);

    engine::Text* nameText = nullptr;
    engine::Text* skillText = nullptr;
    engine::Text* benefitText = nullptr;
    engine::Text* levelText = nullptr;
    engine::Image* benefitImg = nullptr;
    engine::GameObject* head = nullptr;
    engine::GameObject* starsArea = nullptr;
    std::array<engine::GameObject*, kMaxStars> stars{};
    engine::GameObject* starCtrl = nullptr;
    engine::Button* upLevelBtn = nullptr;
    engine::Text* upLevelPrice = nullptr;
    engine::Button* upStarBtn = nullptr;
    engine::Text* upStarPrice = nullptr;
    engine::Text* bookText = nullptr;
    engine::Text* needText = nullptr;
    engine::GameObject* upgradeAniNode = nullptr;
    engine::ClipAnimator* upgradeAni = nullptr;

    void SetData(const WorkerSaveData& saveData);
    void Refresh();
    void UpLevelBtnClick();
    void UpStarBtnClick();

protected:
    void Awake() override { Bind(); }

private:
    // Parts are found on first use: an entry made under a hidden list wakes only when shown.
    void Bind();
    bool bound_ = false;

private:
    WorkerSaveData* Live();
    void PlayUpgrade();
};
