/*
 * Drives the tutorial overlay: a typed line or a picture, a highlight around a target, and one of
 * two hands pointing at it. A dialogue call resets the whole overlay, so a step shows its content
 * first, then its highlight, then its hand; each later call clears what belongs after it but
 * leaves the text alone. Targets given as objects are remembered and followed in LateUpdate, which
 * also moves a text box away from the highlight. The Next button finishes a line still being
 * typed, and otherwise runs the callback stored by the latest dialogue call.
 */
#include "tasks/GuidePanel.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/tween/Tween.h"
#include "engine/tween/WidgetTweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AudioMgr.h"
#include "services/TweenMgr.h"
#include "tasks/RectGuidanceController.h"
#include "ui/UIManager.h"

namespace {
// Distances of the description bubble from its target: sideways towards the middle of the screen,
// and up or down from the finger's height.
constexpr float kBubbleSide = 150;
constexpr float kBubbleRise = 200;
// Finger offsets for the GameObject overload of ShowPointHand, which takes no width argument;
// targets with x below 0 use the first, the others the second.
constexpr float kObjFingerLeft = 150;
constexpr float kObjFingerRight = 300;
constexpr engine::Vector2 kPictureTop{0, 300};
constexpr engine::Vector2 kPictureBottom{0, -280};
constexpr float kBoxInset = 330;  // the dialogue boxes' distance from the top and bottom edges

// Accepts null and skips SetActive when the state already matches, so the reset code can call it
// freely.
void Show(engine::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

// Dereferences obj, so callers check for null first.
engine::Vector2 CentreOf(const engine::GameObject* obj) {
    return RectGuidanceController::GetPointPos(obj->transform());
}
}  // namespace

void GuidePanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    maskObj = bind.Object("maskObj");
    rectController = bind.Object("rectController")->AddComponent<RectGuidanceController>();
    rectController->kuang = bind.Object("rectController/kuang");
    creat_orderNode = bind.Object("creat_orderNode")->transform();
    contentObj = bind.Object("contentObj");
    topObj = bind.Object("contentObj/topObj");
    bottomObj = bind.Object("contentObj/bottomObj");
    top_showText = bind.Get<engine::Text>("contentObj/topObj/top_showText");
    bottom_showText = bind.Get<engine::Text>("contentObj/bottomObj/bottom_showText");
    descImg1 = bind.Object("contentObj/descImg1");
    descImg2 = bind.Object("contentObj/descImg2");
    descImg3 = bind.Object("contentObj/descImg3");
    nextBtn = bind.Get<engine::Button>("nextBtn");
    spinHand = bind.Object("spinHand");
    pointToHand = bind.Object("pointToHand");
    singleDescBg = bind.Object("singleDescBg");
    singleDescText = bind.Get<engine::Text>("singleDescBg/singleDescText");
    lockNode = bind.Object("lockNode");
    // The one click handler serves all steps; what a click leads to is decided by the callback in
    // place at that moment.
    OnClick(nextBtn, [this] { NextBtnClick(); });
}

namespace {
struct Span {
    float x0, y0, x1, y1;
};
// Corners 0 and 2 are diagonal opposites; taking min and max keeps x0 <= x1 and y0 <= y1 even when
// a negative scale swaps them, which Overlap relies on.
Span SpanOf(const engine::RectTransform* rt) {
    const auto c = rt->GetWorldCorners();
    return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x),
            std::max(c[0].y, c[2].y)};
}
// Strict comparisons: spans that only share an edge, such as 0 to 10 and 10 to 20, don't overlap.
bool Overlap(const Span& a, const Span& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
}  // namespace

