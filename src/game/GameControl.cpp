/*
 * Runs the game scene's timed work and keeps two random-event offers, the shop lists, the piggy
 * bank, tech-card conditions and handbook red dots. StartGameScene announces the start, restores
 * saved offers, shows the bathhouse and then begins a one-second and a one-minute timer. Each
 * second CheckOrder stamps the time and signals its listeners before CheckTriggerEvent may fill an
 * empty event slot; OverEvent or ExpireEvent empties it, and these changes go to PlayerPrefs at
 * once. Scene start and a return from the background share the offline-income check, which
 * measures from the stamp CheckOrder keeps.
 */
#include "game/GameControl.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "Scripts/Game/Model/TableText.h"
#include "base/Log.h"
#include "core/ClockStamps.h"
#include "core/GameRoot.h"
#include "core/GameRules.h"
#include "core/NumberUtil.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "save/DataObject.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "staff/WorkerMgr.h"
#include "core/Notices.h"
#include "game/SceneRoot.h"
#include "orders/OrderMgr.h"

using engine::PlayerPrefs;

namespace {
constexpr int32_t kEventMinSoft = GameRules::Gate::kEvents;
constexpr int32_t kEventDailyLimit = 40;
// Ids 1 to 3 are the production screen's events, 4 and up the bathhouse's.
constexpr int32_t kCreatEventLastId = 3;
constexpr int32_t kBathEventFirstId = 4;
constexpr int32_t kSkillCardSoft = GameRules::Gate::kTechCards;
constexpr int32_t kWorkerSoft = GameRules::Gate::kStaff;

// Seconds between a stamp and now as the 32-bit count the return rules use; a clock set back
// counts as no time away.
int32_t SecondsAway(int64_t stamp) {
    // The cap is applied while the count is still 64-bit: an absence of 3,000,000,000 seconds
    // becomes 2,147,483,647 instead of turning negative and failing the minimum in
    // OfferOfflineIncome.
    return static_cast<int32_t>(
        std::min<int64_t>(ClockStamps::RealAbsence(stamp, NumberUtil::GetCurTimeSeconds()), INT32_MAX));
}

// A stamp kept as text; anything unreadable is long ago.
int64_t ParseStamp(const std::string& text) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be one number: an empty text fails with an error code and "123x" stops
    // before the end, so both give LongAgo.
    return ec == std::errc() && end == text.data() + text.size() ? v : NumberUtil::LongAgo();
}
}  // namespace

GameControl::Screens& GameControl::screens() {
    // Built on the first call and kept for the process, so answers can be registered before a
    // GameControl exists.
    static Screens requests;
    return requests;
}

void GameControl::Awake() {
    MonoSingleton<GameControl>::Awake();
    BuildShopLists();
}

// Clears the three lists first, so a second call rebuilds them instead of appending wheel rows
// twice. Without table data they stay empty.
void GameControl::BuildShopLists() {
    shop_toolBuy_dataList.clear();
    shop_exchange_dataList.clear();
    shop_turn_dataList.clear();
    GameRoot* root = GameRoot::Instance();
    if (!root->excelData) return;
    for (const Shop& row : root->ExcelData().shopBaseDatas) {
        Shop_ItemData item;
        item.id = row.id;
        const std::vector<int32_t> reward = TableText::ParseIntList(row.reward.str());
        const std::vector<int32_t> price = TableText::ParseIntList(row.price.str());
        // A reward text holds type then id. A number that is missing becomes 0, so a short row
        // still gets an entry.
        item.rewardType = reward.size() > 0 ? reward[0] : 0;
        item.rewardId = reward.size() > 1 ? reward[1] : 0;
        // Only the second number of the price text is kept; a text with one number gives a price
        // of 0.
        item.price = price.size() > 1 ? price[1] : 0;
        item.name = row.desc.str();
        item.desc = row.desc_text.str();
        (row.site == 1 ? shop_toolBuy_dataList : shop_exchange_dataList).insert_or_assign(row.id, item);
    }
    for (const ShopTurn& row : root->ExcelData().shopTurnsBaseDatas) {
        const std::vector<int32_t> reward = TableText::ParseIntList(row.reward.str());
        shop_turn_dataList.push_back({row.id, reward.size() > 0 ? reward[0] : 0,
                                      reward.size() > 1 ? reward[1] : 0, row.chance, row.tips.str()});
    }
}

