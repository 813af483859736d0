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

    // Whether claim id (1-based) is marked in a record list; ids beyond the list read as not taken.
    static bool Taken(const std::optional<std::vector<int32_t>>& list, int32_t id);
};