// A line never hides what it points at: a box over the highlight moves to the other edge.
void GuidePanel::KeepBoxOffTarget() {
    // Null while no highlight is active, which sends both boxes back to their home edge.
    const engine::RectTransform* target = HighlightTarget();
    for (engine::GameObject* box : {topObj, bottomObj}) {
        const bool top = box == topObj;
        engine::RectTransform* rt = box->transform();
        const engine::Vector2 home = top ? engine::Vector2{0.5f, 1} : engine::Vector2{0.5f, 0};
        const engine::Vector2 away = top ? engine::Vector2{0.5f, 0} : engine::Vector2{0.5f, 1};
        const float homeY = top ? -kBoxInset : kBoxInset;
        // Where the box sits at home, in canvas units (the overlay covers the canvas).
        const float half = contentObj->transform()->rect().height / 2;
        // The test uses the home position, not where the box is now. A box that has moved away no
        // longer touches the target, so testing its current place would send it home and back
        // again on alternate frames. For example, with a canvas 1280 high, half is 640 and the top
        // box's centre is 640 - 330 = 310; a box 200 high then spans y 210 to 410.
        const engine::Vector2 size = rt->rect().size();
        const float homeCentre = top ? half - kBoxInset : -half + kBoxInset;
        const Span homeSpan{-size.x / 2, homeCentre - size.y / 2, size.x / 2, homeCentre + size.y / 2};
        const bool moveAway = box->activeSelf() && target && target->gameObject()->activeInHierarchy() &&
                              Overlap(homeSpan, SpanOf(target));
        // Moving away swaps the anchor edge and flips the sign of y, so the inset stays 330 from
        // the other edge: the top box goes from -330 under the top to +330 above the bottom.
        const engine::Vector2 anchor = moveAway ? away : home;
        const float y = moveAway ? -homeY : homeY;
        // This runs every frame, so a box already in place is left untouched.
        if (rt->anchorMin().x == anchor.x && rt->anchorMin().y == anchor.y && rt->anchoredPosition().y == y)
            continue;
        rt->SetAnchors(anchor, anchor);
        rt->SetAnchoredPosition({0, y});
    }
}

// Runs late so that the frame and the hand take the position the target has after this frame's
// updates, for instance while it is scrolling or animating.
void GuidePanel::LateUpdate() {
    KeepBoxOffTarget();
    if (rectFollow_) {
        const engine::Vector2 at = CentreOf(rectFollow_.get());
        creat_orderNode->SetPosition({at.x, at.y, 0});
    }
    if (handFollow_ && spinHand->activeSelf()) {
        const engine::Vector2 at = CentreOf(handFollow_.get());
        spinHand->transform()->SetPosition({at.x, at.y, 0});
    }
}

// Covers the pointing finger and its bubble only; spinHand and handFollow_ are cleared separately
// by the callers.
void GuidePanel::HidePointer() {
    TweenMgr::Instance()->GuideFinger(nullptr);
    Show(pointToHand, false);
    Show(singleDescBg, false);
}

// Common reset for both kinds of dialogue. It drops the previous highlight, hands, lock, pictures
// and text, so anything meant to accompany the new line must be shown after this call.
void GuidePanel::StartDialogue(bool showTop, std::function<void()> onNext, bool nextClick) {
    Show(lockNode, false);
    Show(nextBtn->gameObject(), nextClick);
    HidePointer();
    Show(spinHand, false);
    handFollow_ = nullptr;
    Show(contentObj, true);
    Show(topObj, showTop);
    Show(bottomObj, !showTop);
    for (engine::GameObject* box : {topObj, bottomObj}) Show(box->Find("NextHint"), nextClick);
    Show(maskObj, true);
    rectController->Close();
    rectFollow_ = nullptr;
    // The old tween has to end before the texts are cleared, or it would go on writing the
    // previous line into its box.
    if (curTextTween) curTextTween->Kill();
    curTextTween = nullptr;
    top_showText->SetText("");
    bottom_showText->SetText("");
    for (engine::GameObject* pic : {descImg1, descImg2, descImg3}) Show(pic, false);
    callback = std::move(onNext);
}

void GuidePanel::ShowContent(const std::string& text, std::function<void()> onNext, bool nextClick,
                             bool showTop) {
    StartDialogue(showTop, std::move(onNext), nextClick);
    str = text;
    curTextTween = engine::tween::Typewrite(showTop ? top_showText : bottom_showText, text, kTypeSeconds);
}

// Picture variant: both text boxes are hidden again and no tween is started, so the first Next
// click goes straight to the callback. Index 1 and 2 pick their pictures; any other number shows
// the third.
void GuidePanel::ShowContent(int index, std::function<void()> onNext, bool clickNext, bool showTop) {
    StartDialogue(showTop, std::move(onNext), clickNext);
    str.clear();
    Show(topObj, false);
    Show(bottomObj, false);
    engine::GameObject* pic = index == 1 ? descImg1 : index == 2 ? descImg2 : descImg3;
    const engine::Vector2 at = showTop ? kPictureTop : kPictureBottom;
    pic->transform()->SetAnchoredPosition(at);
    Show(pic, true);
}

// Highlights the element's own rectangle. No follow target is needed, since the controller is
// given the element itself.
void GuidePanel::ShowForces(engine::RectTransform* trans) {
    Show(spinHand, false);
    handFollow_ = nullptr;
    Show(lockNode, false);
    HidePointer();
    Show(maskObj, false);
    rectFollow_ = nullptr;
    rectController->Init(trans);
}

