#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ui/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The bathhouse's diamond collection when its store is at least half full: plain, or doubled for an
// advertisement. The collections themselves are the bathhouse's (links set once by it).
class DoubleGetDiamondPanel : public UIBase {
public:
    engine::Text* numText = nullptr;
    engine::Button* adBtn = nullptr;
    engine::Button* singleBtn = nullptr;
    engine::Button* closeBtn = nullptr;

    struct Links {
        // Plays the advertisement and, when watched, collects twice and closes this panel.
        std::function<void()> doubleCollect;
        // Collects the store as it is.
        std::function<void()> singleCollect;
    };
    static Links& links();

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
