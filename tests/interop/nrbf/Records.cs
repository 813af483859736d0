// The game's records as the reference runtime sees them: same class names, field names, types and order.
using System;
using System.Collections.Generic;

[Serializable]
public class AdvCollect {
    public int id;
    public int adv_num;
    public int benefitType;
    public int benefitNum;
}

[Serializable]
public class AdvFood {
    public int fid;
    public string name;
    public string foods;
    public string sw_res;
    public int package;
    public string reward;
}

[Serializable]
public class AdvFoodSet {
    public int package;
    public string package_name;
    public string reward;
    public int movie;
    public string desc;
}

[Serializable]
public class Bath {
    public int id;
    public string sp_res;
    public string name;
    public int unlock1;
    public int unlock2;
    public int unlock3;
    public int unlock4;
    public int unlock5;
    public int unlock6;
    public int unlock7;
    public int unlock8;
    public int unlock9;
    public int unlock10;
    public int cheerful_up;
    public int consumelv;
    public float factor;
    public float output;
    public int map;
    public string des;
}

[Serializable]
public class BossOrder {
    public int id;
    public string task_1;
    public string task_2;
    public string task_3;
    public string task_4;
    public float addreward;
    public float addreward_chance;
    public int task_chance;
    public int cf_id;
}

[Serializable]
public class CheerfulRange {
    public int id;
    public int condition;
    public int rewardType;
    public int times;
}

[Serializable]
public class Data {
    public List<Order> orderBaseDatas;
    public List<Drop> dropBaseDatas;
    public List<Bath> bathBaseDatas;
    public List<Food> foodBaseDatas;
    public List<Flow> flowBaseDatas;
    public List<GameTask> gameTaskBaseDatas;
    public List<SevenDay> sevenDayBaseDatas;
    public List<GameEvent> gameEventBaseDatas;
    public List<GameCards> gameCardsBaseDatas;
    public List<Staff> staffBaseDatas;
    public List<WorkPlace> workPlaceBaseDatas;
    public List<OutfoodOrder> outfoodOrderBaseDatas;
    public List<BossOrder> bossOrderBaseDatas;
    public List<AdvFood> advFoodBaseDatas;
    public List<AdvCollect> advCollectBaseDatas;
    public List<Shop> shopBaseDatas;
    public List<ShopTurn> shopTurnsBaseDatas;
    public List<OnlineRewards> onlineRewardsBaseDatas;
    public List<OrderRange> orderRangesBaseDatas;
    public List<CheerfulRange> cheerfulRangesBaseDatas;
    public List<AdvFoodSet> advFoodSetsBaseDatas;
}

[Serializable]
public class Drop {
    public int id;
    public string name;
    public string res;
}

[Serializable]
public class Flow {
    public int id;
    public string name;
    public int time_init;
    public float time_inter;
    public string consume;
    public string unlock;
    public string creatNum;
    public string seatNum;
    public string placeId;
}

[Serializable]
public class Food {
    public int fid;
    public string name;
    public float time;
    public int flow;
    public int unlock;
    public string sw_res;
    public int benefit;
}

[Serializable]
public class GameCards {
    public int card_id;
    public int unlocsoft;
    public string name;
    public string tips;
    public string unlock;
    public int unlock_exp;
    public int reward;
    public float value;
    public string res;
    public int decide;
    public string condition;
}

[Serializable]
public class GameEvent {
    public int id;
    public string name;
    public string description;
    public int type;
    public string taskDesc;
    public int changeType;
    public int changeNum;
    public string giveUpDesc;
    public string adDesc;
    public string icImgRes;
    public string aim;
}

[Serializable]
public class GameTask {
    public int id;
    public string tips;
    public int type;
    public string value;
    public string reward;
}

[Serializable]
public class OnlineRewards {
    public int id;
    public int times;
    public int reward_type;
    public int reward_num;
}

[Serializable]
public class Order {
    public int id;
    public string task_1;
    public string task_2;
    public string task_3;
}

[Serializable]
public class OrderRange {
    public int cf_id;
    public int cheerful_range;
}

[Serializable]
public class OutfoodOrder {
    public int id;
    public string task_1;
    public string task_2;
    public string task_3;
    public string task_4;
    public int cf_id;
}

[Serializable]
public class SevenDay {
    public int day_id;
    public string reward;
}