// Highlights an area of w by h centred on obj, using creat_orderNode as the rectangle, for targets
// whose own size doesn't suit.
void GuidePanel::ShowForces(engine::GameObject* obj, float w, float h) {
    Show(lockNode, false);
    HidePointer();
    Show(spinHand, false);
    handFollow_ = nullptr;
    // The plain dimming would swallow the taps the hole lets through.
    Show(maskObj, false);
    rectFollow_ = obj;
    // Placed at once rather than at the next LateUpdate, so Init already sees the node in its
    // final position and size.
    if (obj) {
        const engine::Vector2 at = CentreOf(obj);
        creat_orderNode->SetPosition({at.x, at.y, 0});
    }
    creat_orderNode->SetSizeDelta({w, h});
    rectController->Init(obj ? creat_orderNode : nullptr);
}

// Shows the hand that sits on the target, and hides the pointing finger because only one of the
// two is used at a time. Null hides this hand too.
void GuidePanel::ShowHandByObj(engine::GameObject* obj) {
    Show(singleDescBg, false);
    Show(lockNode, false);
    TweenMgr::Instance()->GuideFinger(nullptr);
    Show(pointToHand, false);
    handFollow_ = obj;
    if (obj) {
        const engine::Vector2 at = CentreOf(obj);
        spinHand->transform()->SetPosition({at.x, at.y, 0});
    }
    Show(spinHand, obj != nullptr);
}

void GuidePanel::ShowHandByAnchor(engine::RectTransform* rect) {
    ShowHandByObj(rect ? rect->gameObject() : nullptr);
}

// Shared by both ShowPointHand overloads, which work out the side and the offsets. An empty desc
// leaves the bubble as it is; both callers have hidden it by then.
void GuidePanel::PlaceFinger(engine::Vector2 at, bool faceRight, const std::string& desc, bool down,
                             float bubbleX) {
    engine::RectTransform* finger = pointToHand->transform();
    // The hand sprite points up: turned a quarter and mirrored it points back at the target, thumb
    // up on either side.
    finger->SetLocalEulerAngles({0, 0, faceRight ? -90.0f : 90.0f});
    finger->SetLocalScale({-1, 1, 1});
    finger->SetPosition({at.x, at.y, 0});
    if (!desc.empty()) {
        engine::RectTransform* bubble = singleDescBg->transform();
        // Mirrors the bubble to suit its side and turns it over when it hangs below. The text is
        // its child, so the same factors applied again cancel out: -1 times -1 is 1.
        bubble->SetLocalScale({faceRight ? -1.0f : 1.0f, down ? -1.0f : 1.0f, 1});
        // The text reads the right way round whatever the bubble does.
        singleDescText->transform()->SetLocalScale({faceRight ? -1.0f : 1.0f, down ? -1.0f : 1.0f, 1});
        bubble->SetPosition({bubbleX, at.y + (down ? -kBubbleRise : kBubbleRise), 0});
        singleDescText->SetText(desc);
        Show(singleDescBg, true);
    }
}

// Finger and bubble are shifted from the target towards x = 0, which keeps them on the screen side
// with room. With widthDis 150, a target at x -200 puts both at -50, and one at 200 puts both at
// 50. A target at exactly 0 counts as right. With showHand false only the bubble appears.
void GuidePanel::ShowPointHand(engine::RectTransform* rect, const std::string& desc, bool down, int widthDis,
                               bool showHand) {
    Show(lockNode, false);
    Show(spinHand, false);
    handFollow_ = nullptr;
    Show(singleDescBg, false);
    if (!rect) return;
    const engine::Vector2 p = RectGuidanceController::GetPointPos(rect);
    const bool left = p.x < 0;
    const engine::Vector2 at{left ? p.x + widthDis : p.x - widthDis, p.y};
    PlaceFinger(at, left, desc, down, left ? p.x + kBubbleSide : p.x - kBubbleSide);
    Show(pointToHand, showHand);
    if (showHand)
        TweenMgr::Instance()->GuideFinger(pointToHand->transform());
    else
        TweenMgr::Instance()->GuideFinger(nullptr);
}

void GuidePanel::ShowPointHand(engine::GameObject* obj, const std::string& desc, bool down) {
    Show(lockNode, false);
    Show(spinHand, false);
    handFollow_ = nullptr;
    Show(singleDescBg, false);
    if (!obj) return;
    const engine::Vector2 p = CentreOf(obj);
    const bool left = p.x < 0;
    // The offsets differ by side: a target at x -200 gets the finger at -50, one at 200 gets it at
    // -100, while the bubble stays 150 away in both cases.
    const engine::Vector2 at{left ? p.x + kObjFingerLeft : p.x - kObjFingerRight, p.y};
    PlaceFinger(at, left, desc, down, left ? p.x + kBubbleSide : p.x - kBubbleSide);
    Show(pointToHand, true);
    TweenMgr::Instance()->GuideFinger(pointToHand->transform());
}

