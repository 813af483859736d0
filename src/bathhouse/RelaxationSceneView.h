#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "bathhouse/RelaxationData.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

class RelaxationMap;
class SceneRoot;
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
    // The "+N" of an income tick starts on the sign's top edge and rises this far in this time,
    // stepped by the idle clock: a tick every ten seconds redraws the screen a dozen times for it.
    static constexpr float kGainStartY = 66;
    static constexpr float kGainRise = 70;
    static constexpr float kGainSeconds = 1.5f;
    // With a tick, coins fly from the best earning decorations to the top bar's gold: at most one
    // group this often, each coin this long in the air, moved every frame while it flies.
    static constexpr float kCoinGroupEverySeconds = 5;
    static constexpr float kCoinSeconds = 0.9f;
    static constexpr float kCoinStagger = 0.15f;
    static constexpr size_t kCoinsPerGroup = 3;
    static constexpr float kCoinSize = 44;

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
    // An income tick: each built decoration of the shown map shows its share of it, rising.
    void ShowGains(int64_t amount);
    void StepGains(float dt);
    // Starts a group of coins towards the top bar's gold (unless one flew too recently).
    void FlyCoins(const std::vector<std::pair<int64_t, engine::Vector3>>& sources);
    void StepCoins(float dt);
    engine::GameObject* MapParent();
    RelaxationMgr* Mgr() const;
    int shownListener_ = 0, mapListener_ = 0, fingerListener_ = 0, upgradeListener_ = 0, gainListener_ = 0,
        currencyListener_ = 0;
    // A "+N" rising from a decoration after a tick; made once per decoration, shown again each tick.
    struct Gain {
        engine::Handle<engine::GameObject> obj;
        engine::Text* text = nullptr;
        engine::Vector3 from;
        float t = -1;  // below 0: at rest (hidden)
    };
    std::vector<Gain> gains_;
    struct Coin {
        engine::Handle<engine::GameObject> obj;
        engine::Vector3 from, to;
        float t = -1;  // below 0: at rest (hidden); starts at minus its stagger
        bool flying = false;
    };
    std::vector<Coin> coins_;
    float sinceCoins_ = kCoinGroupEverySeconds;
    engine::Handle<SceneRoot> gainSource_;
    float idleClock_ = 0;
    bool fingerWanted_ = false;
};
