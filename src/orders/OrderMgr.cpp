/*
 * Draws, prices, completes and pays normal, boss and takeaway orders, and works out which special
 * recipes the player can aim for. Awake parses the tables and then subscribes to the scene; when
 * the scene starts, orders are drawn from those tables, and a one-second tick later refills boss
 * slots and expires or creates takeaways. The saved record keeps slot ids, counters and times,
 * while the drawn dishes live in this object and are drawn again at a start. Submitting checks the
 * warehouse, takes the dishes, empties the slot, pays gold and raises events for the panels and
 * badges.
 */
#include "orders/OrderMgr.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Log.h"
#include "bathhouse/RelaxationMgr.h"
#include "core/GameRoot.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "production/CreatMgr.h"
#include "save/DataObject.h"
#include "sdk/SDKMgr.h"
#include "staff/WorkerMgr.h"
#include "tasks/GameTaskMgr.h"
#include "tasks/GuideMgr.h"

namespace {

constexpr int32_t kMainTaskOrder = 3;
constexpr int32_t kMainTaskBoss = 19;
constexpr int32_t kMainTaskOutFood = 21;
constexpr int32_t kOrderEventNormal = 0, kOrderEventSettle = 1, kOrderEventOutFood = 4;
// The key-value flag of the tutorial's one boss-order gift.
const std::string kGuideBossGiftKey = "GuideBossOrderGift";

GameRoot& Root() {
    return *GameRoot::Instance();
}
LocalData& Record() {
    return GameRoot::Instance()->localData();
}

// Truncates towards zero and pins values outside the int32 range, since casting those directly is
// undefined: 12.9 gives 12 and 3e9 gives 2147483647. The negated comparison is also true for NaN,
// which becomes 0.
int32_t ClampToInt(double v) {
    if (!(v > std::numeric_limits<int32_t>::min())) return v != v ? 0 : std::numeric_limits<int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

// Adds in 64 bits and clamps afterwards, so a counter at its limit stays there instead of wrapping
// to a negative number. The callers here pass 32-bit amounts, so the wide sum itself cannot
// overflow.
int32_t SaturatingIntAdd(int32_t a, int64_t b) {
    const int64_t s = int64_t{a} + b;
    return static_cast<int32_t>(std::clamp<int64_t>(s, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

int64_t SaturatingMul(int64_t a, int64_t b) {
    int64_t r;
    // On overflow r holds a wrapped value, so the limit is chosen from the signs of the operands
    // instead.
    if (__builtin_mul_overflow(a, b, &r)) return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                                                                      : std::numeric_limits<int64_t>::max();
    return r;
}

// Keeps empty fields: "a;b;" gives "a", "b" and "", and an empty text gives one empty field.
// Callers that want no entries for an empty text must test for it first.
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p == std::string::npos ? std::string::npos : p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

// Accepts one whole decimal number with spaces around it; out is left untouched on failure.
bool ParseInt(const std::string& s, int32_t& out) {
    size_t b = s.find_first_not_of(' '), e = s.find_last_not_of(' ');
    if (b == std::string::npos) return false;
    const std::string t = s.substr(b, e - b + 1);
    try {
        size_t used = 0;
        long v = std::stol(t, &used, 10);
        // stol stops at the first character it cannot use, so "12x" is caught by comparing the
        // used length. The range test matters where long is wider than 32 bits.
        if (used != t.size() || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return false;
        out = static_cast<int32_t>(v);
        return true;
    } catch (...) {
        // stol throws when there are no digits or the number does not fit a long; both count as a
        // failed parse.
        return false;
    }
}

// Pairs "a,b" separated by `sep`.
std::vector<KeyValue> ParsePairList(const std::string& text, char sep, const std::string& where) {
    // A malformed pair is logged and skipped while its neighbours survive: "1,5;2,x;3,2" split at
    // ';' yields (1,5) and (3,2). Counts of zero or less are refused too, so later code may rely
    // on positive counts.
    std::vector<KeyValue> pairs;
    if (text.empty()) return pairs;
    for (const std::string& part : Split(text, sep)) {
        std::vector<std::string> kv = Split(part, ',');
        KeyValue pair;
        if (kv.size() != 2 || !ParseInt(kv[0], pair.key) || !ParseInt(kv[1], pair.value) || pair.value <= 0) {
            Log::PrintErr(where + ": 订单配置格式错误: \"" + part + "\"");
            continue;
        }
        pairs.push_back(pair);
    }
    return pairs;
}

// The list must not be empty, and the callers test that first. The upper bound passed to Range has
// to be exclusive, as the size itself is not a valid index.
template <class T>
const T& PickUniform(const std::vector<T>& list) {
    return list[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

// ---- tables ----

std::vector<KeyValue> OrderMgr::ParsePairs(const std::string& text, const std::string& where) {
    return ParsePairList(text, ';', where);
}

// Reads two levels: ';' parts the alternatives and '-' the pairs inside one. "1,5-2,3;4,1" gives
// {(1,5), (2,3)} and {(4,1)}. An alternative without a single valid pair is dropped, so a draw
// from the result has at least one dish.
std::vector<OrderAlternative> OrderMgr::ParseAlternatives(const std::string& text, const std::string& where) {
    std::vector<OrderAlternative> out;
    if (text.empty()) return out;
    for (const std::string& alt : Split(text, ';')) {
        OrderAlternative pairs = ParsePairList(alt, '-', where);
        if (!pairs.empty()) out.push_back(std::move(pairs));
    }
    return out;
}

void OrderMgr::Awake() {
    MonoSingleton<OrderMgr>::Awake();
    // The tables come first because the listeners connected next draw orders from them.
    BuildTables();
    ConnectScene();
}

void OrderMgr::OnDestroy() {
    // The singletons may be torn down before this object, so each is looked up only if it still
    // exists.
    if (RelaxationMgr::Exists()) RelaxationMgr::Instance()->upgraded.RemoveListener(upgradedListener_);
    if (GameControl::Exists()) {
        GameControl::Instance()->onSecond.RemoveListener(secondListener_);
        GameControl::Instance()->sceneStarting.RemoveListener(startListener_);
    }
}

void OrderMgr::BuildTables() {
    const Data& d = Root().ExcelData();
    outFoodOrderGroup.clear();
    for (const OutfoodOrder& row : d.outfoodOrderBaseDatas) {
        const std::string where = "OutfoodOrder " + std::to_string(row.id);
        // Here a later row with the same cf_id replaces the earlier one, unlike the boss table
        // below, where the first row stays. The four lists keep their column order, which the draw
        // relies on: three main lists, then the extra one.
        outFoodOrderGroup.insert_or_assign(
            row.cf_id, std::vector<std::vector<KeyValue>>{ParsePairs(row.task_1.str(), where), ParsePairs(row.task_2.str(), where),
                                                        ParsePairs(row.task_3.str(), where), ParsePairs(row.task_4.str(), where)});
    }
    BuildMaxOrderTables();
    bossOrderGroup.clear();
    for (const BossOrder& row : d.bossOrderBaseDatas) {
        const std::string where = "BossOrder " + std::to_string(row.id);
        if (bossOrderGroup.contains(row.cf_id)) {
            Log::PrintErr(where + ": cf_id " + std::to_string(row.cf_id) + " 重复");
            continue;
        }
        bossOrderGroup.Add(row.cf_id, {ParsePairs(row.task_1.str(), where), ParsePairs(row.task_2.str(), where),
                                       ParsePairs(row.task_3.str(), where), ParsePairs(row.task_4.str(), where)});
    }
    normalOrderDic.clear();
    for (const Order& row : d.orderBaseDatas) {
        const std::string where = "Order " + std::to_string(row.id);
        NormalOrderUseData g;
        g.groupId = row.id;
        g.task1 = ParseAlternatives(row.task_1.str(), where);
        g.task2 = ParseAlternatives(row.task_2.str(), where);
        g.task3 = ParseAlternatives(row.task_3.str(), where);
        normalOrderDic.insert_or_assign(row.id, std::move(g));
    }
}

// The groups are built before the dishes, because each dish registers its id with its group while
// being read.
void OrderMgr::BuildMaxOrderTables() {
    const Data& d = Root().ExcelData();
    advFoodGroupDic.clear();
    for (const AdvFoodSet& row : d.advFoodSetsBaseDatas) {
        const std::string where = "AdvFoodSet " + std::to_string(row.package);
        AdvFoodGroupData g;
        g.groupId = row.package;
        g.name = row.package_name.str();
        const std::vector<KeyValue> reward = ParsePairList(row.reward.str(), ';', where);
        // A group has a single reward, so further pairs in the cell are ignored.
        if (!reward.empty()) g.rewardList = reward.front();
        g.fxId = row.movie;
        g.tips = row.desc.str();
        advFoodGroupDic.insert_or_assign(row.package, std::move(g));
    }
    maxOrderList.clear();
    for (const AdvFood& row : d.advFoodBaseDatas) {
        const std::string where = "AdvFood " + std::to_string(row.fid);
        AdvFoodUseData u;
        u.id = row.fid;
        u.name = row.name.str();
        u.resName = row.sw_res.str();
        for (const std::string& part : Split(row.foods.str(), ',')) {
            int32_t food = 0;
            if (ParseInt(part, food)) u.members.push_back(food);
            else Log::PrintErr(where + ": 食材格式错误: \"" + part + "\"");
        }
        u.groupId = row.package;
        u.rewardList = ParsePairList(row.reward.str(), ';', where);
        // GetMaxFood expects id k at position k - 1. A row that breaks this is logged but kept,
        // and is then found by the slower search.
        if (row.fid != static_cast<int32_t>(maxOrderList.size()) + 1)
            Log::PrintErr(where + ": 名菜id应为 " + std::to_string(maxOrderList.size() + 1));
        auto group = advFoodGroupDic.find(row.package);
        // A recipe whose group is unknown stays in the recipe list; it just belongs to no group's
        // members.
        if (group == advFoodGroupDic.end()) Log::PrintErr(where + ": 菜系不存在: " + std::to_string(row.package));
        else group->second.members.push_back(row.fid);
        maxOrderList.push_back(std::move(u));
    }
}

// Returns null for an unknown id. The pointer leads into maxOrderList and stays good until the
// tables are built again.
const AdvFoodUseData* OrderMgr::GetMaxFood(int32_t id) const {
    // Dish k sits at k - 1 in a sound table; a table out of order is still looked up by id.
    if (id >= 1 && static_cast<size_t>(id) <= maxOrderList.size() && maxOrderList[static_cast<size_t>(id - 1)].id == id)
        return &maxOrderList[static_cast<size_t>(id - 1)];
    for (const AdvFoodUseData& u : maxOrderList)
        if (u.id == id) return &u;
    return nullptr;
}

const AdvFoodGroupData* OrderMgr::GetAdvFoodGroup(int32_t groupId) const {
    auto it = advFoodGroupDic.find(groupId);
    return it == advFoodGroupDic.end() ? nullptr : &it->second;
}

// Rebuilds the aims from nothing: recipes not made yet that the bowls can hold and that
// MatchMaxFood would name for exactly their own ingredients. An aim asks for one of each
// ingredient.
void OrderMgr::RefreshMaxOrderAim() {
    maxOrderAimList.clear();
    const auto& states = Record().maxFoodHandBookStateDic;
    for (const AdvFoodUseData& recipe : maxOrderList) {
        // Without a state table, no recipe counts as made.
        if (states) {
            auto it = states->find(recipe.id);
            if (it != states->end() && it->second != 0) continue;  // made already
        }
        // A recipe the bowls cannot hold, or one a later recipe of the same dishes hides, is no aim:
        // the player could not make it by filling the bowls with its ingredients.
        if (!BowlsTake(recipe) || MatchMaxFood(recipe.members) != recipe.id) continue;
        std::vector<KeyValue> aims;
        for (int32_t food : recipe.members) aims.push_back({food, 1});
        maxOrderAimList.insert_or_assign(recipe.id, std::move(aims));
    }
}

void OrderMgr::CheckMaxOrderRedHot() {
    // Computes nothing itself; it tells the listeners to read the badge state again, for which
    // MaxOrderRedHot has the answer.
    if (CreatMgr::Exists()) CreatMgr::Instance()->badgesChanged.Invoke();
}

// Finds the recipe whose ingredients are all among the given foods; extra foods do not matter. The
// scan does not stop at the first hit, so the last match in table order wins. If recipe 3 needs 1,
// 101 and 201 and recipe 7 needs 1 and 101, the foods 1, 101 and 201 give 7. No match gives 0.
int32_t OrderMgr::MatchMaxFood(const std::vector<int32_t>& foods) const {
    int32_t match = 0;
    for (const AdvFoodUseData& recipe : maxOrderList) {
        // all_of is true for an empty range, so a recipe without ingredients would match any foods
        // if it were not excluded here.
        const bool all = !recipe.members.empty() &&
                         std::all_of(recipe.members.begin(), recipe.members.end(), [&](int32_t food) {
                             return std::find(foods.begin(), foods.end(), food) != foods.end();
                         });
        if (all) match = recipe.id;
    }
    return match;
}

// A recipe fits when it has enough ingredients, all of them known dishes from production lines
// within the bowl range, and no two from the same line. Distinct lines also keep the number of
// ingredients from exceeding the number of bowls.
bool OrderMgr::BowlsTake(const AdvFoodUseData& recipe) const {
    if (static_cast<int>(recipe.members.size()) < kMaxOrderMinBowls) return false;
    const auto& foods = Root().foodBaseDic;
    std::vector<int32_t> lines;
    for (int32_t food : recipe.members) {
        auto it = foods.find(food);
        if (it == foods.end()) return false;
        const int32_t line = it->second.flow;
        if (line < 1 || line > kMaxOrderBowls) return false;
        if (std::find(lines.begin(), lines.end(), line) != lines.end()) return false;  // one bowl a line
        lines.push_back(line);
    }
    return true;
}

bool OrderMgr::MaxOrderRedHot() const {
    if (Record().soft < kMaxOrderSoft) return false;
    for (const auto& [id, aims] : maxOrderAimList) {
        // Counts are summed per dish before the test, because the warehouse check looks at one
        // total per dish.
        OrderedMap<int32_t, int32_t> need;
        for (const KeyValue& p : aims) need[p.key] += p.value;
        // An empty need would count as covered, hence the test for aims first.
        if (!aims.empty() && WarehouseCovers(need)) return true;
    }
    return false;
}

// The work waits for sceneStarting, since pricing an order reads the scene's and the staff's
// bonuses. The listener ids are kept for OnDestroy, and the handles make a late call harmless to a
// destroyed manager.
void OrderMgr::ConnectScene() {
    GameControl* gc = GameControl::Instance();
    engine::Handle<OrderMgr> self(this);
    startListener_ = gc->sceneStarting.AddListener([self] {
        if (!self) return;
        self->InitOrderDatas();
        // The aims' gate is strict: soft equal to kMaxOrderAimSoft does not open it yet.
        if (Record().soft > kMaxOrderAimSoft) self->RefreshMaxOrderAim();
        // Happiness rises only with bathhouse upgrades: a game that passes the aims' gate while it
        // runs gets its aims then, not at its next start.
        self->upgradedListener_ = RelaxationMgr::Instance()->upgraded.AddListener([self] {
            if (self && Record().soft > kMaxOrderAimSoft) self->RefreshMaxOrderAim();
        });
        self->RestoreOutFoodOrder();
        self->RestoreBossOrders();
    });
    secondListener_ = gc->onSecond.AddListener([self] {
        if (!self) return;
        self->CheckOutFoodOrder();
        self->CheckBossOrder();
    });
}

// ---- rewards ----

int32_t OrderMgr::UnitValue(int32_t foodId) const {
    // Values one dish by its benefit per unit of production time, raised by a tenth for each point
    // of soft. With benefit 30, time 2 and soft 10 this is 30 / 2 * 2 = 30. An unknown dish is
    // logged and worth 0, so it adds nothing to an order.
    const auto& foods = Root().foodBaseDic;
    auto it = foods.find(foodId);
    if (it == foods.end()) {
        Log::PrintErr("订单的菜品不存在: " + std::to_string(foodId));
        return 0;
    }
    float t = CreatMgr::Instance()->GetRealCreatTime(foodId);
    if (!(t > 0)) t = 0.01f;  // a production time is never zero; no reward divides by it
    const float u = static_cast<float>(it->second.benefit) / t * (static_cast<float>(Record().soft) / 10.0f + 1.0f);
    // The fraction is cut per dish, before the caller multiplies by the count: a value of 2.5
    // becomes 2, and five such dishes bring 10, not 12.
    return ClampToInt(u);
}

// The three bonuses are added, not multiplied: 0.1, 0.2 and 0.05 give 0.35. The staff part depends
// on the dish passed in, for which callers use the order's first one.
double OrderMgr::OrderBonusFraction(int32_t firstFoodId) const {
    const double cards = GameControl::Instance()->GetCardBenefitByRewardId(2);
    const double bath = SceneRoot::Instance()->orderBenefitFromBath;
    const double staff = WorkerMgr::Instance()->GetAddPriceBenefitByFoodId(firstFoodId);
    return cards + bath + staff;
}

// Sums count times unit value into baseBenefit and derives benifit from it with the bonus on top.
// The two are kept apart so RefreshOrderBenefit can apply a changed bonus to the plain base
// without stacking it on the old one.
void OrderMgr::ComputeReward(OrderData& order) const {
    int64_t base = 0;
    for (const KeyValue& p : order.aimNum) base += int64_t{p.value} * UnitValue(p.key);
    order.baseBenefit = static_cast<int32_t>(std::clamp<int64_t>(base, 0, std::numeric_limits<int32_t>::max()));
    const double bonus = order.aimNum.empty() ? 0.0 : OrderBonusFraction(order.aimNum.front().key);
    // The bonus is cut to whole gold before it is added: base 101 with bonus 0.25 gives 101 + 25 =
    // 126.
    order.benifit = ClampToInt(static_cast<double>(order.baseBenefit) +
                               std::trunc(bonus * static_cast<double>(order.baseBenefit)));
    if (order.benifit < 0) order.benifit = 0;
}

// ---- normal orders ----

std::vector<KeyValue> OrderMgr::GetRandomOrder(int32_t index) {
    // The current group and the slot index decide the column. Group 1 uses task1 for all slots;
    // group 2 uses task1 for slots 0 to 2 and task2 from 3 on; other groups use task1 for 0 and 1,
    // task2 for 2 and 3, and task3 from 4 on. A missing group or an empty column is logged and
    // gives no dishes.
    const int32_t g = Root().GetNormalOrderGroupId();
    auto it = normalOrderDic.find(g);
    if (it == normalOrderDic.end()) {
        Log::PrintErr("订单组不存在: " + std::to_string(g));
        return {};
    }
    const NormalOrderUseData& group = it->second;
    const std::vector<OrderAlternative>* list = &group.task1;
    if (g == 2) {
        if (index >= 3) list = &group.task2;
    } else if (g != 1) {
        if (index >= 4) list = &group.task3;
        else if (index >= 2) list = &group.task2;
    }
    if (list->empty()) {
        Log::PrintErr("订单组没有可选订单: " + std::to_string(g));
        return {};
    }
    return PickUniform(*list);
}

// Rebuilds the slots from the saved ids, where 0 means done and other values mean open. Open slots
// get newly drawn dishes and prices; done ones stay empty until the cycle is settled.
void OrderMgr::InitOrderDatas() {
    LocalData& r = Record();
    orderDatas.clear();
    // The finished count is taken from the ids again, so it agrees with the slots even if the
    // saved counter did not.
    r.curCdOrderOverNum = static_cast<int32_t>(std::count(r.orderIdList.begin(), r.orderIdList.end(), 0));
    for (size_t i = 0; i < r.orderIdList.size(); ++i) {
        OrderData o;
        o.id = r.orderIdList[i];
        o.index = static_cast<int32_t>(i);
        if (o.id != 0) {
            o.aimNum = GetRandomOrder(o.index);
            ComputeReward(o);
            o.state = 1;
        }
        orderDatas.push_back(std::move(o));
    }
    ordersChanged.Invoke();
}

// Puts a new open order into an existing slot, in memory and in the record. It neither saves nor
// raises ordersChanged; the caller does both once after filling its slots.
void OrderMgr::SupplyOrder(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(orderDatas.size())) return;
    OrderData o;
    o.id = 1;
    o.index = index;
    o.aimNum = GetRandomOrder(index);
    ComputeReward(o);
    o.state = 1;
    orderDatas[static_cast<size_t>(index)] = std::move(o);
    LocalData& r = Record();
    if (static_cast<size_t>(index) < r.orderIdList.size()) r.orderIdList[static_cast<size_t>(index)] = 1;
}

// Compares the slot's dishes with the stock and changes nothing. It does not look at the slot's
// id, and a done slot keeps its dish list, so callers have to rule out id 0 themselves.
bool OrderMgr::CheckSingleOrderOver(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(orderDatas.size())) {
        Log::PrintErr("Error:订单不存在");
        return false;
    }
    const auto& w = Record().wareHouseData;
    for (const KeyValue& p : orderDatas[static_cast<size_t>(index)].aimNum) {
        auto it = w.find(p.key);
        if (it == w.end() || it->second < p.value) return false;
    }
    return true;
}

bool OrderMgr::ShowOrderRedHot() const {
    for (const OrderData& o : orderDatas)
        if (o.id != 0 && CheckSingleOrderOver(o.index)) return true;
    return false;
}

bool OrderMgr::CycleReadyToSettle() const {
    return Record().curCdOrderOverNum > kSlots - 1;
}

bool OrderMgr::OrderBadge() const {
    return ShowOrderRedHot() || CycleReadyToSettle();
}

// Takes the dishes out and stops at zero, so stock cannot go negative. Dishes without an entry are
// skipped; callers check coverage beforehand.
void OrderMgr::TakeFromWarehouse(const std::vector<KeyValue>& pairs) {
    auto& w = Record().wareHouseData;
    for (const KeyValue& p : pairs) {
        auto it = w.find(p.key);
        if (it == w.end()) continue;
        it->second = it->second < p.value ? 0 : it->second - p.value;
    }
}

// Expects one summed count per dish: two pairs asking 5 and 3 of a dish must arrive as 8, or each
// would be tested against the full stock. An empty map counts as covered, so callers test for an
// order without dishes.
bool OrderMgr::WarehouseCovers(const OrderedMap<int32_t, int32_t>& aims) const {
    const auto& w = Record().wareHouseData;
    for (const auto& [dish, count] : aims) {
        auto it = w.find(dish);
        if (it == w.end() || it->second < count) return false;
    }
    return true;
}

// Completes one normal order: pays it, takes the dishes, marks the slot done and saves. The slot
// is not refilled here; that happens for all slots together when the cycle is settled.
bool OrderMgr::GetOrderReward(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(orderDatas.size())) {
        Log::PrintErr("Error:订单不存在");
        return false;
    }
    OrderData& o = orderDatas[static_cast<size_t>(index)];
    // Paid once: an empty slot or one the warehouse no longer covers pays nothing.
    if (o.id == 0 || !CheckSingleOrderOver(index)) return false;
    LocalData& r = Record();
    // Once the counter has reached kSlots, neither it nor the cycle's sum grows further. The sum
    // takes the order's own reward without relaxAdd, which is part of the immediate payment alone.
    if (r.curCdOrderOverNum <= kSlots - 1) {
        r.curCdOrderOverNum += 1;
        r.curCdOrderBenefit = SaturatingIntAdd(r.curCdOrderBenefit, o.benifit);
    }
    Root().AddGold(std::max<int64_t>(0, int64_t{o.benifit} + r.relaxAdd));
    GameRoot::Instance()->NotifyCurrencyChanged();
    GameControl::Instance()->AddSaveBankExp(kOrderBankExp);
    o.id = 0;
    TakeFromWarehouse(o.aimNum);
    SDKMgr::Instance()->order(kOrderEventNormal);
    GameTaskMgr::Instance()->DailyTaskAddOrderOver();
    if (static_cast<size_t>(index) < r.orderIdList.size()) r.orderIdList[static_cast<size_t>(index)] = 0;
    GameTaskMgr::Instance()->ProgressMainTask(kMainTaskOrder, 1);
    Root().SaveData();
    ordersChanged.Invoke();
    return true;
}

// Pays the cycle's collected reward times rate, clears the cycle and opens all slots again. A sum
// of 3000 at rate 0.1 pays 300.
bool OrderMgr::OverAllBenefit(float rate) {
    LocalData& r = Record();
    // A late advertisement reward or a second tap after the settlement pays nothing.
    if (!CycleReadyToSettle()) return false;
    SDKMgr::Instance()->order(kOrderEventSettle);
    const float paid = static_cast<float>(r.curCdOrderBenefit) * rate;
    // The cap lies just below the int64 limit, so the cast stays defined; a negative or NaN amount
    // pays 0.
    Root().AddGold(paid > 0 ? static_cast<int64_t>(std::min(paid, 9.2e18f)) : 0);
    // Clearing the counter is what makes a second call fail the check at the top.
    r.curCdOrderOverNum = 0;
    r.curCdOrderBenefit = 0;
    for (int32_t i = 0; i < kSlots; ++i) SupplyOrder(i);
    Root().SaveData();
    ordersChanged.Invoke();
    Notices::Get().rewardAnim.Invoke(2);
    return true;
}

// Until OverOrderGuide is set, the first settlement pays the whole sum once instead of doubling
// it.
OrderMgr::Settlement OrderMgr::DoubleSettlement() const {
    return Record().OverOrderGuide ? Settlement::Double : Settlement::FirstWhole;
}

bool OrderMgr::SettleCycle(Settlement way) {
    if (!CycleReadyToSettle()) return false;
    LocalData& r = Record();
    switch (way) {
        case Settlement::Tenth:
            // The time is written before OverAllBenefit, because that call saves the record; set
            // afterwards, it would miss that save.
            r.lastOrderOverTime = NumberUtil::GetCurTimeSeconds();
            return OverAllBenefit(0.1f);
        case Settlement::Double:
            r.lastOrderOverTime = NumberUtil::GetCurTimeSeconds();
            return OverAllBenefit(2.0f);
        case Settlement::FirstWhole:
            OverAllBenefit(1.0f);
            // The flag changes after the settlement has already saved, so this branch saves once
            // more below.
            r.OverOrderGuide = true;
            GuideMgr::Instance()->CloseGuide();
            Root().SaveData();
            return true;
    }
    return false;
}

bool OrderMgr::FirstSettlementPromptDue() const {
    return !Record().OverOrderGuide && Record().curCdOrderOverNum > kSlots - 1;
}

// Applies the current bonus to the stored base of open orders. The base is not recomputed, so a
// change in production time or soft leaves orders already drawn at their old base. No event is
// raised here.
void OrderMgr::RefreshOrderBenefit() {
    for (OrderData& o : orderDatas) {
        if (o.id == 0) continue;
        const double bonus = o.aimNum.empty() ? 0.0 : OrderBonusFraction(o.aimNum.front().key);
        o.benifit = std::max(0, ClampToInt(static_cast<double>(o.baseBenefit) +
                                           std::trunc(bonus * static_cast<double>(o.baseBenefit))));
    }
}

// Gives the count from the first open order that asks for the dish, while the method below sums
// over all open ones. If two slots want 5 and 3 of it, this returns 5 and the other 8.
int32_t OrderMgr::GetAimNumByFoodId(int32_t foodId) const {
    for (const OrderData& o : orderDatas) {
        if (o.id == 0) continue;
        for (const KeyValue& p : o.aimNum)
            if (p.key == foodId) return p.value;
    }
    return 0;
}

int32_t OrderMgr::GetTotalAimNumByFoodId(int32_t foodId) const {
    int64_t sum = 0;
    for (const OrderData& o : orderDatas) {
        if (o.id == 0) continue;
        for (const KeyValue& p : o.aimNum)
            if (p.key == foodId) sum += p.value;
    }
    return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

// ---- boss orders ----

void OrderMgr::RestoreBossOrders() {
    // A saved id of 0 restores an empty slot, -1 the fixed opening order and any other value a
    // random one. Submitting writes 0 and supplying writes 1, so once the opening order is done it
    // does not return to its slot; until then a restart brings back the same dishes with a newly
    // drawn customer.
    LocalData& r = Record();
    const Data& d = Root().ExcelData();
    curBossOrderData.clear();
    for (size_t k = 0; k < r.bossOrderIdList.size(); ++k) {
        const int32_t id = r.bossOrderIdList[k];
        BossOrderUseData rec;
        if (id == -1) {
            if (!d.staffBaseDatas.empty()) rec.workerId = PickUniform(d.staffBaseDatas).id;
            rec.foodList = {{201, 5}, {101, 5}, {1, 5}};
            for (const KeyValue& p : rec.foodList) rec.foodAimList[p.key] += p.value;
            rec.benefit = 450;
        } else if (id != 0) {
            rec = GetRandBossOrder();
        }
        curBossOrderData.insert_or_assign(static_cast<int32_t>(k), std::move(rec));
    }
    bossOrdersChanged.Invoke();
    CheckBossOrderRedHot();
}

BossOrderUseData OrderMgr::GetRandBossOrder() {
    // Draws one dish from each of two of the first three lists, chosen as a pair, and one from the
    // fourth. An empty list is skipped, so the order may have fewer than three dishes; without a
    // usable group it has none.
    BossOrderUseData rec;
    const Data& d = Root().ExcelData();
    const int32_t g = Root().GetNormalOrderGroupId();
    auto it = bossOrderGroup.find(bossOrderGroup.contains(g) ? g : kBossGroupFallback);
    if (it == bossOrderGroup.end() || it->second.size() < 4) {
        Log::PrintErr("大订单组不存在: " + std::to_string(g));
        return rec;
    }
    const auto& lists = it->second;
    if (!d.staffBaseDatas.empty()) rec.workerId = PickUniform(d.staffBaseDatas).id;
    static constexpr int kPairs[3][2] = {{0, 1}, {1, 2}, {0, 2}};
    const int b = engine::Random::Range(0, 3);
    int64_t sum = 0;
    for (int li : kPairs[b]) {
        if (lists[static_cast<size_t>(li)].empty()) continue;
        const KeyValue p = PickUniform(lists[static_cast<size_t>(li)]);
        rec.foodList.push_back(p);
        sum += int64_t{p.value} * UnitValue(p.key);
    }
    if (!lists[3].empty()) {
        const KeyValue p = PickUniform(lists[3]);
        rec.foodList.push_back(p);
        auto food = Root().foodBaseDic.find(p.key);
        // The dish from the fourth list counts with its plain benefit, without production time or
        // soft.
        if (food != Root().foodBaseDic.end()) sum += int64_t{food->second.benefit} * p.value;
    }
    // A dish drawn twice is merged here, so the coverage test sees its full count while foodList
    // keeps both entries.
    for (const KeyValue& p : rec.foodList) rec.foodAimList[p.key] += p.value;
    // The order pays double the summed value: 5 at 30, 4 at 20 and 2 with benefit 50 make 150 + 80
    // + 100 = 330, so 660 gold.
    rec.benefit = ClampToInt(static_cast<float>(sum) * 2.0f);
    rec.addreward = 0;
    return rec;
}

// Runs on the one-second tick and refills done slots whose wait has passed. Both saved lists are
// bounded in the loop because their lengths are stored separately.
void OrderMgr::CheckBossOrder() {
    LocalData& r = Record();
    for (size_t k = 0; k < r.bossOrderIdList.size() && k < r.bossOrderOverTime.size(); ++k) {
        if (r.bossOrderIdList[k] != 0) continue;
        if (NumberUtil::SecondsSince(r.bossOrderOverTime[k]) <= kBossRefillSeconds) continue;
        BossOrder_Supply(static_cast<int32_t>(k));
    }
}

// Books a new order into slot k, saves, and names just that slot in the event. With k out of range
// the drawn order is still returned, but nothing is stored.
BossOrderUseData OrderMgr::BossOrder_Supply(int32_t k) {
    BossOrderUseData rec = GetRandBossOrder();
    LocalData& r = Record();
    if (k < 0 || static_cast<size_t>(k) >= r.bossOrderIdList.size()) return rec;
    r.bossOrderIdList[static_cast<size_t>(k)] = 1;
    curBossOrderData.insert_or_assign(k, rec);
    Root().SaveData();
    bossSlotSupplied.Invoke(k);
    return rec;
}

bool OrderMgr::CheckCanSubmmitBossOrder(const BossOrderUseData& useData) const {
    return WarehouseCovers(useData.foodAimList);
}

// Returns false without changing anything unless the slot is open, has dishes and is covered.
// Otherwise it takes the dishes, empties the slot, starts its refill wait, counts towards the
// daily chests and pays.
bool OrderMgr::BossOrder_Submit(int32_t k) {
    LocalData& r = Record();
    if (k < 0 || static_cast<size_t>(k) >= r.bossOrderIdList.size() || r.bossOrderIdList[static_cast<size_t>(k)] == 0)
        return false;
    auto it = curBossOrderData.find(k);
    if (it == curBossOrderData.end() || it->second.foodList.empty() || !CheckCanSubmmitBossOrder(it->second))
        return false;
    // A copy, because the stored record is cleared below while its reward is still needed.
    const BossOrderUseData rec = it->second;
    GameControl::Instance()->AddSaveBankExp(kBossBankExp);
    TakeFromWarehouse(rec.foodList);
    GameTaskMgr::Instance()->ProgressMainTask(kMainTaskBoss, 1);
    r.bossOrderIdList[static_cast<size_t>(k)] = 0;
    if (static_cast<size_t>(k) < r.bossOrderOverTime.size())
        r.bossOrderOverTime[static_cast<size_t>(k)] = NumberUtil::GetCurTimeSeconds();
    r.todayBossOrderOverNum = SaturatingIntAdd(r.todayBossOrderOverNum, 1);
    it->second = BossOrderUseData{};
    Root().AddGold(std::max(0, rec.benefit));
    Notices::Get().rewardAnim.Invoke(2);
    GameRoot::Instance()->NotifyCurrencyChanged();
    bossOrdersChanged.Invoke();
    CheckBossOrderRedHot();
    return true;
}

// A list that is too short reads as not opened.
bool OrderMgr::BossChestOpened(int32_t i) const {
    const auto& s = Record().todayBossOrderBoxOverState;
    return i >= 0 && static_cast<size_t>(i) < s.size() && s[static_cast<size_t>(i)] == 1;
}

// The range is checked before the threshold is looked up. Opening a chest does not use up the
// day's count, so one count can make several chests ready.
bool OrderMgr::BossChestReady(int32_t i) const {
    if (i < 0 || i >= kBossChests) return false;
    return !BossChestOpened(i) && Record().todayBossOrderOverNum >= BossChestThreshold(i);
}

// Returns the diamonds given, or 0 if the chest is not ready, which includes one already opened.
int32_t OrderMgr::OpenBossChest(int32_t i) {
    if (!BossChestReady(i)) return 0;
    LocalData& r = Record();
    if (r.todayBossOrderBoxOverState.size() < static_cast<size_t>(kBossChests))
        r.todayBossOrderBoxOverState.resize(static_cast<size_t>(kBossChests), 0);
    r.todayBossOrderBoxOverState[static_cast<size_t>(i)] = 1;
    const int32_t diamonds = BossChestDiamonds(i);
    Root().AddDiamond(diamonds);  // saves the record with the chest marked opened
    GameRoot::Instance()->NotifyCurrencyChanged();
    bossOrdersChanged.Invoke();
    CheckBossOrderRedHot();
    return diamonds;
}

// True when an open slot can be submitted or a daily chest can be opened. Slots without dishes are
// left out, since their empty need would pass the warehouse test.
bool OrderMgr::BossOrderRedHot() const {
    const LocalData& r = Record();
    for (size_t k = 0; k < r.bossOrderIdList.size(); ++k) {
        if (r.bossOrderIdList[k] == 0) continue;
        auto it = curBossOrderData.find(static_cast<int32_t>(k));
        if (it != curBossOrderData.end() && !it->second.foodList.empty() && CheckCanSubmmitBossOrder(it->second))
            return true;
    }
    for (int32_t i = 0; i < kBossChests; ++i)
        if (BossChestReady(i)) return true;
    return false;
}

void OrderMgr::CheckBossOrderRedHot() {
    if (CreatMgr::Exists()) CreatMgr::Instance()->ShowBossOrderRedHot(BossOrderRedHot());
}

void OrderMgr::GiveGuideBossGift() {
    if (engine::PlayerPrefs::GetInt(kGuideBossGiftKey, 0) == 1) return;
    auto it = curBossOrderData.find(0);
    // Leaves before the flag is written, so the gift can still be given by a later call once slot
    // 0 has a record.
    if (it == curBossOrderData.end()) return;
    engine::PlayerPrefs::SetInt(kGuideBossGiftKey, 1);
    auto& w = Record().wareHouseData;
    // Adds exactly what the first slot asks for; with the opening order that is 5 each of 201, 101
    // and 1. The index operator creates a missing dish at 0 first.
    for (const KeyValue& p : it->second.foodList) w[p.key] = SaturatingIntAdd(w[p.key], p.value);
    Root().SaveData();
}

// ---- takeaway orders ----

bool OrderMgr::HasOutFoodOrder() const {
    // The id alone is not enough: a draw from a missing group leaves it set with no dishes, and
    // such an order must not count as covered.
    return Record().outFoodOrderId != 0 && !curOutFoodUse.foodList.empty();
}

void OrderMgr::RestoreOutFoodOrder() {
    // The dishes are drawn anew, but the saved creation time is untouched, so a restart does not
    // extend the deadline.
    curOutFoodUse = Record().outFoodOrderId != 0 ? GetRandOutFoodOrder() : OutFoodOrderUseData{};
    outFoodChanged.Invoke();
}

OutFoodOrderUseData OrderMgr::GetRandOutFoodOrder() {
    // Draws one dish from each of the first three lists and a last one from the fourth. A group
    // number below the floor uses the floor group, and so does one without its own row.
    OutFoodOrderUseData rec;
    int32_t key = Root().GetNormalOrderGroupId();
    if (key < kOutFoodGroupFloor + 1) key = kOutFoodGroupFloor;
    auto it = outFoodOrderGroup.find(key);
    if (it == outFoodOrderGroup.end()) it = outFoodOrderGroup.find(kOutFoodGroupFloor);
    if (it == outFoodOrderGroup.end() || it->second.size() < 4) {
        Log::PrintErr("外卖订单组不存在: " + std::to_string(key));
        return rec;
    }
    const auto& lists = it->second;
    // A copy, so that entries can be removed for this draw without changing the table.
    std::vector<KeyValue> pool = lists[3];
    int64_t benefit = 0;
    auto add = [&](const KeyValue& p) {
        rec.foodList.push_back(p);
        benefit += int64_t{rec.rate} * UnitValue(p.key) * p.value;
        rec.foodAimList[p.key] += p.value;
    };
    for (size_t i = 0; i < 3; ++i) {
        if (lists[i].empty()) continue;
        const KeyValue p = PickUniform(lists[i]);
        add(p);
        // Removes one equal pair from the pool, so the last draw does not simply repeat it. The
        // search runs backwards and stops after the first removal.
        for (size_t j = pool.size(); j-- > 0;)
            if (pool[j] == p) {
                pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(j));
                break;
            }
    }
    if (!pool.empty()) add(PickUniform(pool));
    // The summed value is raised by three tenths: at rate 1, five dishes worth 20 each give 100,
    // and the order pays 130.
    rec.benefit = ClampToInt(static_cast<float>(benefit) * 1.3f);
    return rec;
}

int32_t OrderMgr::OutFoodAimNum(int32_t foodId) const {
    if (!HasOutFoodOrder()) return 0;
    auto it = curOutFoodUse.foodAimList.find(foodId);
    return it == curOutFoodUse.foodAimList.end() ? 0 : it->second;
}

// Runs on the one-second tick once soft has reached its gate. An open order lives for
// kOutFoodOpenSeconds, then follows a wait of more than kOutFoodWaitSeconds. The event is raised
// on each such tick, even without a change of state, so listeners can redraw a countdown.
void OrderMgr::CheckOutFoodOrder() {
    LocalData& r = Record();
    if (r.soft < kOutFoodSoft) return;
    if (r.outFoodOrderId != 0) {
        if (NumberUtil::SecondsSince(r.outFoodOrderCreatTime) <= kOutFoodOpenSeconds) {
            outFoodChanged.Invoke();
            return;
        }
        r.outFoodOrderId = 0;
        // The wait starts at the deadline and not at the moment it was noticed. If the game comes
        // back 100 seconds after the deadline, those 100 seconds already count.
        r.outFoodOrderOverTime = r.outFoodOrderCreatTime + kOutFoodOpenSeconds;
        curOutFoodUse = OutFoodOrderUseData{};
        Root().SaveData();
        outFoodChanged.Invoke();
        // A replacement is not created in the same tick; the next one decides whether the wait is
        // over.
        return;
    }
    outFoodChanged.Invoke();
    if (NumberUtil::SecondsSince(r.outFoodOrderOverTime) > kOutFoodWaitSeconds) CreatNewOutFoodOrder();
}

void OrderMgr::CreatNewOutFoodOrder() {
    curOutFoodUse = GetRandOutFoodOrder();
    LocalData& r = Record();
    r.outFoodOrderId = 1;
    r.outFoodOrderCreatTime = NumberUtil::GetCurTimeSeconds();
    Root().SaveData();
    outFoodChanged.Invoke();
}

// HasOutFoodOrder comes first because an empty need would otherwise pass the warehouse test.
bool OrderMgr::CheckCanOverOutFoodOrder() const {
    return HasOutFoodOrder() && WarehouseCovers(curOutFoodUse.foodAimList);
}

int64_t OrderMgr::OutFoodSecondsLeft() const {
    // Of this and the wait below, at least one is 0: the id decides which of the two clocks is
    // running.
    if (Record().outFoodOrderId == 0) return 0;
    return NumberUtil::SecondsLeft(Record().outFoodOrderCreatTime, kOutFoodOpenSeconds);
}

int64_t OrderMgr::OutFoodWaitSecondsLeft() const {
    if (Record().outFoodOrderId != 0) return 0;
    return NumberUtil::SecondsLeft(Record().outFoodOrderOverTime, kOutFoodWaitSeconds);
}

bool OrderMgr::SubmitOutFoodOrder(int32_t rewardRate) {
    // Paid once, and only while the order is open, unexpired and covered (a late advertisement pays nothing).
    if (!CheckCanOverOutFoodOrder() || OutFoodSecondsLeft() <= 0) return false;
    // The order has passed all checks, so from here it is taken and paid in full. The time test
    // above also covers the gap between the deadline and the tick that clears the order.
    LocalData& r = Record();
    const OutFoodOrderUseData rec = curOutFoodUse;
    TakeFromWarehouse(rec.foodList);
    GameTaskMgr::Instance()->ProgressMainTask(kMainTaskOutFood, 1);
    r.dailyTask_outFoodOrderNum = SaturatingIntAdd(r.dailyTask_outFoodOrderNum, 1);
    SDKMgr::Instance()->order(kOrderEventOutFood);
    // The slot is closed and the wait started before the gold is added, so a second submit finds
    // no open order.
    r.outFoodOrderId = 0;
    r.outFoodOrderOverTime = NumberUtil::GetCurTimeSeconds();
    curOutFoodUse = OutFoodOrderUseData{};
    // Widened multiplication that pins at the limit: rate 2 with a reward of 130 pays 260, and a
    // negative product pays nothing.
    Root().AddGold(std::max<int64_t>(0, SaturatingMul(rewardRate, rec.benefit)));
    Notices::Get().rewardAnim.Invoke(2);
    GameControl::Instance()->AddSaveBankExp(kOutFoodBankExp);
    GameRoot::Instance()->NotifyCurrencyChanged();
    outFoodChanged.Invoke();
    return true;
}

// ---- the record ----

void OrderMgr::NewGame(LocalData& r, const Data&) {
    // A time far in the past makes the waits measured from it count as over. Slots start open, and
    // the -1 gives the first boss slot the fixed opening order that RestoreBossOrders builds.
    const int64_t longAgo = NumberUtil::LongAgo();
    r.orderIdList.assign(kSlots, 1);
    r.lastOrderOverTime = longAgo;
    r.outFoodOrderCreatTime = longAgo;
    r.bossOrderIdList = {-1, 1, 1, 1, 1, 1};
    r.maxBossOrderId = 6;
    r.bossOrderOverTime.assign(kBossSlots, longAgo);
    r.todayBossOrderBoxOverState.assign(kBossChests, 0);
}

void OrderMgr::Repair(LocalData& r, const Data&) {
    // An older record kept more slots; lists of the wrong length would be read past their end.
    if (r.orderIdList.size() >= 10 || r.orderIdList.size() != static_cast<size_t>(kSlots)) r.orderIdList.assign(kSlots, 1);
    // Resizing keeps the entries that are there; added boss slots start open, and added times lie
    // far back so they cause no wait.
    if (r.bossOrderIdList.size() != static_cast<size_t>(kBossSlots)) r.bossOrderIdList.resize(kBossSlots, 1);
    if (r.bossOrderOverTime.size() != static_cast<size_t>(kBossSlots))
        r.bossOrderOverTime.resize(kBossSlots, NumberUtil::LongAgo());
    if (r.todayBossOrderBoxOverState.size() != static_cast<size_t>(kBossChests))
        r.todayBossOrderBoxOverState.resize(kBossChests, 0);
}

void OrderMgr::DailyReset(LocalData& r, const Data&) {
    // Finished slots are counted again, so a cycle finished across midnight can still be settled.
    r.curCdOrderOverNum = static_cast<int32_t>(std::count(r.orderIdList.begin(), r.orderIdList.end(), 0));
    // Only daily counters and chest marks are cleared here; open orders, boss refill times and the
    // takeaway carry on over the day change.
    r.curCdOrderBenefit = 0;
    r.TodayOrderOverTimes = 0;
    r.todayBossOrderOverNum = 0;
    std::fill(r.todayBossOrderBoxOverState.begin(), r.todayBossOrderBoxOverState.end(), 0);
}
