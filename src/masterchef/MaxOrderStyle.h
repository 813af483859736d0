#pragma once
#include <string>

#include "Scripts/Game/Model/KeyValue.h"
#include "engine/Math.h"

// How the master-chef panels draw rewards and buttons.
namespace MaxOrderStyle {
inline const std::string kBtnOn = "btn_queding";
inline const std::string kBtnOff = "btn_bukean";
// The outlines of the buttons' captions: the green button's own and the grey button's.
inline constexpr engine::Color kCaptionOn = engine::Color::FromBytes(0x2f, 0x6b, 0x2a);
inline constexpr engine::Color kCaptionOff = engine::Color::FromBytes(0x7b, 0x72, 0x67);

struct RewardLook {
    std::string sprite;  // the Drop row's picture
    std::string amount;  // in unit form
};
// Kind 1: the diamonds; kind 2: the gold that many seconds of income make now.
RewardLook LookOf(const KeyValue& reward);
}  // namespace MaxOrderStyle