void GameControl::Start() {
    StartGameScene();
}

void GameControl::StartGameScene() {
    // The method is public and also runs from Start; a second run would register both timers again
    // and count online time twice as fast.
    if (started_) return;
    started_ = true;
    sceneStarting.Invoke();
    // Both slots count their first wait from now. RestoreEventSlots must follow, because it puts
    // back the older stamp of an offer that is still running.
    lastEventTime = lastRelaxEventTime = NumberUtil::GetCurTimeSeconds();
    RestoreEventSlots();

    screens().openBars();
    SceneRoot::Instance()->ShowRelaxation();

    // Must come before the CheckOrder timer, whose first run overwrites lastOfflineTime with the
    // current time and would make every absence look like zero.
    if (GameRoot::Instance()->localData().guideStep > kOfflineGuideStep) OfferOfflineIncome();

    InvokeRepeating("CheckOrder", 0, 1, [this] { CheckOrder(); });
    InvokeRepeating("CheckAddSaveBank", 0, 60, [this] { CheckAddSaveBank(); });
}

void GameControl::OfferOfflineIncome() {
    const int32_t away = SecondsAway(GameRoot::Instance()->localData().lastOfflineTime);
    if (away < kOfflineMinSeconds) return;
    offlineSeconds = away;
    screens().openOfflineIncome();
}

void GameControl::CheckOrder() {
    GameRoot* root = GameRoot::Instance();
    LocalData& d = root->localData();
    // Stamped in memory every second, so whichever save comes next carries a recent time to
    // measure the absence from.
    d.lastOfflineTime = NumberUtil::GetCurTimeSeconds();
    d.todayOnlineTimes += 1;

    redDotsDue.Invoke();
    onSecond.Invoke();
    CheckTriggerEvent();
}

bool GameControl::SkillCardReady() const {
    GameRoot* root = GameRoot::Instance();
    const LocalData& d = root->localData();
    const auto& cards = root->ExcelData().gameCardsBaseDatas;
    const size_t owned = d.skillGetIdList.size();
    // Cards are taken in table order, so the number owned is also the index of the next one: with
    // 3 owned, cards[3] is tested. The size test keeps that index in range. The `soft` gate
    // applies only until the first card is owned.
    if ((owned == 0 && d.soft < kSkillCardSoft) || owned >= cards.size()) return false;
    return CheckCondi(cards[owned]);
}

// Draws for each slot on its own, so both can be filled in the same second. A slot needs to be
// empty and its last stamp at least eventDisTime old; the `soft` gate and the daily count stop
// both.
void GameControl::CheckTriggerEvent() {
    GameRoot* root = GameRoot::Instance();
    const LocalData& d = root->localData();
    if (d.soft < kEventMinSoft || d.gameEventTimes >= kEventDailyLimit) return;
    const int64_t now = NumberUtil::GetCurTimeSeconds();
    const int32_t rows = static_cast<int32_t>(root->ExcelData().gameEventBaseDatas.size());
    if (now - lastEventTime >= eventDisTime && curEventId == 0 && rows >= kBathEventFirstId) {
        // Ids are row numbers starting at 1. With 10 rows this asks for Range(4, 11); with fewer
        // than 4 rows the test above skips the draw, as no bathhouse event exists.
        curEventId = engine::Random::Range(kBathEventFirstId, rows + 1);
        lastEventTime = now;
        SaveEventSlots();
        // Signalled last, so a listener that calls EventSecondsLeft already sees the new offer's
        // time.
        bathEventTriggered.Invoke(curEventId);
    }
    if (now - lastRelaxEventTime >= eventDisTime && curRelaxEventId == 0 && rows >= 1) {
        // The smaller of the row count and 3 keeps the id inside a short table: 2 rows give
        // Range(1, 3).
        curRelaxEventId = engine::Random::Range(1, std::min(rows, kCreatEventLastId) + 1);
        lastRelaxEventTime = now;
        SaveEventSlots();
        creatEventTriggered.Invoke(curRelaxEventId);
    }
}

