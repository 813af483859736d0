#pragma once
#include <string>

#include "engine/Component.h"
#include "production/FlowUseData.h"

namespace engine {
class ClipAnimator;
class GameObject;
class Image;
class Text;
}  // namespace engine

// One production line on the production screen: its machine in the look of its level (wood below
// level 5, steel from 5), the working or idle machine, the status bubble over it, the upgrade hint,
// its level tag, a cell per usable seat (the dish, its bar and time left), the "收取" tag while
// batches wait to be collected and the warehouse count of the dish the orders want.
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
    // The level tag, the seat cells and the collect tag from the line's record (once a second and
    // after every change of the line; a text is set only when it reads differently).
    void RefreshInfo();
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
    struct SeatCell {
        engine::GameObject* root = nullptr;
        engine::Image* icon = nullptr;
        engine::Text* num = nullptr;
        engine::GameObject* bar = nullptr;
        engine::Image* fill = nullptr;
        engine::Text* time = nullptr;
        engine::GameObject* idle = nullptr;
        int32_t shownFood = -1;
    };
    static constexpr int kSeatCells = 5;
    SeatCell seats_[kSeatCells];
    engine::Text* levelText_ = nullptr;
    engine::GameObject* readyTag_ = nullptr;
    engine::GameObject* sleeping_[2] = {};
    engine::GameObject* wareTag_ = nullptr;
    engine::Image* wareIcon_ = nullptr;
    engine::Text* wareText_ = nullptr;
    int32_t wareFood_ = -1;
    void Play(engine::ClipAnimator* spin, const std::string& name, bool loop);
    Status status_ = Status::Empty;
    bool statusSet_ = false;
    float speed_ = 1;
    float hintClock_ = 0;
};
