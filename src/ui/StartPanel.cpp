/*
 * Runs the start screen from the opening comic to login. Awake binds the template, connects the
 * buttons and starts the SDK; Start decides whether the comic plays; Update waits for GameRoot to
 * reach RecordReady, runs the loading bar and then reveals the start button. Pressing that button
 * initialises GameRoot and logs in on a later frame. Callbacks that touch the panel hold it by
 * handle, since they may fire after it is gone.
 */
#include "ui/StartPanel.h"

#include <algorithm>

#include "core/GameRoot.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "ui/UIManager.h"

namespace {
const char* kComicFirst = "animation1";
const char* kComicSecond = "animation2";

// fn is a plain function pointer, so the lambdas passed in cannot capture anything and get the
// live panel as their argument. A press after the panel is destroyed does nothing.
void Hook(engine::Button* button, engine::Handle<StartPanel> self, void (*fn)(StartPanel&)) {
    button->onClick.AddListener([self, fn] {
        if (StartPanel* p = self.get()) fn(*p);
    });
}
void ShowWithSound(engine::GameObject* go, bool show) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    go->SetActive(show);
}
}  // namespace

// Returns null when the template cannot be instantiated, so callers have to check.
StartPanel* StartPanel::Create(engine::GameObject* canvas) {
    engine::GameObject* go = ResourcesManager::Instance()->GetObjInstance("StartPanel", canvas);
    if (!go) return nullptr;
    go->name = "StartPanel";
    return go->AddComponent<StartPanel>();
}

void StartPanel::Awake() {
    engine::TemplateBinder bind(gameObject());
    LoadingPanel = bind.Object("LoadingPanel");
    progressImg = bind.Get<engine::Image>("LoadingPanel/progressImg");
    startBtn = bind.Get<engine::Button>("startBtn");
    SettingPanel = bind.Object("SettingPanel");
    UserInfoPanel = bind.Object("UserInfoPanel");
    YearTipsPanel = bind.Object("YearTipsPanel");
    NoWebTipsPanel = bind.Object("NoWebTipsPanel");
    manhuNode = bind.Object("manhuNode");
    manhuaSpin = bind.Get<engine::ClipAnimator>("manhuNode/manhuaSpin");
    skipBtnNode = bind.Object("manhuNode/skipBtnNode");

    engine::Handle<StartPanel> self(this);
    Hook(startBtn, self, [](StartPanel& p) { p.OnStart(); });
    Hook(bind.Get<engine::Button>("manhuNode/skipBtnNode/skipBtn"), self, [](StartPanel& p) { p.OnSkip(); });
    Hook(bind.Get<engine::Button>("Info/settingBtn"), self, [](StartPanel&) {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        SDKMgr::Instance()->PrivacyBtnClick();
    });
    Hook(bind.Get<engine::Button>("SettingPanel/Window/closeBtn"), self,
         [](StartPanel& p) { ShowWithSound(p.SettingPanel, false); });
    Hook(bind.Get<engine::Button>("Info/userInfoBtn"), self,
         [](StartPanel& p) { ShowWithSound(p.UserInfoPanel, true); });
    Hook(bind.Get<engine::Button>("UserInfoPanel/Window/closeBtn"), self,
         [](StartPanel& p) { p.UserInfoPanel->SetActive(false); });
    Hook(bind.Get<engine::Button>("Info/yearTipsBtn"), self,
         [](StartPanel& p) { ShowWithSound(p.YearTipsPanel, true); });
    Hook(bind.Get<engine::Button>("YearTipsPanel/Window/closeBtn"), self,
         [](StartPanel& p) { ShowWithSound(p.YearTipsPanel, false); });
    Hook(bind.Get<engine::Button>("NoWebTipsPanel/Window/okBtn"), self,
         [](StartPanel&) { engine::Application::Quit(); });

    // Runs at the end of either comic part, so the skip button appears only once the current part
    // has played through.
    manhuaSpin->Complete.AddListener([self](const engine::TrackEntry&) {
        if (self) self->skipBtnNode->SetActive(true);
    });

    // The SDK starts with the start screen; when it cannot, all the player can do is quit.
    SDKMgr::Instance()->starPanel = [self] {
        if (self) self->ShowNoWeb();
    };
    // Comes after starPanel is set, so that a failure reported during Init already has a handler.
    SDKMgr::Instance()->Init();
}

void StartPanel::Start() {
    // This size is used when there is no engine or renderer to ask.
    int w = 750, h = 1334;
    if (engine::Engine* e = engine::Engine::Current(); e && e->renderer()) e->renderer()->OutputSize(w, h);
    UIManager::Instance()->ApplyMatchRule(w, h);
    GameRoot* root = GameRoot::Instance();
    // Without loaded data the flag cannot be read, and the comic is left out.
    if (root->data && !root->localData().manhuaShow) {
        manhuNode->SetActive(true);
        skipBtnNode->SetActive(false);
        root->localData().manhuaShow = true;  // written with the next save
        manhuaSpin->SetAnimation(0, kComicFirst, false);
    } else {
        manhuNode->SetActive(false);
    }
    startBtn->gameObject()->SetActive(false);
    progressImg->SetFillAmount(0);
}

void StartPanel::Update() {
    // The root's start-up finishing is what sets `loading` (once).
    if (!loadingSeen_ && GameRoot::Exists() &&
        GameRoot::Instance()->startState() == GameRoot::StartState::RecordReady) {
        // The root can stay in RecordReady, so this latch is needed: without it, clearing
        // `loading` at the end of the bar would start the loading again on the next frame.
        loadingSeen_ = true;
        loading = true;
    }
    if (!loading) return;
    timer += engine::Time::deltaTime;
    // With a loadTime of 3, a timer of 1.5 gives a fill of 0.5. The clamp covers the last frame,
    // which goes past 3.
    progressImg->SetFillAmount(std::min(1.0f, timer / static_cast<float>(loadTime)));
    if (timer > static_cast<float>(loadTime)) {
        loading = false;
        LoadingPanel->SetActive(false);
        startBtn->gameObject()->SetActive(true);
    }
}

void StartPanel::OnSkip() {
    // The first press moves on to the second part and hides the button until that part ends; the
    // next press closes the comic and tells the SDK.
    if (manhuaSpin->AnimationName() == kComicFirst) {
        skipBtnNode->SetActive(false);
        manhuaSpin->SetAnimation(0, kComicSecond, false);
    } else {
        manhuNode->SetActive(false);
        SDKMgr::Instance()->carToon(1);
    }
}

void StartPanel::OnStart() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // Load from inside the next frame, so the scene changes at that frame's end and not under
    // the press that is still being handled.
    Invoke(
        [] {
            // GameRoot is initialised before the login is requested. The callback captures
            // nothing, so it does not depend on this panel's members.
            GameRoot::Instance()->Init();
            SDKMgr::Instance()->login();
        },
        0);
}

void StartPanel::ShowNoWeb() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    NoWebTipsPanel->SetActive(true);
}
