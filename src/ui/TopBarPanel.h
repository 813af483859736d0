#pragma once
#include <cstdint>

#include "ui/UIBase.h"

namespace engine {
class Button;
class ClipAnimator;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The top bar of the game scene (pop-up layer): gold, the gold rate, diamonds and happiness, the
// help and supply buttons, and the currency animations. While shown it refreshes on
// GameRoot::currencyChanged and on the scene root's income rate change, and plays the fly-in of
// Notices::rewardAnim.
class TopBarPanel : public UIBase {
public:
    engine::Text* goldText = nullptr;
    engine::Text* goldSpeedText = nullptr;
    // "×2" and the time left beside the rate while the doubled bathhouse income runs.
    engine::GameObject* doubleTag = nullptr;
    engine::Text* doubleTagText = nullptr;
    engine::Text* diamondText = nullptr;
    engine::Text* shushiduText = nullptr;  // happiness
    engine::GameObject* goldAni = nullptr;
    engine::Text* goldAni_text = nullptr;
    engine::GameObject* diamondAni = nullptr;
    engine::Text* diamondAni_text = nullptr;
    engine::ClipAnimator* goldSpinAni = nullptr;
    engine::ClipAnimator* softSpinAni = nullptr;
    engine::Image* goldImg = nullptr;
    engine::Image* diamondImg = nullptr;
    engine::Image* softImg = nullptr;
    engine::GameObject* diamondMaxTips = nullptr;
    engine::Button* helpBtn = nullptr;
    engine::Button* supplyBtn = nullptr;
    engine::Button* goldAddBtn = nullptr;  // the plus signs of the gold and diamond pills
    engine::Button* diamondAddBtn = nullptr;
    int32_t rewardType = 0;

    void RefreshUI();
    void ShowGoldReduce(int64_t n);
    void ShowDiamondReduce(int32_t n);
    // 1 diamonds, 2 gold, 3 happiness.
    void PlayRewardAnim(int32_t kind);

    static constexpr float kAniHiddenY = -100, kAniShownY = -20;

protected:
    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void OnHelp();
    // Shows, counts down or hides the doubled-income tag and keeps it beside the rate's digits.
    void RefreshDoubleTag();
    void OnSupply();
    // Whether a panel is drawn under the bar (the panel layer, or a pop-up opened before the bar).
    bool PanelUnderBar() const;
    float rateHomeX_ = 0;          // where the rate sits alone
    int32_t tagSecondsLeft_ = -1;  // the countdown the tag shows
    int currencyListener_ = 0, rateListener_ = 0, rewardAnimListener_ = 0;
};
