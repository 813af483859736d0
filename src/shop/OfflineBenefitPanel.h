#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "shop/HuodongMgr.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The gold earned while away, offered on return: a plain claim, or the multiplied amount after a
// rewarded video. Closing without a claim pays nothing. The amounts and the claim are the
// activities' rules (HuodongMgr); the panel shows the offer and passes the claim on.
class OfflineBenefitPanel : public UIBase {
public:
    int32_t rate = 0;
    int64_t goldNum = 0;

    engine::Text *timeText = nullptr, *rateText = nullptr, *singleNumText = nullptr, *doubleNumText = nullptr;
    engine::Button *singleBtn = nullptr, *doubleBtn = nullptr, *closeBtn = nullptr;

    void OnEnter() override;
    void SetData(int32_t offlineTime);
    void SingleBtnClick();
    void DoubleBtnClick();
    bool OnBack() override;

    std::vector<std::string> SampleNames() const override { return {"", "ThreeHours"}; }
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;

private:
    void Show(const HuodongMgr::OfflineOffer& offer);
    void Pay(bool multiplied);
    HuodongMgr::OfflineOffer offer_;
};
