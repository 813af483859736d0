#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/UIBase.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

// The piggy bank: its fill, the gold it holds and the claims left today; a full bank is opened for
// its gold after a rewarded video.
class SaveBankPanel : public UIBase {
public:
    engine::Text *timesText = nullptr, *goldText = nullptr, *proText = nullptr;
    engine::Image* proImg = nullptr;
    engine::GameObject* fullTip = nullptr;
    engine::Button *operateBtn = nullptr, *closeBtn = nullptr;

    void OnEnter() override;
    void RefreshTimes();
    void OperateBtnClick();
    bool OnBack() override;

    std::vector<std::string> SampleNames() const override { return {"", "Full"}; }
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;

private:
    void Show(int32_t exp, int64_t gold, int32_t times);
};
