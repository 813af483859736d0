/*
 * Runs the master-chef kitchen from bowl to sale and pays out the handbook's rewards. Bowl changes
 * end in RefreshShow, which recomputes the resulting dish and its gold and raises `changed` for
 * listeners. Craft turns that result into pendingSale; while it is set, the bowls are locked and
 * RefreshShow reports the frozen values, until Sell pays it and unlocks them. Stock and handbook
 * states live in the game record, while the waiting sale has its own PlayerPrefs key, so the two
 * are written separately. Craft moves a dish from state 0 to 1, and the collect methods build on
 * that state.
 */
#include "masterchef/MaxOrderMgr.h"

#include <algorithm>
#include <limits>

#include "base/Log.h"
#include "core/GameRoot.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "game/GameControl.h"
#include "orders/OrderMgr.h"
#include "production/CreatMgr.h"
#include "rewards/GameToolsMgr.h"
#include "sdk/SDKMgr.h"
#include "tasks/GameTaskMgr.h"

namespace {

// Hands out the live record by reference: a write through it takes effect at once in memory, but
// the caller still has to ask GameRoot to save.
LocalData& Record() {
    return GameRoot::Instance()->localData();
}

// A missing dictionary and a missing id both read as 0, so a dish never made or a group never
// collected needs no entry.
int32_t StateIn(const std::optional<OrderedMap<int32_t, int32_t>>& states, int32_t id) {
    if (!states) return 0;
    auto it = states->find(id);
    return it == states->end() ? 0 : it->second;
}

// The dictionary is optional in the record and is created on the first write.
void SetStateIn(std::optional<OrderedMap<int32_t, int32_t>>& states, int32_t id, int32_t state) {
    if (!states) states.emplace();
    (*states)[id] = state;
}

}  // namespace

void MaxOrderMgr::Awake() {
    MonoSingleton<MaxOrderMgr>::Awake();
    bowls.assign(kBowls, {});
    // The line number is set once here; ClearBowls resets only the dish and amount, so a bowl
    // keeps its line.
    for (int i = 0; i < kBowls; ++i) bowls[static_cast<size_t>(i)].flowId = i + 1;
    LoadPendingSale();
}

// ---- kitchen ----

bool MaxOrderMgr::ValidBowl(int bowl) const {
    return bowl >= 0 && bowl < static_cast<int>(bowls.size());
}

// Unknown dishes and negative stock both count as 0, so callers can compare against the result
// directly.
int32_t MaxOrderMgr::WarehouseCount(int32_t foodId) const {
    const auto& w = Record().wareHouseData;
    auto it = w.find(foodId);
    return it == w.end() ? 0 : std::max(0, it->second);
}

std::vector<int32_t> MaxOrderMgr::LineFoods(int32_t flowId) const {
    std::vector<int32_t> ids;
    const auto& byLine = GameRoot::Instance()->foodDicData;
    auto it = byLine.find(flowId);
    if (it == byLine.end()) return ids;
    for (const Food& f : it->second) ids.push_back(f.fid);
    return ids;
}

// Adds one unit per bowl on every call and keeps no note of having done so; the caller decides
// when the gift is due.
void MaxOrderMgr::GiveTutorialIngredients() {
    auto& warehouse = GameRoot::Instance()->localData().wareHouseData;
    for (const MaxOrderBowl& bowl : bowls) {
        const std::vector<int32_t> line = LineFoods(bowl.flowId);
        if (!line.empty()) warehouse[line.front()] += 1;
    }
    GameRoot::Instance()->SaveData();
    RefreshShow();
}

void MaxOrderMgr::ClearBowls() {
    // The bowls stay as they were crafted while a sale waits. Sell therefore drops the sale before
    // it calls this.
    if (pendingSale) return;
    for (MaxOrderBowl& b : bowls) {
        b.foodId = 0;
        b.num = 0;
    }
    RefreshShow();
}

MaxOrderMgr::Choice MaxOrderMgr::ChooseDish(int bowl, int32_t foodId) {
    if (pendingSale || !ValidBowl(bowl) || WarehouseCount(foodId) <= 0) return Choice::Refused;
    const std::vector<int32_t> line = LineFoods(bowls[static_cast<size_t>(bowl)].flowId);
    if (std::find(line.begin(), line.end(), foodId) == line.end()) return Choice::Refused;
    // The search covers the target bowl as well, so picking its current dish again returns
    // Duplicate and leaves its amount alone.
    for (const MaxOrderBowl& b : bowls)
        if (b.foodId == foodId) return Choice::Duplicate;
    bowls[static_cast<size_t>(bowl)].foodId = foodId;
    bowls[static_cast<size_t>(bowl)].num = 1;
    RefreshShow();
    return Choice::Ok;
}

