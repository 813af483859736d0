/*
 * A panel whose two buttons are public, while the closing they trigger stays private.
 */
#pragma once
#include "ui/UIBase.h"

namespace engine {
class Button;
}

// The follow-us card.
class GuanzhuPanel : public UIBase {
public:
    engine::Button* closeBtn = nullptr;
    engine::Button* okBtn = nullptr;
    bool OnBack() override;

protected:
    void Awake() override;

private:
    void OnClose();
};
