#pragma once
#include <string>

#include "Scripts/Game/Model/KeyValue.h"

// How the master-chef panels draw rewards and buttons.
namespace MaxOrderStyle {
inline const std::string kBtnOn = "btn_queding";
inline const std::string kBtnOff = "btn_bukean";

struct RewardLook {
    std::string sprite;  // the Drop row's picture
    std::string amount;  // in unit form
};
// Kind 1: the diamonds; kind 2: the gold that many seconds of income make now.
RewardLook LookOf(const KeyValue& reward);
}  // namespace MaxOrderStyle
