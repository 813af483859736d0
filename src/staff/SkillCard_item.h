#pragma once
#include "Scripts/Game/Model/GameCards.h"
#include "engine/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class SkillCardPanel;

// One tech card of the chain: locked until it is offered, then its picture, name and bonus, with a
// red dot while it waits to be activated.
class SkillCard_item : public engine::Behaviour {
public:
    GameCards cardData;
    SkillCardPanel* panel = nullptr;

    engine::Image* picImg = nullptr;
    engine::Image* benefitImg = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* valueText = nullptr;
    engine::GameObject* lockNode = nullptr;
    engine::GameObject* redDot = nullptr;
    engine::GameObject* activeMark = nullptr;

    // lastCardIndex < 0 for the first card of the chain.
    void SetData(const GameCards& card, int lastCardIndex);
    void BtnClick();
    bool Offered() const { return offered_; }

protected:
    void Awake() override { Bind(); }

private:
    // Parts are found on first use: an entry made under a hidden list wakes only when shown.
    void Bind();
    bool bound_ = false;

private:
    bool first_ = false;  // the first of the chain
    bool offered_ = false;
};
