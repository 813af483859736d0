#pragma once
#include <cstdint>

#include "Scripts/Game/Model/GameCards.h"

// The tech cards' rules: permanent bonuses bought with gold once their condition holds, in a chain
// in table order (a later card needs the card before it active). The record keeps the active ids
// (skillGetIdList); the panel shows the cards and calls here.
class SkillCardMgr {
public:
    static bool IsActive(int32_t cardId);
    // The gold a card costs (a negative price in the table costs nothing).
    static int64_t Price(const GameCards& card);
    // Not active, the card before it active, and its condition holding now.
    static bool CanActivate(const GameCards& card);

    enum class Activation { Activated, NotAllowed, TooLittleGold };
    // Activates the card as things stand at this moment: the gold taken (the bars told, the record
    // saved with it), the id added and the analytics told. Nothing changes when it is not allowed or
    // the gold is short.
    static Activation Activate(const GameCards& card);
};
