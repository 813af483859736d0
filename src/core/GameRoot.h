#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/ConfigMgr.h"
#include "Scripts/Game/Model/Data.h"
#include "core/FoodUseData.h"
#include "save/LocalData.h"
#include "core/MonoBase.h"
#include "base/MonoSingleton.h"
#include "save/OrderedMap.h"
#include "engine/Object.h"
#include "engine/Signal.h"

// A table that cannot be turned into the game's lookup maps (a duplicate key and the like).
struct GameDataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The first object of the game and the last to go: owns the tables with their lookup maps, the one
// live save record and the developer settings, runs the start-up, and offers the currency operations.
class GameRoot : public MonoSingleton<GameRoot> {
public:
    enum class StartState { NotStarted, RequestingTables, TablesLoaded, RecordReady, Failed };

    std::vector<engine::Handle<MonoBase>> monoBases;
    OrderedMap<int32_t, std::vector<Food>> foodDicData;
    OrderedMap<int32_t, FoodUseData> foodBaseDic;
    OrderedMap<int32_t, std::vector<Bath>> bathDicData;
    OrderedMap<int32_t, AdvCollect> advCollectDataDic;
    OrderedMap<int32_t, GameCards> skillCardsDicData;
    OrderedMap<std::string, std::vector<int32_t>> staffDicGroupByType;
    OrderedMap<int32_t, Staff> staffDicData;
    std::optional<LocalData> data;
    ConfigMgr configMgr;
    std::optional<Data> excelData;
    // The engine's Start runs the start-up; tools and tests that drive the steps themselves turn it off.
    bool autoStartup = true;
    // Runs while the table file loads; the app fills the resource index here. Empty for tools and
    // tests that need no resources.
    std::function<void()> preload;

    LocalData& localData() { return *data; }
    const Data& ExcelData() const { return *excelData; }

    // Registry of MonoBase components.
    void OnRegiest(MonoBase* mono);
    void OnRemove(MonoBase* mono);
    void CheckMonos();
    void Sort();
    void OnSendMessage(const std::string& name, const std::vector<std::any>& message);

    // Start-up. RunStartup does every step in order and is what the engine's Start calls; the steps
    // are public so tools and tests can run them one by one.
    void RunStartup();
    void ReadExcelData();
    // Hands a completed table request to its continuation (OnExcelLoaded); nothing when none is pending.
    void FinishExcelRequest();
    // The continuation of the table request: bytes read, or the request's error text.
    void OnExcelLoaded(std::span<const uint8_t> bytes, const std::string& requestError);
    void InitGameData();
    void ReadLocalData();
    void InitLocalData();
    void CheckVersion();
    // The daily reset, written at once (tools and tests); the game runs it through RunDailyResetIfDue.
    void ResetLocalData();
    // Every stamp of the record and the store ahead of the device clock comes back to now (and one
    // before 1970 to 0); with `save` the record is written at once when any moved. True when any did.
    bool CatchUpWithClock(bool save = true);
    // Stamps the login and runs the daily reset when the local date calls for one (the reset is on
    // disk when this returns). True when it ran.
    bool RunDailyResetIfDue();
    // Told of every daily reset once it is kept (the local date's day number); for tools that follow
    // the game from outside. Empty: nobody.
    static inline std::function<void(int32_t day)> dailyResetWatcher;
    void Init();
    // The record changed: it is written once at the end of the current frame, however many changes
    // the frame makes (and at once outside a frame, as in tools and tests). A pending write is also
    // done at once when the app pauses or quits.
    void SaveData();
    // Writes the record now.
    void SaveNow();
    // While one lives, the changes it covers reach the disk in one write, made as it ends (inside
    // a frame as well as outside): for a pay-out of several parts that must not be half on disk.
    class OneWrite {
    public:
        explicit OneWrite(GameRoot& root) : root_(root) { ++root_.oneWriteDepth_; }
        ~OneWrite() {
            if (--root_.oneWriteDepth_ == 0 && root_.savePending_) root_.SaveNow();
        }
        OneWrite(const OneWrite&) = delete;
        OneWrite& operator=(const OneWrite&) = delete;

    private:
        GameRoot& root_;
    };
    bool savePending() const { return savePending_; }

    // Gold, diamonds or happiness changed: the bars listen. Code that changes `soft` directly calls
    // NotifyCurrencyChanged after it.
    engine::Signal<> currencyChanged;
    void NotifyCurrencyChanged() { currencyChanged.Invoke(); }

    // A save could not be written (a full disk, a read-only folder): the text is for the player; the
    // previous good save is still on disk. Fires on every failed write.
    engine::Signal<const std::string&> saveFailed;
    static constexpr const char* kSaveFailedText = "存档写入失败，请检查设备存储空间，游戏进度暂未保存。";
    // The text for a failed write with this errno: a folder that cannot be written is named, since
    // freeing space would not help there.
    static std::string SaveFailedText(int errorCode, const std::string& folder);
    // The key-value store could be restored neither from its file nor from its backup.
    static constexpr const char* kPrefsStartedEmpty =
        "部分存档数据已损坏且无法恢复，已恢复为默认值。损坏的文件已另存备查。";
    // Whether the last write of the record failed.
    bool saveFailing() const { return saveFailing_; }

    // Currencies. Additions saturate at the type's limits instead of wrapping; a negative addition
    // is refused with an error line (taking away is ReduceGold's job).
    void AddGold(int64_t g);
    void ReduceGold(int64_t g);
    void AddDiamond(int32_t n);
    bool CheckCanAddDiamond() const { return true; }
    int32_t GetSupplyByType(int32_t type, float rate) const;
    int32_t GetNormalOrderGroupId() const;
    static int32_t GetClearCdPrice(int32_t remainingSeconds);

    StartState startState() const { return startState_; }
    // Why start-up stopped (StartState::Failed), for the start screen and the log.
    const std::string& startError() const { return startError_; }
    // Whether ReadLocalData made a new game rather than loading a save.
    bool isNewGame() const { return newGame_; }
    // Player-facing text when the save had to be recovered; empty otherwise.
    const std::string& saveRecoveryMessage() const { return saveRecoveryMessage_; }

    // Scene name the start button loads.
    static constexpr const char* kGameScene = "game";

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    void FlushSave();
    // The new day's marks, in the record and the store, without writing either.
    void ApplyDailyReset();
    // At start: a reset whose store half was written before a kill gets its record half (true when
    // one did).
    bool FinishUnfinishedReset();
    template <class F>
    void ForEachLiveMono(F&& f);
    void Fail(const std::string& message);
    // Steps the later subsystems fill in: the task manager's initialisation and the start panel.
    void InitTaskManager();
    void ShowStartPanel();

    struct ExcelRequest {
        std::vector<uint8_t> bytes;
        std::string error;
    };
    std::optional<ExcelRequest> excelRequest_;
    StartState startState_ = StartState::NotStarted;
    std::string startError_;
    std::string saveRecoveryMessage_;
    bool newGame_ = false;
    bool saveFailing_ = false;
    bool savePending_ = false;
    bool resetUnfinished_ = false;  // the store notes a reset the record does not hold yet
    int oneWriteDepth_ = 0;
};
