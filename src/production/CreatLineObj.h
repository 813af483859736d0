#pragma once
#include <string>

#include "engine/Component.h"
#include "production/FlowUseData.h"

namespace engine {
class ClipAnimator;
class GameObject;
class Image;
}  // namespace engine

// One production line on the production screen: its machine in the look of its level (wood below
// level 5, steel from 5), the working or idle machine, the status bubble over it and the upgrade hint.
class CreatLineObj : public engine::Behaviour {
public:
    enum class Status { Empty, Producing, Ready };

    int lineType = 0;
    FlowUseData flowData;
    bool isWorking = false;
    engine::GameObject* lowObj = nullptr;
    engine::GameObject* highObj = nullptr;
    engine::GameObject* lowWorking = nullptr;
    engine::GameObject* lowIdle = nullptr;
    engine::GameObject* highWorking = nullptr;
    engine::GameObject* highIdle = nullptr;
    engine::Image* lowBg = nullptr;
    engine::Image* highBg = nullptr;
    engine::ClipAnimator* tipsRoodSpin = nullptr;
    engine::ClipAnimator* upLevelTipSpin = nullptr;

    void Setup(int line, const FlowUseData& flow);
    void RefreshLook();
    void SetWorking(bool working);
    void SetStatus(Status status);
    Status status() const { return status_; }
    void CheckUpLevelTip();
    // Pace of every animation of the line (2 during quick production).
    void SetSpeed(float speed);
    // The upgrade hint's pulse is stepped at this rate rather than every frame (it runs on every
    // line for as long as an upgrade is affordable; at 60 fps it alone cost a sixth of a core).
    static constexpr float kHintFps = 12;

    static const char* ReadyAnimation(int line);
    static const char* BgPrefix(int line);

protected:
    void Start() override;
    void Update() override;

private:
    void Play(engine::ClipAnimator* spin, const std::string& name, bool loop);
    Status status_ = Status::Empty;
    bool statusSet_ = false;
    float speed_ = 1;
    float hintClock_ = 0;
};
