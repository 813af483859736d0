#pragma once
#include <cstdint>

#include "engine/Component.h"

namespace engine {
class Button;
class ClipAnimator;
class GameObject;
}  // namespace engine

// A tappable scene figure that pays a little gold: a fifth of a second of income per tap, once a
// second at most. Its parts: a button on the object, an optional frame animation ("Frame") and an
// optional coin effect ("Coin") that bursts on each tap.
class ToolAniItem : public engine::Behaviour {
public:
    engine::Button* button = nullptr;
    engine::ClipAnimator* frameAni = nullptr;
    engine::GameObject* coinEffect = nullptr;

    void AniClick();
    void EnableButton();

    static constexpr float kIncomeSeconds = 0.2f;
    static constexpr float kCooldownSeconds = 1.0f;

protected:
    void Awake() override;

private:
    bool ready_ = true;
};
