#pragma once
#include <array>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/RectTransform.h"

namespace engine {
class DimHole;
class GameObject;
}  // namespace engine

// Lets input through the dimming only inside the highlighted rectangle; with nothing highlighted
// the dimming takes every tap.
class GuidanceEventPenetrate {
public:
    engine::Handle<engine::RectTransform> targetImage;
    bool IsRaycastLocationValid(engine::Vector2 canvasPoint) const;
};

// The highlight: a dimming with a hole that starts as large as the screen and shrinks onto its
// target, then shows a frame around it. It follows the target every frame, so a target in a
// scrolling list or under a moving view stays highlighted where it is now.
class RectGuidanceController : public engine::Behaviour {
public:
    engine::Handle<engine::RectTransform> target;
    std::array<engine::Vector3, 4> corners{};
    engine::Vector2 center{0, 0};
    float targetOffsetX = 0, targetOffsetY = 0;
    float currentOffsetX = 0, currentOffsetY = 0;
    float shrinkTime = 0.05f;
    GuidanceEventPenetrate eventPenetrate;
    engine::GameObject* kuang = nullptr;
    bool wOver = false, hOver = false;
    float shrinkVelocityX = 0, shrinkVelocityY = 0;

    void Init(engine::RectTransform* rect);
    // Hides the highlight and forgets the target, so nothing stale can take input.
    void Close();
    static engine::Vector2 GetPointPos(const engine::RectTransform* rect);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void MeasureTarget();
    void Send();
    engine::DimHole* hole_ = nullptr;
};