// Call this last in a step: the dialogue, highlight and hand methods all hide the lock again.
void GuidePanel::ShowLockNode() {
    Show(lockNode, true);
}

void GuidePanel::HideLockNode() {
    Show(lockNode, false);
}

// Drops the callback and both follow targets as well as the visuals, so nothing from the finished
// step carries over when the panel is next opened.
void GuidePanel::Close() {
    if (curTextTween) curTextTween->Kill();
    curTextTween = nullptr;
    callback = nullptr;
    rectController->Close();
    rectFollow_ = nullptr;
    handFollow_ = nullptr;
    HidePointer();
    for (engine::GameObject* go : {maskObj, contentObj, nextBtn->gameObject(), spinHand, lockNode})
        Show(go, false);
    UIManager::Instance()->CloseUI(this);
    UIBase::Close();
}

void GuidePanel::NextBtnClick() {
    if (!canClickNext) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // The pause also follows a click that only completes the text, so a quick double click can't
    // finish a line and skip it at once.
    canClickNext = false;
    Invoke("NextDebounce", kNextDebounce, [this] { canClickNext = true; });
    if (IsTyping()) {
        curTextTween->Complete();
        return;
    }
    if (!callback) return;
    // Hidden before the callback runs, because the callback may show the next picture, which would
    // otherwise be hidden again.
    for (engine::GameObject* pic : {descImg1, descImg2, descImg3}) Show(pic, false);
    // Runs a copy: the callback usually leads to another dialogue or to Close, and both overwrite
    // the member while the function is still executing.
    auto run = callback;
    run();
}

// The target counts only while the controller's object is active, so one left over from a closed
// highlight is ignored.
const engine::RectTransform* GuidePanel::HighlightTarget() const {
    return rectController->gameObject()->activeSelf() ? rectController->target.get() : nullptr;
}

bool GuidePanel::IsTyping() const {
    // The pointer stays set after a line has finished typing, hence the extra IsActive check.
    return curTextTween && curTextTween->IsActive();
}

std::vector<std::string> GuidePanel::SampleNames() const {
    // Keep these in step with the branches of ShowSample, which returns false for a name it
    // doesn't know.
    return {"", "top", "bottom", "picture", "fingerLeft", "fingerRight"};
}

bool GuidePanel::ShowSample(const std::string& name) {
    // A sample highlight points at a button of the bottom bar when it is there, else at a spot.
    auto spot = [this](const char* path, engine::Vector2 fallback) -> engine::GameObject* {
        if (engine::GameObject* bar = engine::GameObject::FindGlobal("Canvas"))
            if (engine::GameObject* go = bar->Find(path)) return go;
        // Without the bottom bar, the panel's own node is moved to the fallback spot and serves as
        // the target.
        creat_orderNode->SetPosition({fallback.x, fallback.y, 0});
        return creat_orderNode->gameObject();
    };
    if (name.empty()) {
        ShowContent(
            "哇，这就是Boss投资的澡堂，看来我们需要好好收拾一下了。", [] {}, true, true);
    } else if (name == "top") {
        ShowContent("糟糕，没钱了，我们赶紧去赚钱吧。", nullptr, false, true);
        // Fills in the whole line at once, so the sample shows its finished state.
        curTextTween->Complete();
        engine::GameObject* target = spot("BaseLayer/BottomPanel(Clone)/Bar/creatBtn", {-250, -600});
        ShowForces(target->transform());
    } else if (name == "bottom") {
        ShowContent("这也太脏了，赶紧收拾一下吧。", nullptr, false, false);
        curTextTween->Complete();
        engine::GameObject* target = spot("BaseLayer/BottomPanel(Clone)/MainTask", {0, -520});
        ShowForces(target, 260, 90);
        ShowHandByObj(target);
    } else if (name == "picture") {
        ShowContent(1, nullptr, false, true);
    } else if (name == "fingerLeft" || name == "fingerRight") {
        const bool left = name == "fingerLeft";
        // The fallback x of -200 or 200 falls on either side of 0, so each sample exercises its
        // own side of ShowPointHand.
        engine::GameObject* target = spot(
            left ? "BaseLayer/BottomPanel(Clone)/Bar/shopBtn" : "BaseLayer/BottomPanel(Clone)/Bar/workerBtn",
            {left ? -200.0f : 200.0f, -600});
        ShowForces(target->transform());
        ShowPointHand(target->transform(), "结算刷新订单，超级结算可获得高额回报哦", false, 150, true);
    } else {
        return false;
    }
    return true;
}
