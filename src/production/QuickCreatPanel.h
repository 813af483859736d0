#pragma once
#include "ui/UIBase.h"

// The quick-production offer: a rewarded video halves every batch and, for 300 seconds, every new one.
class QuickCreatPanel : public UIBase {
public:
    static inline const char* kAdPos = "加速_快速生产";
    static inline const char* kAdPosType = "食物";

    void OnEnter() override;
    void AdBtnClick();
    void ClosePanel();
    bool OnBack() override;

protected:
    void Awake() override;
};
