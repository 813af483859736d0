#pragma once
#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class RectTransform;
using Transform = RectTransform;
}  // namespace engine

// The guests walking through the bathhouse along the path nodes (the children of Path), and the
// little things bobbing along their line (the children of Line over the targets of Targets). Looks
// only; no game effect.
class RelaxaFlow : public engine::Behaviour {
public:
    static constexpr int32_t kGuests = 7;
    static constexpr float kStepSeconds = 1.5f;
    static constexpr float kMoveSeconds = 0.5f;

    std::vector<engine::Transform*> pathNodes;
    std::vector<engine::Transform*> moveLineList;
    std::vector<engine::Transform*> lineObjTrans;
    std::vector<engine::Transform*> guests;
    std::vector<int32_t> guestSteps, lineSteps;

    // One step of the procession (every 1.5 s, the first at once).
    void StepAll();
    // Moves the procession on by dt seconds. The bathhouse drives it at its idle rate, so a
    // walking crowd redraws the screen only a few times a second.
    void Advance(float dt);

protected:
    void Awake() override;
    void Start() override;

private:
    struct Walk {
        engine::Transform* who = nullptr;
        engine::Vector3 from, to;
        float t = 0;
    };
    void MoveTo(engine::Transform* who, engine::Transform* where, bool jump);
    void Build();
    std::vector<Walk> walks_;
    float sinceStep_ = 0;
    bool started_ = false;
};
