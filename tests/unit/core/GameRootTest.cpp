/*
 * Drives the game root on small fixture tables and checks the record it keeps, the table lookups,
 * the currency rules, the registry of components and the moment a save reaches the disk. World,
 * clock, preferences and save path are shared by the whole process, so the fixture sets them
 * before each test and puts them back after it. A test usually starts with NewGame, which fills
 * and repairs the record, then changes the record through a reference and calls the root. Results
 * are read from that same record, from PlayerPrefs, or from disk through Save::ReadData.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "save/DataObject.h"
#include "FixtureTables.h"
#include "app/GameRecordParts.h"
#include "core/GameRoot.h"
#include "orders/OrderMgr.h"
#include "core/RecordParts.h"
#include "core/NumberUtil.h"
#include "save/Save.h"
#include "TestPaths.h"
#include "engine/Application.h"
#include "engine/DeviceClock.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"

using engine::DeviceClock;
using engine::PlayerPrefs;

namespace {
class GameRootTest : public ::testing::Test {
protected:
    // The order matters: the world is emptied before the root is fetched, and clock, save path and
    // preferences are in place before anything reads or writes them.
    void SetUp() override {
        engine::World::Get().Reset();
        DeviceClock::SetTimeZone("Asia/Shanghai");
        // 1767225600 is midnight UTC; four hours later it is 12:00 in Shanghai, eight hours ahead.
        // With the clock standing still, times can be compared for equality.
        DeviceClock::SetFixedSeconds(1767225600 + 3600 * 4);  // 2026-01-01 12:00 local
        engine::Application::SetPersistentDataPath(dir_.Path().string());
        PlayerPrefs::Open(dir_.Path() / "prefs.json");
        root_ = GameRoot::Instance();
        // The tests run the start-up steps themselves, through NewGame and Repair.
        root_->autoStartup = false;
        // The tables must be set before InitGameData, which builds the lookup maps from them.
        root_->excelData = fixture::Tables();
        root_->InitGameData();
        GameRecordParts::RegisterAll();
    }
    // The world goes first, while the save path and preferences still point into the test's
    // folder: a root that goes with a save pending writes it then.
    void TearDown() override {
        engine::World::Get().Reset();
        PlayerPrefs::Close();
        DeviceClock::UseSystemClock();
        DeviceClock::SetTimeZone(zone_);
        engine::Application::SetPersistentDataPath("");
    }
    void NewGame(bool gm = false) {
        // Must be set before the record is filled, since the starting amounts depend on it.
        root_->configMgr.GM = gm;
        root_->InitLocalData();
        RecordParts::NewGame(root_->localData(), root_->ExcelData());
        Repair();
    }
    // The start-up repair: the root's own, then every manager's part.
    void Repair() {
        root_->CheckVersion();
        RecordParts::Repair(root_->localData(), root_->ExcelData());
    }
    // Read when the fixture is constructed, before SetUp changes the zone, so TearDown can restore
    // it.
    std::string zone_ = DeviceClock::TimeZone();
    testpaths::TempDir dir_;
    // Not owned. It is stale once the world is reset, and SetUp fetches it again.
    GameRoot* root_ = nullptr;
};

// Reduces rows to their keys, in order, so that one comparison checks both the members of a group
// and their sequence.
std::vector<int> Ids(const std::vector<Food>& rows) {
    std::vector<int> v;
    for (const auto& r : rows) v.push_back(r.fid);
    return v;
}
std::vector<int> Ids(const std::vector<Bath>& rows) {
    std::vector<int> v;
    for (const auto& r : rows) v.push_back(r.id);
    return v;
}
}  // namespace

TEST_F(GameRootTest, LookupMapsGroupRowsInTableOrder) {
    // at() throws on a missing group, so a lost key fails the test instead of quietly adding an
    // empty list.
    EXPECT_EQ(Ids(root_->foodDicData.at(1)), (std::vector<int>{1001, 1002, 1003}));
    EXPECT_EQ(Ids(root_->foodDicData.at(2)), (std::vector<int>{2001}));
    EXPECT_EQ(root_->foodBaseDic.at(1002).resName, "food_1002");
    EXPECT_EQ(Ids(root_->bathDicData.at(1)), (std::vector<int>{101, 102}));
    EXPECT_EQ(Ids(root_->bathDicData.at(2)), (std::vector<int>{201, 202, 203}));
    EXPECT_EQ(Ids(root_->bathDicData.at(3)), (std::vector<int>{301}));
    EXPECT_EQ(root_->staffDicGroupByType.at("SR"), (std::vector<int>{1, 4}));
    // A type without staff has no entry, so callers must check before they look it up.
    EXPECT_FALSE(root_->staffDicGroupByType.contains("UR"));
    EXPECT_EQ(root_->staffDicData.size(), 5u);
    // The key is the advert number, not the row id: 10 leads to the row with id 2.
    EXPECT_EQ(root_->advCollectDataDic.at(10).id, 2);
}

TEST_F(GameRootTest, DuplicateKeysAreTableErrors) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as the lambdas capture nothing.
        void (*spoil)(Data&);
    } cases[] = {
        {"Food row 6: duplicate fid 1001", [](Data& d) { d.foodBaseDatas.push_back(d.foodBaseDatas[0]); }},
        {"GameCards row 4: duplicate card_id 11",
         [](Data& d) { d.gameCardsBaseDatas.push_back(d.gameCardsBaseDatas[0]); }},
        {"AdvCollect row 4: duplicate adv_num 5",
         [](Data& d) {
             // Id 9 is new, only the advert number 5 is taken, so the clash must be found on the
             // second field.
             d.advCollectBaseDatas.push_back({9, 5, 1, 1});
         }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case, so that an earlier spoiled row cannot raise the error first.
        Data d = fixture::Tables();
        c.spoil(d);
        root_->excelData = d;
        try {
            root_->InitGameData();
            ADD_FAILURE() << c.what;
        } catch (const GameDataError& e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
    }
    // Rows with id 0 stay out of the advert-pass map, so they cannot clash; a later staff row wins.
    Data d = fixture::Tables();
    d.advCollectBaseDatas.push_back({0, 5, 1, 1});
    d.staffBaseDatas.push_back(d.staffBaseDatas[0]);
    d.staffBaseDatas.back().name = "后来的";
    root_->excelData = d;
    // InitGameData already ran in SetUp and in the cases above. It must start its maps afresh, or
    // these rows would clash with their own earlier entries.
    EXPECT_NO_THROW(root_->InitGameData());
    EXPECT_EQ(root_->staffDicData.at(1).name, "后来的");
}

TEST_F(GameRootTest, NewGameAfterRepair) {
    NewGame();
    const LocalData& r = root_->localData();
    const int64_t longAgo = NumberUtil::LongAgo();
    // Midnight of 2022-01-01 in Shanghai. With the clock fixed in 2026, a timer that starts here
    // has long run out.
    EXPECT_EQ(longAgo, 1640966400);
    EXPECT_EQ(r.gold, 5000);
    EXPECT_EQ(r.rareDiamond, 10);
    EXPECT_EQ(r.soft, 0);
    EXPECT_EQ(r.goldSpeed, 0.0f);
    EXPECT_EQ(r.mainTaskId, 1001);
    EXPECT_EQ(r.lastLoginTime, NumberUtil::GetCurTimeSeconds());
    EXPECT_EQ(r.lastSignTime, longAgo);
    EXPECT_EQ(r.lastShop_goldGetTime, longAgo);
    EXPECT_EQ(r.lastShop_refreshTime, longAgo);
    EXPECT_EQ(r.bossOrderIdList, (std::vector<int32_t>{-1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(r.bossOrderOverTime, std::vector<int64_t>(6, longAgo));
    // ASSERT, because the lines below index into the list.
    ASSERT_EQ(r.creatingStateList.size(), 3u);
    EXPECT_EQ(r.creatingStateList[0].level, 1);
    EXPECT_EQ(r.creatingStateList[1].level, 0);
    EXPECT_EQ(r.creatingStateList[2].seatsDic.size(), 5u);
    EXPECT_EQ(r.relaxationData.levelData.size(), 4u);  // repair added map 4
    EXPECT_EQ(r.relaxationData.levelData.at(4), std::vector<int32_t>(10, 0));
    EXPECT_EQ(r.wareHouseData.size(), 5u);
    EXPECT_EQ(r.gameToolsData.size(), 6u);
    EXPECT_EQ(r.gameToolsData.at(8).num, 0);
    EXPECT_EQ(r.gameToolsData.at(8).dropData.res, "drop_8");
    // This list and the ones dereferenced below can be absent in a record; after the repair they
    // must hold a value.
    EXPECT_EQ(*r.shop_toolBuyNumList,
              (OrderedMap<int32_t, int32_t>{{0, 10}, {1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}}));
    EXPECT_EQ(*r.shop_grade_exchangeList, (OrderedMap<int32_t, int32_t>{{20, 0}, {21, 0}}));
    EXPECT_EQ(r.Shop_refreshTimes, 10);
    EXPECT_EQ(r.shop_zhuanpanTimes, 10);
    EXPECT_EQ(r.maxFoodHandBookStateDic->size(), 3u);
    EXPECT_EQ(r.maxFoodGroupStateDic->size(), 2u);
    // The default of -1 would show up if the key had never been written, which tells a missing
    // value from a stored one.
    EXPECT_EQ(PlayerPrefs::GetInt(DataObject::SaveBankTimes, -1), 10);
    EXPECT_EQ(PlayerPrefs::GetInt(DataObject::ZhuanPanFreeTimes, -1), 3);
    // Times are kept as text in the preferences, so the comparison is with a string. The key ends
    // in the number of the order slot.
    EXPECT_EQ(PlayerPrefs::GetString(DataObject::MaxOrderCreatTime + "5"), "1640966400");
    EXPECT_EQ(PlayerPrefs::GetString(DataObject::ZhuanpanCdTime), "1640966400");
}

TEST_F(GameRootTest, GmNewGameStartsRich) {
    NewGame(true);
    const LocalData& r = root_->localData();
    EXPECT_EQ(r.gold, 999999999999999999);
    EXPECT_EQ(r.rareDiamond, 999999999);
    EXPECT_EQ(r.gameToolsData.at(8).num, 999999999);
    // The rich start fills tool 8 but not tool 7, so it is not a blanket rule for tools.
    EXPECT_EQ(r.gameToolsData.at(7).num, 0);
    for (const auto& line : r.creatingStateList) EXPECT_EQ(line.level, 10);
    EXPECT_EQ(r.soft, 100);
    // The rich start sits near the 64-bit limit: further gold stops at the limit.
    for (int i = 0; i < 20; ++i) root_->AddGold(999999999999999999);
    // Each addition is just under 1e18 and the limit is about 9.22e18, so the ninth of the twenty
    // reaches it and the rest must leave it there.
    EXPECT_EQ(root_->localData().gold, std::numeric_limits<int64_t>::max());
    // Diamonds are 32-bit: 999999999 plus the largest value would wrap to a negative number
    // without the stop.
    root_->AddDiamond(std::numeric_limits<int32_t>::max());
    EXPECT_EQ(root_->localData().rareDiamond, std::numeric_limits<int32_t>::max());
}

TEST_F(GameRootTest, RepairOfOlderRecords) {
    NewGame();
    LocalData& r = root_->localData();

    // Order slots of an older record: any length but six starts a fresh cycle.
    for (size_t n : {12u, 9u, 0u}) {
        // Filled with zeros, so the ones expected below can only come from the repair.
        r.orderIdList.assign(n, 0);
        OrderMgr::Repair(r, root_->ExcelData());
        EXPECT_EQ(r.orderIdList, std::vector<int32_t>(6, 1)) << n;
    }

    // Income and happiness recomputed from the levels: map 2 at [3, 0, 1, 0, ...].
    r.goldSpeed = 0.0f;
    // A wrong value on purpose: with an income of 0 the repair must replace it.
    r.soft = 77;
    r.relaxationData.levelData[2] = {3, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    Repair();
    // Each product loses its fraction before the sum: 32.5 gives 32 and 46.75 gives 46, together
    // 78. Cutting only the total of 79.25 would give 79.
    EXPECT_FLOAT_EQ(r.goldSpeed, 32 + 46);  // whole gold a second per decoration: 2.5 × 13, 4.25 × 11
    // Happiness is the sum of the levels, 3 + 1.
    EXPECT_EQ(r.soft, 4);
    // A non-zero income is left alone.
    r.soft = 9;
    // The income is 78 from the repair above, so this one must not recompute and the 9 stays.
    Repair();
    EXPECT_EQ(r.soft, 9);

    // Missing or partial lists are filled without touching what is there.
    r.passGetRecordList.reset();
    // Differs from the starting value of 10, so a repair that refills the whole list would be
    // seen.
    r.shop_toolBuyNumList->at(3) = 2;
    r.maxFoodHandBookStateDic = OrderedMap<int32_t, int32_t>{{5002, 2}};
    r.wareHouseData.erase(1003);
    r.wareHouseData.at(1001) = 7;
    PlayerPrefs::SetInt(DataObject::ZhuanPanTimes, 1);
    Repair();
    EXPECT_EQ(*r.passGetRecordList, std::vector<int32_t>(10, 0));
    EXPECT_EQ(r.shop_toolBuyNumList->at(3), 2);
    // The entry that was there keeps its 2; the two missing keys join it with 0.
    EXPECT_EQ(*r.maxFoodHandBookStateDic, (OrderedMap<int32_t, int32_t>{{5002, 2}, {5001, 0}, {5003, 0}}));
    EXPECT_EQ(r.wareHouseData.at(1001), 7);
    EXPECT_EQ(r.wareHouseData.at(1003), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(DataObject::ZhuanPanTimes), 1);

    // A level on a decoration the tables do not have is logged and skipped, not a crash.
    fixture::LogCapture log;
    // Back to zero, or the repair would skip the recomputation and never look at the bad level.
    r.goldSpeed = 0.0f;
    // The level sits at index 1, while the log says position 2: positions count from 1.
    r.relaxationData.levelData[3] = {0, 5, 0, 0, 0, 0, 0, 0, 0, 0};
    Repair();
    EXPECT_EQ(log.Count("map 3 position 2"), 1);
    // The skipped level of 5 adds nothing; the 4 still comes from map 2.
    EXPECT_EQ(r.soft, 4);

    // Levels no game reaches (an edited save) add up without overflowing.
    r.goldSpeed = 0.0f;
    // Only three entries instead of ten: the sum must go by the length of the list. Two largest
    // values make 4294967294, which has to stop at the 32-bit limit.
    r.relaxationData.levelData[2] = {std::numeric_limits<int32_t>::max(), 0, std::numeric_limits<int32_t>::max()};
    Repair();
    EXPECT_EQ(r.soft, std::numeric_limits<int32_t>::max());
    EXPECT_GT(r.goldSpeed, 1e9f);
}

TEST_F(GameRootTest, DailyResetClearsTheDayAndSaves) {
    NewGame();
    LocalData& r = root_->localData();
    // Each daily value is first moved away from its reset value, so that a field the reset forgets
    // shows up below.
    r.curCdOrderOverNum = 3;
    r.adGoldLimit = 9;
    r.shop_zhuanpanTimes = 0;
    r.dailyTask_creatFoodNum = 40;
    r.dailyTaskState = {2, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    r.dailyBoxRewardState = {true, true, false};
    r.todayBossOrderBoxOverState = {1, 1, 0, 0, 0};
    r.todayOnlineGetRecordList = std::vector<int32_t>(10, 1);
    r.todayOnlineTimes = 500;
    r.gold = 1234;
    PlayerPrefs::SetInt(DataObject::ZhuanPanTimes, 0);
    PlayerPrefs::SetInt(DataObject::SAVE_DAILYTASK_3, 6);
    root_->ResetLocalData();
    EXPECT_EQ(r.curCdOrderOverNum, 0);
    EXPECT_EQ(r.adGoldLimit, 0);
    // Not everything returns to zero: the daily turns go back to their full count of 10, and the
    // stored ZhuanPanTimes to 7.
    EXPECT_EQ(r.shop_zhuanpanTimes, 10);
    EXPECT_EQ(r.dailyTask_creatFoodNum, 0);
    EXPECT_EQ(r.dailyTaskState, std::vector<int32_t>(12, 0));
    EXPECT_EQ(r.dailyBoxRewardState, std::vector<bool>(3, false));
    EXPECT_EQ(r.todayBossOrderBoxOverState, std::vector<int32_t>(5, 0));
    EXPECT_EQ(*r.todayOnlineGetRecordList, std::vector<int32_t>(10, 0));
    EXPECT_EQ(r.todayOnlineTimes, 0);
    // Gold does not belong to the day and must survive the reset.
    EXPECT_EQ(r.gold, 1234);
    EXPECT_EQ(PlayerPrefs::GetInt(DataObject::ZhuanPanTimes), 7);
    EXPECT_EQ(PlayerPrefs::GetInt(DataObject::SAVE_DAILYTASK_3), 0);
    auto saved = Save::ReadData();
    ASSERT_TRUE(saved);
    // The whole record is compared with the file, so the reset must save after its last change,
    // not before it.
    EXPECT_EQ(*saved, r);
}

// Amounts stop at their limits instead of wrapping. The price for clearing a wait goes up by one
// for every five units of time: 4 costs 1, 5 costs 2 and 299 costs 60.
TEST_F(GameRootTest, CurrencyOperations) {
    NewGame();
    LocalData& r = root_->localData();
    r.gold = 30;
    {
        fixture::LogCapture log;
        root_->ReduceGold(100);
        // Taking 100 from 30 leaves 0 and one line in the log, never a debt.
        EXPECT_EQ(r.gold, 0);
        EXPECT_EQ(log.Count("钱不对，扣多了"), 1);
    }
    root_->AddGold(50);
    root_->ReduceGold(20);
    EXPECT_EQ(r.gold, 30);
    EXPECT_EQ(Save::ReadData()->gold, 30);                   // every operation saves
    root_->ReduceGold(std::numeric_limits<int64_t>::min());  // cannot wrap into a fortune
    // 30 minus the smallest 64-bit value lies above the largest, so the result stops there. Unlike
    // AddGold, ReduceGold does not refuse a negative amount.
    EXPECT_EQ(r.gold, std::numeric_limits<int64_t>::max());
    {
        // Adding a negative amount is a caller's mistake, never a way below zero.
        r.gold = 0;
        r.rareDiamond = 5;
        int announced = 0;
        int id = root_->currencyChanged.AddListener([&] { ++announced; });
        fixture::LogCapture log;
        root_->AddGold(std::numeric_limits<int64_t>::min());
        root_->AddGold(-1);
        root_->AddDiamond(std::numeric_limits<int32_t>::min());
        root_->AddDiamond(-1);
        EXPECT_EQ(r.gold, 0);
        EXPECT_EQ(r.rareDiamond, 5);
        EXPECT_EQ(log.Count("AddGold: negative amount"), 2);
        EXPECT_EQ(log.Count("AddDiamond: negative amount"), 2);
        // A refused amount must not notify the listeners either, as nothing changed.
        EXPECT_EQ(announced, 0);
        // The listener holds a reference to announced, so it has to go before that variable does.
        root_->currencyChanged.RemoveListener(id);
        root_->AddGold(0);  // zero is allowed
        EXPECT_EQ(r.gold, 0);
    }

    for (auto [t, price] : {std::pair{0, 1}, {4, 1}, {5, 2}, {299, 60}})
        EXPECT_EQ(GameRoot::GetClearCdPrice(t), price) << t;

    // Type 1 only drops the fraction.
    EXPECT_EQ(root_->GetSupplyByType(1, 99.9f), 99);
    r.soft = 10;  // first band (condition 10, times 3)
    // Multiplied first and cut afterwards: 5.5 × 3 = 16.5 gives 16, while cutting first would give
    // 15. A value equal to the band's condition still belongs to the band.
    EXPECT_EQ(root_->GetSupplyByType(2, 5.5f), 16);
    EXPECT_EQ(root_->GetNormalOrderGroupId(), 1);
    r.soft = 11;
    // One point more falls into the next band, where 4 gives 28.
    EXPECT_EQ(root_->GetSupplyByType(2, 4), 28);
    EXPECT_EQ(root_->GetNormalOrderGroupId(), 2);
    r.soft = 500;  // beyond every band: the last order group goes on
    EXPECT_EQ(root_->GetSupplyByType(2, 4), 0);
    EXPECT_EQ(root_->GetNormalOrderGroupId(), root_->ExcelData().orderRangesBaseDatas.back().cf_id);
    // An unknown type yields 0 instead of an error.
    EXPECT_EQ(root_->GetSupplyByType(7, 4), 0);
    EXPECT_TRUE(root_->CheckCanAddDiamond());
}

namespace {
// Writes each callback with the name of its object into a list shared by all probes, so one list
// shows the order across objects. calls must be set before the world steps and points at a local
// of the test.
struct Probe : MonoBase {
    std::vector<std::string>* calls = nullptr;
    void OnUpdate() override { calls->push_back("update " + gameObject()->name); }
    void OnFixedUpdate() override { calls->push_back("fixed " + gameObject()->name); }
    void OnExecuteMessage(const std::vector<std::any>& m) override {
        // The cast needs a real std::string; a message that holds a bare literal would throw here,
        // which is why the sender wraps its text.
        calls->push_back("message " + gameObject()->name + " " + std::any_cast<std::string>(m.at(0)));
    }
};
}  // namespace

TEST_F(GameRootTest, RegistryRunsLargerOrderFirstAndDropsDestroyed) {
    std::vector<std::string> calls;
    auto make = [&](const char* name, int order) {
        auto* go = engine::GameObject::Create(name);
        auto* p = go->AddComponent<Probe>();
        p->calls = &calls;
        p->order = order;
        // The order is assigned after AddComponent, when the component is already registered, so
        // the list has to be sorted again.
        root_->Sort();
        return p;
    };
    make("low", 1);
    Probe* high = make("high", 9);
    make("mid", 5);
    ASSERT_EQ(root_->monoBases.size(), 3u);
    // A second registration must change nothing, or the probe would be called twice in each step.
    root_->OnRegiest(high);  // already present
    EXPECT_EQ(root_->monoBases.size(), 3u);

    // One step of 0.02 seconds brings one fixed update. All fixed calls come before the first
    // ordinary update, and each round goes from the largest order to the smallest.
    engine::World::Get().Step(0.02f);
    EXPECT_EQ(calls, (std::vector<std::string>{"fixed high", "fixed mid", "fixed low", "update high",
                                               "update mid", "update low"}));

    calls.clear();
    engine::GameObject::Destroy(high->gameObject());
    // The first argument names the receiver, so low stays silent. high must not be used any more
    // after the line above.
    root_->OnSendMessage("mid", {std::string("hi")});
    EXPECT_EQ(calls, (std::vector<std::string>{"message mid hi"}));
    // The destroyed probe has left the registry without another step of the world.
    EXPECT_EQ(root_->monoBases.size(), 2u);
}

namespace {
// Changes the record several times in one frame, as a busy frame does, then runs `after` in the
// same frame.
struct BusyFrame : engine::Behaviour {
    // May be empty. It runs inside the same Update, after the changes and before the frame ends.
    std::function<void()> after;
    void Update() override {
        GameRoot& root = *GameRoot::Instance();
        root.AddGold(1);
        root.AddDiamond(1);
        // A direct write to the record asks for no save by itself, hence the SaveData call after
        // it.
        root.localData().soft = 7;
        root.SaveData();
        if (after) after();
    }
};
}  // namespace

// Saving right after each change stays the rule, but a frame's changes reach the file in one write:
// at the end of the frame, or at once when the app pauses, quits or the root goes inside it.
TEST_F(GameRootTest, ChangesOfOneFrameAreWrittenOnce) {
    struct Case {
        const char* name;
        std::function<void()> after;
        // Pause and quit write at once, so they count 1. Destroying the root counts 0, because its
        // write comes later, but still before Step returns.
        uint64_t writesInside;  // during the frame, after the changes
    } cases[] = {
        {"end of frame", nullptr, 0},
        {"pause", [] { engine::World::Get().SetPaused(true); }, 1},
        {"quit", [] { engine::World::Get().Quit(); }, 1},
        {"root destroyed", [] { engine::GameObject::Destroy(GameRoot::Instance()->gameObject()); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new root, since quitting or destroying the old one ends its use.
        // Called as a pair, the two keep the calls the test framework makes itself in balance.
        TearDown();
        SetUp();
        NewGame();
        root_->localData().gold = 100;
        auto* busy = engine::GameObject::Create("Busy")->AddComponent<BusyFrame>();
        // Taken after NewGame, which may write too. The tests only use differences of this
        // counter, so earlier writes do not matter.
        uint64_t atStart = Save::WriteCount(), inside = 0;
        busy->after = [&, fn = c.after] {
            // At this point the changes are noted but not written yet.
            EXPECT_TRUE(root_->savePending());
            if (fn) fn();
            inside = Save::WriteCount() - atStart;
            // Switches itself off, so the second step below is a frame without changes.
            busy->SetEnabled(false);
        };
        engine::World::Get().Step(1.0f / 60);
        EXPECT_EQ(inside, c.writesInside);
        EXPECT_EQ(Save::WriteCount() - atStart, 1u);
        auto saved = Save::ReadData();
        ASSERT_TRUE(saved);
        // 100 plus the one added in the frame; the diamonds go from the starting 10 to 11.
        EXPECT_EQ(saved->gold, 101);
        EXPECT_EQ(saved->rareDiamond, 11);
        EXPECT_EQ(saved->soft, 7);
        // Lifts the pause of the second case before the next step.
        engine::World::Get().SetPaused(false);
        engine::World::Get().Step(1.0f / 60);  // nothing changed: nothing written
        EXPECT_EQ(Save::WriteCount() - atStart, 1u);
    }
    // Outside a frame (tools, start-up, tests) a save is written at once.
    TearDown();
    // Also fetches root_ again, which the last case left pointing at a destroyed root.
    SetUp();
    NewGame();
    const uint64_t before = Save::WriteCount();
    root_->AddGold(1);
    EXPECT_EQ(Save::WriteCount() - before, 1u);
    EXPECT_FALSE(root_->savePending());
}
