#pragma once
#include "engine/Component.h"

namespace engine {
class Button;
class ClipAnimator;
class GameObject;
class Image;
}  // namespace engine

// The start screen, a plain component of the start scene: the opening comic on a first start, a
// three-second loading bar once the game data is ready, the start button and the information
// buttons (privacy, user agreement, age rating).
class StartPanel : public engine::Behaviour {
public:
    engine::GameObject* SettingPanel = nullptr;
    engine::GameObject* UserInfoPanel = nullptr;
    engine::GameObject* YearTipsPanel = nullptr;
    engine::GameObject* LoadingPanel = nullptr;
    engine::GameObject* NoWebTipsPanel = nullptr;
    engine::Image* progressImg = nullptr;
    engine::Button* startBtn = nullptr;
    float timer = 0;
    int loadTime = 3;
    // Set when the game data is ready; the bar then fills over `loadTime` seconds.
    bool loading = false;
    engine::GameObject* manhuNode = nullptr;
    engine::ClipAnimator* manhuaSpin = nullptr;
    engine::GameObject* skipBtnNode = nullptr;

    // Creates the start screen from its template on the canvas.
    static StartPanel* Create(engine::GameObject* canvas);

    void OnSkip();
    void OnStart();
    // The SDK could not start: the no-network prompt, whose button quits.
    void ShowNoWeb();

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool loadingSeen_ = false;
};
