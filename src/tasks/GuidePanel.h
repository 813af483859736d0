#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
namespace tween {
class Tween;
}
}  // namespace engine
class RectGuidanceController;

// The tutorial's overlay (pop-up layer, topmost): a typed dialogue line or a picture in the top or
// bottom box, a highlight that lets input through only to its target, a tapping hand, a pointing
// finger with a speech bubble, and a blocker that swallows every tap. Each operation switches off
// the layers it does not use, so the tutorial can call them in any order.
class GuidePanel : public UIBase {
public:
    static constexpr float kTypeSeconds = 2.0f;
    static constexpr float kNextDebounce = 0.5f;
    static constexpr int kPointDistance = 150;  // the pointing finger's distance from its target

    engine::Text *top_showText = nullptr, *bottom_showText = nullptr;
    engine::GameObject *contentObj = nullptr, *topObj = nullptr, *bottomObj = nullptr, *maskObj = nullptr;
    RectGuidanceController* rectController = nullptr;
    engine::Button* nextBtn = nullptr;
    std::string str;
    std::function<void()> callback;
    std::shared_ptr<engine::tween::Tween> curTextTween;
    engine::RectTransform* creat_orderNode = nullptr;
    engine::GameObject *spinHand = nullptr, *pointToHand = nullptr;
    engine::Text* singleDescText = nullptr;
    engine::GameObject* singleDescBg = nullptr;
    engine::GameObject *descImg1 = nullptr, *descImg2 = nullptr, *descImg3 = nullptr;
    engine::GameObject* lockNode = nullptr;
    bool canClickNext = true;

    void ShowContent(const std::string& text, std::function<void()> onNext, bool nextClick, bool showTop);
    void ShowContent(int index, std::function<void()> onNext, bool clickNext, bool showTop);
    void ShowForces(engine::RectTransform* trans);
    void ShowForces(engine::GameObject* obj, float w, float h);
    void ShowHandByObj(engine::GameObject* obj);
    void ShowHandByAnchor(engine::RectTransform* rect);
    void ShowPointHand(engine::RectTransform* rect, const std::string& desc, bool down, int widthDis,
                       bool showHand);
    void ShowPointHand(engine::GameObject* obj, const std::string& desc, bool down);
    void ShowLockNode();
    void HideLockNode();
    void Close() override;
    void NextBtnClick();
    // The back key does not reach the panels under the overlay: closing one could strand the step.
    bool OnBack() override { return true; }

    // The highlighted rectangle (null when none), whether the line is still being typed.
    const engine::RectTransform* HighlightTarget() const;
    bool IsTyping() const;

    std::vector<std::string> SampleNames() const override;
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void StartDialogue(bool showTop, std::function<void()> onNext, bool nextClick);
    void HidePointer();
    void KeepBoxOffTarget();
    void PlaceFinger(engine::Vector2 at, bool faceRight, const std::string& desc, bool down, float bubbleX);
    // The hand and the artificial rectangle follow their objects as these move.
    engine::Handle<engine::GameObject> handFollow_;
    engine::Handle<engine::GameObject> rectFollow_;
};
