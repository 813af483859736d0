/*
 * Builds game tables and save states from fixed formulas, so the same arguments give the same
 * records on every run. The builders form a chain: Tables supplies the food and drop rows from
 * which NewGame fills its maps, and LateGame starts from NewGame's result and raises or adds to
 * it. A change in an early step therefore reaches the later ones. Rows stands apart as a minimal
 * root object.
 */
#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include "Scripts/Game/Model/Data.h"
#include "save/LocalData.h"

// Records of realistic shape for the codec's tests, benchmark and fuzz seeds.
namespace nrbfsamples {

// The arguments scale only the food and staff tables; the other tables have fixed sizes.
inline Data Tables(int dishes = 30, int staff = 40) {
    Data d;
    const char* const names[] = {"钻石",     "金币",   "体力",   "加速卡", "双倍卡",
                                 "超级加速", "大丰收", "经验书", "菜品",   "积分"};
    // The bound must not exceed the ten entries of names, which is indexed from i - 1.
    for (int i = 1; i <= 10; ++i) d.dropBaseDatas.push_back({i, names[i - 1], "icon_" + std::to_string(i)});
    for (int i = 1; i <= dishes; ++i) {
        Food f;
        // Ids start at 101, so the default 30 dishes run to 130. The order texts below and the
        // seats in LateGame use ids from this range.
        f.fid = 100 + i;
        f.name = "小笼包" + std::to_string(i);
        f.time = 1.5f * static_cast<float>(i);
        // Cycles through 1 to 3, the ids given to the flow rows below: dish 1 gets 2, dish 2 gets
        // 3, dish 3 gets 1.
        f.flow = 1 + i % 3;
        f.unlock = i / 3;
        f.sw_res = "food_" + std::to_string(100 + i);
        f.benefit = 10 * i;
        d.foodBaseDatas.push_back(f);
    }
    for (int map = 1; map <= 4; ++map) {
        for (int i = 1; i <= 10; ++i) {
            Bath b;
            // Unique because i stays below 100: map 1 has 101 to 110, map 4 has 401 to 410.
            b.id = map * 100 + i;
            b.sp_res = "bath_" + std::to_string(b.id);
            b.name = "浴池装饰" + std::to_string(i);
            b.unlock1 = map * 10;
            b.unlock10 = map * 10 + 9;
            b.cheerful_up = 1;
            b.consumelv = 100 * i;
            b.factor = 1.15f;
            b.output = 0.5f * static_cast<float>(i);
            b.map = map;
            d.bathBaseDatas.push_back(b);
        }
    }
    for (int i = 1; i <= 3; ++i) {
        Flow f;
        f.id = i;
        f.name = "生产线" + std::to_string(i);
        f.time_init = 2;
        f.time_inter = 0.9f;
        f.consume = "100,1000,10000,100000,1000000";
        f.unlock = "0,5,10,20,40";
        f.creatNum = "1,2,3,4,5";
        f.seatNum = "1,2,3,4,5";
        f.placeId = "1,2";
        d.flowBaseDatas.push_back(f);
    }
    for (int i = 1; i <= staff; ++i) {
        Staff s;
        s.id = i;
        s.name = "员工" + std::to_string(i);
        // Multiples of 3 are tested first, so 6 is "UR" and not "SR"; of the rest, odd ids get
        // "SSR" and even ids "SR".
        s.rank = i % 3 == 0 ? "UR" : (i % 2 ? "SSR" : "SR");
        s.skill_desc = "提升生产速度";
        s.level = 100;
        s.star_up = 20;
        s.type = 1 + i % 5;
        s.value = "0.01,0.02,0.03,0.04,0.05";
        s.levelup_exp = 50;
        s.starup_exp = "10,20,30,40,50";
        s.star_goldConsume = "1000,2000,3000,4000,5000";
        s.res = "staff_" + std::to_string(i);
        s.staff_source = i % 4 ? 1 : 0;
        d.staffBaseDatas.push_back(s);
    }
    for (int i = 1; i <= 12; ++i) {
        GameTask t;
        t.id = i;
        t.tips = "完成任务" + std::to_string(i);
        t.type = i;
        t.value = "0," + std::to_string(i);
        t.reward = "1,5";
        d.gameTaskBaseDatas.push_back(t);
    }
    for (int i = 1; i <= 20; ++i) {
        Order o;
        o.id = i;
        o.task_1 = "101,2-102,1;103,3";
        o.task_2 = "104,2";
        // Null, not empty: the two are distinct values and both have to survive a round trip.
        o.task_3 = NString::Null();
        d.orderBaseDatas.push_back(o);
    }
    for (int i = 1; i <= 10; ++i) d.onlineRewardsBaseDatas.push_back({i, 5 * i, 1 + i % 2, 10 * i});
    for (int i = 1; i <= 8; ++i) d.orderRangesBaseDatas.push_back({i, 10 * i});
    return d;
}

// A list of rows as the root: the smallest file with a list of records.
struct Rows {
    static constexpr const char* kTypeName = "Rows";
    std::vector<Drop> rows;
    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("rows", self.rows);
    }
    friend bool operator==(const Rows&, const Rows&) = default;
};

