#pragma once
// Named animations as data: keyframes on the parts (child objects) of an animated object, user
// events at given times and skins that swap sprites. The file format is described in
// assets/anim/README.md.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"
#include "engine/assets/AssetCache.h"
#include "engine/tween/Ease.h"

namespace engine {

struct ClipKey {
    float time = 0;
    float v[2] = {0, 0};  // x, y (position, scale) or value (rotation, alpha)
    std::string sprite;   // sprite keys
    bool on = true;       // active keys
};

// The keyframes of one part. A part is named by its path below the animated object ("" = itself).
struct ClipTrack {
    std::string part;
    tween::Ease ease = tween::Ease::Linear;  // between two keys of a number curve
    std::vector<ClipKey> position, scale, rotation, alpha, sprite, active;
};

struct ClipEvent {
    float time = 0;
    std::string name;
};

class AnimationClip {
public:
    std::string name;
    std::string file;
    float duration = 0;
    bool loop = false;  // what the artist meant; callers choose when they play it
    // Poses per second of clip time (0: a new pose every frame). A slow drift such as steam looks
    // the same at a few steps a second and costs a redraw only at each step.
    float fps = 0;
    std::vector<ClipTrack> tracks;
    std::vector<ClipEvent> events;  // in time order
    // skin name → part path → sprite
    std::map<std::string, std::map<std::string, std::string>> skins;

    // Reads and checks a clip; throws std::runtime_error naming `file` and the place at fault.
    static std::shared_ptr<const AnimationClip> Parse(std::string_view json, const std::string& file,
                                                      const std::string& name);
    static std::shared_ptr<const AnimationClip> Load(const std::filesystem::path& file);

    // Value of a number curve at t (held before the first and after the last key).
    static Vector2 Sample(const std::vector<ClipKey>& keys, float t, tween::Ease ease);
    // The key in force at t for stepped curves (sprites, active); null before the first key.
    static const ClipKey* Step(const std::vector<ClipKey>& keys, float t);
    // Clip time from t until the pose or an event next changes (0: it changes continuously now).
    float TimeToNextChange(float t) const;
    // The time the pose at t is drawn at: t itself, or the start of its step when the clip is
    // stepped (the end of a clip is always its own last pose).
    float PoseTime(float t) const;
};

// Clips by name, read from the asset store on first use and kept.
class ClipLibrary {
public:
    static ClipLibrary& Main();
    explicit ClipLibrary(AssetStore& store);
    // Null when missing or unreadable; the reason is logged once per name.
    const AnimationClip* Find(std::string_view name) const;
    // Reads every clip of the store; one message per clip at fault.
    std::vector<std::string> CheckAll() const;
    void Clear();

private:
    AssetCache<AnimationClip> cache_;
};

}  // namespace engine
