/*
 * Runs the rules of the shop and the roulette over the saved record, the tables held by
 * GameControl and the key-value store. Taking a good checks everything first, then charges, pays
 * and saves. A draw or spin goes through a text of three numbers under a pending key: StartDraw or
 * DecideSpin writes it, and PayDraw or PaySpin reads it, deletes it and pays. DecideSpin spends no
 * spin itself, so a caller takes one with TakeFreeSpin or TakeAdSpin as a separate step.
 * PayWaitingPrizes, run from Start, settles whatever an earlier run left behind.
 */
#include "shop/ShopMgr.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>

#include "base/Log.h"
#include "core/GameRoot.h"
#include "core/GameRules.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "game/GameControl.h"
#include "save/DataObject.h"
#include "staff/WorkerMgr.h"

using engine::PlayerPrefs;
namespace rules = GameRules;

namespace {
constexpr int32_t kFreeSpins = rules::kRouletteFreeSpins;
constexpr int32_t kAdSpins = rules::kRouletteSpins;
// RouletteSector gives this sector only while a staff member is left to win; its prize number is a
// staff id, not an amount.
constexpr int32_t kRouletteStaffSector = 4;

LocalData& Record() {
    return GameRoot::Instance()->localData();
}

GameRoot& Root() {
    return *GameRoot::Instance();
}

// Whole numbers separated by commas; empty when any part is not a number.
std::vector<int64_t> ParseNumbers(std::string_view text) {
    std::vector<int64_t> out;
    while (true) {
        // Without a further comma find gives npos, and substr then takes the whole rest as the
        // last part.
        const size_t comma = text.find(',');
        const std::string_view part = text.substr(0, comma);
        int64_t v = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // from_chars stops at the first character it cannot use, so the end check refuses "12x".
        // Empty text, a doubled or trailing comma and a number beyond 64 bits also give an empty
        // list, never a partial one: "2,5,40" gives three numbers, "2,,40" none.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) return {};
        out.push_back(v);
        if (comma == std::string_view::npos) return out;
        text.remove_prefix(comma + 1);
    }
}

// Exactly one number counts as a stamp; empty text or "5,6" gives nothing.
std::optional<int64_t> ParseStamp(const std::string& text) {
    const std::vector<int64_t> v = ParseNumbers(text);
    if (v.size() != 1) return std::nullopt;
    return v[0];
}

// Negative values become 0 as well, so this suits counts and points but not signed amounts.
int32_t SaturateInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max()));
}

int64_t SaturatingMul(int64_t a, int64_t b) {
    if (a <= 0 || b <= 0) return 0;
    // Tested by division before multiplying, because signed overflow is undefined behaviour. b is
    // above zero here, so the division is valid.
    if (a > std::numeric_limits<int64_t>::max() / b) return std::numeric_limits<int64_t>::max();
    return a * b;
}

// The pointer leads into GameControl's own table, so it must not be kept across a change of that
// table. Null means the id is not sold.
const Shop_ItemData* ShelfItem(int32_t id) {
    GameControl* control = GameControl::Instance();
    auto it = control->shop_toolBuy_dataList.find(id);
    return it == control->shop_toolBuy_dataList.end() ? nullptr : &it->second;
}

const Shop_ItemData* ExchangeRow(int32_t id) {
    GameControl* control = GameControl::Instance();
    auto it = control->shop_exchange_dataList.find(id);
    return it == control->shop_exchange_dataList.end() ? nullptr : &it->second;
}

void ClearKey(const std::string& key) {
    if (PlayerPrefs::HasKey(key)) PlayerPrefs::DeleteKey(key);
}
}  // namespace

// ---- the record's life ----

