/*
 * Carries the game from start-up to play: it loads the tables, reads or creates the player's
 * record, and then passes frame updates to the registered objects. Start-up is a chain, RunStartup
 * to FinishExcelRequest to OnExcelLoaded to ReadLocalData, in which each step relies on the
 * previous one and a failure ends in Fail. The lookup dictionaries are built from the tables
 * before the record is read. Later changes to the record go through SaveData, which gathers the
 * calls of one frame into a single write, while SaveNow writes at once.
 */
#include "core/GameRoot.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>

#include "tasks/GameTaskMgr.h"
#include "base/Log.h"
#include "core/ClockStamps.h"
#include "core/GameRules.h"
#include "core/LoginDay.h"
#include "core/NumberUtil.h"
#include "core/RecordParts.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "save/AssetData.h"
#include "save/DataObject.h"
#include "save/FileTools.h"
#include "save/Save.h"

using engine::PlayerPrefs;
namespace rules = GameRules;

namespace {
// Signed addition can overflow only when both operands have the same sign, so the sign of b tells
// which limit was passed. For int32_t, 2147483647 + 1 stays 2147483647.
template <class T>
T SaturatingAdd(T a, T b) {
    T out;
    if (__builtin_add_overflow(a, b, &out))
        return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
    return out;
}

// Float to int32 truncating toward zero, clamped so that absurd rates cannot overflow.
int32_t TruncateToInt(float v) {
    // NaN fails both range tests below and would reach the cast, where converting it is undefined,
    // so it is caught first.
    if (std::isnan(v)) return 0;
    // The bound is 2^31 with >= because a float cannot hold 2147483647 exactly; it would round up
    // to 2147483648.
    if (v >= 2147483648.0f) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

// The key-value store is told to the player in the save's own words: both hold progress.
std::string PrefsRecoveryMessage() {
    // An empty result means there is nothing to tell; ReadLocalData asks for it only when the save
    // itself has no message.
    switch (PlayerPrefs::LastRecovery()) {
        case PlayerPrefs::Recovery::RestoredFromBackup:
            return Save::kRestoredFromBackup;
        case PlayerPrefs::Recovery::RestoredMissing:
            return Save::kRestoredMissing;
        case PlayerPrefs::Recovery::StartedEmpty:
            return GameRoot::kPrefsStartedEmpty;
        case PlayerPrefs::Recovery::None:
            break;
    }
    return {};
}

// The index counts from 0 and the message from 1, so index 4 is reported as row 5. The exception
// is caught in OnExcelLoaded, which turns it into a failed start.
[[noreturn]] void DuplicateKey(const char* table, const char* column, int32_t key, size_t rowIndex) {
    throw GameDataError(std::string("table ") + table + " row " + std::to_string(rowIndex + 1) +
                        ": duplicate " + column + " " + std::to_string(key));
}
}  // namespace

// ---- registry ----

void GameRoot::OnRegiest(MonoBase* mono) {
    // Null and already registered objects are ignored; a second entry would get each update twice
    // per frame.
    if (!mono) return;
    for (const auto& h : monoBases)
        if (h.get() == mono) return;
    monoBases.emplace_back(mono);
    Sort();
}

// May be called from inside an update: ForEachLiveMono checks its index again after each callee.
// An object that is not registered is left alone.
void GameRoot::OnRemove(MonoBase* mono) {
    auto it =
        std::find_if(monoBases.begin(), monoBases.end(), [&](const auto& h) { return h.get() == mono; });
    if (it != monoBases.end()) monoBases.erase(it);
}

void GameRoot::CheckMonos() {
    std::erase_if(monoBases, [](const auto& h) { return !h; });
}

void GameRoot::Sort() {
    // Entries whose object is gone count as order 0, so the comparison never reads through them.
    // The sort is stable, but the walk runs backwards: A(0), B(5), C(0) are stored as A, C, B and
    // updated as B, C, A.
    std::stable_sort(monoBases.begin(), monoBases.end(),
                     [](const auto& a, const auto& b) { return (a ? a->order : 0) < (b ? b->order : 0); });
}

template <class F>
void GameRoot::ForEachLiveMono(F&& f) {
    // From the last entry to the first, so larger `order` goes first and removals stay cheap.
    for (size_t i = monoBases.size(); i-- > 0;) {
        if (i >= monoBases.size()) continue;  // a callee removed entries
        // The entry is looked up anew on each pass because an earlier callee may have destroyed
        // this object.
        MonoBase* mono = monoBases[i].get();
        if (!mono) {
            // Erasing at i shifts only the entries behind it, which the backward walk has already
            // passed.
            monoBases.erase(monoBases.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        f(*mono);
    }
}

void GameRoot::OnSendMessage(const std::string& name, const std::vector<std::any>& message) {
    // The walk does not stop at a match, so each live object with this name receives the message.
    ForEachLiveMono([&](MonoBase& mono) {
        if (mono.gameObject() && mono.gameObject()->name == name) mono.OnExecuteMessage(message);
    });
}

void GameRoot::Update() {
    ForEachLiveMono([](MonoBase& mono) { mono.OnUpdate(); });
}

void GameRoot::FixedUpdate() {
    ForEachLiveMono([](MonoBase& mono) { mono.OnFixedUpdate(); });
}

// ---- start-up ----

void GameRoot::Awake() {
    MonoSingleton<GameRoot>::Awake();
    // Init switches scenes, and the object that owns the tables and the record has to outlive
    // that.
    engine::GameObject::DontDestroyOnLoad(gameObject());
}

void GameRoot::Start() {
    // With autoStartup off, the start is left to whoever calls RunStartup; the state test keeps a
    // start already made from being repeated.
    if (autoStartup && startState_ == StartState::NotStarted) RunStartup();
}

// Records the failure without throwing, so a caller has to return right after it to stop the
// chain.
void GameRoot::Fail(const std::string& message) {
    startState_ = StartState::Failed;
    startError_ = message;
    Log::PrintErr(message);
}

void GameRoot::RunStartup() {
    // GM mode switches ads off whatever the settings say.
    if (configMgr.GM) configMgr.needAd = false;
    Log::SetEngineLogEnabled(configMgr.log);
    // ReadLocalData reads and writes keys, so the store has to be open by then; one that is
    // already open is kept.
    if (PlayerPrefs::FilePath().empty()) PlayerPrefs::Open(AssetData::Instance().PrefsPath());
    ReadExcelData();
    // The timed-task scheduler needs no set-up; the resource index is filled while the tables load.
    if (preload) preload();
    FinishExcelRequest();
}

void GameRoot::ReadExcelData() {
    startState_ = StartState::RequestingTables;
    const std::string path = AssetData::Instance().AssetExcelToJsonOutPutPath();
    Log::Print("加载Excel: " + path);
    // The table file sits in the folder beside the executable, so the request is a plain read that
    // completes at once; its continuation runs from FinishExcelRequest.
    excelRequest_ = ExcelRequest{};
    // A read error is kept with the request instead of being reported here, so that OnExcelLoaded
    // handles it together with the other load failures.
    try {
        excelRequest_->bytes = FileTools::ReadAllBytes(path);
    } catch (const FileError& e) {
        excelRequest_->error = e.what();
    }
}

void GameRoot::FinishExcelRequest() {
    if (!excelRequest_) return;
    // The request is taken out and cleared before its continuation runs, so a further call finds
    // nothing to finish.
    ExcelRequest done = std::move(*excelRequest_);
    excelRequest_.reset();
    OnExcelLoaded(done.bytes, done.error);
}

void GameRoot::OnExcelLoaded(std::span<const uint8_t> bytes, const std::string& requestError) {
    const std::string path = AssetData::Instance().AssetExcelToJsonOutPutPath();
    if (!requestError.empty()) return Fail("加载Excel:" + path + "错误：" + requestError);
    Log::Print("length" + std::to_string(bytes.size()));
    if (bytes.empty()) return Fail("加载Excel:" + path + "错误：" + "文件为空");
    try {
        excelData = FileTools::Serlize<Data>(bytes);
    } catch (const std::exception& e) {
        return Fail("加载Excel:" + path + "错误：" + e.what());
    }
    startState_ = StartState::TablesLoaded;
    // The tables parsed, but their contents may still break a rule such as unique keys. The record
    // is not touched until that check has passed.
    try {
        InitGameData();
    } catch (const GameDataError& e) {
        return Fail(path + ": " + e.what());
    }
    ReadLocalData();
}

void GameRoot::InitGameData() {
    const Data& d = *excelData;
    // Emptied first so that loading again does not report its own earlier rows as duplicates.
    bathDicData.clear();
    advCollectDataDic.clear();
    skillCardsDicData.clear();
    staffDicData.clear();
    staffDicGroupByType.clear();
    foodBaseDic.clear();
    foodDicData.clear();

    for (const Bath& row : d.bathBaseDatas) bathDicData[row.map].push_back(row);
    for (size_t i = 0; i < d.advCollectBaseDatas.size(); ++i) {
        const AdvCollect& row = d.advCollectBaseDatas[i];
        // Rows with id 0 are skipped before Add runs, so they can neither enter the dictionary nor
        // count as duplicates.
        if (row.id != 0 && !advCollectDataDic.Add(row.adv_num, row))
            DuplicateKey("AdvCollect", "adv_num", row.adv_num, i);
    }
    for (size_t i = 0; i < d.gameCardsBaseDatas.size(); ++i) {
        const GameCards& row = d.gameCardsBaseDatas[i];
        if (!skillCardsDicData.Add(row.card_id, row)) DuplicateKey("GameCards", "card_id", row.card_id, i);
    }
    for (const Staff& row : d.staffBaseDatas) {
        // A repeated staff id replaces the earlier row instead of stopping the start, unlike the
        // keys of the tables checked with DuplicateKey. Only rows with staff_source 1 enter the
        // rank groups.
        staffDicData.insert_or_assign(row.id, row);
        if (row.staff_source == 1) staffDicGroupByType[row.rank.str()].push_back(row.id);
    }
    for (size_t i = 0; i < d.foodBaseDatas.size(); ++i) {
        const Food& row = d.foodBaseDatas[i];
        // A dish is indexed twice: by its unique fid in the form the rules use, and as a raw row
        // grouped by flow in table order.
        if (!foodBaseDic.Add(row.fid, FoodUseData::FromRow(row))) DuplicateKey("Food", "fid", row.fid, i);
        foodDicData[row.flow].push_back(row);
    }
}

void GameRoot::ReadLocalData() {
    // Both stores are cleared before the read, since each holds part of the progress.
    if (configMgr.clearingData) {
        PlayerPrefs::DeleteAll();
        Save::ClearData();
    }
    data = Save::ReadData();
    saveRecoveryMessage_ = Save::RecoveryMessage();
    // There is room for one message, and the save's own comes before that of the key-value store.
    if (saveRecoveryMessage_.empty()) saveRecoveryMessage_ = PrefsRecoveryMessage();
    if (!saveRecoveryMessage_.empty()) Log::PrintErr(saveRecoveryMessage_);
    // No record means a new game. The flag is kept because the steps below still need it after the
    // record has been created.
    newGame_ = !data.has_value();
    if (newGame_) {
        InitLocalData();
        RecordParts::NewGame(*data, *excelData);
    }
    CheckVersion();
    RecordParts::Repair(*data, *excelData);
    // The days of the daily reset belong to this record: a new game starts its own.
    if (newGame_) {
        // InitLocalData has just set lastLoginTime to now, so both days start as today.
        const int32_t today = LoginDay::LocalDay(data->lastLoginTime);
        LoginDay::Store({today, today});
    }
    LoginDay::KeepStored(data->lastLoginTime);
    // Comes before today's reset is decided, so that a reset cut short earlier is completed first.
    FinishUnfinishedReset();
    const bool stampsMoved = CatchUpWithClock(false);
    // The reset check runs in either case, being the left operand. It saves by itself when it
    // resets, so moved stamps need a write of their own only when it did not.
    if (!RunDailyResetIfDue() && stampsMoved) SaveNow();
    InitTaskManager();
    startState_ = StartState::RecordReady;
    ShowStartPanel();
}

void GameRoot::InitTaskManager() {
    GameTaskMgr::Instance()->Init();
}

void GameRoot::ShowStartPanel() {
    // The start scene's panel fills its loading bar from here once it exists.
}

void GameRoot::InitLocalData() {
    const Data& d = *excelData;
    const bool gm = configMgr.GM;
    const int64_t now = NumberUtil::GetCurTimeSeconds();
    const int64_t longAgo = NumberUtil::LongAgo();

    // Built in a local and moved into place at the end, so data never holds a half-filled record.
    LocalData r;
    r.rareDiamond = gm ? rules::kGmDiamonds : rules::kNewGameDiamonds;
    r.gold = gm ? rules::kGmGold : rules::kNewGameGold;
    r.lastLoginTime = now;
    for (const Drop& row : d.dropBaseDatas) {
        // Each drop gets an entry even with a count of 0; GM mode gives a starting stock of the
        // experience book alone.
        ToolData tool;
        tool.id = row.id;
        tool.dropData = row;
        tool.num = gm && row.id == rules::Item::kExpBook ? rules::kGmItemCount : 0;
        r.gameToolsData.insert_or_assign(row.id, tool);
    }
    r.lastOfflineTime = now;
    r.lastDafengshouStarTime = longAgo;
    r.gameEventlastTriggerTime = now;
    data = std::move(r);
}

// Brings a record up to the fields the game expects, for new and loaded records alike. Each block
// tests whether its part is missing before filling it, so values the player already has survive
// repeated starts.
void GameRoot::CheckVersion() {
    LocalData& r = *data;
    const Data& d = *excelData;
    const int64_t longAgo = NumberUtil::LongAgo();
    const std::string longAgoText = std::to_string(longAgo);

    // The gold stamp speaks for both: when it is 0, the diamond stamp is replaced as well.
    if (r.lastShop_goldGetTime == 0) {
        r.lastShop_goldGetTime = longAgo;
        r.lastShop_diamondGetTime = longAgo;
    }

    // The missing list stands for the whole group of shop fields, which are filled together.
    if (!r.shop_toolBuyNumList) {
        r.shop_toolBuyNumList.emplace();
        for (int32_t k = 0; k < rules::kShopToolShelf; ++k)
            r.shop_toolBuyNumList->Add(k, rules::kShopDailyBuys);
        r.lastShop_refreshTime = longAgo;
        r.Shop_refreshTimes = rules::kShopDailyBuys;
        r.shop_zhuanpanTimes = rules::kShopDailyBuys;
        r.manhuaShow = false;
        r.shop_grade_exchangeList.emplace();
        for (const Shop& row : d.shopBaseDatas)
            if (row.site == rules::kShopExchangeSite) r.shop_grade_exchangeList->Add(row.id, 0);
    }

    // Tests for the key rather than its value, so a stored 0, such as music switched off, is not
    // turned back to 1.
    auto defaultInt = [](const std::string& key, int value) {
        if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetInt(key, value);
    };
    auto defaultText = [](const std::string& key, const std::string& value) {
        if (!PlayerPrefs::HasKey(key)) PlayerPrefs::SetString(key, value);
    };
    defaultInt(DataObject::Setting_music, 1);
    defaultInt(DataObject::Setting_effect, 1);
    defaultInt(DataObject::ZhuanPanTimes, rules::kRouletteSpins);
    defaultInt(DataObject::ZhuanPanFreeTimes, rules::kRouletteFreeSpins);
    defaultText(DataObject::ZhuanpanCdTime, longAgoText);
    defaultInt(DataObject::ZhuanpanRate, 0);
    defaultInt(DataObject::GuideGetDiamond, 0);
    for (int i = 0; i < rules::kMasterChefSlots; ++i)
        defaultText(DataObject::MaxOrderCreatTime + std::to_string(i), longAgoText);



    if (!r.maxFoodHandBookStateDic) {
        r.maxFoodHandBookStateDic.emplace();
        for (const AdvFood& row : d.advFoodBaseDatas) r.maxFoodHandBookStateDic->Add(row.fid, 0);
    }
    // Differing sizes mean the table has changed since the record was filled. With 30 entries and
    // 32 distinct dishes, the 2 new ones are added at 0 and the others keep their state.
    if (r.maxFoodHandBookStateDic->size() != d.advFoodBaseDatas.size()) {
        for (const AdvFood& row : d.advFoodBaseDatas)
            if (!r.maxFoodHandBookStateDic->contains(row.fid)) r.maxFoodHandBookStateDic->Add(row.fid, 0);
    }

    if (!r.maxFoodGroupStateDic) {
        r.maxFoodGroupStateDic.emplace();
        for (const AdvFoodSet& row : d.advFoodSetsBaseDatas) r.maxFoodGroupStateDic->Add(row.package, 0);
    }
}

void GameRoot::ResetLocalData() {
    if (!data) return;
    ApplyDailyReset();
    SaveData();
}

// Changes the record in memory and the spin counts in the store, but leaves saving the record to
// the caller. The values set directly here are constants, not increments, so repeating the reset
// gives the same result for them.
void GameRoot::ApplyDailyReset() {
    if (!data) return;
    LocalData& r = *data;
    r.adGoldLimit = 0;
    r.adDiamondLimit = 0;
    r.Shop_refreshTimes = rules::kShopDailyBuys;
    r.shop_zhuanpanTimes = rules::kShopDailyBuys;

    PlayerPrefs::SetInt(DataObject::ZhuanPanTimes, rules::kRouletteSpins);
    PlayerPrefs::SetInt(DataObject::ZhuanPanFreeTimes, rules::kRouletteFreeSpins);

    r.event_remainReward = 0;
    r.event_remainTimes = 0;

    r.gameEventTimes = 0;

    RecordParts::DailyReset(r, *excelData);
}

// Passing false for save leaves the write to the caller, who can join it with other changes. The
// result tells whether a stamp moved.
bool GameRoot::CatchUpWithClock(bool save) {
    if (!data) return false;
    const bool moved = ClockStamps::BringIntoRange(*data, NumberUtil::GetCurTimeSeconds()) > 0;
    if (moved && save) SaveNow();
    return moved;
}

bool GameRoot::RunDailyResetIfDue() {
    if (!data) return false;
    const int64_t now = NumberUtil::GetCurTimeSeconds();
    // Has to come before lastLoginTime is overwritten below, because the stored days are read with
    // the previous login time.
    const LoginDay::Days days = LoginDay::Stored(data->lastLoginTime);
    const LoginDay::Verdict verdict = LoginDay::Decide(days, LoginDay::LocalDay(now));
    data->lastLoginTime = now;
    if (!verdict.reset) {
        // The days can change without a reset being due; they are then stored alone, and only if
        // they differ.
        if (verdict.next != days) LoginDay::Store(verdict.next);
        return false;
    }
    // The day's marks live in two files: the store (spins, the days handed out) and the record
    // (tasks, boxes, chests, online rewards). The store's half goes first in one write, with a note
    // that the record's half is to come; the note goes once the record holds its half. A kill in
    // between leaves the note and the next start finishes the reset, so the days handed out never
    // get ahead of the record's marks (or behind them, which a clock set back would reopen).
    {
        PlayerPrefs::OneWrite storeOnce;
        ApplyDailyReset();
        LoginDay::Store(verdict.next);
        PlayerPrefs::SetInt(DataObject::DailyResetUnfinished, verdict.next.lastReset);
    }
    // Set before SaveNow, which removes the note only while this flag is up.
    resetUnfinished_ = true;
    // Called ahead of the save, so whatever the watcher changes in the record goes into the same
    // write.
    if (dailyResetWatcher) dailyResetWatcher(verdict.next.lastReset);
    SaveNow();
    return true;
}

bool GameRoot::FinishUnfinishedReset() {
    if (!data || !PlayerPrefs::HasKey(DataObject::DailyResetUnfinished)) return false;
    // Only at start: nothing ran after the store's half (the game stopped before the record was
    // written, or just after), so doing the whole reset again changes nothing in the store and
    // brings the record in line. (While this process runs, a note left by a failed write stays
    // until a write succeeds, and the reset is not done again over the claims made since.)
    ApplyDailyReset();
    resetUnfinished_ = true;
    SaveNow();
    return true;
}

void GameRoot::Init() {
    engine::World::Get().LoadScene(kGameScene);
}

void GameRoot::SaveData() {
    if (!data) return;
    // Inside a grouped write the request is just noted as pending, and nothing is written here.
    if (oneWriteDepth_ > 0) {
        savePending_ = true;
        return;
    }
    // Outside a frame there is no frame end to wait for, so the write happens at once.
    if (!engine::World::Get().insideFrame()) return SaveNow();
    // A write is already owed and will take the record as it stands then. Three AddGold calls in
    // one frame thus cost one write.
    if (savePending_) return;
    savePending_ = true;
    // The object may be destroyed before the frame ends. The handle then tests false and the
    // callback does nothing; OnDestroy has already flushed.
    engine::Handle<GameRoot> self(this);
    engine::World::Get().AtEndOfFrame([self] {
        if (self) self->FlushSave();
    });
}

void GameRoot::SaveNow() {
    // Cleared before writing, so an end-of-frame flush still queued finds nothing left to do.
    savePending_ = false;
    if (!data) return;
    saveFailing_ = !Save::SaveData(*data);
    // The note goes only after a successful write. A failed one leaves both flag and note, and the
    // next save that succeeds removes them.
    if (!saveFailing_ && resetUnfinished_) {
        resetUnfinished_ = false;
        PlayerPrefs::DeleteKey(DataObject::DailyResetUnfinished);
    }
    if (saveFailing_)
        saveFailed.Invoke(SaveFailedText(
            Save::LastErrorCode(),
            std::filesystem::path(AssetData::Instance().SaveDataPath()).parent_path().string()));
}

std::string GameRoot::SaveFailedText(int errorCode, const std::string& folder) {
    // These codes point at the folder itself, so the text names it and asks the player to check
    // its permissions; other errors get the general text.
    switch (errorCode) {
        case EACCES:
        case EPERM:
        case EROFS:
        case ENOTDIR:
            return "存档文件夹无法写入：" + folder + "\n游戏进度暂未保存，请检查该文件夹的权限。";
        default:
            return kSaveFailedText;
    }
}

void GameRoot::FlushSave() {
    // Without a pending request nothing is written, so pause, quit and destroy can each call this
    // in turn.
    if (savePending_) SaveNow();
}

void GameRoot::OnApplicationPause(bool paused) {
    if (paused) FlushSave();
}

void GameRoot::OnApplicationQuit() {
    FlushSave();
}

void GameRoot::OnDestroy() {
    FlushSave();  // destroyed inside a frame, before its end-of-frame write
}

// ---- currencies ----

void GameRoot::AddGold(int64_t g) {
    // A negative amount is refused before anything changes, so there is no notification and no
    // save.
    if (g < 0) return Log::PrintErr("AddGold: negative amount " + std::to_string(g) + " refused");
    // Stops at the largest int64_t instead of wrapping round to a negative balance.
    data->gold = SaturatingAdd<int64_t>(data->gold, g);
    currencyChanged.Invoke();
    SaveData();
}

void GameRoot::ReduceGold(int64_t g) {
    int64_t rest;
    // On overflow the result is replaced by a value on the right side of zero: -1 for a positive
    // g, which leads to the branch below, or the maximum for a negative g, which adds gold.
    if (__builtin_sub_overflow(data->gold, g, &rest)) rest = g > 0 ? -1 : std::numeric_limits<int64_t>::max();
    // The balance stops at 0 instead of going into debt: 100 less 150 logs the message and leaves
    // 0. Listeners are told and the record is saved in this case too.
    if (rest < 0) {
        Log::PrintErr("钱不对，扣多了");
        data->gold = 0;
    } else {
        data->gold = rest;
    }
    currencyChanged.Invoke();
    SaveData();
}

void GameRoot::AddDiamond(int32_t n) {
    if (n < 0) return Log::PrintErr("AddDiamond: negative amount " + std::to_string(n) + " refused");
    // Diamonds are 32-bit, so the sum stops at 2147483647.
    data->rareDiamond = SaturatingAdd<int32_t>(data->rareDiamond, n);
    currencyChanged.Invoke();
    SaveData();
}

int32_t GameRoot::GetSupplyByType(int32_t type, float rate) const {
    if (type == 1) return TruncateToInt(rate);
    if (type != 2) return 0;
    // The first row whose condition reaches the happiness wins, so the rows have to be in
    // ascending order. With conditions 100 and 200, times 2 and 3, happiness 150 and rate 1.5, the
    // second row gives 4.5, cut to 4. Happiness above the last condition gives 0.
    for (const CheerfulRange& row : excelData->cheerfulRangesBaseDatas)
        if (row.condition >= data->soft) return TruncateToInt(static_cast<float>(row.times) * rate);
    return 0;
}

int32_t GameRoot::GetNormalOrderGroupId() const {
    const auto& rows = excelData->orderRangesBaseDatas;
    // Bounds are inclusive and expected in ascending order: with bands ending at 100 and 200,
    // happiness 100 takes the first group and 101 the second.
    for (const OrderRange& row : rows)
        if (row.cheerful_range >= data->soft) return row.cf_id;
    // Past the last band the last group goes on, rather than a group no table has.
    return rows.empty() ? 0 : rows.back().cf_id;
}

int32_t GameRoot::GetClearCdPrice(int32_t t) {
    // Integer division makes the price rise by 1 for every full 5 of t, starting at 1: 0 to 4 cost
    // 1, 5 costs 2 and 12 costs 3.
    return t / 5 + 1;
}
