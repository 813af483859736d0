/*
 * Decides and pays the sign-in cards, online-time rewards, advertisement pass, piggy bank and gold
 * earned while away. Progress and claim marks live in LocalData, except the piggy bank's three
 * counters, which are in PlayerPrefs. Each claim checks its state, records itself as taken and
 * only then calls Rewards::Grant, so code reached from the payment already sees it as spent.
 * NewGame, Repair and DailyReset bring the stored state into the shape the claims rely on.
 */
#include "shop/HuodongMgr.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "core/GameRoot.h"
#include "core/GameRules.h"
#include "core/LoginDay.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "engine/PlayerPrefs.h"
#include "game/GameControl.h"
#include "save/DataObject.h"
#include "sdk/SDKMgr.h"

using engine::PlayerPrefs;
namespace rules = GameRules;

namespace {
constexpr const char* kBankAdPos = "存钱罐";
constexpr const char* kAdPosType = "虚拟币";
constexpr int kGoldAnim = 2;

// A fresh record list: slot id - 1 belongs to row id, and 0 means not claimed.
std::vector<int32_t> Slots() {
    return std::vector<int32_t>(rules::kRecordSlots, 0);
}

// Marks id (1-based) in a record list, growing it when a table has more rows than the list.
void Mark(std::optional<std::vector<int32_t>>& list, int32_t id, int32_t value) {
    // An id below 1 has no slot; id - 1 would wrap to a huge index after the cast.
    if (id <= 0) return;
    if (!list) list = Slots();
    // With 5 slots and id 7 the list grows to 7, the new slots start unclaimed and index 6 is
    // written.
    if (list->size() < static_cast<size_t>(id)) list->resize(static_cast<size_t>(id), 0);
    (*list)[static_cast<size_t>(id) - 1] = value;
}

// Progress as a fraction from 0 to 1: 90 of 120 gives 0.75. A need of zero or less counts as met,
// which also avoids dividing by zero. The operands become double because integer division would
// drop every partial share.
float Share(int64_t have, int64_t need) {
    if (need <= 0) return 1.0f;
    return static_cast<float>(std::clamp<double>(static_cast<double>(have) / static_cast<double>(need), 0, 1));
}

// Marks the claim, pays, and takes the mark back when nothing could be paid.
RewardGrant MarkAndGrant(std::optional<std::vector<int32_t>>& list, int32_t id, int32_t dropId, int64_t num,
                         int32_t foodId = 0) {
    Mark(list, id, 1);
    RewardGrant paid = Rewards::Grant(dropId, num, foodId);
    if (!paid) {
        Mark(list, id, 0);
        // Saved again so that a save made during Grant cannot leave the withdrawn mark on disk.
        GameRoot::Instance()->SaveData();
    }
    return paid;
}
}  // namespace

// An absent list, an id below 1 or an id past the end all read as not claimed. That matches Mark,
// which creates or grows the list only when a claim is made.
bool HuodongMgr::Taken(const std::optional<std::vector<int32_t>>& list, int32_t id) {
    return list && id > 0 && static_cast<size_t>(id) <= list->size() && (*list)[static_cast<size_t>(id) - 1] != 0;
}

void HuodongMgr::NewGame(LocalData& r, const Data&) {
    r.todayOnlineGetRecordList = Slots();
    r.passGetRecordList = Slots();
    r.lastSignTime = NumberUtil::LongAgo();
}

void HuodongMgr::Repair(LocalData& r, const Data&) {
    if (!r.passGetRecordList) r.passGetRecordList = Slots();
    if (!r.todayOnlineGetRecordList) r.todayOnlineGetRecordList = Slots();
    // Keeps the count of signed cards within what CanSign and SignPrize expect.
    r.sevenDaySign = std::clamp(r.sevenDaySign, 0, kSignDays);
    // Only absent keys are written, so a bank that already holds something keeps it.
    if (!PlayerPrefs::HasKey(DataObject::SaveBankExp)) PlayerPrefs::SetInt(DataObject::SaveBankExp, 0);
    if (!PlayerPrefs::HasKey(DataObject::SaveBankGold)) PlayerPrefs::SetInt(DataObject::SaveBankGold, 0);
    if (!PlayerPrefs::HasKey(DataObject::SaveBankTimes))
        PlayerPrefs::SetInt(DataObject::SaveBankTimes, rules::kSaveBankTimes);
}