void MaxOrderMgr::AddNum(int bowl) {
    if (pendingSale || !ValidBowl(bowl) || bowls[static_cast<size_t>(bowl)].Empty()) return;
    MaxOrderBowl& b = bowls[static_cast<size_t>(bowl)];
    // The stock is the ceiling: with 3 in the warehouse, a bowl at 3 stays at 3.
    b.num = std::min(b.num + 1, WarehouseCount(b.foodId));
    RefreshShow();
}

void MaxOrderMgr::ReduceNum(int bowl) {
    if (pendingSale || !ValidBowl(bowl) || bowls[static_cast<size_t>(bowl)].Empty()) return;
    MaxOrderBowl& b = bowls[static_cast<size_t>(bowl)];
    // Going down to 0 keeps the dish in the bowl: it is then neither Empty nor Filled, adds no
    // gold, and can be raised again with AddNum.
    b.num = std::max(b.num - 1, 0);
    RefreshShow();
}

void MaxOrderMgr::MaxNum(int bowl) {
    if (pendingSale || !ValidBowl(bowl) || bowls[static_cast<size_t>(bowl)].Empty()) return;
    MaxOrderBowl& b = bowls[static_cast<size_t>(bowl)];
    b.num = WarehouseCount(b.foodId);
    RefreshShow();
}

int32_t MaxOrderMgr::DishValue(int32_t foodId) const {
    // Value per second of production (the time floored above zero) scaled by happiness, as an order.
    return OrderMgr::Instance()->UnitValue(foodId);
}

int MaxOrderMgr::FilledBowls() const {
    return static_cast<int>(
        std::count_if(bowls.begin(), bowls.end(), [](const MaxOrderBowl& b) { return b.Filled(); }));
}

// Relies on curFoodId from the last RefreshShow, so after a direct change to the bowls, refresh
// before asking.
bool MaxOrderMgr::CanCraft() const {
    return !pendingSale && FilledBowls() >= kMinFilledBowls && curFoodId != 0;
}

void MaxOrderMgr::RefreshShow() {
    // The bowls are ignored while a sale waits; otherwise a later change in dish values would
    // alter an amount already fixed.
    if (pendingSale) {
        curFoodId = pendingSale->foodId;
        rewardGoldNum = pendingSale->gold;
        changed.Invoke();
        return;
    }
    // Summed in 64 bits and then clamped, since the amount is stored in 32. Two units worth 30 and
    // one worth 50 give 2 * 30 + 50 = 110.
    int64_t gold = 0;
    for (const MaxOrderBowl& b : bowls)
        if (!b.Empty()) gold += int64_t{b.num} * DishValue(b.foodId);
    rewardGoldNum = static_cast<int32_t>(std::clamp<int64_t>(gold, 0, std::numeric_limits<int32_t>::max()));

    curFoodId = 0;
    if (FilledBowls() >= kMinFilledBowls) {
        const OrderMgr* orders = OrderMgr::Instance();
        // Only dishes with an amount above 0 take part in the match; one reduced to 0 is left out.
        std::vector<int32_t> filled;
        for (const MaxOrderBowl& b : bowls)
            if (b.Filled()) filled.push_back(b.foodId);
        curFoodId = orders->MatchMaxFood(filled);
        // No recipe matched, so a member of the fallback group is drawn at random. The draw is
        // repeated on each recompute, so the dish may change between refreshes; Craft stores
        // curFoodId as it stands. If the group is absent or empty, the dish stays 0 and CanCraft
        // refuses.
        if (curFoodId == 0) {
            const AdvFoodGroupData* dark = orders->GetAdvFoodGroup(kFallbackGroup);
            if (dark && !dark->members.empty())
                curFoodId = dark->members[static_cast<size_t>(
                    engine::Random::Range(0, static_cast<int>(dark->members.size())))];
        }
    }
    changed.Invoke();
}

