#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
using Transform = RectTransform;
}  // namespace engine

// The guests walking the lanes between the bathhouse's rows, and the ducks swimming along the
// water channel (the children of Line over the targets of Targets). Looks only; no game effect.
//
// Each lane (a child of Lanes) is a path of nodes: the first is the door, the last the far end,
// and a node named U<id> stands inside decoration <id>'s box, right under the lane. A guest steps
// from node to node; at a built decoration it steps down and uses it a moment (sitting, with the
// resting picture), then walks on; an unbuilt one it passes by. At the far end it goes back in
// through the door.
class RelaxaFlow : public engine::Behaviour {
public:
    static constexpr int32_t kGuests = 7;
    static constexpr float kStepSeconds = 1.5f;
    static constexpr float kMoveSeconds = 1.0f;
    // Steps a guest stays at a decoration it uses.
    static constexpr int32_t kUseSteps = 2;
    // A guest's picture: a whole figure, feet at the bottom.
    static constexpr float kGuestW = 60, kGuestH = 80;
    // A walking guest bobs up this far, this many steps a move.
    static constexpr float kStepBob = 4;
    static constexpr int32_t kBobsPerMove = 3;

    struct Lane {
        std::vector<engine::Transform*> nodes;
        std::vector<int32_t> useIds;  // per node: the decoration it stands in, 0 on the lane
    };
    struct Guest {
        engine::Transform* who = nullptr;
        engine::Image* image = nullptr;
        std::string look;  // sprite name of the walking figure; "_rest" while using
        size_t lane = 0;
        int32_t step = 0;  // node index; below 0: still inside, waiting to come out
        int32_t stay = 0;  // steps left at the decoration in use
    };

    std::vector<Lane> lanes;
    std::vector<Guest> guests;
    std::vector<engine::Transform*> moveLineList;
    std::vector<engine::Transform*> lineObjTrans;
    std::vector<int32_t> lineSteps;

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
        bool steps = false;  // a guest's walk, not a duck's glide
    };
    void MoveTo(engine::Transform* who, const engine::Vector3& where, bool jump, bool steps = false);
    void StepGuest(Guest& g);
    // Whether decoration `id` of this map is built (a guest uses only those).
    bool Built(int32_t id) const;
    void Build();
    std::vector<Walk> walks_;
    float sinceStep_ = 0;
    bool started_ = false;
};
