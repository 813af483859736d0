/*
 * Moves values over time: TweenManager::Update, hooked into the world's frames, hands running
 * tweens their step through Advance, which counts off the delay, crosses loop ends and calls
 * Render with a position inside one loop. A Sequence is itself a tween, and its Render places its
 * children with Goto, so an adopted child leaves the manager's list and follows the parent's
 * clock. Setters and callbacks may kill a tween midway, which is why killed_ is tested again after
 * such calls.
 */
#include "engine/tween/Tween.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/World.h"

namespace engine::tween {

namespace {
// Frame times summed in floats fall a hair short of round numbers (50 × 0.01 s < 0.5 s); a tween
// this close to an end has reached it.
constexpr float kTimeSlack = 1e-4f;
}  // namespace

// ---- Tween ----

Tween& Tween::SetEase(Ease ease) {
    ease_ = ease;
    return *this;
}

Tween& Tween::SetLoops(int loops, LoopType type) {
    // Any negative count becomes -1 (endless), and 0 is raised to 1.
    loops_ = loops < 0 ? -1 : std::max(1, loops);
    loopType_ = type;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Advance uses up delayLeft_, while Goto and FullDuration need the full delay_, so both are
    // set.
    delay_ = delayLeft_ = std::max(0.f, seconds);
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    ignoreTimeScale_ = ignoreTimeScale;
    return *this;
}

Tween& Tween::SetTarget(Object* target) {
    // Kept apart from the handle, so a tween that never had a target is not taken for one whose
    // target died.
    hasTarget_ = target != nullptr;
    target_ = Handle<Object>(target);
    targetRaw_ = target;
    auto* component = dynamic_cast<Component*>(target);
    // Lets Kill on a game object also find tweens set on its components.
    targetOwner_ = component ? component->gameObject() : nullptr;
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> fn) {
    onComplete_ = std::move(fn);
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> fn) {
    onUpdate_ = std::move(fn);
    return *this;
}

Tween& Tween::OnStepComplete(std::function<void()> fn) {
    onStepComplete_ = std::move(fn);
    return *this;
}

void Tween::Call(const std::function<void()>& fn) {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        spdlog::error("tween callback failed: {}", e.what());
    }
}

bool Tween::Targets(const Object* target) const {
    if (!hasTarget_ || !target) return false;
    return targetRaw_ == target || targetOwner_ == target;
}

bool Tween::TargetsAlive() const {
    return !hasTarget_ || target_.get() != nullptr;
}

float Tween::Eased(float position) const {
    // A tween of no length is at its end at once, which also avoids dividing by zero.
    if (duration_ <= 0) return 1;
    return Evaluate(ease_, position / duration_);
}

float Tween::FullDuration() const {
    // A delay of 0.5 s and three loops of 2 s give 6.5 s.
    return delay_ + duration_ * static_cast<float>(loops_ < 0 ? 1 : loops_);
}

void Tween::RenderLoopTime(float t) {
    bool backwards = loopType_ == LoopType::Yoyo && loop_ % 2 == 1;
    Render(backwards ? duration_ - t : t);
}

// Places the tween at an absolute time on its whole timeline, delay included, where Advance adds
// steps. With a delay of 0.5 and three loops of 2 s, t = 5 gives loop 2 at 1.5 - 1 = 0.5 s.
void Tween::Goto(float t) {
    t -= delay_;
    if (t < 0) {
        // Inside the delay the start value is shown only if the tween has run before; otherwise
        // its start value would be read too early.
        if (delayStarted_) Render(0);
        return;
    }
    delayStarted_ = true;
    int loops = loops_ < 0 ? 1 : loops_;
    int loop = duration_ > 0 ? static_cast<int>(t / duration_) : loops - 1;
    float local = t - static_cast<float>(loop) * duration_;
    // The exact end counts as one loop too many (6 / 2 = 3), so it is held at the end of the last
    // loop.
    if (loop >= loops) {
        loop = loops - 1;
        local = duration_;
    }
    // Only a change of loop re-arms a nested sequence; doing it on every call would fire its
    // callbacks again each frame.
    if (loop != loop_) {
        loop_ = loop;
        OnLoopStart();
    }
    bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    Render(backwards ? duration_ - local : local);
}

