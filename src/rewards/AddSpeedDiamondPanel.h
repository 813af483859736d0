#pragma once
#include <cstdint>

#include "ui/UIBase.h"

namespace engine {
class Button;
}

// The bathhouse's super speed-up: 180 seconds of doubled pace for an advertisement (the speed-up
// itself is GameToolsMgr::StartSuperSpeedUp).
class AddSpeedDiamondPanel : public UIBase {
public:
    engine::Button* oprateBtn = nullptr;
    engine::Button* closeBtn = nullptr;

    void OnEnter() override;
    void OprateBtnClick();
    bool OnBack() override;

    static constexpr int32_t kSeconds = 180;
    static inline const char* kAdPos = "加速_获取钻石";
    static inline const char* kAdPosType = "虚拟币";

protected:
    void Awake() override;
};
