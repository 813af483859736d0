/*
 * Turns a rectangle into a hole in the dimming and decides which taps the dimming keeps. Init
 * gives the target to both the drawing and the tap filter and sets a hole that covers the screen.
 * Update then measures the target again, eases the half-sizes towards it and sends them on; once
 * both axes have almost stopped, the frame appears. The filter tests the target's own rectangle,
 * not the shrinking hole, so taps on the target pass before the shrink ends.
 */
#include "tasks/RectGuidanceController.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/ui/DimHole.h"
#include "ui/UIManager.h"

namespace {
constexpr float kSettled = 0.1f;
constexpr float kFrameGrow = 4;

// Critically damped approach of `target`, without overshoot.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = target + (change + temp) * decay;
    // A step that reaches or passes the target lands on it and drops its velocity: shrinking from
    // 500 to 50, a result of 48 becomes 50.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

float Distance(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}
}  // namespace

bool GuidanceEventPenetrate::IsRaycastLocationValid(engine::Vector2 canvasPoint) const {
    const engine::RectTransform* rect = targetImage.get();
    // True means the dimming takes the tap, so a missing or hidden target blocks the whole screen.
    if (!rect || !rect->gameObject()->activeInHierarchy()) return true;
    return !rect->ContainsWorldPoint(canvasPoint);
}

void RectGuidanceController::Awake() {
    hole_ = GetComponent<engine::DimHole>();
    if (hole_) {
        // The filter reads the target through this pointer at each tap, so Init and Close can
        // change it without installing the filter again.
        GuidanceEventPenetrate* filter = &eventPenetrate;
        hole_->raycastFilter = [filter](engine::Vector2 p) { return filter->IsRaycastLocationValid(p); };
    }
}

engine::Vector2 RectGuidanceController::GetPointPos(const engine::RectTransform* rect) {
    if (!rect) return {0, 0};
    const auto c = rect->GetWorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

void RectGuidanceController::MeasureTarget() {
    corners = target->GetWorldCorners();
    // Corners 0 to 3 span the width and 0 to 1 the height; the halves match the hole's half-sizes.
    targetOffsetX = Distance(corners[0], corners[3]) / 2;
    targetOffsetY = Distance(corners[0], corners[1]) / 2;
    center = GetPointPos(target.get());
}

void RectGuidanceController::Send() {
    if (!hole_) return;
    hole_->SetVector("_Center", center);
    hole_->SetFloat("_SliderX", currentOffsetX);
    hole_->SetFloat("_SliderY", currentOffsetY);
}

void RectGuidanceController::Init(engine::RectTransform* rect) {
    gameObject()->SetActive(true);
    if (kuang) kuang->SetActive(false);
    target = rect;
    eventPenetrate.targetImage = rect;
    wOver = hOver = false;
    shrinkVelocityX = shrinkVelocityY = 0;
    if (!rect) return;
    MeasureTarget();
    // The hole starts as large as the screen and shrinks onto the target.
    currentOffsetX = currentOffsetY = 0;
    const engine::Rect screen = UIManager::Instance()->CanvasRect();
    const engine::Vector2 screenCorners[4] = {{screen.xMin(), screen.yMin()},
                                              {screen.xMin(), screen.yMax()},
                                              {screen.xMax(), screen.yMax()},
                                              {screen.xMax(), screen.yMin()}};
    // Even corners feed the X half-size and odd ones Y. With a screen from (-300, -400) to (300,
    // 400) and the centre at (0, 0), both become 500.
    for (int i = 0; i < 4; ++i) {
        const float d = std::hypot(screenCorners[i].x - center.x, screenCorners[i].y - center.y);
        float& axis = (i % 2 == 0) ? currentOffsetX : currentOffsetY;
        axis = std::max(axis, d);
    }
    Send();
}

void RectGuidanceController::Close() {
    target = nullptr;
    eventPenetrate.targetImage = nullptr;
    if (kuang) kuang->SetActive(false);
    gameObject()->SetActive(false);
}

void RectGuidanceController::Update() {
    if (!target) return;
    MeasureTarget();
    const float dt = engine::Time::unscaledDeltaTime;
    const float x = SmoothDamp(currentOffsetX, targetOffsetX, shrinkVelocityX, shrinkTime, dt);
    const float y = SmoothDamp(currentOffsetY, targetOffsetY, shrinkVelocityY, shrinkTime, dt);
    // Settling is judged by how far the edge moved this frame, not by its distance from the
    // target.
    wOver = std::abs(x - currentOffsetX) < kSettled;
    hOver = std::abs(y - currentOffsetY) < kSettled;
    currentOffsetX = x;
    currentOffsetY = y;
    Send();
    if (wOver && hOver && kuang) {
        auto* frame = kuang->transform();
        frame->SetPosition({center.x, center.y, 0});
        // A half-width of 50 gives a frame 108 wide, 4 beyond the target on each side.
        frame->SetSizeDelta({targetOffsetX * 2 + 2 * kFrameGrow, targetOffsetY * 2 + 2 * kFrameGrow});
        if (!kuang->activeSelf()) kuang->SetActive(true);
    }
}

void RectGuidanceController::OnDestroy() {
    currentOffsetX = currentOffsetY = 0;
    if (hole_) hole_->SetSlider(0, 0);
}