void Tween::Advance(float dt) {
    if (killed_ || paused_) return;
    if (!TargetsAlive()) {
        killed_ = true;  // the target is gone: nothing may touch it, not even callbacks
        return;
    }
    if (delayLeft_ > 0) {
        delayLeft_ -= dt;
        if (delayLeft_ > 0) return;
        // The part of the step beyond the delay is not lost: 0.1 s left and a step of 0.25 s leave
        // 0.15 s for the motion.
        dt = -delayLeft_;
        delayLeft_ = 0;
    }
    delayStarted_ = true;
    loopTime_ += dt;
    // A large step may cross several loop ends; each one is shown and reported in turn.
    for (int laps = 0; loopTime_ >= duration_ - kTimeSlack; ++laps) {
        bool last = loops_ >= 0 && loop_ >= loops_ - 1;
        RenderLoopTime(duration_);
        if (killed_) return;
        if (last) {
            // Both flags are set before the callbacks, so they see a completed tween and a Kill
            // from inside them returns at once.
            completed_ = true;
            killed_ = true;
            Call(onUpdate_);
            Call(onStepComplete_);
            Call(onComplete_);
            return;
        }
        Call(onStepComplete_);
        if (killed_) return;
        ++loop_;
        // The slack can end a loop slightly early, and the remainder must not go negative.
        loopTime_ = std::max(0.f, loopTime_ - duration_);
        OnLoopStart();
        // An endless loop of no length runs one lap a frame rather than forever.
        if (duration_ <= 0 || laps > 10000) {
            // Finite tweens of no length leave here too, so three such loops take three frames.
            // The lap limit also stops lengths below kTimeSlack, which pass the loop test even at
            // time 0.
            loopTime_ = 0;
            break;
        }
    }
    RenderLoopTime(loopTime_);
    if (!killed_) Call(onUpdate_);
}

void Tween::Kill(bool complete) {
    if (killed_) return;
    // With a dead target even a completing kill only stops the tween, without a last render or
    // OnComplete.
    if (complete && TargetsAlive()) {
        // An endless tween has no last loop, so it finishes the one it is in.
        if (loops_ > 0) loop_ = loops_ - 1;
        // The end of the last loop: for yoyo with an even count that is the start value.
        RenderLoopTime(duration_);
        completed_ = true;
        killed_ = true;
        Call(onComplete_);
        return;
    }
    killed_ = true;
}

// ---- Sequence ----

std::shared_ptr<Sequence> Sequence::Create() {
    std::shared_ptr<Sequence> s(new Sequence());
    TweenManager::Main().Add(s);
    return s;
}

void Sequence::Adopt(const std::shared_ptr<Tween>& t) {
    t->nested_ = true;  // the manager drops it from its own list
    // Progress made before adoption is dropped; the child's delay_ stays and counts as part of its
    // length.
    t->loop_ = 0;
    t->loopTime_ = 0;
}

Sequence& Sequence::Insert(float at, const std::shared_ptr<Tween>& t) {
    if (!t || t.get() == this) return *this;
    at = std::max(0.f, at);
    Adopt(t);
    items_.push_back({at, t});
    lastStart_ = at;
    // The child's length is read here, so its delay and loops need to be set before it is added. A
    // 2 s tween at 0.5 s makes the sequence at least 2.5 s long.
    duration_ = std::max(duration_, at + t->FullDuration());
    return *this;
}

Sequence& Sequence::Append(const std::shared_ptr<Tween>& t) {
    return Insert(duration_, t);
}

Sequence& Sequence::Join(const std::shared_ptr<Tween>& t) {
    // Intervals and callbacks do not move lastStart_: after a tween at 0 and an interval, a joined
    // tween still starts at 0.
    return Insert(lastStart_, t);
}

Sequence& Sequence::AppendInterval(float seconds) {
    duration_ += std::max(0.f, seconds);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    seconds = std::max(0.f, seconds);
    for (auto& item : items_) item.start += seconds;
    for (auto& cb : callbacks_) cb.at += seconds;
    lastStart_ += seconds;
    duration_ += seconds;
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    return InsertCallback(duration_, std::move(fn));
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
    at = std::max(0.f, at);
    callbacks_.push_back({at, std::move(fn)});
    // Render walks the list in order, and the stable sort keeps callbacks of equal time in the
    // order they were added.
    std::stable_sort(callbacks_.begin(), callbacks_.end(),
                     [](const Callback& a, const Callback& b) { return a.at < b.at; });
    // A callback past the end lengthens the sequence so that playback reaches it.
    duration_ = std::max(duration_, at);
    return *this;
}

// Matching one child is enough, so killing by that child's target ends the whole sequence.
bool Sequence::Targets(const Object* target) const {
    if (Tween::Targets(target)) return true;
    for (const auto& item : items_)
        if (item.tween->Targets(target)) return true;
    return false;
}

bool Sequence::TargetsAlive() const {
    if (!Tween::TargetsAlive()) return false;
    // One child losing its target ends the whole sequence, even if that child has finished;
    // children killed on their own do not count.
    for (const auto& item : items_)
        if (!item.tween->killed_ && !item.tween->TargetsAlive()) return false;
    return true;
}

void Sequence::OnLoopStart() {
    for (auto& cb : callbacks_) cb.fired = false;
    for (auto& item : items_) {
        // begun is left set: on a restart Render uses it to put tweens that lie ahead back to
        // their start.
        item.finished = false;
        item.tween->OnLoopStart();
    }
}

