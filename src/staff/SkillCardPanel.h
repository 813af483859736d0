#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Game/Model/GameCards.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class ClipAnimator;
class GameObject;
class Image;
class Text;
}  // namespace engine
class SkillCard_item;

// Tech cards: a chain of permanent bonuses in table order, each offered once its condition holds
// (the first) or the card before it is active (the rest), and activated for gold.
class SkillCardPanel : public UIBase {
public:
    static constexpr int kKinds = 5;

    std::vector<SkillCard_item*> cardItems;
    engine::GameObject* cardContent = nullptr;
    std::array<engine::Text*, kKinds> totalTexts{};
    engine::GameObject* popNode = nullptr;
    engine::Image* popPic = nullptr;
    engine::Text* popName = nullptr;
    engine::Text* popPrice = nullptr;
    engine::Text* popTips = nullptr;
    engine::Text* popUnlock = nullptr;
    engine::Button* operateBtn = nullptr;
    engine::Image* operateImg = nullptr;
    engine::Text* operateText = nullptr;
    engine::GameObject* tixingNode = nullptr;
    engine::ClipAnimator* tixingAni = nullptr;
    GameCards popCard;

    void OnEnter() override;
    bool OnBack() override;
    void RefreshCards();
    void RefreshTotals();
    void ShowPopNode(const GameCards& cardData);
    void PopNodeOperateBtnClick();

    // "+5.00%" for kinds 1 to 4, "+1" for kind 5 (a dish per batch).
    static std::string CardValueText(int32_t kind, double value);

    std::vector<std::string> SampleNames() const override;
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;

private:
    void LeadToMainTask();
};
