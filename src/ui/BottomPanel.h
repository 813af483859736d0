#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/Object.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class ClipAnimator;
class GameObject;
class Text;
}  // namespace engine

// The current main task as the bottom bar shows it.
struct MainTaskLine {
    std::string desc;
    int32_t type = 0;
    int32_t targetId = 0;
    int32_t targetCount = 0;
    int32_t progress = 0;
    bool complete = false;
};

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

    // What the bar asks of the layers above; each sets its part once (from its manager's Awake or
    // the game scene's set-up). Unset links log one line when needed and do nothing.
    struct Links {
        std::function<void()> relaxAction;   // the scene root: show the bathhouse screen
        std::function<void()> creatAction;   // the scene root: show the production screen
        std::function<void()> workerAction;  // the game control: the staff button
        // The task manager: the current main task (none: the line is empty) and completing it.
        std::function<std::optional<MainTaskLine>()> mainTask;
        std::function<void()> completeMainTask;
        // The tutorial: the bar starts with the tutorial on and `guideStep` < 48.
        std::function<void()> guideCheck;
        // The tutorial at step 18 with its panel open: close it after the main task completes.
        std::function<void()> mainTaskCompletedInGuide;
        // Main-task navigation that lands on screens above this layer.
        std::function<void(int32_t map, int32_t decoration)> openDecorationUpgrade;  // bathhouse
        std::function<void(int32_t line)> openDishSelect;                            // production
        std::function<void()> showUnlockHand;                                        // production
        std::function<void()> bossOrderAction;                                       // orders
        std::function<void()> openWorkerManage;                                      // staff
    };
    static Links& links();

    // The main-task line from the task manager's current task.
    void RefreshMainTask();
    // The main-task button: complete a finished task, or go where the task is done.
    void OnMainTaskBtn();
    void Navigate(const MainTaskLine& task);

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

protected:
    void Awake() override;
    void Start() override;

private:
    void Gate(int32_t need, const char* panel, engine::Transform* layer);
    void OnTaskBtn();
    void OnShopBtn();
};