// A save as a new game leaves it: the shape the game writes on its first run.
inline LocalData NewGame(const Data& tables) {
    LocalData d;
    d.rareDiamond = 10;
    d.gold = 5000;
    d.mainTaskId = 1001;
    // Parentheses matter here: this is ten zeros, while braces would make a two-element list of 10
    // and 0.
    d.todayOnlineGetRecordList = std::vector<int32_t>(10, 0);
    d.passGetRecordList = std::vector<int32_t>(10, 0);
    d.dailyTaskState = std::vector<int32_t>(12, 0);
    d.dailyBoxRewardState = std::vector<bool>(3, false);
    d.lastOrderOverTime = 1640966400;
    d.lastLoginTime = 1700000000;
    for (const Food& f : tables.foodBaseDatas) d.wareHouseData.Add(f.fid, 0);
    // Each tool carries its own drop row as a nested record beside the id.
    for (const Drop& r : tables.dropBaseDatas) d.gameToolsData.Add(r.id, ToolData{r.id, r, 0, false, false});
    d.orderIdList = std::vector<int32_t>(6, 1);
    for (int map = 1; map <= 3; ++map) d.relaxationData.levelData.Add(map, std::vector<int32_t>(10, 0));
    d.maxRelationMapID = 1;
    for (int line = 0; line < 3; ++line) {
        CreatingObjState c;
        c.level = line == 0 ? 1 : 0;
        // Lines at level 0 get their five seats too, each with a default state.
        for (int seat = 1; seat <= 5; ++seat) c.seatsDic.Add(seat, {});
        d.creatingStateList.push_back(c);
    }
    d.lastSignTime = 1640966400;
    d.lastOfflineTime = 1700000000;
    // Six entries, in step with maxBossOrderId and the six times below.
    d.bossOrderIdList = {-1, 1, 1, 1, 1, 1};
    d.maxBossOrderId = 6;
    d.bossOrderOverTime = std::vector<int64_t>(6, 1640966400);
    d.todayBossOrderBoxOverState = std::vector<int32_t>(5, 0);
    return d;
}

// Far into the game: four maps of ten decorations, forty staff, a full warehouse, every boost item.
inline LocalData LateGame(const Data& tables) {
    LocalData d = NewGame(tables);
    // 3074457345618258602, a value with no zero byte among its eight, so a lost or swapped half
    // would show.
    d.gold = std::numeric_limits<int64_t>::max() / 3;
    d.soft = 180;
    d.goldSpeed = 123456.75f;
    d.guideStep = 100;
    // NewGame stops at map 3; the fourth must be added before the loop below so that it gets
    // levels too.
    d.relaxationData.levelData.Add(4, std::vector<int32_t>(10, 0));
    // Levels stay within 0 to 10: map 1 starts at 3, reaches 10 at index 7 and wraps to 0 at index
    // 8.
    for (auto& [map, levels] : d.relaxationData.levelData)
        for (size_t i = 0; i < levels.size(); ++i) levels[i] = static_cast<int32_t>((map * 3 + i) % 11);
    d.maxRelationMapID = 4;
    int n = 0;
    // Counts follow the map's iteration order: 50, 63, 76 and so on.
    for (auto& [fid, count] : d.wareHouseData) count = 50 + 13 * n++;
    for (auto& [id, tool] : d.gameToolsData) tool.num = id * 7;
    // Always forty workers, whatever staff count Tables was given.
    for (int i = 1; i <= 40; ++i) d.workerList.Add(i, WorkerSaveData{i, i % 5, 10 + i, i % 7});
    for (auto& line : d.creatingStateList) {
        line.level = 10;
        // Seat 1 gets food 102 and seat 5 gets 106, so tables built with fewer than six dishes
        // would lack some of these ids.
        for (auto& [seat, s] : line.seatsDic) s = CreatingSeatState{101 + seat, 1700000000 + seat, 5, 300};
    }
    d.shop_toolBuyNumList = OrderedMap<int32_t, int32_t>{{0, 10}, {1, 9}, {2, 8}, {3, 7}, {4, 6}, {5, 5}};
    d.shop_grade_exchangeList = OrderedMap<int32_t, int32_t>{{20, 0}, {21, 1}, {22, 0}};
    d.skillGetIdList = {1, 2, 3, 4, 5, 6, 7, 8};
    // Both maps have to exist before the loops below reach into them through the arrow operator.
    d.maxFoodHandBookStateDic = OrderedMap<int32_t, int32_t>{};
    d.maxFoodGroupStateDic = OrderedMap<int32_t, int32_t>{};
    for (int i = 0; i < 12; ++i) d.maxFoodHandBookStateDic->Add(500 + i, i % 3);
    for (int i = 0; i < 4; ++i) d.maxFoodGroupStateDic->Add(i + 1, i % 2);
    return d;
}

}  // namespace nrbfsamples
