#pragma once
// Plays named animation clips on an object's parts, on numbered tracks (a later track wins where two
// drive the same value), with completion and user-event callbacks, skins and a speed factor.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Signal.h"

namespace engine {

class AnimationClip;
class ClipLibrary;
class RectTransform;
class GameObject;

struct TrackEntry {
    int track = 0;
    std::string animation;
    bool loop = false;
    int completedLoops = 0;
};

class ClipAnimator : public Behaviour {
public:
    ClipAnimator() = default;
    // A copy keeps the set-up (start clip, skin, speed) but none of the listeners or running tracks.
    ClipAnimator(const ClipAnimator& o)
        : Behaviour(o),
          startClip(o.startClip),
          startLoop(o.startLoop),
          timeScale(o.timeScale),
          skins(o.skins),
          skin_(o.skin_),
          library_(o.library_) {}

    // Played when the object first becomes active, unless code set an animation before.
    std::string startClip;
    bool startLoop = true;
    // Speed factor on top of the game's time scale (2 while a boost doubles the pace).
    float timeScale = 1;
    // Skins defined on the object itself (they win over a clip's skin of the same name).
    std::map<std::string, std::map<std::string, std::string>> skins;

    // Runs at each loop end of a looping animation and once at the end of a one-time animation. An
    // unknown animation completes at the next frame.
    Signal<const TrackEntry&> Complete;
    Signal<const TrackEntry&, const std::string&> Event;

    // Starts name on track from its first frame.
    TrackEntry SetAnimation(int track, const std::string& name, bool loop);
    void ClearTracks();
    void ClearTrack(int track);
    // The animation on track ("" when none).
    std::string AnimationName(int track = 0) const;
    bool IsComplete(int track = 0) const;
    float TrackTime(int track = 0) const;

    void SetSkin(const std::string& name);
    const std::string& skin() const { return skin_; }

    // A part of the figure, by path below this object ("" = this object); null when absent.
    RectTransform* Bone(const std::string& part) const;
    // Moves a part to a world position and keeps the clips' position keys off it until released
    // (or another animation starts on any track), so code or a tween can steer it.
    void SetBonePosition(const std::string& part, Vector3 worldPosition);
    void HoldBone(const std::string& part);
    void ReleaseBone(const std::string& part);

    // Where clips come from (the shared library unless a test gives its own).
    void SetLibrary(const ClipLibrary* library) { library_ = library; }

    // Advances every track by dt seconds of game time (Update does this each frame).
    void Advance(float dt);

protected:
    void Start() override;
    void Update() override;

private:
    struct Track {
        TrackEntry entry;
        const AnimationClip* clip = nullptr;  // null: unknown, completes at once
        float time = 0;
        bool done = false;
        std::vector<bool> fired;                // events of this loop
        std::vector<Handle<GameObject>> parts;  // per clip track
        unsigned generation = 0;
    };
    Track* Find(int track);
    const Track* Find(int track) const;
    void Pose(Track& t);
    void ApplySkin(const AnimationClip* clip);
    const std::map<std::string, std::string>* SkinParts(const AnimationClip* clip) const;
    // Runs events up to t and the completion; false when a callback replaced or removed the track.
    bool FireEvents(int track, unsigned generation, float upTo);

    std::string skin_;
    const ClipLibrary* library_ = nullptr;
    std::vector<Track> tracks_;
    std::set<std::string> heldBones_;
    unsigned nextGeneration_ = 1;
    bool animationSet_ = false;
};

}  // namespace engine
