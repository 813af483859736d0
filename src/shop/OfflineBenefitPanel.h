#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The gold earned while away, offered on return: a plain claim, or the multiplied amount after a
// rewarded video. Closing without a claim pays nothing.
class OfflineBenefitPanel : public UIBase {
public:
    // What a time away is worth at a gold rate.
    struct Offer {
        int32_t seconds = 0;     // the time away, capped at three hours
        int32_t rate = 0;        // 2 ... 5
        int64_t goldNum = 0;     // the plain amount
        int64_t multiplied = 0;  // rate x goldNum, saturating
    };
    static constexpr int32_t kMaxSeconds = 3 * 3600;
    static Offer Compute(int32_t offlineTime, float goldSpeed);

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
    void Show(const Offer& offer);
    void Pay(int64_t gold);
    int64_t multiplied_ = 0;
    bool paid_ = false;
};
