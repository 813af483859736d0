/*
 * Fades a panel in and out through its CanvasGroup and keeps its state flags and input switch in
 * step. OnEnter and OnExit both cancel the running fade, start their own and finish in a callback
 * that first checks the panel is alive. Subclasses call UIBase::Awake before their own setup,
 * because the fades need mCanvasGroup and OnClick logs uiName.
 */
#include "ui/UIBase.h"

#include <typeinfo>

#include "base/Log.h"
#include "engine/GameObject.h"
#include "engine/TypeName.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/tween/WidgetTweens.h"
#include "engine/ui/CanvasGroup.h"

namespace {
constexpr float kFadeSeconds = 0.5f;
}

void UIBase::Awake() {
    mCanvasGroup = GetComponent<engine::CanvasGroup>();
    if (!mCanvasGroup) mCanvasGroup = gameObject()->AddComponent<engine::CanvasGroup>();
    if (uiName.empty()) uiName = ClassName();
}

std::string UIBase::ClassName() const {
    // typeid on *this yields the derived class, so a TipsPanel gets its own name although the code
    // sits in the base.
    return engine::TypeName(typeid(*this));
}

void UIBase::SetTakesInput(bool on) {
    if (!mCanvasGroup) return;
    mCanvasGroup->blocksRaycasts = on;
    mCanvasGroup->interactable = on;
}

void UIBase::OnEnter() {
    isRuning = true;
    SetTakesInput(true);
    // A fade-out still under way would otherwise finish and deactivate the panel being opened.
    engine::tween::Kill(mCanvasGroup);
    engine::Handle<UIBase> self(this);
    engine::tween::Fade(mCanvasGroup, 1.0f, kFadeSeconds)->OnComplete([self] {
        if (UIBase* p = self.get()) {
            p->SetTakesInput(true);
            p->isRuning = false;
        }
    });
    gameObject()->SetActive(true);
    Log::Print("进入UI面板:" + gameObject()->name);
    RuningState = UIRuningState::Runing;
}

void UIBase::OnPasue() {
    Log::Print("暂停UI面板:" + gameObject()->name);
    RuningState = UIRuningState::DisRuning;
}

void UIBase::OnResume() {
    Log::Print("继续UI面板:" + gameObject()->name);
    RuningState = UIRuningState::Runing;
}

void UIBase::OnExit() {
    isRuning = true;
    Log::Print("退出UI面板:" + gameObject()->name);
    SetTakesInput(false);
    engine::tween::Kill(mCanvasGroup);
    engine::Handle<UIBase> self(this);
    // The object stays active for the half second of the fade, so GetUIState reports Show until
    // this callback runs.
    engine::tween::Fade(mCanvasGroup, 0.0f, kFadeSeconds)->OnComplete([self] {
        if (UIBase* p = self.get()) {
            p->gameObject()->SetActive(false);
            p->SetTakesInput(true);
            p->RuningState = UIRuningState::DisRuning;
            p->isRuning = false;
        }
    });
}

void UIBase::Close() {
    // A pending fade callback would otherwise change the panel's state after it was closed.
    engine::tween::Kill(mCanvasGroup);
    engine::tween::Kill(gameObject());
    SetTakesInput(true);
    isRuning = false;
    gameObject()->SetActive(false);
}

void UIBase::OnClick(engine::Button* button, std::function<void()> fn) {
    if (!button) {
        Log::PrintErr("面板按钮不存在: " + uiName);
        return;
    }
    engine::Handle<UIBase> self(this);
    button->onClick.AddListener([self, fn = std::move(fn)] {
        if (self) fn();
    });
}
