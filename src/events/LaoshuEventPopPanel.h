#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "events/GameEventMgr.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class ClipAnimator;
class GameObject;
class Image;
}  // namespace engine

// The mouse chase: a mouse runs across the screen in five seconds; five taps knock it out, and when
// it has died (knocked out or run through) the reward is offered in the common reward pop-up.
class LaoshuEventPopPanel : public UIBase {
public:
    int32_t initBlood = 100;
    int32_t realBlood = 100;
    engine::GameObject* laoshu = nullptr;
    engine::ClipAnimator* laoshuSpin = nullptr;
    engine::Image* bloodFill = nullptr;

    void OnEnter() override;
    // The event offer this chase answers; a chase opened without one (the production screen's own
    // mouse) answers none.
    void SetOffer(const EventOffer& offer) { offer_ = offer; }
    // A tap on the mouse.
    void LaoshuClick();
    bool Dead() const { return dying_; }

    // "" the mouse setting off, "Run" half-way, "Hit" struck twice, "Dead" dying.
    std::vector<std::string> SampleNames() const override { return {"", "Run", "Hit", "Dead"}; }
    bool ShowSample(const std::string& name) override;

    static constexpr int32_t kHitDamage = 20;
    static constexpr float kRunSeconds = 5;
    static constexpr float kRunFromX = -255, kRunToX = 255, kRunY = 25;
    static inline const char* kRunClip = "01-laoshu-run-loop";
    static inline const char* kHitClip = "02-laoshu-Hit-loop";
    static inline const char* kDeathClip = "03-laoshu-death";

protected:
    void Awake() override;

private:
    void StartRun();
    void ShowBlood();
    // The mouse dies once, whether the last tap or the end of its run comes first.
    void Die();
    void OfferReward();
    EventOffer offer_;
    bool dying_ = false;
    bool preview_ = false;  // a sample: dying offers nothing
};
