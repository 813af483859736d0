#pragma once
#include <cstdint>
#include <string>

// A prize of the shop's daily draw, built from its ShopTurn row.
struct Shop_TurnData {
    int32_t id = 0;
    int32_t rewardType = 0;  // first number of `reward`
    int32_t rewardNum = 0;   // second number of `reward`
    int32_t chance = 0;
    std::string tips;
};
