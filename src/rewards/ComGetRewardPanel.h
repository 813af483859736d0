#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Rewards.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// The common reward pop-up: what was just received, with a confirm button, or (random events) a
// rewarded-advertisement choice and a give-up button (the mouse chase's reward, GameEventMgr's).
// Callers pay first, then show it; it pays nothing itself.
class ComGetRewardPanel : public UIBase {
public:
    engine::Image* iconImg = nullptr;
    engine::Text* nameText = nullptr;
    engine::Text* numText = nullptr;
    engine::Button* operateBtn = nullptr;
    engine::Button* adBtn = nullptr;
    engine::Button* giveUpBtn = nullptr;

    // dropId by the Drop table; num is seconds of income for gold (2), the staff id for staff (7),
    // the count otherwise; foodId names the dish for kind 9. The callback runs on confirm.
    void SetData(int32_t dropId, int32_t num, bool showAd, int32_t foodId, std::function<void()> callback);
    // Shows exactly what a grant paid (gold as the coins added).
    void ShowGrant(const RewardGrant& grant, std::function<void()> callback = {});

    void OperateBtnClick();
    void GiveUpBtnClick();
    void AdBtnClick();
    bool OnBack() override;

    std::vector<std::string> SampleNames() const override;
    bool ShowSample(const std::string& name) override;

    // Opens the pop-up in the pop-up layer.
    static ComGetRewardPanel* Open();

    static inline const char* kEventAdPos = "随机事件3";
    static inline const char* kEventAdPosType = "事件";

protected:
    void Awake() override;

private:
    // Picture, name and "X" + amount; `amount` is what to show.
    void Fill(int32_t dropId, int64_t amount, int32_t foodId, int32_t staffId);
    void ShowButtons(bool showAd);
    std::function<void()> callback_;
};