void ShopMgr::Repair(LocalData& r, const Data&) {
    r.shop_zhuanpanTimes = std::clamp(r.shop_zhuanpanTimes, 0, kDrawsADay);
    // The counter holds the draws since the last bonus, 0 to 9; the tenth resets it in StartDraw
    // and is never stored as 10.
    r.gradeOverTimes = std::clamp(r.gradeOverTimes, 0, kBonusEvery - 1);
    r.shop_Grade = std::max(r.shop_Grade, 0);

    // A missing or unreadable stamp is replaced by a number, so later reads parse.
    if (!ParseStamp(PlayerPrefs::GetString(DataObject::ZhuanpanCdTime, "")))
        PlayerPrefs::SetString(DataObject::ZhuanpanCdTime, std::to_string(NumberUtil::LongAgo()));
    // A missing key reads as its upper limit, which is in range, so nothing is written for it. The
    // default serves this check alone: RouletteTokenPending reads a missing token as 0.
    auto clampKey = [](const std::string& key, int hi) {
        const int v = PlayerPrefs::GetInt(key, hi);
        if (v < 0 || v > hi) PlayerPrefs::SetInt(key, std::clamp(v, 0, hi));
    };
    clampKey(DataObject::ZhuanPanTimes, kAdSpins);
    clampKey(DataObject::ZhuanPanFreeTimes, kFreeSpins);
    clampKey(DataObject::ZhuanpanRate, 1);
}

void ShopMgr::Start() {
    PayWaitingPrizes();
}

// ---- free pick-ups ----

int64_t ShopMgr::FreeGoldLeft() {
    return NumberUtil::SecondsLeft(Record().lastShop_goldGetTime, kFreeCd);
}

int64_t ShopMgr::FreeDiamondLeft() {
    return NumberUtil::SecondsLeft(Record().lastShop_diamondGetTime, kFreeCd);
}

int64_t ShopMgr::FreeGoldAmount() {
    return Rewards::GoldForSeconds(Record().goldSpeed, kFreeGoldSeconds);
}

RewardGrant ShopMgr::TakeFreeGold() {
    if (FreeGoldLeft() > 0) return {};
    Record().lastShop_goldGetTime = NumberUtil::GetCurTimeSeconds();
    // The number passed here is seconds of income, not coins; PayDraw and PaySpin, which hold
    // coins, say so with GoldIn::Coins.
    RewardGrant paid = Rewards::Grant(Rewards::kGold, kFreeGoldSeconds);
    Root().SaveData();
    return paid;
}

RewardGrant ShopMgr::TakeFreeDiamond() {
    if (FreeDiamondLeft() > 0) return {};
    Record().lastShop_diamondGetTime = NumberUtil::GetCurTimeSeconds();
    RewardGrant paid = Rewards::Grant(Rewards::kDiamond, kFreeDiamonds);
    Root().SaveData();
    return paid;
}

// ---- tool shelf ----

int64_t ShopMgr::ToolShelfLeft(int64_t lifetime) {
    return NumberUtil::SecondsLeft(Record().lastShop_refreshTime, lifetime);
}

// Call this before reading ToolShelf, or the caller shows goods whose time is already over.
bool ShopMgr::CheckToolShelf(int64_t lifetime) {
    if (ToolShelfLeft(lifetime) > 0) return false;
    GameControl::Instance()->RefreshShopToolBuyList();
    Root().SaveData();
    return true;
}

std::vector<ShopMgr::ShelfGood> ShopMgr::ToolShelf() {
    std::vector<ShelfGood> out;
    const LocalData& r = Record();
    if (!r.shop_toolBuyNumList) return out;
    // Each good is copied together with its count, so the list stays usable after the shelf is
    // refreshed.
    for (const auto& [id, left] : *r.shop_toolBuyNumList)
        if (const Shop_ItemData* item = ShelfItem(id)) out.push_back({*item, left});
    return out;
}