bool MaxOrderMgr::Craft(bool* isNew) {
    if (pendingSale || !CanCraft()) return false;
    // The warehouse may have changed since the bowls were filled: take only what it holds.
    bool clamped = false;
    for (MaxOrderBowl& b : bowls) {
        if (b.Empty()) continue;
        const int32_t have = WarehouseCount(b.foodId);
        if (b.num > have) {
            b.num = have;
            clamped = true;
        }
    }
    // Clamping changes the gold and may empty a bowl, so both results are recomputed before the
    // second check. With two bowls filled and the stock of one now 0, only one still counts and
    // the craft is refused before anything is taken.
    if (clamped) RefreshShow();
    if (!CanCraft()) {
        Log::Print("名厨制作: 仓库食材不足");
        return false;
    }

    GameControl::Instance()->AddSaveBankExp(kBankExp);
    GameTaskMgr::Instance()->ProgressMainTask(kMainTaskCraft, 1);
    SDKMgr::Instance()->order(kOrderEvent);

    LocalData& r = Record();
    // The amounts are copied out first, then taken from the warehouse, so tempList remains as the
    // list of what this craft used.
    tempList.clear();
    for (const MaxOrderBowl& b : bowls)
        if (b.Filled()) tempList.push_back({b.foodId, b.num});
    for (const KeyValue& p : tempList) {
        auto it = r.wareHouseData.find(p.key);
        if (it != r.wareHouseData.end()) it->second = std::max(0, it->second - p.value);
    }
    // Read before the state is written, and written only when it is 0: a dish already collected
    // (2) must not fall back to 1, or its reward could be claimed again.
    const bool first = StateIn(r.maxFoodHandBookStateDic, curFoodId) == 0;
    if (first) SetStateIn(r.maxFoodHandBookStateDic, curFoodId, 1);
    if (isNew) *isNew = first;
    if (first) OrderMgr::Instance()->RefreshMaxOrderAim();  // a made dish is no longer an aim
    r.dailyTask_bossOrderNum += 1;

    // From here the bowl methods refuse changes. The sale goes to its own key and the record, with
    // the reduced stock, is saved right after it.
    pendingSale = Sale{curFoodId, rewardGoldNum};
    SavePendingSale();
    GameRoot::Instance()->SaveNow();
    changed.Invoke();
    return true;
}

// Multiplies in 64 bits, so a doubled amount cannot overflow: 500 at rate 2 pays 1000. A rate of 0
// or less leaves the sale waiting.
int64_t MaxOrderMgr::Sell(int32_t rate) {
    if (!pendingSale || rate <= 0) return 0;
    const int64_t gold = int64_t{pendingSale->gold} * rate;
    // Cleared before the gold is added, so a second call finds nothing and returns 0. ClearBowls
    // also needs it gone, and its refresh then tells the listeners.
    pendingSale.reset();
    SavePendingSale();
    GameRoot::Instance()->AddGold(gold);
    ClearBowls();
    return gold;
}

// The fallback group is checked by name first because the loop below goes in the dictionary's own
// order. A fallback group absent from the tables is passed over.
int32_t MaxOrderMgr::GoalGroupId() const {
    const LocalData& r = Record();
    if (OrderMgr::Instance()->GetAdvFoodGroup(kFallbackGroup) &&
        StateIn(r.maxFoodGroupStateDic, kFallbackGroup) == 0)
        return kFallbackGroup;
    for (const auto& [id, group] : OrderMgr::Instance()->advFoodGroupDic)
        if (StateIn(r.maxFoodGroupStateDic, id) == 0) return id;
    return 0;
}

// Makes the stored key mirror pendingSale: dish 12 with 500 gold is written as "12,500", and no
// sale means no key. Call it after each change to the field.
void MaxOrderMgr::SavePendingSale() {
    if (pendingSale)
        engine::PlayerPrefs::SetString(
            kPendingSaleKey, std::to_string(pendingSale->foodId) + "," + std::to_string(pendingSale->gold));
    else
        engine::PlayerPrefs::DeleteKey(kPendingSaleKey);
}

void MaxOrderMgr::LoadPendingSale() {
    pendingSale.reset();
    const std::string text = engine::PlayerPrefs::GetString(kPendingSaleKey, "");
    if (text.empty()) return;
    const std::vector<KeyValue> pairs = OrderMgr::ParsePairs(text, kPendingSaleKey);
    // Exactly one pair with a dish the tables know is accepted. Anything else is logged and the
    // kitchen starts without a sale.
    if (pairs.size() != 1 || !OrderMgr::Instance()->GetMaxFood(pairs[0].key)) {
        Log::PrintErr(kPendingSaleKey + ": 无法读取待出售的名菜: \"" + text + "\"");
        return;
    }
    pendingSale = Sale{pairs[0].key, pairs[0].value};
    curFoodId = pendingSale->foodId;
    rewardGoldNum = pendingSale->gold;
}

// ---- handbook ----

int32_t MaxOrderMgr::DishState(int32_t maxFoodId) {
    return StateIn(Record().maxFoodHandBookStateDic, maxFoodId);
}

int32_t MaxOrderMgr::GroupState(int32_t groupId) {
    return StateIn(Record().maxFoodGroupStateDic, groupId);
}

MaxOrderMgr::Collect MaxOrderMgr::CollectDish(int32_t maxFoodId, RewardGrant* paid) {
    return CollectDishReward(maxFoodId, false, paid);
}

MaxOrderMgr::Collect MaxOrderMgr::CollectDishBox(int32_t maxFoodId, RewardGrant* paid) {
    return CollectDishReward(maxFoodId, true, paid);
}

