/*
 * Draws one production line of the kitchen: its building art, its seats with their batches, the
 * tags beside it and the upgrade hint. Setup comes first, as it stores the line number and binds
 * the widgets that the other methods use. State is read from CreatMgr and the save record at each
 * refresh and nothing is written back. RefreshLook picks the art for the level and then runs
 * SetWorking and RefreshInfo, while SetStatus refreshes the info and changes the animation. The
 * hint has its own path: a check each second shows or hides it, and Update steps its clip.
 */
#include "production/CreatLineObj.h"

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "production/CreatMgr.h"
#include "services/ResourcesManager.h"

namespace {
// Levels 1 to 4 use the low art, and level 5 and up the high art.
constexpr int kHighLevel = 5;

// Touches the object only when its state differs, so frequent refreshes cost little; a missing
// object is skipped.
void SetShown(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

void SetTextIfNew(engine::Text* text, const std::string& value) {
    if (text && text->text() != value) text->SetText(value);
}
}  // namespace

// Lines other than 1 and 2 share the last name, here and in BgPrefix.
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
    levelText_ = bind.Get<engine::Text>("info/LevelTag/Text");
    readyTag_ = bind.Object("info/ReadyTag");
    sleeping_[0] = bind.Object("low/idle/zzz");
    sleeping_[1] = bind.Object("high/idle/zzz");
    wareTag_ = bind.Object("info/WareTag");
    wareIcon_ = bind.Get<engine::Image>("info/WareTag/Icon");
    wareText_ = bind.Get<engine::Text>("info/WareTag/Text");
    // The template counts seats from 1, so seats_[0] is bound to "seat1".
    for (int i = 0; i < kSeatCells; ++i) {
        const std::string cell = "info/seats/seat" + std::to_string(i + 1);
        SeatCell& c = seats_[i];
        c.root = bind.Object(cell);
        c.icon = bind.Get<engine::Image>(cell + "/Icon");
        c.num = bind.Get<engine::Text>(cell + "/NumText");
        c.bar = bind.Object(cell + "/Bar");
        c.fill = bind.Get<engine::Image>(cell + "/Bar/Fill");
        c.time = bind.Get<engine::Text>(cell + "/Bar/Text");
        c.idle = bind.Object(cell + "/IdleText");
    }
    // Has to stay last, since it uses the widgets bound above.
    RefreshLook();
}

void CreatLineObj::Start() {
    engine::Handle<CreatLineObj> self(this);
    // Checks at once and then every second. The handle turns a repeat that outlives the object
    // into a no-op.
    InvokeRepeating("CheckUpLevelTip", 0, 1, [self] {
        if (self) self->CheckUpLevelTip();
    });
}

void CreatLineObj::RefreshLook() {
    const int32_t level = CreatMgr::Instance()->LineLevel(lineType);
    // At level 0 both buildings are hidden and no sprite is set.
    lowObj->SetActive(level >= 1 && level < kHighLevel);
    highObj->SetActive(level >= kHighLevel);
    if (level >= 1) {
        const std::string sprite = BgPrefix(lineType) + std::to_string(level);
        ResourcesManager::Instance()->SetSprite(level < kHighLevel ? lowBg : highBg, sprite);
    }
    // Applied again with the same flag because the level decides which pair of objects it drives:
    // going from level 4 to 5 moves the working or idle picture from low to high.
    SetWorking(isWorking);
    RefreshInfo();
}