// The order of the checks decides what the player is told: a sold-out good answers NoneLeft even
// when the diamonds are short too. `paid` is written only on Bought and stays untouched otherwise.
ShopMgr::Buy ShopMgr::BuyTool(int32_t id, RewardGrant* paid) {
    LocalData& r = Record();
    const Shop_ItemData* item = ShelfItem(id);
    if (!item || !r.shop_toolBuyNumList) return Buy::Refused;
    auto slot = r.shop_toolBuyNumList->find(id);
    if (slot == r.shop_toolBuyNumList->end()) return Buy::Refused;
    if (slot->second <= 0) return Buy::NoneLeft;
    // A negative price would pass this comparison and then add diamonds when subtracted, which is
    // why the next check refuses it.
    if (r.rareDiamond < item->price) return Buy::NoDiamonds;
    // A good that could not be paid is refused before its diamonds are taken.
    if (item->price < 0 || !CanGrantGood(item->rewardType, item->rewardId)) {
        Log::PrintErr("商店道具无法发放: " + std::to_string(id));
        return Buy::Refused;
    }
    r.rareDiamond -= item->price;
    slot->second -= 1;
    const RewardGrant grant = GrantGood(item->rewardType, item->rewardId);
    Root().NotifyCurrencyChanged();
    Root().SaveData();
    if (paid) *paid = grant;
    return Buy::Bought;
}

// Charges whether or not the free refresh is due; the remaining time is not looked at.
bool ShopMgr::RefreshToolShelfForDiamonds() {
    LocalData& r = Record();
    if (r.rareDiamond < kRefreshPrice) return false;
    r.rareDiamond -= kRefreshPrice;
    GameControl::Instance()->RefreshShopToolBuyList();
    Root().NotifyCurrencyChanged();
    Root().SaveData();
    return true;
}

// ---- goods ----

bool ShopMgr::CanGrantGood(int32_t rewardType, int32_t rewardId) {
    // For currencies and items rewardId is the amount, for dishes and staff it is the id. Zero or
    // less is meaningless in both readings, so one check covers them.
    if (rewardId <= 0) return false;
    const LocalData& r = Record();
    switch (rewardType) {
        case Rewards::kDiamond:
        case Rewards::kGold:
        case Rewards::kShopPoints:
            return true;
        case Rewards::kStaff:
            return WorkerMgr::Instance()->GetUseData(rewardId) != nullptr;
        case Rewards::kDish:
            return r.wareHouseData.contains(rewardId);
        default:
            // For other goods the type itself is the item's key, and rewardId says how many.
            return r.gameToolsData.contains(rewardType);
    }
}

RewardGrant ShopMgr::GrantGood(int32_t rewardType, int32_t rewardId) {
    // A dish with rewardId 12 is one unit of dish 12; for the other types rewardId goes in as the
    // number to grant.
    if (rewardType == Rewards::kDish) return Rewards::Grant(Rewards::kDish, 1, rewardId);
    return Rewards::Grant(rewardType, rewardId);
}

// ---- daily draws ----

size_t ShopMgr::DrawTarget(const std::vector<Shop_TurnData>& rows, int32_t roll) {
    // Chances are running totals, so rows must stand in ascending order. With 30, 60 and 100, a
    // roll of 30 wins row 0, 31 to 60 row 1 and the rest row 2. A row whose chance does not exceed
    // an earlier one can never win.
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].chance >= roll) return i;
    // A table whose last chance falls short still gives its last prize.
    return rows.empty() ? 0 : rows.size() - 1;
}

int32_t ShopMgr::DrawsUntilBonus() {
    // After three draws since the last bonus the answer is 7; right after a bonus it is 10.
    return kBonusEvery - std::clamp(Record().gradeOverTimes, 0, kBonusEvery - 1);
}

// The free draw has no flag of its own: a counter still at its full ten means nothing was drawn
// today. From nine down to one a video is asked.
ShopMgr::DrawCost ShopMgr::NextDrawCost() {
    const int32_t left = Record().shop_zhuanpanTimes;
    if (left <= 0) return DrawCost::NoneLeft;
    return left >= kDrawsADay ? DrawCost::Free : DrawCost::Video;
}

