#pragma once
#include <string>
#include <vector>

#include "ui/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The bathhouse's collection when its pool is at least half full: plain, or doubled for a rewarded
// video. The collection itself is the bathhouse manager's (RelaxationMgr::CollectPool).
class DoubleGetDiamondPanel : public UIBase {
public:
    engine::Text* numText = nullptr;
    engine::Button* adBtn = nullptr;
    engine::Button* singleBtn = nullptr;
    engine::Button* closeBtn = nullptr;

    // The doubled amount, as text.
    void SetData(const std::string& showNum);
    void AdBtnClick();
    void SingleBtnClick();
    bool OnBack() override;

    std::vector<std::string> SampleNames() const override { return {"", "Amount"}; }
    bool ShowSample(const std::string& name) override;

    static inline const char* kAdPos = "双倍收取金币";
    static inline const char* kAdPosType = "虚拟币";

protected:
    void Awake() override;
};
