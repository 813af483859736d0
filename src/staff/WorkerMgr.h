#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Game/Model/KeyValue.h"
#include "Scripts/Game/Model/Staff.h"
#include "Scripts/Game/Model/WorkPlace.h"
#include "base/MonoSingleton.h"
#include "core/GameRules.h"
#include "engine/Request.h"
#include "save/OrderedMap.h"
#include "save/WorkerSaveData.h"
#include "staff/WorkerUseData.h"

struct Data;
struct LocalData;

// Where a worker can be: idle, at a production line's place, at a bathhouse place. The values match
// WorkPlace.type, and an idle worker's place id is 0.
enum class WorkerPlace { stay = 0, creatLine = 1, relax = 2 };

// Everything about staff: the descriptions built from the Staff rows, the roster kept in the save
// record (workerList), the work places open now, and the rules for drawing, levelling, starring,
// dispatching and the benefits a dispatched worker gives.
//
// Benefit kinds: 1 bathhouse income, 2 dish price, 3 production time (negative = faster), 4 decoration
// price, 5 dishes per batch. Kinds 2, 3 and 5 count at production places, 1 and 4 at bathhouse places.
class WorkerMgr : public MonoSingleton<WorkerMgr> {
public:
    // What a refused level-up or star-up lacks: the screens offer the way to get more.
    enum class Shortage { Gold, Diamonds };
    engine::Request<void(Shortage what)> shortage{"WorkerMgr.shortage"};
    // The staff panel on its management tab (the main task's "go" for staff levelling).
    engine::Request<void()> openManage{"WorkerMgr.openManage"};
    static void OpenWorkerManage() { Instance()->openManage(); }

    static constexpr int32_t kExpBookToolId = 8;         // gameToolsData entry of the experience books
    static constexpr int32_t kFirstDrawWorkerId = 1005;  // every new player's first draw
    static constexpr int32_t kDrawRange = 1000;          // a draw rolls 0 .. 999
    static constexpr int32_t kPityDraws = 40;            // the 40th draw after the last UR is a UR
    static constexpr int32_t kBooksPerRankLevel = 5;     // a duplicate gives 5 books per rank level
    static constexpr int32_t kNoStarMaxLevel = 10;       // rank N has no stars and stops at 10
    static constexpr int32_t kGoldPopSoft = 23;          // below this happiness a gold shortage is silent
    static constexpr int32_t kUpLevelTaskType = 26;      // main task: level staff up
    static constexpr int32_t kRecruitTaskType = 27;      // main task: recruit
    static constexpr const char* kNoRankError = "出错了，这个等级不存在，再看看表";
    static constexpr const char* kDuplicateTip = "重复获取的员工自动转换为经验书";

    OrderedMap<int32_t, WorkerUseData> workerUseDataDic;
    std::vector<WorkPlace> workerPlaceList;
    std::vector<int32_t> sortWorkerList;
    std::vector<int32_t> sortWorksByBenefitList;
    std::vector<int32_t> baseZhuanpanWorkerIdList{108, 111, 1006, 1007, 6};

    // The staff share of the save record's life (its daily counters belong to the task manager).
    static void NewGame(LocalData& record, const Data& tables);
    static void Repair(LocalData& record, const Data& tables);

    // Acquisition. GetWoker adds a new worker (true) or turns a duplicate into experience books.
    bool GetWoker(int32_t wokerId);
    int32_t GetSingleWorker(bool& isNew);
    // (staff id, 1 when new at that moment) per draw, in draw order.
    std::vector<KeyValue> GetMutilWorker(int32_t times);
    // The free single draw of recruitment, once every 15 minutes: the cool-down is a stamp in the
    // record, so it runs while the game is closed. Ready also needs recruitment open (happiness).
    static constexpr int32_t kFreeDrawCd = 900;
    static int64_t FreeDrawSecondsLeft();
    static bool FreeDrawReady();
    // Draws the free single draw (reported, its stamp saved); false, nothing drawn, while it cools
    // down.
    bool DrawFree(int32_t& drawn, bool& isNew);

    // The handbook's gift: diamonds once per owned member, its flag in the key-value store.
    static constexpr int32_t kHandBookGiftDiamonds = 5;
    static std::string HandBookGiftKey(int32_t id);
    static bool HandBookGiftWaiting(int32_t id);  // owned and not yet given
    enum class GiftClaim { Paid, NotWaiting, NotSaved };
    // The flag reaches the disk before the diamonds are paid, so the gift is never paid twice; a
    // flag that cannot be written pays nothing (NotSaved).
    GiftClaim ClaimHandBookGift(int32_t id);
    // The grant operation's staff handler: a staff reward from the roulette, the shop, sign-in or
    // master-chef groups. False (nothing given) for an id outside the staff table.
    static bool GrantStaff(int32_t staffId);
    // A roulette staff member the player lacks, or 0 when every one is owned. Grants nothing.
    int32_t GetZhuanPanWorker();

    // Progression.
    int32_t GetUpLevelConsumeById(int32_t workerId);
    void UpLevelWorker(int32_t workerId);
    // The worker is at the level cap of its current star.
    bool ShowUpStar(const WorkerSaveData& woker);
    void UpStarWorker(int32_t wokerId);
    // Every star earned: neither levels nor stars can be bought any more.
    bool IsComplete(const WorkerSaveData& woker);

    // Benefits.
    float GetBenefitNumById(int32_t workerId);
    bool CheckBenefitType(int32_t placeId, int32_t wokerBenefitType);
    float GetBenefitByWorkerId(int32_t wokerId);
    float GetAddDiamondBenefitByWoker();
    float GetAddPriceBenefitByFoodId(int32_t foodId);
    float GetReduceGoldConsumeBenefitByWoker(int32_t pos);
    // Single-precision sum of GetBenefitByWorkerId over the workers of `benefitType` at the places of
    // production line `flowId` (kind 3: production time, kind 5: dishes per batch).
    float GetLineBenefitByType(int32_t flowId, int32_t benefitType);

    // Places and dispatch.
    void RefreshWorkPlaceList();
    const Staff* GetWorkerByPlace(int32_t placeNumId);
    void DispatchWorker(int32_t placeNumId, int32_t wokerId);
    OrderedMap<int32_t, WorkerSaveData>& GetAllEnableWorkers();

    // Lists and counts.
    void SortSaveList();
    void SortWorksByBenefitNum(int32_t benefitType);
    int32_t GetAimLevelWorkerNum(int32_t level);
    bool CheckWorkerNumByRankAndLevel(int32_t num, int32_t rank, int32_t level);
    static int32_t GetRankLevel(const std::string& rank);

    // The description of a staff id; null for an id that is not in the staff table.
    const WorkerUseData* GetUseData(int32_t id) const;
    // The roster entry of a staff id; null when not owned.
    WorkerSaveData* GetSaveData(int32_t id);
    // The WorkPlace row of a place id; null when there is none.
    const WorkPlace* GetPlace(int32_t placeId) const;
    // The ids of the places of production line `flowId`, in table text order.
    std::vector<int32_t> GetLinePlaceIds(int32_t flowId) const;
    // "+0.140" for kind 5, "+14.000%" for the others. Production-time benefits are negative (they
    // take time off), so they read as the share of time saved: -0.0025 is "缩短0.250%".
    static std::string BenefitText(int32_t benefitType, float benefit);


    // Builds the descriptions from the loaded tables (done when the manager is created).
    void BuildUseData();

protected:
    void Awake() override;
    void Start() override;
};
