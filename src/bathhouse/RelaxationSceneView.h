#pragma once
#include <cstdint>

#include "bathhouse/RelaxationData.h"
#include "engine/Component.h"
#include "engine/Object.h"

class RelaxationMap;
class RelaxationMgr;
class RelaxationObjItem;

namespace engine {
class ClipAnimator;
class GameObject;
class Text;
}  // namespace engine

// The bathhouse as the world layer draws it: the shown map with its decorations, the finger over
// the decoration to build next and the idle animations on their slow clock. It sits on the
// bathhouse manager's object, follows the manager's signals and calls it; the manager keeps the
// rules and the record.
class RelaxationSceneView : public engine::Behaviour {
public:
    // The idle animations (steam, twinkles, the finger, the guests) step at this rate: the screen
    // redraws a few times a second instead of every frame while they run.
    static constexpr float kIdleFps = 8;

    engine::Handle<RelaxationMap> curMap;
    engine::Text* fingerRelaxText = nullptr;
    engine::Handle<engine::GameObject> fingerAni;

    // The view beside the game scene's bathhouse manager (null while there is none).
    static RelaxationSceneView* Get();

    // The finger shows where it was placed unless the tutorial's overlay is up: the tutorial's own
    // hand is then the only one pointing.
    bool FingerWanted() const { return fingerWanted_; }
    // The decoration the manager suggests on the shown map, with the finger's caption set to it
    // (none: null, and the tip says so).
    RelaxationObjItem* GetCanUpLevelRelax();
    // Shows the finger over `item` (hides it for none).
    void PlaceFinger(RelaxationObjItem* item);
    // Hands an idle animation to the idle clock (it no longer moves every frame).
    static void DriveByIdleClock(engine::ClipAnimator* anim);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildMap(int32_t mapId);
    void ShowFingerUnlessGuided();
    void StepIdle(float dt);
    engine::GameObject* MapParent();
    RelaxationMgr* Mgr() const;
    int shownListener_ = 0, mapListener_ = 0, fingerListener_ = 0, upgradeListener_ = 0;
    float idleClock_ = 0;
    bool fingerWanted_ = false;
};