void Sequence::Render(float position) {
    // The sequence's own ease bends its clock: a curve giving 0.25 halfway through 4 s puts the
    // children at 1 s.
    float p = duration_ > 0 ? Eased(position) * duration_ : 0;
    if (p >= duration_ - kTimeSlack) p = duration_;
    // Playing backwards (yoyo): tweens not reached any more go back to their start, latest first,
    // so earlier tweens of the same value have the last word.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (it->begun && p < it->start && !it->tween->killed_) it->tween->Goto(0);
    }
    for (auto& item : items_) {
        if (p < item.start - kTimeSlack || item.tween->killed_) continue;
        float local = std::max(0.f, p - item.start);
        if (local >= item.tween->FullDuration() - kTimeSlack) local = item.tween->FullDuration();
        item.begun = true;
        item.tween->Goto(local);
        if (killed_) return;
        // Goto does not run the child's OnComplete, so it is run here, once per pass thanks to
        // finished.
        if (!item.finished && local >= item.tween->FullDuration()) {
            item.finished = true;
            Call(item.tween->onComplete_);
            if (killed_) return;
        }
    }
    // Each callback fires once per pass, when the pass reaches its time.
    const bool backwards = loopType_ == LoopType::Yoyo && loop_ % 2 == 1;
    for (auto& cb : callbacks_) {
        if (cb.fired) continue;
        // Forwards, a callback at 1 s waits until p climbs to 1; backwards, until p falls to 1.
        if (backwards ? p > cb.at + kTimeSlack : p + kTimeSlack < cb.at) continue;
        cb.fired = true;
        Call(cb.fn);
        if (killed_) return;
    }
}

// ---- manager ----

TweenManager& TweenManager::Main() {
    static TweenManager manager;
    return manager;
}

TweenManager::TweenManager() {
    // The hooks keep this, so the manager must outlive them; Main() holds it as a static.
    World::Get().AddFrameHook([this](float dt, float unscaledDt) { Update(dt, unscaledDt); });
    World::Get().AddResetHook([this] { KillAll(); });
}

void TweenManager::Add(std::shared_ptr<Tween> t) {
    if (t) running_.push_back(std::move(t));
}

void TweenManager::Update(float dt, float unscaledDt) {
    // Tweens started by callbacks during this pass begin next frame.
    const size_t count = running_.size();
    bool moved = false;
    // Callbacks can also shrink the list through Kill, hence the second bound.
    for (size_t i = 0; i < count && i < running_.size(); ++i) {
        // The copied pointer keeps the tween alive if its own callback removes it from the list.
        std::shared_ptr<Tween> t = running_[i];
        if (t->nested_ || t->killed_ || t->paused_) continue;
        // Waiting out a delay changes nothing on screen until it ends.
        const float step = t->ignoreTimeScale_ ? unscaledDt : dt;
        // With 2 s of delay left and a step of 0.5 s, the world is asked to wake in 1.5 s and
        // nothing is marked dirty.
        if (t->delayLeft_ > step)
            World::Get().WakeIn(t->delayLeft_ - step);
        else
            moved = true;
        t->Advance(step);
    }
    std::erase_if(running_, [](const std::shared_ptr<Tween>& t) { return t->nested_ || t->killed_; });
    if (moved) {
        World::Get().MarkDirty();
        World::Get().WakeIn(0);
    }
}

int TweenManager::Kill(const Object* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // Copy: completing a tween runs callbacks that may start or kill others.
    auto snapshot = running_;
    for (auto& t : snapshot) {
        // Flags are tested again because an earlier completion may have killed this entry, which
        // then is not counted.
        if (t->nested_ || t->killed_ || !t->Targets(target)) continue;
        t->Kill(complete);
        ++n;
    }
    std::erase_if(running_, [](const std::shared_ptr<Tween>& t) { return t->nested_ || t->killed_; });
    return n;
}

void TweenManager::KillAll() {
    // Sets the flag directly, so no callbacks run and holders of a tween see it as inactive.
    for (auto& t : running_) t->killed_ = true;
    running_.clear();
}

bool TweenManager::IsTweening(const Object* target) const {
    return std::any_of(running_.begin(), running_.end(), [&](const std::shared_ptr<Tween>& t) {
        // Paused tweens count, and nested ones are found through their sequence.
        return !t->nested_ && !t->killed_ && t->Targets(target);
    });
}

int TweenManager::ActiveCount() const {
    return static_cast<int>(
        std::count_if(running_.begin(), running_.end(),
                      [](const std::shared_ptr<Tween>& t) { return !t->nested_ && !t->killed_; }));
}

// ---- helpers ----

namespace {
class Wait final : public Tween {
public:
    explicit Wait(float seconds) : Tween(seconds, Ease::Linear) {}

protected:
    void Render(float) override {}
};
}  // namespace

// Once the delay runs out, Advance reaches the end in the same step, so OnComplete runs on that
// frame.
std::shared_ptr<Tween> Delay(Object* target, float seconds) {
    // All delay, no length: the wait costs no redraws.
    auto t = std::make_shared<Wait>(0.0f);
    t->SetDelay(seconds);
    if (target) t->SetTarget(target);
    TweenManager::Main().Add(t);
    return t;
}

}  // namespace engine::tween
