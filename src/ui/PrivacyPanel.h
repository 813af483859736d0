#pragma once
#include "ui/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// The local SDK's privacy window: what the game keeps on this device, and that nothing leaves it.
class PrivacyPanel : public UIBase {
public:
    engine::Text* contentText = nullptr;
    engine::Text* pathText = nullptr;
    engine::Button* closeBtn = nullptr;
    engine::Button* okBtn = nullptr;

    void OnEnter() override;
    bool OnBack() override;

protected:
    void Awake() override;

private:
    void OnClose();
};
