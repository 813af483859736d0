#pragma once
#include <memory>

#include "base/MonoSingleton.h"
#include "engine/RectTransform.h"
#include "engine/tween/Tween.h"

namespace engine {
class Image;
}

// Tween presets shared by panels. Each first stops what runs on its target.
class TweenMgr : public MonoSingleton<TweenMgr> {
public:
    using Seq = std::shared_ptr<engine::tween::Sequence>;

    // Pop-in: 1.05, 0.95, 1 (0.15 s, 0.15 s, 0.05 s).
    Seq UIPanelDoScale(engine::Transform* target);
    // The pop-in repeated without end (an openable box); stop it with DoKillSequence.
    Seq DoScallByBox(engine::Transform* target);
    void DoKillSequence(const Seq& seq);
    // Level-up flash of a picture: 1.05 with a bright tint, 0.95, 1.
    Seq UpLevelImg(engine::Image* sprite);
    // Upgrade hint hand: to local (-0.2, 0.2) and back, 0.8 s each, without end.
    Seq UpLevelFinger(engine::Transform* target);
    // Tutorial hand: anchored x to x + 10 and x - 10, 0.2 s each, back and forth without end.
    Seq GuideFinger(engine::Transform* target);

private:
    Seq guideSeq_;
};