void GameControl::OverEvent(bool bathSlot) {
    // A reference to the slot itself, so the name has to be looked up before the id is set to 0.
    // An already empty slot reports an empty name.
    int32_t& id = bathSlot ? curEventId : curRelaxEventId;
    const GameEvent* row = EventRow(id);
    const std::string name = row ? row->name.str() : "";
    SDKMgr::Instance()->randomEventOver(name);
    (bathSlot ? lastEventTime : lastRelaxEventTime) = NumberUtil::GetCurTimeSeconds();
    // The spacing is shared by both slots, so ending an event in one also changes the wait of the
    // other. From the initial 60 it goes to 30, then 35, 40 and back to 30.
    eventDisTime = eventDisTime < 40 ? eventDisTime + 5 : 30;
    id = 0;
    SaveEventSlots();
    GameRoot::Instance()->SaveData();
}

const GameEvent* GameControl::EventRow(int32_t id) {
    const auto& rows = GameRoot::Instance()->ExcelData().gameEventBaseDatas;
    // The lower bound is tested before the cast, so a negative id never turns into a huge index.
    // Id 1 is element 0, and the empty slot's 0 gives null.
    return id >= 1 && static_cast<size_t>(id) <= rows.size() ? &rows[static_cast<size_t>(id) - 1] : nullptr;
}

void GameControl::ReportEventShown(int32_t id) {
    SDKMgr& sdk = *SDKMgr::Instance();
    sdk.userAdBtnShow("adrandom_button_show" + std::to_string(id), "随机事件", "按钮展示");
    const GameEvent* row = EventRow(id);
    sdk.randomEventShow(row ? row->name.str() : "");
}

// The slot keeps the time its offer came. After a full 90 seconds that is longer ago than any
// spacing set here, so the next CheckTriggerEvent may draw again at once.
void GameControl::ExpireEvent(bool bathSlot) {
    (bathSlot ? curEventId : curRelaxEventId) = 0;
    SaveEventSlots();
}

int64_t GameControl::EventSecondsLeft(bool bathSlot) const {
    const int64_t came = bathSlot ? lastEventTime : lastRelaxEventTime;
    return came + kEventOfferSeconds - NumberUtil::GetCurTimeSeconds();
}

void GameControl::SaveEventSlots() const {
    PlayerPrefs::SetInt(DataObject::EventBathId, curEventId);
    // The 64-bit stamps are stored as decimal text, which ParseStamp reads back.
    PlayerPrefs::SetString(DataObject::EventBathTime, std::to_string(lastEventTime));
    PlayerPrefs::SetInt(DataObject::EventCreatId, curRelaxEventId);
    PlayerPrefs::SetString(DataObject::EventCreatTime, std::to_string(lastRelaxEventTime));
}

