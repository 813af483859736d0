/*
 * Draws one production line from its level and seat activity: it swaps the low and high machine,
 * toggles their working and idle parts, and plays the clips of the bubble and the upgrade hint.
 * Setup has to run first, since it binds the objects the other methods work on. CreatMgr pushes
 * status, working state and speed in, while the hint polls the save record itself once a second.
 * The level is not cached here but read again at each refresh.
 */
#include "production/CreatLineObj.h"

#include "core/GameRoot.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Image.h"
#include "production/CreatMgr.h"
#include "services/ResourcesManager.h"

namespace {
constexpr int kHighLevel = 5;
}

const char* CreatLineObj::ReadyAnimation(int line) {
    return line == 1 ? "shanzhazhi" : line == 2 ? "shaokao" : "baomihua";
}

const char* CreatLineObj::BgPrefix(int line) {
    return line == 1 ? "shanzhazhi_lv" : line == 2 ? "kaoya_lv" : "baomihua_lv";
}

void CreatLineObj::Setup(int line, const FlowUseData& flow) {
    lineType = line;
    flowData = flow;
    engine::TemplateBinder bind(gameObject());
    lowObj = bind.Object("low");
    highObj = bind.Object("high");
    lowWorking = bind.Object("low/working");
    lowIdle = bind.Object("low/idle");
    highWorking = bind.Object("high/working");
    highIdle = bind.Object("high/idle");
    lowBg = bind.Get<engine::Image>("low");
    highBg = bind.Get<engine::Image>("high");
    tipsRoodSpin = bind.Get<engine::ClipAnimator>("tipsRoodSpin");
    upLevelTipSpin = bind.Get<engine::ClipAnimator>("upLevelTipSpin");
    upLevelTipSpin->SetEnabled(false);  // stepped by Update at kHintFps
    RefreshLook();
}

void CreatLineObj::Start() {
    engine::Handle<CreatLineObj> self(this);
    InvokeRepeating("CheckUpLevelTip", 0, 1, [self] {
        if (self) self->CheckUpLevelTip();
    });
}

// Level 0 hides both machines. Level 4 shows the low one with a sprite such as shanzhazhi_lv4, and
// level 5 switches to the high one with shanzhazhi_lv5. SetWorking runs last because crossing that
// border changes which pair of parts applies.
void CreatLineObj::RefreshLook() {
    const int32_t level = CreatMgr::Instance()->LineLevel(lineType);
    lowObj->SetActive(level >= 1 && level < kHighLevel);
    highObj->SetActive(level >= kHighLevel);
    if (level >= 1) {
        const std::string sprite = BgPrefix(lineType) + std::to_string(level);
        ResourcesManager::Instance()->SetSprite(level < kHighLevel ? lowBg : highBg, sprite);
    }
    SetWorking(isWorking);
}

void CreatLineObj::SetWorking(bool working) {
    isWorking = working;
    const bool high = CreatMgr::Instance()->LineLevel(lineType) >= kHighLevel;
    engine::GameObject* on[] = {lowWorking, lowIdle, highWorking, highIdle};
    const bool show[] = {!high && working, !high && !working, high && working, high && !working};
    for (int i = 0; i < 4; ++i)
        if (on[i] && on[i]->activeSelf() != show[i]) on[i]->SetActive(show[i]);
}

void CreatLineObj::SetStatus(Status status) {
    // CreatMgr repeats the status every second, and this test keeps the clip from restarting each
    // time. statusSet_ lets the first call through even when it asks for Empty, which is also the
    // initial value.
    if (statusSet_ && status == status_) return;
    statusSet_ = true;
    status_ = status;
    switch (status) {
        case Status::Ready:
            Play(tipsRoodSpin, ReadyAnimation(lineType), true);
            break;
        case Status::Producing:
            Play(tipsRoodSpin, "shengchanzhong", true);
            break;
        // The empty state is a still pose: once set it costs no redraw.
        case Status::Empty:
            Play(tipsRoodSpin, "jingzhizhuantai", false);
            break;
    }
}

void CreatLineObj::Update() {
    if (!upLevelTipSpin || !upLevelTipSpin->gameObject()->activeInHierarchy()) return;
    // Frame time is saved up until a twelfth of a second has passed, about five frames at 60 fps.
    // The clip then advances by the whole sum, so it keeps its pace with fewer steps.
    hintClock_ += engine::Time::deltaTime;
    if (hintClock_ < 1.0f / kHintFps) return;
    upLevelTipSpin->Advance(hintClock_ * upLevelTipSpin->timeScale);
    hintClock_ = 0;
}

void CreatLineObj::CheckUpLevelTip() {
    const CreatingObjState* state = CreatMgr::LineState(lineType);
    if (!state || !upLevelTipSpin) return;
    const LocalData& r = GameRoot::Instance()->localData();
    // Both tables are indexed by the current level, so level 4 reads the gate and price of
    // reaching 5. A negative gate hides the hint.
    const int32_t level = state->level;
    const bool show = level >= 1 && level <= 9 && flowData.UnlockSoft(level) >= 0 &&
                      r.soft >= flowData.UnlockSoft(level) && r.gold >= flowData.Consume(level);
    engine::GameObject* hint = upLevelTipSpin->gameObject();
    if (hint->activeSelf() == show) return;
    hint->SetActive(show);
    if (show) Play(upLevelTipSpin, "tixing", true);
}

void CreatLineObj::SetSpeed(float speed) {
    // Kept so that Play can give the same pace to clips started later.
    speed_ = speed;
    for (auto* spin : gameObject()->GetComponentsInChildren<engine::ClipAnimator>(true))
        spin->timeScale = speed;
}

void CreatLineObj::Play(engine::ClipAnimator* spin, const std::string& name, bool loop) {
    if (!spin) return;
    spin->timeScale = speed_;
    spin->SetAnimation(0, name, loop);
}
