#pragma once
#include <any>
#include <functional>
#include <string>
#include <vector>

#include "ui/UIRuningState.h"
#include "engine/Component.h"

namespace engine {
class Button;
class CanvasGroup;
}

// Base of every panel: the component on the root of a panel's object tree. The panel manager creates
// panels, fades them in and out, and finds them by class name.
class UIBase : public engine::Behaviour {
public:
    engine::CanvasGroup* mCanvasGroup = nullptr;
    UIRuningState RuningState = UIRuningState::DisRuning;
    bool isRuning = false;  // a fade is in progress

    // The name the manager keeps the panel under: its class name (= its template's name).
    std::string uiName;

    virtual void OnEnter();
    virtual void OnPasue();
    virtual void OnResume();
    virtual void OnExit();
    virtual void OnUpdate() {}
    virtual void Execute(int eventCode, const std::any& message) {}

    // Hides the panel at once, without a fade; the manager's bookkeeping stays as it is.
    virtual void Close();
    // Esc or the back key while this panel is the topmost pop-up: true when the panel handled it
    // (panels with a close button close themselves).
    virtual bool OnBack() { return false; }

    // Made-up data for previews (`--open Name:Sample`) and the screenshot test of every panel: the
    // names of the samples this panel shows ("" is the panel as it opens), and filling it with one.
    // ShowSample runs on an opened panel and is false for a name not in the list.
    virtual std::vector<std::string> SampleNames() const { return {""}; }
    virtual bool ShowSample(const std::string& name) { return name.empty(); }

    // The class name of the panel as written in code ("TipsPanel").
    std::string ClassName() const;

    // Whether the panel takes input (raycasts and button presses).
    void SetTakesInput(bool on);

protected:
    void Awake() override;

    // Runs `fn` on every click of `button` for as long as this panel lives (a click after the panel
    // is destroyed does nothing). A missing button logs an error line.
    void OnClick(engine::Button* button, std::function<void()> fn);
};
