#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Scripts/Game/Model/AdvCollect.h"
#include "Scripts/Game/Model/OnlineRewards.h"
#include "core/Rewards.h"

struct Data;
struct LocalData;

// The rules of the activities: the seven-day sign-in, rewards for minutes played today, rewards for
// videos watched (the advertisement pass) and the piggy bank. Panels show these records and call
// here; every prize is paid through Rewards::Grant after its claim is marked, and both reach the disk
// together.
class HuodongMgr {
public:
    // ---- the record's life ----
    static void NewGame(LocalData& record, const Data& tables);
    static void Repair(LocalData& record, const Data& tables);
    static void DailyReset(LocalData& record, const Data& tables);

    // ---- seven-day sign-in ----
    static constexpr int32_t kSignDays = 7;
    struct Prize {
        int32_t dropId = 0;
        int64_t num = 0;  // diamonds, seconds of income, or the staff id
    };
    // The fixed prize of sign-in day 1 ... 7.
    static Prize SignPrize(int32_t day);
    // Not signed on today's local date (nor on a later one, for a clock moved back) and days remain.
    static bool CanSign();
    // Signs today's day and pays its prize; nothing when signing is not allowed.
    static RewardGrant Sign();

    // ---- online and pass rows ----
    enum class ClaimState { Claimed, NotYet, Ready };
    // A ready row that pays nothing now (gold counted in seconds of an income still at 0) stays
    // ready; the tap says why.
    static constexpr const char* kNothingPaidYet = "还没有收入，建好装饰再来领取吧";
    static ClaimState OnlineState(const OnlineRewards& row);
    static float OnlineProgress(const OnlineRewards& row);  // 0 ... 1
    static RewardGrant ClaimOnline(const OnlineRewards& row);
    static bool AnyOnlineReady();

    static ClaimState PassState(const AdvCollect& row);
    static float PassProgress(const AdvCollect& row);  // 0 ... 1; a row needing no video is full
    // The cell to show: the one after the last claimed, the last when that is the last, else 0.
    static int32_t PassFocus();
    static RewardGrant ClaimPass(const AdvCollect& row);
    static bool AnyPassReady();

    // ---- piggy bank (in the key-value store) ----
    static constexpr int32_t kSaveBankFull = 100;
    static int32_t SaveBankExp();
    static int32_t SaveBankGold();
    static int32_t SaveBankTimes();
    static bool SaveBankFull() { return SaveBankExp() >= kSaveBankFull; }
    enum class BankClaim { NotFull, NoTimesLeft, Requested };
    // Checks the fill and the claims left; when both allow, requests a rewarded video and on its
    // success empties the bank (written at once), pays its gold, fires GameControl::saveBankChanged
    // (the production screen's piggy-bank dot and effect follow the fill) and calls `onPaid`.
    static BankClaim ClaimSaveBank(std::function<void(int64_t paid)> onPaid);

    // ---- gold earned while away ----
    // What a time away is worth at a gold rate: the plain claim, or `rate` times it after a video.
    struct OfflineOffer {
        int32_t seconds = 0;     // the time away, capped at three hours
        int32_t rate = 0;        // 2 ... 5
        int64_t goldNum = 0;     // the plain amount
        int64_t multiplied = 0;  // rate x goldNum, saturating
        bool paid = false;       // one claim per offer
    };
    static constexpr int32_t kOfflineMaxSeconds = 3 * 3600;
    static OfflineOffer ComputeOffline(int32_t offlineTime, float goldSpeed);
    // The offer for this start's time away (the game control's count) at the record's gold rate.
    static OfflineOffer CurrentOffline();
    // Pays the offer's plain or multiplied gold and marks it paid; false (nothing paid) once it was.
    static bool PayOffline(OfflineOffer& offer, bool multiplied);

    // Whether claim id (1-based) is marked in a record list; ids beyond the list read as not taken.
    static bool Taken(const std::optional<std::vector<int32_t>>& list, int32_t id);
};
