#pragma once
// Tweens of a rect transform, in the usual engine's vocabulary. Each returns the running tween for
// further settings (ease, loops, callbacks); the tween dies with the transform.
#include <memory>

#include "engine/RectTransform.h"
#include "engine/tween/Tween.h"

namespace engine::tween {

std::shared_ptr<Tweener<Vector3>> LocalMove(RectTransform* t, Vector3 to, float duration);
std::shared_ptr<Tweener<float>> LocalMoveX(RectTransform* t, float to, float duration);
std::shared_ptr<Tweener<float>> LocalMoveY(RectTransform* t, float to, float duration);
std::shared_ptr<Tweener<Vector3>> Move(RectTransform* t, Vector3 to, float duration);  // world position
std::shared_ptr<Tweener<Vector2>> AnchorMove(RectTransform* t, Vector2 to, float duration);
std::shared_ptr<Tweener<float>> AnchorMoveX(RectTransform* t, float to, float duration);
std::shared_ptr<Tweener<float>> AnchorMoveY(RectTransform* t, float to, float duration);
std::shared_ptr<Tweener<Vector3>> Scale(RectTransform* t, Vector3 to, float duration);
std::shared_ptr<Tweener<Vector3>> Scale(RectTransform* t, float to, float duration);
std::shared_ptr<Tweener<Vector3>> LocalRotate(RectTransform* t, Vector3 eulerDegrees, float duration);
std::shared_ptr<Tweener<Vector2>> SizeDelta(RectTransform* t, Vector2 to, float duration);

}  // namespace engine::tween
