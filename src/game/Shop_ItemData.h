#pragma once
#include <cstdint>
#include <string>

// A good of the shop's tool shelf or points exchange, built from its Shop row.
struct Shop_ItemData {
    int32_t id = 0;
    int32_t rewardType = 0;  // first number of `reward`
    int32_t rewardId = 0;    // second number of `reward`
    int32_t price = 0;       // second number of `price`
    std::string name;        // `desc`
    std::string desc;        // `desc_text`
};
