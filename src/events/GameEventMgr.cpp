/*
 * Settles random events: works out what an offer pays, pays it, counts it and ends the event in
 * its slot. Offer() stamps an event with the time its slot filled, and Open() compares that stamp
 * with the last one answered for the same kind of slot. TakeFull and GiveUp check Open first, pay,
 * and finish in Answer, which records the stamp so that a second call pays nothing. A mouse chase
 * takes longer: its offer is parked in chaseReward_ until its reward is taken or given up.
 */
#include "events/GameEventMgr.h"

#include <cstdint>
#include <utility>

#include "core/GameRoot.h"
#include "core/Notices.h"
#include "core/Rewards.h"
#include "game/GameControl.h"
#include "tasks/GameTaskMgr.h"

namespace {
constexpr int32_t kBathEventFirstId = 4;
constexpr int32_t kEventTaskType = 23;

// Stops at the largest value, since overflowing a signed integer is undefined.
void AddOne(int32_t& counter) {
    if (counter < INT32_MAX) ++counter;
}
}  // namespace

// The stamp stays 0 when the slot holds another event, and Open() then refuses the offer.
EventOffer GameEventMgr::Offer(int32_t eventId) const {
    EventOffer offer{eventId, eventId >= kBathEventFirstId, 0};
    const GameControl& control = *GameControl::Instance();
    if (offer.bathSlot && control.curEventId == eventId) offer.stamp = control.lastEventTime;
    if (!offer.bathSlot && control.curRelaxEventId == eventId) offer.stamp = control.lastRelaxEventTime;
    return offer;
}

// The row check also lets TakeFull and GiveUp dereference EventRow after an open result.
bool GameEventMgr::Open(const EventOffer& offer) const {
    return offer.stamp > 0 && offer.stamp > (offer.bathSlot ? answeredBath_ : answeredCreat_) &&
           GameControl::EventRow(offer.eventId) != nullptr;
}

int64_t GameEventMgr::FullAmount(const GameEvent& row) {
    if (row.changeNum <= 0) return 0;
    if (IsGold(row)) return GameRoot::Instance()->GetSupplyByType(2, static_cast<float>(row.changeNum));
    return row.changeNum;
}

// The gold share is cut to a whole number: 5050 gives 50, and anything under 100 gives 0, which
// Pay skips.
int64_t GameEventMgr::GiveUpAmount(const GameEvent& row) {
    if (row.changeNum <= 0) return 0;
    if (IsGold(row)) return static_cast<int64_t>(static_cast<float>(FullAmount(row)) * kGiveUpGoldShare);
    return kGiveUpDiamonds;
}

void GameEventMgr::Pay(const GameEvent& row, int64_t amount) const {
    if (amount <= 0) return;
    const bool gold = IsGold(row);
    Rewards::Grant(gold ? Rewards::kGold : Rewards::kDiamond, amount, 0, Rewards::GoldIn::Coins);
    Notices::Get().rewardAnim.Invoke(gold ? 2 : 1);
}

bool GameEventMgr::TakeFull(const EventOffer& offer) {
    if (!Open(offer)) return false;
    const GameEvent& row = *GameControl::EventRow(offer.eventId);
    // A row that pays nothing is still answered below, but adds nothing to the counts or tasks.
    if (row.changeNum > 0) {
        Pay(row, FullAmount(row));
        CountFullReward();
        if (GameTaskMgr::Exists()) GameTaskMgr::Instance()->ProgressMainTask(kEventTaskType, 1);
        GameRoot::Instance()->SaveData();
    }
    Answer(offer);
    return true;
}

bool GameEventMgr::GiveUp(const EventOffer& offer) {
    if (!Open(offer)) return false;
    const GameEvent& row = *GameControl::EventRow(offer.eventId);
    Pay(row, GiveUpAmount(row));
    GameRoot::Instance()->SaveData();
    Answer(offer);
    return true;
}

void GameEventMgr::CountFullReward() {
    LocalData& d = GameRoot::Instance()->localData();
    AddOne(d.gameEventTimes);
    AddOne(d.dailyTask_overEventNum);
    d.event_remainReward = 0;
    d.event_remainTimes = 0;
}

int64_t GameEventMgr::ChaseRewardGold() {
    GameRoot& root = *GameRoot::Instance();
    return int64_t{root.GetSupplyByType(2, kChaseGoldRate)} + root.localData().event_remainReward;
}

// The gold must be granted before CountFullReward, which clears the event_remainReward that
// ChaseRewardGold adds: with 1100 of supply and 300 left, the player gets 1400, not 1100.
void GameEventMgr::TakeChaseReward() {
    Rewards::Grant(Rewards::kGold, ChaseRewardGold(), 0, Rewards::GoldIn::Coins);
    CountFullReward();
    if (GameTaskMgr::Exists()) GameTaskMgr::Instance()->ProgressMainTask(kEventTaskType, 1);
    GameRoot::Instance()->SaveData();
    chaseRewardTaken.Invoke();
    ChaseRewardAnswered();
}

void GameEventMgr::GiveUpChaseReward() {
    chaseRewardGivenUp.Invoke();
    ChaseRewardAnswered();
}

bool GameEventMgr::StartChase(const EventOffer& offer) {
    return Open(offer);
}

void GameEventMgr::ChaseRewardOffered(const EventOffer& offer) {
    chaseReward_ = offer;
}

// Emptying chaseReward_ first means one parked offer is answered once. A chase without an offer
// leaves stamp 0, so nothing is answered.
void GameEventMgr::ChaseRewardAnswered() {
    const EventOffer offer = std::exchange(chaseReward_, EventOffer{});
    if (Open(offer)) Answer(offer);
}

void GameEventMgr::Answer(const EventOffer& offer) {
    (offer.bathSlot ? answeredBath_ : answeredCreat_) = offer.stamp;
    GameControl& control = *GameControl::Instance();
    // The slot may have refilled behind the dialog. If an offer stamped 100 is answered while the
    // slot holds 200, 100 is recorded and the newer event stays open.
    const bool held =
        offer.bathSlot
            ? control.curEventId == offer.eventId && control.lastEventTime == offer.stamp
            : control.curRelaxEventId == offer.eventId && control.lastRelaxEventTime == offer.stamp;
    if (!held) return;
    // The screen's own ending also hides its button and stops its countdown.
    if (!endOnScreen(offer.bathSlot)) control.OverEvent(offer.bathSlot);
}
