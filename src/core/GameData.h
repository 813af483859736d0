#pragma once
#include <cstdint>
#include "base/Singleton.h"

// Kept for the record layout of the game's shared values; nothing reads it yet.
class GameData : public Singleton<GameData> {
public:
    int32_t broadCastCount = 0;

private:
    friend class Singleton<GameData>;
    GameData() = default;
};
