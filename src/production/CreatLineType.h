#pragma once
#include "core/GameRules.h"

// The three production lines; the number is the key of the line everywhere (its Flow row id, its
// save entry creatingStateList[line - 1], its view creatLineObjs[line - 1]).
enum class CreatLineType { Shanzhazhi = 1, Kaoya = 2, Baomihua = 3 };

inline constexpr int kCreatLineCount = GameRules::kProductionLines;
inline constexpr int kCreatSeatCount = GameRules::kSeatsPerLine;
inline constexpr int kCreatMaxLevel = GameRules::kLevels;