void GameControl::RestoreEventSlots() {
    const int32_t rows = static_cast<int32_t>(GameRoot::Instance()->ExcelData().gameEventBaseDatas.size());
    const int64_t now = NumberUtil::GetCurTimeSeconds();
    auto restore = [&](const std::string& idKey, const std::string& timeKey, int32_t first, int32_t last,
                       int32_t& id, int64_t& time) {
        const int32_t saved = PlayerPrefs::GetInt(idKey, 0);
        // A stamp from the future is pulled back to now, so a clock set back leaves at most the
        // full 90 seconds and not more.
        const int64_t stamp = std::min(ParseStamp(PlayerPrefs::GetString(timeKey, "")), now);
        // An offer from a table that has changed, or one that ran out while the game was closed, is gone.
        if (saved < first || saved > last || now - stamp >= kEventOfferSeconds) return;
        id = saved;
        time = stamp;
    };
    restore(DataObject::EventBathId, DataObject::EventBathTime, kBathEventFirstId, rows, curEventId,
            lastEventTime);
    restore(DataObject::EventCreatId, DataObject::EventCreatTime, 1, std::min(rows, kCreatEventLastId),
            curRelaxEventId, lastRelaxEventTime);
    // Writes back what was accepted, so a rejected offer is also cleared from the store.
    SaveEventSlots();
}

void GameControl::CheckAddSaveBank() {
    AddSaveBankExp(1);
}

void GameControl::AddSaveBankExp(int32_t amount) {
    const int32_t e = PlayerPrefs::GetInt(DataObject::SaveBankExp, 0);
    if (e >= saveBankLimit) return;
    // Added in 64 bits and then capped, so a large amount cannot overflow: 98 plus 5 with a limit
    // of 100 gives 100.
    const int32_t next = static_cast<int32_t>(std::min<int64_t>(int64_t{e} + amount, saveBankLimit));
    const float share = static_cast<float>(next) / static_cast<float>(saveBankLimit);
    // The gold is worked out anew from the fill, not added up: a fill of 25 out of 100 with a
    // supply of 1000 gives 250. Once the bank is full the early return leaves the stored gold as
    // it is.
    const int32_t gold =
        static_cast<int32_t>(share * static_cast<float>(GameRoot::Instance()->GetSupplyByType(2, 5)));
    PlayerPrefs::SetInt(DataObject::SaveBankGold, gold);
    PlayerPrefs::SetInt(DataObject::SaveBankExp, next);
    saveBankChanged.Invoke();
}

double GameControl::GetCardBenefitByRewardId(int32_t kind) const {
    GameRoot* root = GameRoot::Instance();
    double sum = 0;
    for (int32_t id : root->localData().skillGetIdList) {
        // An owned id without an entry in the card dictionary adds nothing.
        auto it = root->skillCardsDicData.find(id);
        if (it != root->skillCardsDicData.end() && it->second.reward == kind) sum += it->second.value;
    }
    return sum;
}

// A card with `decide` 1 needs only enough `soft`. Other cards need three numbers for the staff
// check; a shorter list is logged and counts as not met, as does a check before the staff manager
// exists.
bool GameControl::CheckCondi(const GameCards& card) const {
    const LocalData& d = GameRoot::Instance()->localData();
    if (card.decide == 1) return d.soft >= card.unlocsoft;
    const std::vector<int32_t> c = TableText::ParseIntList(card.condition.str());
    if (c.size() < 3) {
        Log::PrintErr("科技卡条件不对: " + std::to_string(card.card_id) + " " + card.condition.str());
        return false;
    }
    return WorkerMgr::Exists() && WorkerMgr::Instance()->CheckWorkerNumByRankAndLevel(c[0], c[1], c[2]);
}

void GameControl::RefreshShopToolBuyList() {
    LocalData& d = GameRoot::Instance()->localData();
    std::vector<int32_t> keys;
    for (const auto& [id, item] : shop_toolBuy_dataList) keys.push_back(id);
    if (keys.size() < 6) Log::PrintErr("商店道具不足6个: " + std::to_string(keys.size()));
    const std::vector<int32_t> pick = NumberUtil::RandomSortList(keys, 6);
    if (!d.shop_toolBuyNumList) d.shop_toolBuyNumList.emplace();
    // The previous selection is dropped whole, so only the ids picked now remain, each starting at
    // 10.
    d.shop_toolBuyNumList->clear();
    for (int32_t id : pick) d.shop_toolBuyNumList->insert_or_assign(id, 10);
    d.lastShop_refreshTime = NumberUtil::GetCurTimeSeconds();
}