std::optional<ShopMgr::DrawStart> ShopMgr::StartDraw() {
    LocalData& r = Record();
    const auto& rows = GameControl::Instance()->shop_turn_dataList;
    // A waiting prize blocks a new draw, which would otherwise overwrite the saved text and lose
    // that prize.
    if (r.shop_zhuanpanTimes <= 0 || rows.empty() || PendingDraw()) return std::nullopt;
    DrawStart out;
    out.target = DrawTarget(rows, engine::Random::Range(0, 100));
    r.gradeOverTimes += 1;
    // With nine draws counted this one makes ten: it adds 80 points and the count starts again at
    // 0.
    if (r.gradeOverTimes > kBonusEvery - 1) {
        out.bonus = true;
        // Added in 64 bits, so points near the int32 limit stop at the maximum instead of
        // wrapping.
        r.shop_Grade = SaturateInt32(int64_t{r.shop_Grade} + kBonusPoints);
        r.gradeOverTimes = 0;
    }
    r.shop_zhuanpanTimes -= 1;
    // The spent draw reaches the disk before its prize is recorded: a kill in between can lose one
    // prize but never pays one twice.
    Root().SaveNow();
    // Gold is kept as the coins it is worth now, so the prize paid later is the one decided.
    const Shop_TurnData& row = rows[out.target];
    const int64_t num = row.rewardType == Rewards::kGold ? Rewards::GoldForSeconds(r.goldSpeed, row.rewardNum)
                                                         : int64_t{row.rewardNum};
    // Stored as row, type, number: row 2 with a non-gold type 5 and number 40 becomes "2,5,40".
    // PayDraw relies on this order and on gold already being coins.
    PlayerPrefs::SetString(kDrawPendingKey, std::to_string(out.target) + "," +
                                                std::to_string(row.rewardType) + "," + std::to_string(num));
    return out;
}

std::optional<size_t> ShopMgr::PendingDraw() {
    const std::vector<int64_t> v = ParseNumbers(PlayerPrefs::GetString(kDrawPendingKey, ""));
    // Anything but three numbers with a non-negative row counts as no prize, so damaged text
    // cannot block StartDraw.
    if (v.size() != 3 || v[0] < 0) return std::nullopt;
    return static_cast<size_t>(v[0]);
}

RewardGrant ShopMgr::PayDraw() {
    const std::vector<int64_t> v = ParseNumbers(PlayerPrefs::GetString(kDrawPendingKey, ""));
    // Deleted before paying, so a second call finds nothing to pay.
    ClearKey(kDrawPendingKey);
    if (v.size() != 3) return {};
    // Type and number come from the saved text, not from the table row, so a changed table does
    // not alter a decided prize. Clamping first keeps the cast to 32 bits from wrapping.
    const auto type = static_cast<int32_t>(std::clamp<int64_t>(v[1], 0, std::numeric_limits<int32_t>::max()));
    RewardGrant paid;
    if (type == Rewards::kGold)
        paid = Rewards::Grant(Rewards::kGold, v[2], 0, Rewards::GoldIn::Coins);
    else
        paid = GrantGood(
            type, static_cast<int32_t>(std::clamp<int64_t>(v[2], 0, std::numeric_limits<int32_t>::max())));
    Root().NotifyCurrencyChanged();
    Root().SaveNow();
    return paid;
}

// ---- points exchange ----

bool ShopMgr::IsExchanged(int32_t id) {
    const LocalData& r = Record();
    if (!r.shop_grade_exchangeList) return false;
    auto it = r.shop_grade_exchangeList->find(id);
    return it != r.shop_grade_exchangeList->end() && it->second == 1;
}