// Starts a new day for the bank's claim allowance and the online rewards. The bank's contents, the
// pass marks and the sign-in count carry over.
void HuodongMgr::DailyReset(LocalData& r, const Data&) {
    PlayerPrefs::SetInt(DataObject::SaveBankTimes, rules::kSaveBankTimes);
    r.todayOnlineTimes = 0;
    if (r.todayOnlineGetRecordList)
        std::fill(r.todayOnlineGetRecordList->begin(), r.todayOnlineGetRecordList->end(), 0);
}

// ---- sign-in ----

HuodongMgr::Prize HuodongMgr::SignPrize(int32_t day) {
    // Days outside 1 to 7 fall through to a default Prize.
    switch (day) {
        case 1: return {Rewards::kDiamond, 10};
        case 2: return {Rewards::kStaff, 114};
        case 3: return {Rewards::kGold, 180};
        case 4: return {Rewards::kDiamond, 30};
        case 5: return {Rewards::kGold, 300};
        case 6: return {Rewards::kGold, 600};
        case 7: return {Rewards::kStaff, 7};
        default: return {};
    }
}

bool HuodongMgr::CanSign() {
    const LocalData& d = GameRoot::Instance()->localData();
    if (d.sevenDaySign >= kSignDays) return false;
    // The day of the last sign-in against today by the daily reset's rule: a later date opens the
    // next card; the same date, or one a clock set back shows (up to the tolerance), does not, and
    // the sign-in's stamp keeps its real date while the clock stands behind it, so a clock that
    // returns opens nothing early. A clock back further than that is taken as corrected.
    const int32_t signedDay =
        LoginDay::LocalDay(std::clamp<int64_t>(d.lastSignTime, 0, LoginDay::kLatestStamp));
    // There is only one sign-in date, so it fills both day values given to Decide; of the answer
    // only reset matters here.
    return LoginDay::Decide({signedDay, signedDay}, LoginDay::LocalDay(NumberUtil::GetCurTimeSeconds()))
        .reset;
}

RewardGrant HuodongMgr::Sign() {
    if (!CanSign()) return {};
    LocalData& d = GameRoot::Instance()->localData();
    // sevenDaySign counts the cards already signed, so today's card is the next one: at 2 the
    // prize is day 3's 180 gold, and the count then becomes 3. The prize must be picked before the
    // count moves.
    const Prize prize = SignPrize(d.sevenDaySign + 1);
    d.sevenDaySign += 1;
    d.lastSignTime = NumberUtil::GetCurTimeSeconds();
    RewardGrant paid = Rewards::Grant(prize.dropId, prize.num);
    GameRoot::Instance()->SaveData();
    SDKMgr::Instance()->dailyTask(0, std::to_string(d.sevenDaySign));
    return paid;
}

// ---- online rewards ----

HuodongMgr::ClaimState HuodongMgr::OnlineState(const OnlineRewards& row) {
    const LocalData& d = GameRoot::Instance()->localData();
    if (Taken(d.todayOnlineGetRecordList, row.id)) return ClaimState::Claimed;
    // The table gives minutes and the record holds seconds: times 5 needs 300, so 299 is still
    // NotYet. Widening to 64 bits keeps the product from overflowing.
    if (d.todayOnlineTimes < int64_t{row.times} * 60) return ClaimState::NotYet;
    return ClaimState::Ready;
}

