#pragma once
#include <cstdint>
#include <functional>

#include "base/MonoSingleton.h"
#include "core/GameRules.h"
#include "engine/Signal.h"

struct ToolData;

// The player's boost items ("tools"): one counter per kind of the Drop table, kept in the save; the
// supply offers of gold and diamonds for an advertisement; the bathhouse's super speed-up.
class GameToolsMgr : public MonoSingleton<GameToolsMgr> {
public:
    enum class Supply { Gold, Diamond };

    // The entry for `id`; none (and a tip) when the save holds no such kind.
    ToolData* GetToolsById(int32_t id);
    // One more, saved. Stops at the counter's limit.
    void AddToolById(int32_t id);
    // One fewer, saved; an empty item stays at 0 and says so.
    void ReduceToolById(int32_t id);
    // The item is in use from now on, saved; the production screen shows its helper (kind 4).
    void UseToolById(int32_t id);
    // Whether an item of that kind is in use (kind 4: the production helper on the production view).
    bool IsToolInUse(int32_t id) const;

    // What a supply offer pays now, and the offers of that kind left today (never below 0).
    static int32_t SupplyAmount(Supply kind);
    static int32_t SuppliesLeft(Supply kind);
    // The supply offer: refused with a tip at the day's limit while advertisements are on (false);
    // otherwise the advertisement plays, and once watched the offer pays, counts and saves, and
    // onPaid runs with the Drop id paid (1 diamonds, 2 gold).
    bool OfferSupply(Supply kind, std::function<void(int32_t dropId)> onPaid);

    // Starts the 180 s super speed-up now (the advertisement was watched): stamped and saved, the
    // income doubles and the bathhouse runs at double pace. superSpeedUpStarted announces it.
    void StartSuperSpeedUp();
    engine::Signal<> superSpeedUpStarted;

    static constexpr int32_t kHelperTool = GameRules::Item::kHelper;
    static constexpr int32_t kDailySupplies = 10;
    static constexpr float kSupplyGoldRate = 4;
    static constexpr float kSupplyDiamondRate = 100;
    static inline const char* kGoldAdPos = "虚拟币_获取金币";
    static inline const char* kDiamondAdPos = "虚拟币_获取钻石";
    static inline const char* kSupplyAdPosType = "虚拟币";
    static constexpr float kSuperSpeedUpAniFpsRate = 2;
};