ShopMgr::Exchange ShopMgr::ExchangeItem(int32_t id, RewardGrant* paid) {
    LocalData& r = Record();
    const Shop_ItemData* item = ExchangeRow(id);
    if (!item) return Exchange::Refused;
    // Only staff are limited to one exchange; other goods are marked too but can be exchanged
    // again.
    if (item->rewardType == Rewards::kStaff && IsExchanged(id)) return Exchange::AlreadyExchanged;
    if (r.shop_Grade < item->price) return Exchange::NotEnoughPoints;
    if (item->price < 0 || !CanGrantGood(item->rewardType, item->rewardId)) {
        Log::PrintErr("积分兑换无法发放: " + std::to_string(id));
        return Exchange::Refused;
    }
    r.shop_Grade -= item->price;
    // The list is optional in the record and is created by the first exchange.
    if (!r.shop_grade_exchangeList) r.shop_grade_exchangeList.emplace();
    r.shop_grade_exchangeList->insert_or_assign(id, 1);
    const RewardGrant grant = GrantGood(item->rewardType, item->rewardId);
    Root().NotifyCurrencyChanged();
    Root().SaveData();
    if (paid) *paid = grant;
    return Exchange::Exchanged;
}

// ---- roulette ----

int32_t ShopMgr::RouletteAdSpins() {
    // A missing key means a full set of spins, and a stored value out of range is bounded on every
    // read, not only by Repair.
    return std::clamp(PlayerPrefs::GetInt(DataObject::ZhuanPanTimes, kAdSpins), 0, kAdSpins);
}

int32_t ShopMgr::RouletteFreeSpins() {
    return std::clamp(PlayerPrefs::GetInt(DataObject::ZhuanPanFreeTimes, kFreeSpins), 0, kFreeSpins);
}

int64_t ShopMgr::RouletteCdLeft() {
    const std::optional<int64_t> stamp = ParseStamp(PlayerPrefs::GetString(DataObject::ZhuanpanCdTime, ""));
    if (!stamp) return 0;
    return std::clamp<int64_t>(NumberUtil::SecondsLeft(*stamp, kRouletteCd), 0, kRouletteCd);
}

bool ShopMgr::RouletteTokenPending() {
    return PlayerPrefs::GetInt(DataObject::ZhuanpanRate, 0) != 0;
}

// With a token the odds over 100 rolls are 41 for sector 1, 20 for sector 3 and 39 for sector 2;
// sector 0 cannot come, so tokens never chain. With staff left they are 31, 10, 12, 8 and 39 for
// sectors 5, 7, 6, 4 and 0; without, 37, 5, 24 and 34 for sectors 5, 7, 6 and 0.
int32_t ShopMgr::RouletteSector(int32_t a, bool tokenPending, bool staffLeft) {
    if (tokenPending) return a <= 40 ? 1 : a <= 60 ? 3 : 2;
    if (staffLeft) return a <= 30 ? 5 : a <= 40 ? 7 : a <= 52 ? 6 : a <= 60 ? 4 : 0;
    return a <= 36 ? 5 : a <= 41 ? 7 : a <= 65 ? 6 : 0;
}

ShopMgr::RoulettePrize ShopMgr::SectorPrize(int32_t sector, int32_t staffId) {
    // The multiplier is worked into the number here: with a token, sector 2 pays 10 × 23 = 230
    // diamonds. It must be read before PaySpin uses the token up.
    const int64_t rate = RouletteRate();
    auto gold = [&](float f) {
        return RoulettePrize{sector, Rewards::kGold, SaturatingMul(rate, Root().GetSupplyByType(2, f))};
    };
    // Diamonds are a fixed prize: scaled by the income they would run into the millions once the
    // bathhouse earns, and buy that many hours of income back at the shelf.
    auto diamonds = [&](int32_t n) {
        return RoulettePrize{sector, Rewards::kDiamond, SaturatingMul(rate, n)};
    };
    switch (sector) {
        case 1:
            return gold(0.3f);
        case 2:
            return diamonds(kRouletteSmallDiamonds);
        case 3:
            return gold(0.4f);
        case kRouletteStaffSector:
            // Not multiplied, since the number is an id and a multiple of it would name someone
            // else.
            return {sector, Rewards::kStaff, staffId};
        case 5:
            return gold(4);
        case 6:
            return diamonds(kRouletteBigDiamonds);
        case 7:
            return gold(5);
        default:
            return {0, 0, 0};
    }
}