void GameControl::SetCurScene(SceneObjType type) {
    switch (type) {
        case SceneObjType::Null:
            if (relax) relax->SetActive(false);
            break;
        case SceneObjType::Relax:
            // Built on the first showing. If that yields null, the calls below are skipped and the
            // next showing tries again.
            if (!relax) relax = screens().buildRelaxWorld();
            if (relax) relax->SetActive(true);
            if (creat) creat->SetActive(false);
            curSelectObj = relax;
            break;
        case SceneObjType::Creat:
            if (relax) relax->SetActive(false);
            if (creat) creat->SetActive(true);
            curSelectObj = creat;
            break;
    }
}

void GameControl::CheckHandBookRedHot() {
    const LocalData& d = GameRoot::Instance()->localData();
    bool show = false;
    // A missing key reads as 0, so a newly gained staff member counts as not looked at. One is
    // enough, and the signal is sent with false too so that the dot can go out.
    for (const auto& [id, worker] : d.workerList)
        if (PlayerPrefs::GetInt(DataObject::HandBookWorker + std::to_string(id), 0) == 0) {
            show = true;
            break;
        }
    handBookRedHotChanged.Invoke(show);
}

// True for a dish at state 1, or for a group still at state 0 whose members all have a nonzero
// state. Members at 2 and 2 qualify; 2 and 0, or a member without an entry, do not.
bool GameControl::CheckMaxHandBookRedHot() const {
    const LocalData& d = GameRoot::Instance()->localData();
    if (d.maxFoodHandBookStateDic)
        for (const auto& [fid, state] : *d.maxFoodHandBookStateDic)
            if (state == 1) return true;
    if (!d.maxFoodGroupStateDic || !d.maxFoodHandBookStateDic || !OrderMgr::Exists()) return false;
    for (const auto& [package, state] : *d.maxFoodGroupStateDic) {
        if (state != 0) continue;
        const AdvFoodGroupData* group = OrderMgr::Instance()->GetAdvFoodGroup(package);
        const std::vector<int32_t> members = group ? group->members : std::vector<int32_t>{};
        // The test for an empty list is needed because all_of is true for an empty range, which
        // would light the dot for an unknown group.
        const bool all = !members.empty() && std::all_of(members.begin(), members.end(), [&](int32_t fid) {
            auto it = d.maxFoodHandBookStateDic->find(fid);
            return it != d.maxFoodHandBookStateDic->end() && it->second != 0;
        });
        if (all) return true;
    }
    return false;
}

void GameControl::WorkerBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (GameRoot::Instance()->localData().soft >= kWorkerSoft)
        screens().openStaff();
    else
        Notices::Get().tip("愉悦度达到" + std::to_string(kWorkerSoft) + "解锁，快去升级澡堂吧！");
}

void GameControl::CountShortagePopUp(PopTipsType type) {
    if (type == PopTipsType::Gold) ++goldPopTimes;
    if (type == PopTipsType::Diamond) ++diamondPopTimes;
}

void GameControl::OnApplicationPause(bool pause) {
    GameRoot* root = GameRoot::Instance();
    if (!root->data) return;
    LocalData& d = root->localData();
    if (pause) {
        d.lastOfflineTime = NumberUtil::GetCurTimeSeconds();
        // Listeners run before SaveNow, so what they change in the game data is part of the save.
        paused.Invoke();
        // A phone may end a paused game without notice: the last seconds of play reach the disk now.
        root->SaveNow();
        return;
    }
    root->CatchUpWithClock();
    // The same tutorial condition as at scene start. A return within 600 seconds opens no dialog,
    // but the daily reset is still checked.
    if (d.guideStep >= kOfflineGuideStep + 1) {
        OfferOfflineIncome();
        if (root->RunDailyResetIfDue()) dailyResetDone.Invoke();
    }
    resumed.Invoke();
}
