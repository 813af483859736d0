/*
 * Decides whether a tech card may be bought and buys it, with the save's skillGetIdList as the one
 * record of what is active.
 */
#include "staff/SkillCardMgr.h"

#include <algorithm>
#include <iterator>

#include "core/GameRoot.h"
#include "game/GameControl.h"
#include "sdk/SDKMgr.h"
#include "staff/WorkerMgr.h"

bool SkillCardMgr::IsActive(int32_t cardId) {
    const auto& owned = GameRoot::Instance()->localData().skillGetIdList;
    return std::find(owned.begin(), owned.end(), cardId) != owned.end();
}

int64_t SkillCardMgr::Price(const GameCards& card) {
    return std::max<int64_t>(0, card.unlock_exp);
}

bool SkillCardMgr::CanActivate(const GameCards& card) {
    if (IsActive(card.card_id)) return false;
    const auto& cards = GameRoot::Instance()->ExcelData().gameCardsBaseDatas;
    // Looked up by id because callers may pass a copy, and the card's place in the table tells
    // which card precedes it. A card not in the table is refused.
    auto it = std::find_if(cards.begin(), cards.end(),
                           [&](const GameCards& c) { return c.card_id == card.card_id; });
    if (it == cards.end()) return false;
    if (it != cards.begin() && !IsActive(std::prev(it)->card_id)) return false;
    WorkerMgr::Instance();  // the staff conditions are answered by the roster
    return GameControl::Instance()->CheckCondi(card);
}

SkillCardMgr::Activation SkillCardMgr::Activate(const GameCards& card) {
    if (!CanActivate(card)) return Activation::NotAllowed;
    GameRoot& root = *GameRoot::Instance();
    const int64_t price = Price(card);
    if (root.localData().gold < price) return Activation::TooLittleGold;
    // The id goes in before the gold is taken, because ReduceGold saves the record and that save
    // must hold both changes.
    root.localData().skillGetIdList.push_back(card.card_id);
    root.ReduceGold(price);
    SDKMgr::Instance()->unlockSkill(card.name.str());
    return Activation::Activated;
}