// Paints the seats, the ready tag and the warehouse tag from the line's state. Without a state it
// leaves everything as it was.
void CreatLineObj::RefreshInfo() {
    const CreatingObjState* state = CreatMgr::LineState(lineType);
    if (!state) return;
    const int32_t level = state->level;
    SetTextIfNew(levelText_, NumberUtil::Level(level));
    // Seats beyond the number for this level are hidden, and a line below level 1 has none.
    const int32_t usable = level >= 1 ? flowData.SeatNum(level) : 0;
    const auto& foods = GameRoot::Instance()->foodBaseDic;
    bool ready = false;
    for (int i = 0; i < kSeatCells; ++i) {
        SeatCell& c = seats_[i];
        const bool open = i < usable;
        SetShown(c.root, open);
        if (!open || !c.root) continue;
        // seatsDic is keyed from 1 as well. A seat without an entry is treated as a default one.
        auto it = state->seatsDic.find(i + 1);
        const CreatingSeatState seat = it == state->seatsDic.end() ? CreatingSeatState{} : it->second;
        const CreatMgr::SeatState s = CreatMgr::StateOf(seat);
        const bool busy = s != CreatMgr::SeatState::Empty;
        ready |= s == CreatMgr::SeatState::Finished;
        SetShown(c.idle, !busy);
        SetShown(c.icon ? c.icon->gameObject() : nullptr, busy);
        SetShown(c.num ? c.num->gameObject() : nullptr, busy);
        SetShown(c.bar, busy);
        if (!busy) continue;
        // The picture is set only when the dish changes. The id is kept while the seat is empty,
        // so the same dish coming back needs no new sprite.
        if (c.shownFood != seat.aimFoodId) {
            c.shownFood = seat.aimFoodId;
            if (auto food = foods.find(seat.aimFoodId); food != foods.end())
                ResourcesManager::Instance()->SetSprite(c.icon, food->second.resName);
        }
        SetTextIfNew(c.num, NumberUtil::Times(seat.num));
        const int64_t left = CreatMgr::SecondsLeft(seat);
        // Share of the time already passed: 10 seconds left of 40 give 0.75. A batch without a
        // needed time counts as full, which also avoids dividing by zero.
        const float done = seat.needTime > 0 ? 1.0f - static_cast<float>(left) / seat.needTime : 1.0f;
        if (c.fill && c.fill->fillAmount() != done) c.fill->SetFillAmount(done);
        SetTextIfNew(c.time, s == CreatMgr::SeatState::Finished ? "完成" : NumberUtil::UpdateTime(static_cast<int32_t>(left)));
    }
    SetShown(readyTag_, ready);
    // A line with batches waiting is not asleep: the "收取" tag speaks for it.
    for (engine::GameObject* zzz : sleeping_) SetShown(zzz, !ready);

    // Zero means no dish to show, so the tag is hidden and the rest is skipped.
    const int32_t wanted = level >= 1 ? CreatMgr::Instance()->WantedFood(lineType) : 0;
    SetShown(wareTag_, wanted != 0);
    if (wanted == 0) return;
    // Remembers the dish whose icon was last asked for, so only the count is updated while it
    // stays the same.
    if (wareFood_ != wanted) {
        wareFood_ = wanted;
        if (auto food = foods.find(wanted); food != foods.end())
            ResourcesManager::Instance()->SetSprite(wareIcon_, food->second.resName);
    }
    SetTextIfNew(wareText_, NumberUtil::Times(CreatMgr::WarehouseCount(wanted)));
}

// Exactly one of the four flags is true: a level 5 line at work shows highWorking and hides the
// other three.
void CreatLineObj::SetWorking(bool working) {
    isWorking = working;
    const bool high = CreatMgr::Instance()->LineLevel(lineType) >= kHighLevel;
    engine::GameObject* on[] = {lowWorking, lowIdle, highWorking, highIdle};
    const bool show[] = {!high && working, !high && !working, high && working, high && !working};
    for (int i = 0; i < 4; ++i)
        if (on[i] && on[i]->activeSelf() != show[i]) on[i]->SetActive(show[i]);
}

void CreatLineObj::SetStatus(Status status) {
    // Runs before the early return, so times and counts move on even while the status stays the
    // same.
    RefreshInfo();
    // Restarting the clip on every call would keep it at its beginning. statusSet_ lets the very
    // first status through even if it equals the initial value of status_.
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

// Steps the hint clip at kHintFps instead of at every frame, and does nothing while the hint is
// hidden.
void CreatLineObj::Update() {
    if (!upLevelTipSpin || !upLevelTipSpin->gameObject()->activeInHierarchy()) return;
    hintClock_ += engine::Time::deltaTime;
    if (hintClock_ < 1.0f / kHintFps) return;
    // The clip gets all the time gathered since the last step, so clearing the clock loses
    // nothing. The speed is multiplied in here by hand.
    upLevelTipSpin->Advance(hintClock_ * upLevelTipSpin->timeScale);
    hintClock_ = 0;
}

void CreatLineObj::CheckUpLevelTip() {
    const CreatingObjState* state = CreatMgr::LineState(lineType);
    if (!state || !upLevelTipSpin) return;
    const LocalData& r = GameRoot::Instance()->localData();
    const int32_t level = state->level;
    // The hint needs a level from 1 to 9, an unlock value that isn't negative, and enough
    // happiness and gold; having exactly the required amount is enough.
    const bool show = level >= 1 && level <= 9 && flowData.UnlockSoft(level) >= 0 &&
                      r.soft >= flowData.UnlockSoft(level) && r.gold >= flowData.Consume(level);
    engine::GameObject* hint = upLevelTipSpin->gameObject();
    // Leaves when nothing changed, otherwise the check each second would start the animation over.
    if (hint->activeSelf() == show) return;
    hint->SetActive(show);
    if (show) Play(upLevelTipSpin, "tixing", true);
}

void CreatLineObj::SetSpeed(float speed) {
    // Kept because Play writes timeScale again; without it the next animation would lose the
    // chosen speed.
    speed_ = speed;
    for (auto* spin : gameObject()->GetComponentsInChildren<engine::ClipAnimator>(true))
        spin->timeScale = speed;
}

// Starts a clip on track 0 at the line's current speed.
void CreatLineObj::Play(engine::ClipAnimator* spin, const std::string& name, bool loop) {
    if (!spin) return;
    spin->timeScale = speed_;
    spin->SetAnimation(0, name, loop);
}
