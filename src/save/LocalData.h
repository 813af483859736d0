/*
 * Gathers the player's progress in one plain value type and lists its fields by name for visitors.
 * A converter calls Fields with a function that receives each name and a reference to its value,
 * then handles nested records, lists and maps by their type. The members and the Fields list are
 * kept by hand in the same order, so a new field needs an entry in both. The record itself checks
 * no ranges and no relations between fields; that is left to the code that fills it.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <vector>
#include "save/CreatingObjState.h"
#include "save/OrderedMap.h"
#include "save/RelaxationSaveData.h"
#include "save/ToolData.h"
#include "save/WorkerSaveData.h"

// All player progress: the one save record. Fields in file order; a std::optional field may be absent (null) in older saves.
struct LocalData {
    // Marks the type as a record for the JSON converter and starts its error paths, as in
    // "LocalData.gold: number out of range".
    static constexpr const char* kTypeName = "LocalData";

    int32_t version = 0;
    int32_t diamond = 0;
    bool manhuaShow = false;
    int32_t tempDiamond = 0;
    // A NaN here makes the record unequal even to its own copy, and the JSON writer refuses NaN
    // and infinity.
    float goldSpeed = 0.0f;
    int32_t rareDiamond = 0;
    int32_t shop_Grade = 0;
    int32_t adTimes = 0;
    int32_t gradeOverTimes = 0;
    // 64 bits wide, unlike the diamond counters: 3000000000 fits here but is out of range for an
    // int32_t field such as diamond.
    int64_t gold = 0;
    int32_t soft = 0;
    int32_t todayOnlineTimes = 0;
    // Null and an empty list are different states: they compare unequal and are written to JSON as
    // null and [].
    std::optional<std::vector<int32_t>> todayOnlineGetRecordList;
    std::optional<std::vector<int32_t>> passGetRecordList;
    int32_t relaxAdd = 0;
    int32_t curCdOrderOverNum = 0;
    int32_t curCdOrderBenefit = 0;
    int32_t mainTaskId = 0;
    int32_t mainTaskProValue = 0;
    std::vector<int32_t> dailyTaskState;
    // std::vector<bool> packs its elements, so indexing a mutable one yields a proxy, not a bool&.
    // Generic code over lists must allow for that.
    std::vector<bool> dailyBoxRewardState;
    int64_t lastOrderOverTime = 0;
    int64_t lastLoginTime = 0;
    int64_t lastShop_goldGetTime = 0;
    int64_t lastShop_diamondGetTime = 0;
    int64_t lastShop_refreshTime = 0;
    int32_t shop_zhuanpanTimes = 0;
    // Test for a value before use; dereferencing an empty optional is undefined. An absent map is
    // not the same as one with no entries.
    std::optional<OrderedMap<int32_t,int32_t>> shop_toolBuyNumList;
    std::optional<OrderedMap<int32_t,int32_t>> shop_grade_exchangeList;
    // The capital S is part of the field name. JSON names are matched exactly, so changing the
    // case makes existing JSON unreadable.
    int32_t Shop_refreshTimes = 0;
    int32_t TodayOrderOverTimes = 0;
    bool OverOrderGuide = false;
    // Order counts in comparison: {1:5, 2:3} and {2:3, 1:5} hold the same entries but are unequal,
    // because OrderedMap compares its entries in sequence.
    OrderedMap<int32_t,int32_t> wareHouseData;
    OrderedMap<int32_t,ToolData> gameToolsData;
    std::vector<int32_t> orderIdList;
    // Held by value, so copying a LocalData copies this record too and the two share nothing.
    RelaxationSaveData relaxationData;
    int32_t maxRelationMapID = 0;
    std::vector<CreatingObjState> creatingStateList;
    int32_t guideStep = 0;
    int32_t sevenDaySign = 0;
    int64_t lastSignTime = 0;
    int32_t todayAdTimes = 0;
    int64_t lastOfflineTime = 0;
    int64_t lastAutoGetStartTime = 0;
    // The spelling "StarTime" is repeated in Fields and is thus part of the stored name, as for
    // the fields after it that end the same way.
    int64_t lastSuperAddSpeedStarTime = 0;
    int64_t lastQuickCreatStarTime = 0;
    int64_t lastDafengshouStarTime = 0;
    int32_t adGoldLimit = 0;
    int32_t adDiamondLimit = 0;
    int32_t gameEventTimes = 0;
    int64_t gameEventlastTriggerTime = 0;
    OrderedMap<int32_t,int32_t> cardSaveDic;
    int64_t lastSingleDrawCardTime = 0;
    // Using [] with an unknown id adds a default worker that would then be saved; use find or
    // contains to look one up.
    OrderedMap<int32_t,WorkerSaveData> workerList;
    int32_t workerRecuTimes = 0;
    int64_t outFoodOrderCreatTime = 0;
    int64_t outFoodOrderOverTime = 0;
    int32_t outFoodOrderId = 0;
    int32_t lastOutFoodOrderId = 0;
    std::vector<int32_t> bossOrderIdList;
    int32_t maxBossOrderId = 0;
    // Nothing in this type ties its length to that of bossOrderIdList, so check both before
    // indexing them together.
    std::vector<int64_t> bossOrderOverTime;
    int32_t todayBossOrderOverNum = 0;
    std::vector<int32_t> todayBossOrderBoxOverState;
    std::vector<int32_t> skillGetIdList;
    int32_t dailyTask_bossOrderNum = 0;
    int32_t dailyTask_outFoodOrderNum = 0;
    int32_t dailyTask_recuriteNum = 0;
    int32_t dailyTask_upLevelWorkerNum = 0;
    int32_t dailyTask_overEventNum = 0;
    int32_t dailyTask_creatFoodNum = 0;
    int32_t dailyTask_upLevelRelaxNum = 0;
    int32_t event_remainReward = 0;
    int32_t event_remainTimes = 0;
    std::optional<OrderedMap<int32_t,int32_t>> maxFoodHandBookStateDic;
    std::optional<OrderedMap<int32_t,int32_t>> maxFoodGroupStateDic;

    // Self is deduced as const LocalData when writing and as LocalData when reading, so one list
    // serves both directions. The visitor sees each field's real type and can choose its handling
    // at compile time.
    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("version", self.version);
        v("diamond", self.diamond);
        v("manhuaShow", self.manhuaShow);
        v("tempDiamond", self.tempDiamond);
        v("goldSpeed", self.goldSpeed);
        v("rareDiamond", self.rareDiamond);
        v("shop_Grade", self.shop_Grade);
        v("adTimes", self.adTimes);
        v("gradeOverTimes", self.gradeOverTimes);
        v("gold", self.gold);
        v("soft", self.soft);
        v("todayOnlineTimes", self.todayOnlineTimes);
        // Optional fields are visited even when null, so their names still appear in JSON. The
        // strict reader needs that: it accepts null but not a missing name.
        v("todayOnlineGetRecordList", self.todayOnlineGetRecordList);
        v("passGetRecordList", self.passGetRecordList);
        v("relaxAdd", self.relaxAdd);
        v("curCdOrderOverNum", self.curCdOrderOverNum);
        v("curCdOrderBenefit", self.curCdOrderBenefit);
        v("mainTaskId", self.mainTaskId);
        v("mainTaskProValue", self.mainTaskProValue);
        v("dailyTaskState", self.dailyTaskState);
        v("dailyBoxRewardState", self.dailyBoxRewardState);
        v("lastOrderOverTime", self.lastOrderOverTime);
        v("lastLoginTime", self.lastLoginTime);
        v("lastShop_goldGetTime", self.lastShop_goldGetTime);
        v("lastShop_diamondGetTime", self.lastShop_diamondGetTime);
        v("lastShop_refreshTime", self.lastShop_refreshTime);
        v("shop_zhuanpanTimes", self.shop_zhuanpanTimes);
        v("shop_toolBuyNumList", self.shop_toolBuyNumList);
        v("shop_grade_exchangeList", self.shop_grade_exchangeList);
        v("Shop_refreshTimes", self.Shop_refreshTimes);
        v("TodayOrderOverTimes", self.TodayOrderOverTimes);
        v("OverOrderGuide", self.OverOrderGuide);
        v("wareHouseData", self.wareHouseData);
        v("gameToolsData", self.gameToolsData);
        v("orderIdList", self.orderIdList);
        v("relaxationData", self.relaxationData);
        v("maxRelationMapID", self.maxRelationMapID);
        v("creatingStateList", self.creatingStateList);
        v("guideStep", self.guideStep);
        v("sevenDaySign", self.sevenDaySign);
        v("lastSignTime", self.lastSignTime);
        v("todayAdTimes", self.todayAdTimes);
        v("lastOfflineTime", self.lastOfflineTime);
        v("lastAutoGetStartTime", self.lastAutoGetStartTime);
        v("lastSuperAddSpeedStarTime", self.lastSuperAddSpeedStarTime);
        v("lastQuickCreatStarTime", self.lastQuickCreatStarTime);
        v("lastDafengshouStarTime", self.lastDafengshouStarTime);
        v("adGoldLimit", self.adGoldLimit);
        v("adDiamondLimit", self.adDiamondLimit);
        v("gameEventTimes", self.gameEventTimes);
        v("gameEventlastTriggerTime", self.gameEventlastTriggerTime);
        v("cardSaveDic", self.cardSaveDic);
        v("lastSingleDrawCardTime", self.lastSingleDrawCardTime);
        v("workerList", self.workerList);
        v("workerRecuTimes", self.workerRecuTimes);
        v("outFoodOrderCreatTime", self.outFoodOrderCreatTime);
        v("outFoodOrderOverTime", self.outFoodOrderOverTime);
        v("outFoodOrderId", self.outFoodOrderId);
        v("lastOutFoodOrderId", self.lastOutFoodOrderId);
        v("bossOrderIdList", self.bossOrderIdList);
        v("maxBossOrderId", self.maxBossOrderId);
        v("bossOrderOverTime", self.bossOrderOverTime);
        v("todayBossOrderOverNum", self.todayBossOrderOverNum);
        v("todayBossOrderBoxOverState", self.todayBossOrderBoxOverState);
        v("skillGetIdList", self.skillGetIdList);
        v("dailyTask_bossOrderNum", self.dailyTask_bossOrderNum);
        v("dailyTask_outFoodOrderNum", self.dailyTask_outFoodOrderNum);
        v("dailyTask_recuriteNum", self.dailyTask_recuriteNum);
        v("dailyTask_upLevelWorkerNum", self.dailyTask_upLevelWorkerNum);
        v("dailyTask_overEventNum", self.dailyTask_overEventNum);
        v("dailyTask_creatFoodNum", self.dailyTask_creatFoodNum);
        v("dailyTask_upLevelRelaxNum", self.dailyTask_upLevelRelaxNum);
        v("event_remainReward", self.event_remainReward);
        v("event_remainTimes", self.event_remainTimes);
        v("maxFoodHandBookStateDic", self.maxFoodHandBookStateDic);
        v("maxFoodGroupStateDic", self.maxFoodGroupStateDic);
    }

    // Compares the members directly and not through Fields, so a member left out of Fields still
    // counts here, and a record read back could then differ from the one written.
    friend bool operator==(const LocalData&, const LocalData&) = default;
};
