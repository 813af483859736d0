/*
 * Holds the task window's widgets as plain pointers that stay null until Awake binds them, so the
 * refresh methods may run only after it. Those methods take their figures from the manager at each
 * call and can be repeated freely.
 */
#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/RectTransform.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class ClipAnimator;
class GameObject;
class Image;
class Text;
}  // namespace engine
class DailyTaskItem;

// The task panel: the main task, and the daily tasks with the three activity boxes. It shows the
// task manager's records and calls its operations; the rules are the manager's.
class GameTaskPanel : public UIBase {
public:
    // Claimed daily tasks at the last redraw, a copy for display that RefreshDailyAllPro
    // overwrites.
    int32_t dailyTaskOverNum = 0;

    engine::GameObject* mainContent = nullptr;
    engine::GameObject* dailyContent = nullptr;
    engine::Button* mainTabBtn = nullptr;
    engine::Button* dailyTabBtn = nullptr;
    engine::GameObject* dailyRedPoint = nullptr;
    engine::Transform* itemParent = nullptr;
    // Row pool in list order: items[i] shows the manager's task i, and rows beyond the list are
    // hidden.
    std::vector<DailyTaskItem*> items;
    engine::Image* activityBar = nullptr;

    struct Box {
        engine::Button* button = nullptr;
        engine::Image* image = nullptr;
        engine::GameObject* glow = nullptr;
        engine::ClipAnimator* glowAni = nullptr;
        // True from a paid click until the opening clip ends or the panel is refilled; ShowBox
        // skips the box meanwhile.
        bool opening = false;
    };
    // boxes[0] is box 1; the methods that take an index count from 1.
    std::array<Box, 3> boxes;

    engine::Image* mainProBar = nullptr;
    engine::Text* mainProText = nullptr;
    engine::Text* mainDescText = nullptr;
    engine::Image* mainRewardImg = nullptr;
    engine::Text* mainRewardText = nullptr;
    engine::Button* mainOperateBtn = nullptr;
    engine::Image* mainOperateImg = nullptr;
    engine::Text* mainOperateText = nullptr;
    engine::Button* closeBtn = nullptr;

    void OnEnter() override;
    void CheckRedPoint();
    void RefreshDailyAllPro();
    void RefreshMainTask();
    void MainTaskBtnClick();
    void DailyTaskBtnClick();
    void DailyRewardBoxClick(int index);
    void MainTaskOperateBtnClick();
    bool OnBack() override;

    std::vector<std::string> SampleNames() const override;
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Refill();
    void ShowBox(int index);
    void GoToDailyTask(const DailyTaskItem& item);
    void GoToMainTask();
    void SelectTab(bool daily);
    // Ids from AddListener, kept so that OnDestroy can take the listeners off the manager's
    // signals.
    int dailyListener_ = 0;
    int mainListener_ = 0;
};
