#pragma once
#include <cstdint>

#include "base/MonoSingleton.h"
#include "core/GameRules.h"

struct ToolData;

// The player's boost items ("tools"): one counter per kind of the Drop table, kept in the save.
class GameToolsMgr : public MonoSingleton<GameToolsMgr> {
public:
    // The entry for `id`; none (and a tip) when the save holds no such kind.
    ToolData* GetToolsById(int32_t id);
    // One more, saved. Stops at the counter's limit.
    void AddToolById(int32_t id);
    // One fewer, saved; an empty item stays at 0 and says so.
    void ReduceToolById(int32_t id);
    // The item is in use from now on, saved.
    void UseToolById(int32_t id);
    // Whether an item of that kind is in use (kind 4: the production helper on the production view).
    bool IsToolInUse(int32_t id) const;

    static constexpr int32_t kHelperTool = GameRules::Item::kHelper;
};
