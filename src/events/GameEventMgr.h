#pragma once
#include <cstdint>

#include "Scripts/Game/Model/GameEvent.h"
#include "base/MonoSingleton.h"
#include "engine/Request.h"
#include "engine/Signal.h"

// One offer of a random event as its dialog received it: the event, the slot it came from and when
// that slot filled. An offer is answered once; answering ends its slot only while the slot still
// holds it, so an offer that ran out behind its dialog never ends the event that came after it.
struct EventOffer {
    int32_t eventId = 0;
    bool bathSlot = false;  // ids 4 and up are the bathhouse's
    int64_t stamp = 0;      // 0: no slot held it (a preview)
};

// The answers to random events: what they pay, the daily count of full rewards, and the end of the
// event in its slot. Triggering and the slots' times are the game control's; the buttons are the
// production and bathhouse screens'.
class GameEventMgr : public MonoSingleton<GameEventMgr> {
public:
    // The screen of the slot (true: the bathhouse's) ends its event as the player sees it: its button
    // goes, its countdown stops and the game control ends the event. False when that screen is not
    // built, and the event is ended without it.
    engine::Request<bool(bool bathSlot)> endOnScreen{"GameEventMgr.endOnScreen"};

    // Event `eventId` as its slot offers it now.
    EventOffer Offer(int32_t eventId) const;
    // Whether the offer still waits for its answer.
    bool Open(const EventOffer& offer) const;

    // The full reward of a reward offer (gold scaled by the happiness band, or diamonds) and the
    // consolation for giving up (1 % of the gold, or 2 diamonds). Rows with changeNum <= 0 pay nothing.
    static int64_t FullAmount(const GameEvent& row);
    static int64_t GiveUpAmount(const GameEvent& row);
    static bool IsGold(const GameEvent& row) { return row.changeType == kGoldChange; }

    // The rewarded advertisement was watched: the full reward, counted towards the day's 40 and the
    // tasks. False (nothing paid) when the offer was answered already.
    bool TakeFull(const EventOffer& offer);
    // The player gave up or closed the dialog: the consolation, not counted.
    bool GiveUp(const EventOffer& offer);
    // The mouse chase may begin (false: the offer was answered already). The offer stays in its
    // slot, and so in the save, until the chase's reward is answered: a game closed during the chase
    // or its reward finds the offer again with the time it had left.
    bool StartChase(const EventOffer& offer);
    // The chase of `offer` (none: the production screen's own mouse) is over and its reward offered;
    // taking or giving up that reward answers the offer.
    void ChaseRewardOffered(const EventOffer& offer);
    // The chase's reward: gold for 5.5 s of supply plus what the event still held.
    static int64_t ChaseRewardGold();
    // Its advertisement was watched: the gold, the day's and the tasks' counts, and the offer
    // answered. Given up (its button or Back): the offer answered, nothing paid.
    void TakeChaseReward();
    void GiveUpChaseReward();
    engine::Signal<> chaseRewardTaken;
    engine::Signal<> chaseRewardGivenUp;
    static constexpr float kChaseGoldRate = 5.5f;

    static constexpr int32_t kGoldChange = 2;
    static constexpr int32_t kRewardOfferType = 1;
    static constexpr int32_t kGiveUpDiamonds = 2;
    static constexpr float kGiveUpGoldShare = 0.01f;

private:
    void ChaseRewardAnswered();
    // A full reward counts towards the day's events and the daily task; the event's rest is spent.
    static void CountFullReward();
    void Pay(const GameEvent& row, int64_t amount) const;
    // Marks the offer answered and ends its slot while the slot still holds it.
    void Answer(const EventOffer& offer);
    int64_t answeredBath_ = 0, answeredCreat_ = 0;  // stamps of the last offer answered per slot
    EventOffer chaseReward_;                        // the offer whose chase reward is on screen
};
