#pragma once
#include <functional>

#include "engine/Component.h"
#include "tasks/DailyTaskUseData.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// One daily task in the task panel: text, diamonds, progress and the go / claim button.
class DailyTaskItem : public engine::Behaviour {
public:
    DailyTaskUseData data;
    engine::Text* descText = nullptr;
    engine::Text* rewardText = nullptr;
    engine::Image* proBar = nullptr;
    engine::Text* proText = nullptr;
    engine::Button* operateBtn = nullptr;
    engine::Image* operateImg = nullptr;
    engine::Text* operateText = nullptr;

    // The panel's part when the row is pressed: go where the task is done, or after a claim.
    std::function<void(DailyTaskItem&)> onGo;
    std::function<void(DailyTaskItem&)> onClaimed;

    void SetData(const DailyTaskUseData& useData);
    void OperateBtnClick();

    // Progress shown as a bar: empty when there is no target.
    static float BarFill(int32_t pro, int32_t aim);

protected:
    void Awake() override;

private:
    void Bind();
    void ShowClaimed();
};
