#pragma once
#include <cstdint>
#include <string>

// One reward of a gift package: `key` names the reward kind in decimal ("1" diamonds, "2" gold,
// "3" staff chips).
struct RedeItem {
    std::string name;
    std::string key;
    int32_t count = 0;
};