// Shared by both collect buttons, which differ only in the currency paid. State 0 is Locked, 1 can
// be collected, 2 is Already.
MaxOrderMgr::Collect MaxOrderMgr::CollectDishReward(int32_t maxFoodId, bool inDiamonds, RewardGrant* paid) {
    const int32_t state = DishState(maxFoodId);
    if (state == 2) return Collect::Already;
    if (state != 1) return Collect::Locked;
    const AdvFoodUseData* dish = OrderMgr::Instance()->GetMaxFood(maxFoodId);
    // Marked as collected before the grant, so a repeated call during the payment returns Already.
    SetStateIn(Record().maxFoodHandBookStateDic, maxFoodId, 2);
    RewardGrant grant;
    if (dish && !dish->rewardList.empty()) {
        const KeyValue& reward = dish->rewardList.front();
        if (inDiamonds)
            grant = Rewards::Grant(Rewards::kDiamond, reward.value);
        else if (reward.key == Rewards::kDiamond || reward.key == Rewards::kGold)
            grant = Rewards::Grant(reward.key, reward.value);
    }
    GameRoot::Instance()->SaveData();
    if (paid) *paid = grant;
    return Collect::Ok;
}

bool MaxOrderMgr::GroupCollectable(int32_t groupId) const {
    const OrderMgr* orders = OrderMgr::Instance();
    // The emptiness test matters because all_of is true for an empty list, which would make a
    // group without dishes count as complete. States 1 and 2 both count as made.
    auto allMade = [](const std::vector<int32_t>& members) {
        return !members.empty() &&
               std::all_of(members.begin(), members.end(), [](int32_t id) { return DishState(id) >= 1; });
    };
    // The legend group depends on other groups' dishes, not its own. `any` keeps it locked if the
    // tables hold none of groups 1 to 5.
    if (groupId == kLegendGroup) {
        bool any = false;
        for (const auto& [id, group] : orders->advFoodGroupDic) {
            if (id < 1 || id > kLegendNeedsGroupsUpTo) continue;
            if (!allMade(group.members)) return false;
            any = true;
        }
        return any;
    }
    const AdvFoodGroupData* group = orders->GetAdvFoodGroup(groupId);
    return group && allMade(group->members);
}

MaxOrderMgr::Collect MaxOrderMgr::CollectGroup(int32_t groupId, std::vector<RewardGrant>* paid) {
    const AdvFoodGroupData* group = OrderMgr::Instance()->GetAdvFoodGroup(groupId);
    // Completeness is tested before the collected mark, so an incomplete group reports Locked
    // whatever its own state is.
    if (!group || !GroupCollectable(groupId)) return Collect::Locked;
    if (GroupState(groupId) != 0) return Collect::Already;
    LocalData& r = Record();
    // Marked first: whatever the payment does (pop-ups, a staff member's arrival), it cannot be
    // collected twice. The record is written once, after both.
    SetStateIn(r.maxFoodGroupStateDic, groupId, 1);
    std::vector<RewardGrant> grants;
    if (groupId == kFallbackGroup) {
        const int32_t tool = group->rewardList.key;
        RewardGrant g = Rewards::Grant(tool, group->rewardList.value);
        grants.push_back(g);
        // The tool is put to use at once, but only if the grant succeeded.
        if (g) {
            GameToolsMgr::Instance()->UseToolById(tool);
            CreatMgr::Instance()->CheckToolsUse();
        }
    } else if (groupId == kLegendGroup) {
        const AdvFoodUseData* legend =
            group->members.empty() ? nullptr : OrderMgr::Instance()->GetMaxFood(group->members.front());
        if (legend) {
            // The legend dish is never cooked for this: its handbook entry goes straight to 2, so
            // its own collect button has nothing left to pay. Up to two of its rewards are then
            // granted as staff, using only their values as ids.
            SetStateIn(r.maxFoodHandBookStateDic, legend->id, 2);
            for (size_t i = 0; i < legend->rewardList.size() && i < 2; ++i)
                grants.push_back(Rewards::Grant(Rewards::kStaff, legend->rewardList[i].value));
        }
    } else if (group->rewardList.key == Rewards::kGold || group->rewardList.key == Rewards::kDiamond) {
        grants.push_back(Rewards::Grant(group->rewardList.key, group->rewardList.value));
    }
    GameRoot::Instance()->SaveData();
    if (group->fxId != 0) CreatMgr::Instance()->TriggerMaxTx(group->fxId);
    if (paid) *paid = std::move(grants);
    return Collect::Ok;
}

// The waiting sale is stored outside the record, so a fresh record alone would leave the old
// game's dish to be loaded.
void MaxOrderMgr::NewGame(LocalData&, const Data&) {
    engine::PlayerPrefs::DeleteKey(kPendingSaleKey);
}

bool MaxOrderMgr::HandBookRedHot() const {
    return GameControl::Instance()->CheckMaxHandBookRedHot();
}
