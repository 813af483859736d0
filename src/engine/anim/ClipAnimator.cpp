#include "engine/anim/ClipAnimator.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/AnimationClip.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

namespace {
constexpr float kTimeSlack = 1e-4f;
}

// The pointer goes stale as soon as tracks_ grows, is sorted or loses an element, so don't keep it
// across SetAnimation, a clear or a callback.
ClipAnimator::Track* ClipAnimator::Find(int track) {
    for (Track& t : tracks_)
        if (t.entry.track == track) return &t;
    return nullptr;
}

const ClipAnimator::Track* ClipAnimator::Find(int track) const {
    for (const Track& t : tracks_)
        if (t.entry.track == track) return &t;
    return nullptr;
}

// Replaces whatever the track was playing and frees held bones on all tracks. An unknown name
// still takes the track, with a null clip, and Advance later reports it complete.
TrackEntry ClipAnimator::SetAnimation(int track, const std::string& name, bool loop) {
    // Stays set even after ClearTracks, so Start won't bring in startClip once code has chosen an
    // animation.
    animationSet_ = true;
    heldBones_.clear();
    if (!Find(track)) {
        Track fresh;
        fresh.entry.track = track;
        tracks_.push_back(std::move(fresh));
        // Sorted so later tracks are posed last and win.
        std::sort(tracks_.begin(), tracks_.end(),
                  [](const Track& a, const Track& b) { return a.entry.track < b.entry.track; });
    }
    // Looked up only now, because the push and the sort above move elements.
    Track* t = Find(track);
    const ClipLibrary& lib = library_ ? *library_ : ClipLibrary::Main();
    t->entry = {track, name, loop, 0};
    t->clip = lib.Find(name);
    t->time = 0;
    t->done = false;
    // A new number per start lets an Advance or FireEvents call that is still running see that its
    // track was replaced, even by the same animation.
    t->generation = nextGeneration_++;
    t->fired.assign(t->clip ? t->clip->events.size() : 0, false);
    t->parts.clear();
    if (t->clip) {
        for (const ClipTrack& ct : t->clip->tracks) {
            GameObject* part = ct.part.empty() ? gameObject() : gameObject()->Find(ct.part);
            // A path that isn't found is stored as null rather than skipped: Pose pairs parts[i]
            // with the clip's tracks[i], so both lists need the same length and order.
            t->parts.emplace_back(part);
        }
        // Covers parts that the skin names but the clip has no sprite keys for; Pose handles those
        // with keys.
        ApplySkin(t->clip);
        Pose(*t);
    }
    return t->entry;
}

void ClipAnimator::ClearTracks() {
    tracks_.clear();
    heldBones_.clear();
}

void ClipAnimator::ClearTrack(int track) {
    std::erase_if(tracks_, [&](const Track& t) { return t.entry.track == track; });
}

std::string ClipAnimator::AnimationName(int track) const {
    const Track* t = Find(track);
    return t ? t->entry.animation : std::string();
}

// A track that plays nothing counts as complete, so waiting on it ends at once. A looping track
// with a known clip doesn't become done by itself.
bool ClipAnimator::IsComplete(int track) const {
    const Track* t = Find(track);
    return !t || t->done;
}

float ClipAnimator::TrackTime(int track) const {
    const Track* t = Find(track);
    return t ? t->time : 0;
}

// Picks one whole map and doesn't merge: if the object defines the skin, parts listed only in the
// clip's skin of that name are not swapped.
const std::map<std::string, std::string>* ClipAnimator::SkinParts(const AnimationClip* clip) const {
    if (skin_.empty()) return nullptr;
    if (auto it = skins.find(skin_); it != skins.end()) return &it->second;
    if (clip) {
        if (auto it = clip->skins.find(skin_); it != clip->skins.end()) return &it->second;
    }
    return nullptr;
}

void ClipAnimator::ApplySkin(const AnimationClip* clip) {
    const auto* parts = SkinParts(clip);
    if (!parts || !gameObject()) return;
    for (const auto& [path, sprite] : *parts) {
        GameObject* part = path.empty() ? gameObject() : gameObject()->Find(path);
        if (!part) continue;
        if (auto* img = part->GetComponent<Image>()) img->SetSprite(sprite);
    }
}

// Skins defined in a clip are taken from the lowest-numbered track. A name found nowhere leaves
// the present sprites alone until sprite keys are posed again.
void ClipAnimator::SetSkin(const std::string& name) {
    skin_ = name;
    const Track* first = tracks_.empty() ? nullptr : &tracks_.front();
    ApplySkin(first ? first->clip : nullptr);
}

RectTransform* ClipAnimator::Bone(const std::string& part) const {
    if (!gameObject()) return nullptr;
    GameObject* go = part.empty() ? gameObject() : gameObject()->Find(part);
    return go ? go->transform() : nullptr;
}

void ClipAnimator::HoldBone(const std::string& part) {
    heldBones_.insert(part);
}
void ClipAnimator::ReleaseBone(const std::string& part) {
    heldBones_.erase(part);
}

void ClipAnimator::SetBonePosition(const std::string& part, Vector3 worldPosition) {
    HoldBone(part);
    if (RectTransform* rt = Bone(part)) rt->SetPosition(worldPosition);
}

