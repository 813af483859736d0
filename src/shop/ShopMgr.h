#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/MonoSingleton.h"
#include "core/Rewards.h"
#include "game/Shop_ItemData.h"
#include "game/Shop_TurnData.h"

struct Data;
struct LocalData;

// The rules of the shop and of the roulette: the two free pick-ups, the tool shelf, the daily draws
// with their points, the points exchange, and the wheel's spins. Panels show these records, run the
// animations and call here; nothing is paid anywhere else.
//
// A draw or a spin is decided and saved before its animation starts and paid once when it ends. A
// game closed in between pays the saved prize when the game scene next starts (this manager's Start)
// or when the panel next opens.
class ShopMgr : public MonoSingleton<ShopMgr> {
public:
    // ---- the record's life ----
    static void Repair(LocalData& record, const Data& tables);

    // ---- free pick-ups ----
    static constexpr int64_t kFreeCd = 1200;
    static constexpr int64_t kFreeGoldSeconds = 120;  // two minutes of income
    static constexpr int32_t kFreeDiamonds = 10;
    static int64_t FreeGoldLeft();
    static int64_t FreeDiamondLeft();
    static int64_t FreeGoldAmount();
    // Stamps the pick-up and pays it, saved together; nothing while it cools down.
    static RewardGrant TakeFreeGold();
    static RewardGrant TakeFreeDiamond();
    // Either pick-up is ready (the bottom bar's dot).
    static bool AnyFreeReady() { return FreeGoldLeft() <= 0 || FreeDiamondLeft() <= 0; }

    // ---- tool shelf ----
    static constexpr int64_t kToolRefreshCd = 300;
    static constexpr int32_t kRefreshPrice = 10;
    struct ShelfGood {
        Shop_ItemData item;
        int32_t left = 0;  // purchases left
    };
    static int64_t ToolShelfLeft(int64_t lifetime = kToolRefreshCd);
    // Puts six new goods on the shelf when its lifetime is over; true when it did.
    static bool CheckToolShelf(int64_t lifetime = kToolRefreshCd);
    // The goods on offer in offer order; ids the tables no longer sell are left out.
    static std::vector<ShelfGood> ToolShelf();
    enum class Buy { Bought, NoneLeft, NoDiamonds, Refused };
    static Buy BuyTool(int32_t id, RewardGrant* paid = nullptr);
    // Ten diamonds for six new goods; false (nothing changed) with fewer diamonds.
    static bool RefreshToolShelfForDiamonds();

    // ---- daily draws and points ----
    static constexpr int32_t kDrawsADay = 10;
    static constexpr int32_t kBonusEvery = 10;
    static constexpr int32_t kBonusPoints = 80;
    // The prize a roll of 0 ... 99 wins: the first row whose chance reaches it, or the last row when
    // none does. Rows must not be empty.
    static size_t DrawTarget(const std::vector<Shop_TurnData>& rows, int32_t roll);
    struct DrawStart {
        size_t target = 0;   // index of the winning row
        bool bonus = false;  // this draw completed ten and added the bonus points
    };
    // Spends a draw, adds the bonus on every tenth, and saves the decided prize. Nothing when no
    // draws are left or there are no prizes.
    static std::optional<DrawStart> StartDraw();
    // The decided prize not yet paid: its row index.
    static std::optional<size_t> PendingDraw();
    // Pays the decided prize once; nothing when none is waiting.
    static RewardGrant PayDraw();
    static int32_t DrawsUntilBonus();
    // What the next draw of the day asks: the first is free, the others need a video, and when
    // the day's draws are spent there is none.
    enum class DrawCost { Free, Video, NoneLeft };
    static DrawCost NextDrawCost();

    enum class Exchange { Exchanged, AlreadyExchanged, NotEnoughPoints, Refused };
    static bool IsExchanged(int32_t id);
    static Exchange ExchangeItem(int32_t id, RewardGrant* paid = nullptr);

    // Pays a shop good or prize of the Shop tables: a dish is one unit of the dish rewardId names.
    static RewardGrant GrantGood(int32_t rewardType, int32_t rewardId);
    // Whether GrantGood would pay something (the dish, item or staff member exists).
    static bool CanGrantGood(int32_t rewardType, int32_t rewardId);

    // ---- roulette (in the key-value store) ----
    static constexpr int64_t kRouletteCd = 180;
    static constexpr int32_t kTokenRate = 10;
    static constexpr int32_t kRouletteSmallDiamonds = 23, kRouletteBigDiamonds = 210;  // sectors 2 and 6
    static int32_t RouletteAdSpins();
    static int32_t RouletteFreeSpins();
    // Seconds left of the free spin's cool-down, 0 ... 180; an unreadable stamp is no cool-down.
    static int64_t RouletteCdLeft();
    static bool RouletteTokenPending();
    static int32_t RouletteRate() { return RouletteTokenPending() ? kTokenRate : 1; }
    // The sector a roll of 0 ... 99 gives.
    static int32_t RouletteSector(int32_t roll, bool tokenPending, bool staffLeft);
    struct RoulettePrize {
        int32_t sector = 0;
        int32_t dropId = 0;  // 0 for the token
        int64_t num = 0;     // gold coins, diamonds, or the staff id
    };
    // What a sector pays now (gold and diamonds at the current rate); the staff sector names `staffId`.
    static RoulettePrize SectorPrize(int32_t sector, int32_t staffId = 0);
    enum class FreeSpin { Taken, CoolingDown, NoneLeft };
    // Spends a free spin and starts its cool-down.
    static FreeSpin TakeFreeSpin();
    // Spends an advertisement spin; false when none is left.
    static bool TakeAdSpin();
    // Draws the sector and saves the prize it pays.
    static RoulettePrize DecideSpin();
    static std::optional<RoulettePrize> PendingSpin();
    // Pays the decided spin once (the token sector sets the token, the others use it up); the
    // grant of what was paid, empty for the token or when nothing is waiting.
    static RewardGrant PaySpin();

    // Waiting prizes are paid with their reward pop-up.
    static void PayWaitingPrizes();

    static inline const std::string kDrawPendingKey = "SHOPDRAWPENDING";
    static inline const std::string kSpinPendingKey = "ZHUANPANPENDING";

protected:
    void Start() override;
};
