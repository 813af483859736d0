#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "game/SceneObjType.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class ClipAnimator;
class GameObject;
class Text;
}  // namespace engine

// The bottom bar of the game scene (base layer): the bathhouse/production switch, the main-task
// line, the feature buttons behind their happiness gates and the red dots other screens set.
class BottomPanel : public UIBase {
public:
    engine::Handle<UIBase> curSelectPanel;  // the main screen panel shown
    engine::Button* relaxBtn = nullptr;     // the switch's two faces
    engine::Button* creatBtn = nullptr;
    engine::Text* mainTaskDescText = nullptr;
    engine::Button* mainTaskBtn = nullptr;
    engine::ClipAnimator* taskBoxSpin = nullptr;
    engine::GameObject *relaxBtnRedHot = nullptr, *creatBtnRedHot = nullptr, *dailyTaskRedHot = nullptr,
                       *shop_redHot = nullptr, *huodong_redHot = nullptr, *handBookRedHot = nullptr,
                       *skillRedHot = nullptr, *zhankaiRedHot = nullptr;
    engine::GameObject *tujianBtnNode = nullptr, *cangkuBtnNode = nullptr, *skillBtnNode = nullptr,
                       *guanzhuBtnNode = nullptr, *zhankaiBtnNode = nullptr, *shouBtnNode = nullptr;
    engine::Button *taskBtn = nullptr, *shopBtn = nullptr, *huodongBtn = nullptr, *workerBtn = nullptr,
                   *tujianBtn = nullptr, *cangkuBtn = nullptr, *skillBtn = nullptr, *guanzhuBtn = nullptr,
                   *zhankaiBtn = nullptr, *shouBtn = nullptr;
    bool sign = false, saveBank = false, online = false, pass = false;

    // The main-task line from the task manager's current task (it listens while the bar is up).
    void RefreshMainTask();
    // The main-task button: complete a finished task, or go where the task is done.
    void OnMainTaskBtn();
    // Where a main task of `type` is done: the screen, and the panel or dialog on it.
    static void GoToMainTask(int32_t type, int32_t targetId, int32_t targetCount);
    // The scene root switched to a screen: its main panel replaces the other one, the switch
    // button shows the other face and that screen's red dot goes out.
    static void ShowScreen(SceneObjType screen);

    // Red dots.
    void ShowRelaxRedHot(bool show);
    void ShowCreatRedHot(bool show);
    void ShowDailyTaskRedHot(bool show);
    void ShowHandBookRedHot(bool show);
    void ShowSkillRedHot(bool show);
    void CheckShopRedHot();
    void CheckHuoDongRedHot();
    void CheckZhankaiRedHot();
    // The switch button shows its production face (on the bathhouse screen) or its bathhouse face.
    void ShowSwitchFace(bool showCreatFace);
    void Expand(bool open);

    static constexpr int64_t kShopFreeSeconds = 1200;
    // The shop button: the shop over the screens, except at the tutorial step that keeps it shut.
    // The top bar's plus signs answer the same way.
    void OnShopBtn();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Gate(int32_t need, const char* panel, engine::Transform* layer);
    void OnTaskBtn();
    // The game control's checks each second and its staff handbook check.
    void CheckRedDots();
    int mainTaskListener_ = 0, redDotListener_ = 0, handBookListener_ = 0;
};
