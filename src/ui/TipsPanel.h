#pragma once
#include <string>

#include "ui/UIBase.h"

namespace engine {
class Text;
}

// A one-line message that floats up and vanishes; every refusal of the game goes through it.
// Callers open it in the pop-up layer and call ShowTips.
class TipsPanel : public UIBase {
public:
    engine::Text* tips = nullptr;
    engine::Transform* tipsNode = nullptr;  // the holder that floats up

    void ShowTips(const std::string& text);
    // Stays `seconds` longer once it has floated up.
    void ShowTips(const std::string& text, float seconds);
    // Opens the tips panel in the pop-up layer and shows the text.
    static void Show(const std::string& text);
    // Any text is a sample: it stays on screen for a minute ("" shows a typical refusal).
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;
};
