#pragma once
// Tweens: values that move towards a goal over time, sequences of them, loops and easing. Driven by
// the world's frame hook; a tween whose target object is destroyed dies silently (no callbacks), so a
// callback never touches an object that is gone.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/tween/Ease.h"

namespace engine {
class GameObject;
}

namespace engine::tween {

enum class LoopType { Restart, Yoyo };

class Sequence;

class Tween : public std::enable_shared_from_this<Tween> {
public:
    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    // Settings; each returns the tween for chaining.
    Tween& SetEase(Ease ease);
    // loops < 0: without end. Yoyo plays every second loop backwards.
    Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
    Tween& SetDelay(float seconds);
    // true: advance with real time, unaffected by the time scale.
    Tween& SetUpdate(bool ignoreTimeScale);
    // The object the tween works on: Kill(target) finds it by this, and it dies with it.
    Tween& SetTarget(Object* target);
    Tween& OnComplete(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);  // after every loop

    // Stops for good; with complete the end state is applied and OnComplete runs first.
    void Kill(bool complete = false);
    void Complete() { Kill(true); }
    void Pause() { paused_ = true; }
    void Play() { paused_ = false; }

    bool IsActive() const { return !killed_; }
    bool IsPlaying() const { return !killed_ && !paused_; }
    bool IsComplete() const { return completed_; }
    float Duration() const { return duration_; }  // one loop, without the delay
    int Loops() const { return loops_; }
    int CompletedLoops() const { return loop_; }
    Ease GetEase() const { return ease_; }
    bool IgnoresTimeScale() const { return ignoreTimeScale_; }

    // True when the tween (or, for a sequence, any tween in it) works on target, or on a component of
    // target when target is a game object.
    virtual bool Targets(const Object* target) const;

protected:
    explicit Tween(float duration, Ease ease) : duration_(duration < 0 ? 0 : duration), ease_(ease) {}

    // Shows the state at `position` seconds into one loop (0..Duration()).
    virtual void Render(float position) = 0;
    // Called when a new loop starts (sequences re-arm their callbacks).
    virtual void OnLoopStart() {}
    virtual bool TargetsAlive() const;

    float Eased(float position) const;
    // Runs a callback, turning an exception into an error line so one bad callback cannot stop the frame.
    static void Call(const std::function<void()>& fn);

private:
    friend class Sequence;
    friend class TweenManager;
    void Advance(float dt);
    void RenderLoopTime(float t);
    // Whole timeline including delay and loops (an endless tween counts one loop); for sequences.
    float FullDuration() const;
    void Goto(float t);

    float duration_;
    Ease ease_;
    int loops_ = 1;
    LoopType loopType_ = LoopType::Restart;
    float delay_ = 0;
    float delayLeft_ = 0;
    bool ignoreTimeScale_ = false;
    bool hasTarget_ = false;
    Handle<Object> target_;
    const Object* targetRaw_ = nullptr;    // identity only, never dereferenced
    const Object* targetOwner_ = nullptr;  // the target's game object, identity only
    std::function<void()> onComplete_, onUpdate_, onStepComplete_;
    int loop_ = 0;
    float loopTime_ = 0;
    bool delayStarted_ = false;
    bool paused_ = false;
    bool killed_ = false;
    bool completed_ = false;
    bool nested_ = false;
};

// A tween of one value reached through a getter and a setter. The start value is read when the tween
// first starts (after its delay), unless From() fixed it.
template <class T>
class Tweener final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    Tweener(Getter get, Setter set, T to, float duration)
        : Tween(duration, Ease::OutQuad), get_(std::move(get)), set_(std::move(set)), to_(to) {}
    Tweener& From(T from) {
        from_ = from;
        started_ = true;
        return *this;
    }
    const T& EndValue() const { return to_; }

protected:
    void Render(float position) override {
        if (!started_) {
            from_ = get_();
            started_ = true;
        }
        set_(Lerp(from_, to_, Eased(position)));
    }

private:
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
    Getter get_;
    Setter set_;
    T to_;
    T from_{};
    bool started_ = false;
};

template <>
inline Color Tweener<Color>::Lerp(const Color& a, const Color& b, float t) {
    return Color::Lerp(a, b, t);
}

// Tweens placed on one timeline. Appended tweens belong to the sequence from then on and no longer
// run on their own.
class Sequence final : public Tween {
public:
    static std::shared_ptr<Sequence> Create();

    Sequence& Append(const std::shared_ptr<Tween>& t);
    // Starts together with the tween appended (or inserted) last.
    Sequence& Join(const std::shared_ptr<Tween>& t);
    Sequence& Insert(float at, const std::shared_ptr<Tween>& t);
    // The same for a tween reached through a chain of settings.
    Sequence& Append(Tween& t) { return Append(t.shared_from_this()); }
    Sequence& Join(Tween& t) { return Join(t.shared_from_this()); }
    Sequence& Insert(float at, Tween& t) { return Insert(at, t.shared_from_this()); }
    Sequence& AppendInterval(float seconds);
    Sequence& PrependInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float at, std::function<void()> fn);

    bool Targets(const Object* target) const override;

protected:
    void Render(float position) override;
    void OnLoopStart() override;
    bool TargetsAlive() const override;

private:
    Sequence() : Tween(0, Ease::Linear) {}
    struct Item {
        float start;
        std::shared_ptr<Tween> tween;
        bool begun = false;
        bool finished = false;
    };
    struct Callback {
        float at;
        std::function<void()> fn;
        bool fired = false;
    };
    void Adopt(const std::shared_ptr<Tween>& t);
    std::vector<Item> items_;
    std::vector<Callback> callbacks_;
    float lastStart_ = 0;
};

// The list of running tweens, advanced once a frame after Update and the invokes.
class TweenManager {
public:
    static TweenManager& Main();

    void Add(std::shared_ptr<Tween> t);
    // Advances every running tween: scaled or real seconds as each one asks.
    void Update(float dt, float unscaledDt);
    // Kills the tweens working on target (see Tween::Targets); returns how many.
    int Kill(const Object* target, bool complete = false);
    void KillAll();
    bool IsTweening(const Object* target) const;
    int ActiveCount() const;

private:
    TweenManager();
    std::vector<std::shared_ptr<Tween>> running_;
};

// Shorthands.
inline int Kill(const Object* target, bool complete = false) {
    return TweenManager::Main().Kill(target, complete);
}
inline bool IsTweening(const Object* target) {
    return TweenManager::Main().IsTweening(target);
}

// A registered tween of any value the getter and setter reach; target decides its lifetime.
template <class T>
std::shared_ptr<Tweener<T>> To(Object* target, typename Tweener<T>::Getter get,
                               typename Tweener<T>::Setter set, T to, float duration) {
    auto t = std::make_shared<Tweener<T>>(std::move(get), std::move(set), to, duration);
    if (target) t->SetTarget(target);
    TweenManager::Main().Add(t);
    return t;
}

// A tween that only waits (a timer that dies with target) and then runs OnComplete.
std::shared_ptr<Tween> Delay(Object* target, float seconds);

}  // namespace engine::tween
