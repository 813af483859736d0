#pragma once
// The fixed numbers of the game's rules, shared by the game and by the table checker (tablegen), so
// that a table and the code that reads it cannot disagree about them.
#include <cstdint>

namespace GameRules {

// ---- a new game ----
inline constexpr int64_t kNewGameGold = 5000;
inline constexpr int32_t kNewGameDiamonds = 10;
// Test mode (ConfigMgr::GM) starts rich.
inline constexpr int64_t kGmGold = 999999999999999999;
inline constexpr int32_t kGmDiamonds = 999999999;
inline constexpr int32_t kGmItemCount = 999999999;  // experience books
inline constexpr int32_t kGmLineLevel = 10;
inline constexpr int32_t kGmHappiness = 100;

// ---- tasks ----
inline constexpr int32_t kFirstMainTask = 1001;
inline constexpr int kDailyTasks = 12;  // dailyTaskState holds one entry per daily task
inline constexpr int kDailyBoxes = 3;   // dailyBoxRewardState

// ---- orders ----
inline constexpr int kOrderSlots = 6;        // orderIdList, bossOrderIdList, bossOrderOverTime
inline constexpr int kBossOrderBoxes = 5;    // todayBossOrderBoxOverState
inline constexpr int kMasterChefSlots = 6;  // key-value store MaxOrderCreatTime0 … 5

// ---- production and bathhouse ----
inline constexpr int kProductionLines = 3;
inline constexpr int kSeatsPerLine = 5;
inline constexpr int kLevels = 10;              // production line levels, decoration levels
inline constexpr int kDecorationsPerMap = 10;
inline constexpr int kMaps = 4;
inline constexpr int kNewGameMaps = 3;          // a new record holds maps 1 to 3; repair adds map 4

// ---- rewards: online time and the advertisement pass ----
inline constexpr int kRecordSlots = 10;  // passGetRecordList, todayOnlineGetRecordList

// ---- shop ----
inline constexpr int kShopToolShelf = 6;          // shop_toolBuyNumList holds goods 0 to 5
inline constexpr int32_t kShopDailyBuys = 10;     // purchases of each good, refreshes, spins a day
inline constexpr int kShopExchangeSite = 2;       // Shop.site of the points exchange
inline constexpr int kRouletteSpins = 7;          // spins a day, and of them free ones
inline constexpr int kRouletteFreeSpins = 3;
inline constexpr int kSaveBankTimes = 10;         // piggy bank uses a day

// The happiness that opens each feature when its button is tapped.
namespace Gate {
inline constexpr int32_t kHelp = 5;
inline constexpr int32_t kQuickCreate = 6;
inline constexpr int32_t kEvents = 10;
inline constexpr int32_t kHandBook = 12;
inline constexpr int32_t kRoulette = 13;
inline constexpr int32_t kSaveBank = 16;
inline constexpr int32_t kMasterChef = 19;
inline constexpr int32_t kSignIn = 23;
inline constexpr int32_t kStaff = 28;
inline constexpr int32_t kBossOrders = 37;
inline constexpr int32_t kTakeaway = 47;
inline constexpr int32_t kTechCards = 77;
}  // namespace Gate

// Reward kinds: every reward names a Drop row id. Any other id pays the boost item of that id.
namespace Reward {
inline constexpr int32_t kDiamond = 1;
inline constexpr int32_t kGoldSeconds = 2;  // gold for this many seconds of income
inline constexpr int32_t kStaff = 7;        // the amount is a staff id
inline constexpr int32_t kStaffChips = 8;   // experience books, boost item 8
inline constexpr int32_t kDish = 9;         // the amount is a dish id
inline constexpr int32_t kShopPoints = 10;
}  // namespace Reward

// Item ids (Drop rows, gameToolsData keys).
namespace Item {
inline constexpr int32_t kDiamond = 1;
inline constexpr int32_t kGold = 2;
inline constexpr int32_t kHappiness = 3;
inline constexpr int32_t kHelper = 4;       // 外援帮手: production helper
inline constexpr int32_t kQuickCreate = 5;  // 快速生产券
inline constexpr int32_t kBathSpeed = 6;    // 澡堂加速券
inline constexpr int32_t kStaff = 7;
inline constexpr int32_t kExpBook = 8;  // 经验书
inline constexpr int32_t kDish = 9;
inline constexpr int32_t kPoints = 10;
}  // namespace Item

}  // namespace GameRules
