/*
 * Keeps the boost items' counters, pays the supply offers and starts the super speed-up, all on
 * the save data held by GameRoot. Each change is written to that data first and then saved. For a
 * supply offer, the limit is checked at the tap, while payment and counting wait for the video's
 * callback.
 */
#include "rewards/GameToolsMgr.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/GameRoot.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "core/Rewards.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "save/LocalData.h"
#include "save/ToolData.h"
#include "sdk/SDKMgr.h"

namespace {
// A pointer to member lets the limit check, the remaining count and the payment share one choice
// of counter per kind.
int32_t LocalData::*Counter(GameToolsMgr::Supply kind) {
    return kind == GameToolsMgr::Supply::Gold ? &LocalData::adGoldLimit : &LocalData::adDiamondLimit;
}
const char* AdPos(GameToolsMgr::Supply kind) {
    return kind == GameToolsMgr::Supply::Gold ? GameToolsMgr::kGoldAdPos : GameToolsMgr::kDiamondAdPos;
}
}  // namespace

// The pointer leads into the save data itself, so what callers change through it is what SaveData
// then stores.
ToolData* GameToolsMgr::GetToolsById(int32_t id) {
    auto& tools = GameRoot::Instance()->localData().gameToolsData;
    auto it = tools.find(id);
    if (it == tools.end()) {
        Notices::Get().tip("不存在id为" + std::to_string(id) + "的道具");
        return nullptr;
    }
    return &it->second;
}

void GameToolsMgr::AddToolById(int32_t id) {
    ToolData* tool = GetToolsById(id);
    if (!tool) return;
    if (tool->num < std::numeric_limits<int32_t>::max()) ++tool->num;
    GameRoot::Instance()->SaveData();
}

void GameToolsMgr::ReduceToolById(int32_t id) {
    ToolData* tool = GetToolsById(id);
    if (!tool) return;
    if (tool->num <= 0)
        Notices::Get().tip("用完了，真的没有了，你再瞅瞅？");
    else
        --tool->num;
    GameRoot::Instance()->SaveData();
}

void GameToolsMgr::UseToolById(int32_t id) {
    ToolData* tool = GetToolsById(id);
    if (!tool) return;
    // Only the flag changes; the count is lowered separately by ReduceToolById.
    tool->isUsing = true;
    GameRoot::Instance()->SaveData();
}

// Looks the item up directly, because GetToolsById would show a tip for an id the save lacks; here
// that is simply false.
bool GameToolsMgr::IsToolInUse(int32_t id) const {
    const auto& tools = GameRoot::Instance()->localData().gameToolsData;
    auto it = tools.find(id);
    return it != tools.end() && it->second.isUsing;
}

// ---- supply offers ----

int32_t GameToolsMgr::SupplyAmount(Supply kind) {
    const GameRoot& root = *GameRoot::Instance();
    return kind == Supply::Gold ? root.GetSupplyByType(2, kSupplyGoldRate)
                                : root.GetSupplyByType(1, kSupplyDiamondRate);
}

int32_t GameToolsMgr::SuppliesLeft(Supply kind) {
    // Without advertisements there is no limit, and the count never reads below zero.
    return std::max(0, kDailySupplies - GameRoot::Instance()->localData().*Counter(kind));
}

bool GameToolsMgr::OfferSupply(Supply kind, std::function<void(int32_t dropId)> onPaid) {
    GameRoot& root = *GameRoot::Instance();
    // Both conditions must hold. With needAd off, taken offers are still counted, so the counter
    // can pass 10: at 12, SuppliesLeft gives 0 rather than -2, yet the offer goes on.
    if (root.localData().*Counter(kind) >= kDailySupplies && root.configMgr.needAd) {
        Notices::Get().tip("今日次数已达上限");
        return false;
    }
    SDKMgr::Instance()->adBtnClick(AdPos(kind), kSupplyAdPosType);
    SDKMgr::Instance()->PlayRewardAd([kind, onPaid = std::move(onPaid)] {
        GameRoot& r = *GameRoot::Instance();
        const int32_t dropId = kind == Supply::Gold ? Rewards::kGold : Rewards::kDiamond;
        // The amount is worked out at payment, not at the tap, so it follows the rates of that
        // moment.
        Rewards::Grant(dropId, SupplyAmount(kind), 0, Rewards::GoldIn::Coins);
        int32_t& taken = r.localData().*Counter(kind);
        if (taken < INT32_MAX) ++taken;
        r.SaveData();
        r.NotifyCurrencyChanged();
        SDKMgr::Instance()->adBtnShow(AdPos(kind), kSupplyAdPosType);
        if (onPaid) onPaid(dropId);
    });
    return true;
}

// ---- super speed-up ----

void GameToolsMgr::StartSuperSpeedUp() {
    GameRoot& root = *GameRoot::Instance();
    root.localData().lastSuperAddSpeedStarTime = NumberUtil::GetCurTimeSeconds();
    root.SaveData();
    SceneRoot::Instance()->SetSuperAddSpeed(true);
    GameControl::Instance()->relaxAniFpsRate = kSuperSpeedUpAniFpsRate;
    // Announced last, so listeners find the start time, the scene's flag and the animation rate
    // already set.
    superSpeedUpStarted.Invoke();
}