ShopMgr::FreeSpin ShopMgr::TakeFreeSpin() {
    // The cool-down is tested first, so CoolingDown is the answer even when no free spin is left.
    if (RouletteCdLeft() > 0) return FreeSpin::CoolingDown;
    const int32_t left = RouletteFreeSpins();
    if (left <= 0) return FreeSpin::NoneLeft;
    PlayerPrefs::SetInt(DataObject::ZhuanPanFreeTimes, left - 1);
    PlayerPrefs::SetString(DataObject::ZhuanpanCdTime, std::to_string(NumberUtil::GetCurTimeSeconds()));
    return FreeSpin::Taken;
}

bool ShopMgr::TakeAdSpin() {
    const int32_t left = RouletteAdSpins();
    if (left <= 0) return false;
    PlayerPrefs::SetInt(DataObject::ZhuanPanTimes, left - 1);
    return true;
}

ShopMgr::RoulettePrize ShopMgr::DecideSpin() {
    const bool token = RouletteTokenPending();
    // Zero stands for no staff member. None is looked up with a token, because those odds hold no
    // staff sector.
    const int32_t staffId = token ? 0 : WorkerMgr::Instance()->GetZhuanPanWorker();
    const int32_t sector = RouletteSector(engine::Random::Range(0, 100), token, staffId != 0);
    const RoulettePrize prize = SectorPrize(sector, staffId);
    // Replaces any spin still waiting, so an earlier one must be paid first.
    PlayerPrefs::SetString(
        kSpinPendingKey,
        std::to_string(prize.sector) + "," + std::to_string(prize.dropId) + "," + std::to_string(prize.num));
    return prize;
}

std::optional<ShopMgr::RoulettePrize> ShopMgr::PendingSpin() {
    const std::vector<int64_t> v = ParseNumbers(PlayerPrefs::GetString(kSpinPendingKey, ""));
    // Sector 0 is a real result, saved as "0,0,0", so it counts as pending until PaySpin turns it
    // into the token.
    if (v.size() != 3 || v[0] < 0 || v[0] > 7) return std::nullopt;
    return RoulettePrize{static_cast<int32_t>(v[0]), static_cast<int32_t>(std::clamp<int64_t>(v[1], 0, 1000)),
                         v[2]};
}

RewardGrant ShopMgr::PaySpin() {
    const std::optional<RoulettePrize> prize = PendingSpin();
    // Taken off the disk before anything is paid: a kill in between cannot pay the spin twice.
    ClearKey(kSpinPendingKey);
    if (!prize) return {};
    if (prize->sector == 0) {
        PlayerPrefs::SetInt(DataObject::ZhuanpanRate, 1);
        return {};
    }
    // Any other sector uses the token up; its multiplier is already in the saved number.
    PlayerPrefs::SetInt(DataObject::ZhuanpanRate, 0);
    RewardGrant paid;
    if (prize->dropId == Rewards::kGold)
        paid = Rewards::Grant(Rewards::kGold, prize->num, 0, Rewards::GoldIn::Coins);
    else
        paid = Rewards::Grant(prize->dropId, prize->num);
    Root().NotifyCurrencyChanged();
    Root().SaveNow();
    return paid;
}

void ShopMgr::PayWaitingPrizes() {
    if (PendingDraw()) {
        const RewardGrant paid = PayDraw();
        // An empty grant, as from the token sector, shows no pop-up.
        if (paid) Notices::Get().reward(paid, {});
    }
    if (PendingSpin()) {
        const RewardGrant paid = PaySpin();
        if (paid) Notices::Get().reward(paid, {});
    }
}
