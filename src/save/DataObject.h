#pragma once
#include <string>

// Key names of the values kept in the key-value store rather than in the save record.
struct DataObject {
    static inline const std::string SAVE_DAILYTASK_2 = "SAVE_DAILYTASK_2_";
    static inline const std::string SAVE_DAILYTASK_3 = "SAVE_DAILYTASK_3_";
    static inline const std::string Setting_music = "SETTING_MUSIC";
    static inline const std::string Setting_effect = "SETTING_EFFECT";
    static inline const std::string HandBookWorker = "HANDBOOKWORKER_";  // + staff id
    static inline const std::string SaveBankExp = "SAVEBANKEXP";
    static inline const std::string SaveBankTimes = "SAVEBANKTIMES";
    static inline const std::string SaveBankGold = "SAVEBANKGOLD";
    static inline const std::string ZhuanPanTimes = "ZHUANPANTIMES";
    static inline const std::string ZhuanPanFreeTimes = "ZHUANPANFREETIMES";
    static inline const std::string ZhuanpanCdTime = "ZHUANPANCDTIME";
    static inline const std::string ZhuanpanRate = "ZHUANPANRATE";
    static inline const std::string GuideGetDiamond = "GUIDEGETDIAMOND";
    static inline const std::string MaxOrderCreatTime = "MAXORDERCREATTIME";  // + slot 0..5
    // The random event on offer in each slot and when it came, so it outlives a restart.
    static inline const std::string EventBathId = "EVENTBATHID";
    static inline const std::string EventBathTime = "EVENTBATHTIME";
    static inline const std::string EventCreatId = "EVENTCREATID";
    static inline const std::string EventCreatTime = "EVENTCREATTIME";
    // The daily reset's days (day numbers of local dates): the one last reset, and the latest ever
    // reset, which never resets a second time.
    static inline const std::string DailyResetDay = "DAILYRESETDAY";
    static inline const std::string LatestResetDay = "LATESTRESETDAY";
    // The day of a daily reset whose store half is written and whose record half may not be yet
    // (present only between the two writes; a start that finds it finishes the reset).
    static inline const std::string DailyResetUnfinished = "DAILYRESETUNFINISHED";
    // Texts: the last second of play before the clock was found set back behind it, and by how many
    // seconds the clock went back (the stamps of play behind it are that early).
    static inline const std::string LatestPlayTime = "LATESTPLAYTIME";
    static inline const std::string ClockBackBy = "CLOCKBACKBY";
};