void ClipAnimator::Pose(Track& t) {
    if (!t.clip) return;
    const auto* skinParts = SkinParts(t.clip);
    // Number curves move in the clip's steps; sprite and active keys switch at their own times.
    const float at = t.clip->PoseTime(t.time);
    for (size_t i = 0; i < t.clip->tracks.size(); ++i) {
        const ClipTrack& ct = t.clip->tracks[i];
        GameObject* part = t.parts[i].get();
        if (!part) continue;
        RectTransform* rt = part->transform();
        if (!ct.position.empty() && !heldBones_.count(ct.part)) {
            Vector2 p = AnimationClip::Sample(ct.position, at, ct.ease);
            rt->SetAnchoredPosition(p);
        }
        if (!ct.scale.empty()) {
            Vector2 s = AnimationClip::Sample(ct.scale, at, ct.ease);
            rt->SetLocalScale({s.x, s.y, rt->localScale().z});
        }
        if (!ct.rotation.empty()) {
            Vector3 e = rt->localEulerAngles();
            rt->SetLocalEulerAngles({e.x, e.y, AnimationClip::Sample(ct.rotation, at, ct.ease).x});
        }
        if (!ct.alpha.empty()) {
            float a = AnimationClip::Sample(ct.alpha, at, ct.ease).x;
            if (auto* group = part->GetComponent<CanvasGroup>())
                group->SetAlpha(a);
            else if (auto* g = part->GetComponent<Graphic>())
                g->SetAlpha(a);
        }
        if (const ClipKey* k = AnimationClip::Step(ct.sprite, t.time)) {
            // The skin's picture for this part wins over the clip's own frames.
            const std::string* sprite = &k->sprite;
            if (skinParts) {
                if (auto it = skinParts->find(ct.part); it != skinParts->end()) sprite = &it->second;
            }
            if (auto* img = part->GetComponent<Image>(); img && img->sprite() != *sprite)
                img->SetSprite(*sprite);
        }
        if (const ClipKey* k = AnimationClip::Step(ct.active, t.time)) {
            if (part->activeSelf() != k->on) part->SetActive(k->on);
        }
    }
}

// Fires what is due and not yet marked in fired. The walk restarts at index 0 on each call, and
// the fired flags keep an event from running twice in a loop.
bool ClipAnimator::FireEvents(int track, unsigned generation, float upTo) {
    auto still = [&] {
        const Track* t = Find(track);
        return t && t->generation == generation;
    };
    for (size_t i = 0;; ++i) {
        Track* t = Find(track);
        if (!t || t->generation != generation || !t->clip || i >= t->clip->events.size()) break;
        const ClipEvent& e = t->clip->events[i];
        if (t->fired[i] || e.time > upTo + kTimeSlack) continue;
        // Marked before the callback runs, so a listener that calls Advance itself doesn't get the
        // same event again.
        t->fired[i] = true;
        // Copies, since the listener may restart or clear the track and so move or destroy the
        // entry it was handed.
        TrackEntry entry = t->entry;
        std::string name = e.name;
        Event.Invoke(entry, name);
        if (!still()) return false;
    }
    return still();
}

void ClipAnimator::Advance(float dt) {
    // Index walk with re-lookup: callbacks may start, clear or replace tracks.
    std::vector<int> order;
    for (const Track& t : tracks_)
        if (!t.done) order.push_back(t.entry.track);
    // A figure resting on its last frame costs no redraw; a stepped one only when its pose changes,
    // which the parts it moves report themselves.
    bool continuous = false;
    for (const Track& t : tracks_)
        if (!t.done && (!t.clip || t.clip->fps <= 0)) continuous = true;
    if (continuous && dt > 0) World::Get().MarkDirty();
    for (int track : order) {
        Track* t = Find(track);
        if (!t || t->done) continue;
        const unsigned gen = t->generation;
        if (!t->clip) {
            // Unknown animation: nothing to show; report it finished so no flow waits for it.
            t->done = true;
            TrackEntry entry = t->entry;
            entry.completedLoops = 1;
            Complete.Invoke(entry);
            continue;
        }
        const float duration = t->clip->duration;
        t->time += dt;
        int laps = 0;
        while (t->time >= duration - kTimeSlack) {
            float over = t->time - duration;
            t->time = duration;
            Pose(*t);
            if (!FireEvents(track, gen, duration)) break;
            t = Find(track);
            ++t->entry.completedLoops;
            if (!t->entry.loop) t->done = true;
            TrackEntry entry = t->entry;
            Complete.Invoke(entry);
            t = Find(track);
            if (!t || t->generation != gen || t->done) break;
            // Next loop: events re-arm, time carries on from the overshoot.
            std::fill(t->fired.begin(), t->fired.end(), false);
            t->time = std::max(0.f, over);
            if (duration <= 0 || ++laps > 1000) {
                t->time = 0;
                break;
            }
        }
        t = Find(track);
        if (!t || t->generation != gen || t->done) continue;
        Pose(*t);
        FireEvents(track, gen, t->time);
    }
    // When the figure next looks different, so a loop idling between frames wakes for it.
    const float speed = std::max(0.0f, timeScale);
    if (speed <= 0) return;
    for (const Track& t : tracks_)
        if (!t.done) World::Get().WakeIn(t.clip ? t.clip->TimeToNextChange(t.time) / speed : 0.0);
}

void ClipAnimator::Start() {
    if (!animationSet_ && !startClip.empty()) SetAnimation(0, startClip, startLoop);
}

void ClipAnimator::Update() {
    Advance(Time::deltaTime * timeScale);
}

}  // namespace engine
