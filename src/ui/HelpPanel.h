#pragma once
#include <string>
#include <vector>

#include "ui/RedePackage.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
class InputField;
class Text;
}  // namespace engine

// Settings: music and sound switches, the privacy page and the gift-code box.
class HelpPanel : public UIBase {
public:
    std::string enableSp = "ui_btn_confirm";
    std::string disAbleSp = "ui_btn_disabled";
    engine::Button* musicBtn = nullptr;
    engine::Button* effectBtn = nullptr;
    engine::InputField* inputText = nullptr;
    engine::GameObject* rewardShowNode = nullptr;
    engine::GameObject* changeNode = nullptr;
    engine::GameObject* inputNode = nullptr;
    std::vector<engine::GameObject*> rewardObjList;
    RedePackage package;
    int showTimes = 0;  // reward pop-ups still to show

    engine::Button* closeBtn = nullptr;
    engine::Button* privacyBtn = nullptr;
    engine::Button* confirmBtn = nullptr;
    engine::Button* takeBtn = nullptr;

    void OnEnter() override;
    bool OnBack() override;
    // The redemption service's answer: shows the package in place of the code box.
    void ShowDuihuanmaReward(const std::string& text);
    // "" the settings as they open; "Reward" a gift package of each reward kind.
    std::vector<std::string> SampleNames() const override { return {"", "Reward"}; }
    bool ShowSample(const std::string& name) override;
    // The code whose package is shown: the one the player entered, and the one confirmed.
    const std::string& inquiredCode() const { return inquiredCode_; }

protected:
    void Awake() override;

private:
    void RefreshSwitches();
    void ToggleMusic();
    void ToggleEffect();
    void OnConfirm();
    void OnTake();
    void OnClose();
    void HandOutNext();
    // Pays every item of the confirmed package and saves once.
    void PayPackage();
    // Shows the next paid item; false when the hand-out ends here.
    bool HandOutStep();
    engine::GameObject* Slot(size_t index);
    // Pays one item; the drop id its pop-up shows, 0 when the item pays nothing.
    static int PayItem(const RedeItem& item);

    engine::GameObject* slotParent_ = nullptr;
    bool handingOut_ = false;
    bool nextRequested_ = false;
    std::vector<std::pair<int, int32_t>> paid_;  // drop id and count, in the order they are shown
    size_t shown_ = 0;
    std::string inquiredCode_;
    int inquiry_ = 0;  // numbers the inquiries, so only the latest answer is shown
};
