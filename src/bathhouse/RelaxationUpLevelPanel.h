#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "bathhouse/RelaxationData.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// The upgrade dialog of one decoration: current and next level with their happiness and income,
// the happiness condition and the price, and the upgrade button that enforces both.
class RelaxationUpLevelPanel : public UIBase {
public:
    RelaxationData selectData;
    int32_t condiSoft = 0;
    int64_t condiGold = 0;
    float curGoldBenefit = 0;

    engine::Text* titleText = nullptr;
    engine::Text* curLevelText = nullptr;
    engine::Text* nextLevelText = nullptr;
    engine::Image* curImg = nullptr;
    engine::Image* nextImg = nullptr;
    engine::Text* curSoftText = nullptr;
    engine::Text* nextSoftText = nullptr;
    engine::Text* curGoldText = nullptr;
    engine::Text* nextGoldText = nullptr;
    engine::Text* condiSoftText = nullptr;
    engine::Text* condiGoldText = nullptr;
    engine::Text* desText = nullptr;
    engine::Button* upLevelBtn = nullptr;
    engine::Button* closeBtn = nullptr;

    void SetData(const RelaxationData& data);
    void UpLevelBtnClick();
    bool OnBack() override;
    std::vector<std::string> SampleNames() const override { return {"", "locked"}; }
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;

private:
    void CloseSelf();
};