float HuodongMgr::OnlineProgress(const OnlineRewards& row) {
    // A claimed row shows a full bar as well as a ready one.
    if (OnlineState(row) != ClaimState::NotYet) return 1.0f;
    return Share(GameRoot::Instance()->localData().todayOnlineTimes, int64_t{row.times} * 60);
}

RewardGrant HuodongMgr::ClaimOnline(const OnlineRewards& row) {
    if (OnlineState(row) != ClaimState::Ready) return {};
    return MarkAndGrant(GameRoot::Instance()->localData().todayOnlineGetRecordList, row.id, row.reward_type,
                        row.reward_num);
}

bool HuodongMgr::AnyOnlineReady() {
    for (const OnlineRewards& row : GameRoot::Instance()->ExcelData().onlineRewardsBaseDatas)
        if (OnlineState(row) == ClaimState::Ready) return true;
    return false;
}

// ---- advertisement pass ----

HuodongMgr::ClaimState HuodongMgr::PassState(const AdvCollect& row) {
    const LocalData& d = GameRoot::Instance()->localData();
    if (Taken(d.passGetRecordList, row.id)) return ClaimState::Claimed;
    // adTimes is not touched by DailyReset, so watched videos add up across days.
    if (d.adTimes < row.adv_num) return ClaimState::NotYet;
    return ClaimState::Ready;
}

float HuodongMgr::PassProgress(const AdvCollect& row) {
    return Share(GameRoot::Instance()->localData().adTimes, row.adv_num);
}

// Gives the table index of the row after the last claimed one, ignoring gaps before it. With rows
// 0 and 2 of five claimed the answer is 3; with row 4 claimed it stays at 4, the last row. Without
// claims, or with an empty table, it is 0.
int32_t HuodongMgr::PassFocus() {
    const auto& rows = GameRoot::Instance()->ExcelData().advCollectBaseDatas;
    const LocalData& d = GameRoot::Instance()->localData();
    int32_t last = -1;
    for (size_t i = 0; i < rows.size(); ++i)
        if (Taken(d.passGetRecordList, rows[i].id)) last = static_cast<int32_t>(i);
    if (last < 0) return 0;
    return std::min(last + 1, static_cast<int32_t>(rows.size()) - 1);
}

RewardGrant HuodongMgr::ClaimPass(const AdvCollect& row) {
    if (PassState(row) != ClaimState::Ready) return {};
    std::optional<std::vector<int32_t>>& list = GameRoot::Instance()->localData().passGetRecordList;
    // A dish is one unit of the dish named by the amount; every other kind pays its amount.
    if (row.benefitType == Rewards::kDish) return MarkAndGrant(list, row.id, Rewards::kDish, 1, row.benefitNum);
    return MarkAndGrant(list, row.id, row.benefitType, row.benefitNum);
}

bool HuodongMgr::AnyPassReady() {
    for (const AdvCollect& row : GameRoot::Instance()->ExcelData().advCollectBaseDatas)
        if (PassState(row) == ClaimState::Ready) return true;
    return false;
}

// ---- piggy bank ----

int32_t HuodongMgr::SaveBankExp() {
    // The stored number is limited on reading, so callers get 0 to kSaveBankFull whatever the
    // preferences hold.
    return std::clamp(PlayerPrefs::GetInt(DataObject::SaveBankExp, 0), 0, kSaveBankFull);
}

int32_t HuodongMgr::SaveBankGold() {
    return std::max(PlayerPrefs::GetInt(DataObject::SaveBankGold, 0), 0);
}

int32_t HuodongMgr::SaveBankTimes() {
    return PlayerPrefs::GetInt(DataObject::SaveBankTimes, rules::kSaveBankTimes);
}

