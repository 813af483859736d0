#pragma once
#include <string>
#include <vector>

#include "ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

// The activities hub: the sign-in, online rewards, the advertisement pass and the piggy bank, each
// with its red dot.
class HuodongPanel : public UIBase {
public:
    engine::Button *signBtn = nullptr, *onlineBtn = nullptr, *passBtn = nullptr, *saveBankBtn = nullptr,
                   *closeBtn = nullptr;
    engine::GameObject *signRedHot = nullptr, *onlineRedHot = nullptr, *passRedHot = nullptr,
                       *saveBankRedHot = nullptr;

    void OnEnter() override;
    void SaveBankClick();
    void PassBtnClick();
    void OnlineBtnClick();
    void SignBtnClick();
    bool OnBack() override;

    std::vector<std::string> SampleNames() const override { return {"", "AllDots"}; }
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;

private:
    void ShowDots(bool signShown, bool sign, bool online, bool pass, bool saveBank);
    void OpenAndClose(const std::string& panel, bool asPopUp);
};