[Serializable]
public class Shop {
    public int id;
    public string reward;
    public string price;
    public int site;
    public string desc;
    public string desc_text;
}

[Serializable]
public class ShopTurn {
    public int id;
    public string reward;
    public int chance;
    public string tips;
}

[Serializable]
public class Staff {
    public int id;
    public string name;
    public string rank;
    public string skill_desc;
    public int level;
    public int star_up;
    public int type;
    public string value;
    public int levelup_exp;
    public string starup_exp;
    public string star_goldConsume;
    public string res;
    public int staff_source;
}

[Serializable]
public class WorkPlace {
    public int id;
    public int type;
    public int pos;
    public int limit;
    public string name;
    public int workId;
    public string desc;
}

[Serializable]
public class LocalData {
    public int version;
    public int diamond;
    public bool manhuaShow;
    public int tempDiamond;
    public float goldSpeed;
    public int rareDiamond;
    public int shop_Grade;
    public int adTimes;
    public int gradeOverTimes;
    public long gold;
    public int soft;
    public int todayOnlineTimes;
    public List<int> todayOnlineGetRecordList;
    public List<int> passGetRecordList;
    public int relaxAdd;
    public int curCdOrderOverNum;
    public int curCdOrderBenefit;
    public int mainTaskId;
    public int mainTaskProValue;
    public List<int> dailyTaskState;
    public List<bool> dailyBoxRewardState;
    public long lastOrderOverTime;
    public long lastLoginTime;
    public long lastShop_goldGetTime;
    public long lastShop_diamondGetTime;
    public long lastShop_refreshTime;
    public int shop_zhuanpanTimes;
    public Dictionary<int, int> shop_toolBuyNumList;
    public Dictionary<int, int> shop_grade_exchangeList;
    public int Shop_refreshTimes;
    public int TodayOrderOverTimes;
    public bool OverOrderGuide;
    public Dictionary<int, int> wareHouseData;
    public Dictionary<int, ToolData> gameToolsData;
    public List<int> orderIdList;
    public RelaxationSaveData relaxationData;
    public int maxRelationMapID;
    public List<CreatingObjState> creatingStateList;
    public int guideStep;
    public int sevenDaySign;
    public long lastSignTime;
    public int todayAdTimes;
    public long lastOfflineTime;
    public long lastAutoGetStartTime;
    public long lastSuperAddSpeedStarTime;
    public long lastQuickCreatStarTime;
    public long lastDafengshouStarTime;
    public int adGoldLimit;
    public int adDiamondLimit;
    public int gameEventTimes;
    public long gameEventlastTriggerTime;
    public Dictionary<int, int> cardSaveDic;
    public long lastSingleDrawCardTime;
    public Dictionary<int, WorkerSaveData> workerList;
    public int workerRecuTimes;
    public long outFoodOrderCreatTime;
    public long outFoodOrderOverTime;
    public int outFoodOrderId;
    public int lastOutFoodOrderId;
    public List<int> bossOrderIdList;
    public int maxBossOrderId;
    public List<long> bossOrderOverTime;
    public int todayBossOrderOverNum;
    public List<int> todayBossOrderBoxOverState;
    public List<int> skillGetIdList;
    public int dailyTask_bossOrderNum;
    public int dailyTask_outFoodOrderNum;
    public int dailyTask_recuriteNum;
    public int dailyTask_upLevelWorkerNum;
    public int dailyTask_overEventNum;
    public int dailyTask_creatFoodNum;
    public int dailyTask_upLevelRelaxNum;
    public int event_remainReward;
    public int event_remainTimes;
    public Dictionary<int, int> maxFoodHandBookStateDic;
    public Dictionary<int, int> maxFoodGroupStateDic;
}

[Serializable]
public class CreatingObjState {
    public Dictionary<int, CreatingSeatState> seatsDic;
    public int level;
}

[Serializable]
public class CreatingSeatState {
    public int aimFoodId;
    public long startTime;
    public int num;
    public int needTime;
}

[Serializable]
public class WorkerSaveData {
    public int id;
    public int starLevel;
    public int level;
    public int wokerPlaceId;
}

[Serializable]
public class RelaxationSaveData {
    public Dictionary<int, List<int>> levelData;
}

[Serializable]
public class ToolData {
    public int id;
    public Drop dropData;
    public int num;
    public bool isUsing;
    public bool isConsume;
}