// Requested means only that a video was asked for. Payment happens in the callback, at once or
// after the video, and onPaid is not called if the request is refused or the bank no longer
// qualifies by then.
HuodongMgr::BankClaim HuodongMgr::ClaimSaveBank(std::function<void(int64_t paid)> onPaid) {
    if (!SaveBankFull()) return BankClaim::NotFull;
    if (SaveBankTimes() <= 0) return BankClaim::NoTimesLeft;
    // Has to come before PlayRewardAd, because the show events reuse the position reported here.
    SDKMgr::Instance()->adBtnClick(kBankAdPos, kAdPosType);
    SDKMgr::Instance()->PlayRewardAd([onPaid = std::move(onPaid)] {
        // The bank may have been emptied while the video played.
        if (!SaveBankFull() || SaveBankTimes() <= 0) return;
        // Read before the counters are cleared, otherwise the payment would be 0.
        const int64_t gold = SaveBankGold();
        // Emptied on disk before the gold is paid: a kill in between cannot pay the bank twice.
        PlayerPrefs::SetInt(DataObject::SaveBankTimes, SaveBankTimes() - 1);
        PlayerPrefs::SetInt(DataObject::SaveBankExp, 0);
        PlayerPrefs::SetInt(DataObject::SaveBankGold, 0);
        const RewardGrant paid = Rewards::Grant(Rewards::kGold, gold, 0, Rewards::GoldIn::Coins);
        Notices::Get().rewardAnim.Invoke(kGoldAnim);
        // Sent after the counters are cleared, so listeners read the emptied bank. Without a
        // GameControl the payment still completes.
        if (GameControl* control = GameControl::Instance()) control->saveBankChanged.Invoke();
        if (onPaid) onPaid(paid.amount);
    });
    return BankClaim::Requested;
}

// ---- gold earned while away ----

HuodongMgr::OfflineOffer HuodongMgr::ComputeOffline(int32_t offlineTime, float goldSpeed) {
    OfflineOffer o;
    o.seconds = std::clamp(offlineTime, 0, kOfflineMaxSeconds);
    // Shorter absences get the larger factor, and each limit belongs to its own step: 900 s gives
    // 5, 901 s gives 4. The rate is never below 2, so the division further down is always defined.
    o.rate = o.seconds <= 900 ? 5 : o.seconds <= 1800 ? 4 : o.seconds <= 3600 ? 3 : 2;
    // Each second earns a tenth of goldSpeed: 600 s at speed 10 gives 600 gold, or 3000 with rate
    // 5. The test that follows is written as not greater than zero so that a NaN speed also ends
    // at 0.
    const float gold = static_cast<float>(o.seconds) * 0.1f * goldSpeed;
    // Truncated toward zero; a rate too large for the field saturates instead of wrapping.
    if (!(gold > 0))
        o.goldNum = 0;
    else if (gold >= static_cast<float>(std::numeric_limits<int64_t>::max()))
        o.goldNum = std::numeric_limits<int64_t>::max();
    else
        o.goldNum = static_cast<int64_t>(gold);
    // Dividing the limit by the rate finds an overflow before multiplying; such an offer stops at
    // the largest int64_t.
    o.multiplied = o.goldNum > std::numeric_limits<int64_t>::max() / o.rate ? std::numeric_limits<int64_t>::max()
                                                                            : o.goldNum * o.rate;
    return o;
}

HuodongMgr::OfflineOffer HuodongMgr::CurrentOffline() {
    // Exists is asked first, so without a GameControl the time away is 0 and the offer holds no
    // gold.
    const int32_t away = GameControl::Exists() ? GameControl::Instance()->offlineSeconds : 0;
    return ComputeOffline(away, GameRoot::Instance()->localData().goldSpeed);
}

// The paid flag lives in the offer, so the caller must keep one offer object and pass that same
// one each time; a copy taken earlier has its own unset flag. Either the plain or the multiplied
// amount is paid, not both.
bool HuodongMgr::PayOffline(OfflineOffer& offer, bool multiplied) {
    if (offer.paid) return false;
    offer.paid = true;
    Rewards::Grant(Rewards::kGold, multiplied ? offer.multiplied : offer.goldNum, 0, Rewards::GoldIn::Coins);
    return true;
}
