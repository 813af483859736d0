#include <gtest/gtest.h>

#include <climits>
#include <fstream>

#include "GameHarness.h"
#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/DeviceClock.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "game/GameControl.h"
#include "save/CreatingSeatState.h"
#include "save/DataObject.h"
#include "save/FileTools.h"
#include "save/Save.h"
#include "shop/HuodongMgr.h"

using engine::PlayerPrefs;

namespace {
constexpr int64_t kDay = 86400;

struct ClockMoves : ::testing::Test {
    GameHarness h;
    void SetUp() override { h.EnterGame(); }

    // Marks the day as played (a counter the reset clears, a free spin used), moves the clock by
    // `seconds` while the game is closed and starts it again; true when that start reset the day.
    bool RelaunchResets(int64_t seconds) {
        h.data().dailyTask_creatFoodNum = 7;
        PlayerPrefs::SetInt(DataObject::ZhuanPanFreeTimes, 0);
        h.root().SaveNow();
        h.Relaunch(static_cast<double>(seconds));
        h.EnterGame();
        const bool reset = h.data().dailyTask_creatFoodNum == 0;
        EXPECT_EQ(PlayerPrefs::GetInt(DataObject::ZhuanPanFreeTimes, -1), reset ? 3 : 0);
        return reset;
    }

    LocalData OnDisk() const {
        return FileTools::Serlize<LocalData>(FileTools::ReadAllBytes(h.dataDir() / "Save.txt"));
    }
};
}  // namespace

// A clock set back more than a week is taken as corrected and starts a day; when it returns, the
// day it left is not handed out again, and the offline income counts the real absence only.
TEST_F(ClockMoves, ClockBackMoreThanAWeekAndReturnedPaysNoDayOrAbsenceTwice) {
    EXPECT_FALSE(RelaunchResets(60));
    EXPECT_TRUE(RelaunchResets(-8 * kDay));  // corrected clock: a day of its own
    h.Advance(120);                          // two minutes of play behind the old clock
    h.data().lastOfflineTime = NumberUtil::GetCurTimeSeconds();
    // Back on the old clock 13 minutes after that play ended.
    EXPECT_FALSE(RelaunchResets(8 * kDay + 780));
    EXPECT_NEAR(GameControl::Instance()->offlineSeconds, 780, 2);
    EXPECT_TRUE(RelaunchResets(kDay));  // and the next day comes as usual
}

// Travelling west, the local date goes back and comes round again: it is not a new day twice.
TEST_F(ClockMoves, WestwardTravelGivesNoSecondDay) {
    // 2026-05-21 00:10 in Shanghai: the 21st is reset.
    const int64_t start = engine::DeviceClock::FromLocal(2026, 5, 21, 0, 10, 0);
    EXPECT_TRUE(RelaunchResets(start - NumberUtil::GetCurTimeSeconds()));
    int resets = 0;
    // An hour later two zones further west it is the 20th again; an hour on, the 21st once more.
    for (const char* zone : {"Asia/Dhaka", "Asia/Dhaka", "Asia/Dubai", "Asia/Dubai"}) {
        engine::DeviceClock::SetTimeZone(zone);
        resets += RelaunchResets(3600);
    }
    EXPECT_EQ(resets, 0);
    const int64_t nextDay = engine::DeviceClock::FromLocal(2026, 5, 22, 0, 5, 0);
    EXPECT_TRUE(RelaunchResets(nextDay - NumberUtil::GetCurTimeSeconds()));
}

// After a clock ten years ahead is corrected, every stamp taken in the future comes back to now, on
// disk at once: the cool-downs run from now instead of standing still until the clock catches up.
// The sign-in's date stays as it was, and the sign-in takes the clock as corrected: it is open.
TEST_F(ClockMoves, StampsAheadOfTheCorrectedClockComeBackToNow) {
    h.Relaunch(3652.0 * kDay);
    h.EnterGame();
    const int64_t future = NumberUtil::GetCurTimeSeconds();
    h.data().lastShop_goldGetTime = h.data().lastShop_diamondGetTime = future;
    h.data().lastSignTime = h.data().lastSingleDrawCardTime = future;
    h.data().creatingStateList[0].seatsDic[1] = CreatingSeatState{1, future, 3, 60};
    PlayerPrefs::SetString(DataObject::ZhuanpanCdTime, std::to_string(future));
    h.root().SaveNow();

    h.Relaunch(-3652.0 * kDay);
    const int64_t now = NumberUtil::GetCurTimeSeconds();
    for (const LocalData& r : {h.data(), OnDisk()}) {
        EXPECT_EQ(r.lastShop_goldGetTime, now);
        EXPECT_EQ(r.lastShop_diamondGetTime, now);
        EXPECT_EQ(r.lastSignTime, future);
        EXPECT_EQ(r.lastSingleDrawCardTime, now);
        EXPECT_EQ(r.creatingStateList[0].seatsDic.at(1).startTime, now);
        EXPECT_LE(r.lastOfflineTime, now);
    }
    EXPECT_EQ(PlayerPrefs::GetString(DataObject::ZhuanpanCdTime), std::to_string(now));
    // The free pick-up's twenty minutes run from now.
    h.EnterGame();
    EXPECT_TRUE(HuodongMgr::CanSign());
    EXPECT_EQ(NumberUtil::SecondsLeft(h.data().lastShop_goldGetTime, 1200), 1200);
}

// Stamps an edited save puts before 1970 (down to the smallest long) become 0 at start-up, so no
// "now - stamp" of any screen overflows.
TEST_F(ClockMoves, StampsFarInThePastAreBroughtIntoRange) {
    h.data().lastQuickCreatStarTime = INT64_MIN;
    h.data().lastSuperAddSpeedStarTime = INT64_MIN + 1;
    h.data().bossOrderOverTime.assign(h.data().bossOrderOverTime.size(), -5);
    h.root().SaveNow();
    h.Relaunch(1);
    h.EnterGame();
    h.Advance(3);  // a few seconds of every screen's one-second checks
    EXPECT_EQ(h.data().lastQuickCreatStarTime, 0);
    EXPECT_EQ(h.data().lastSuperAddSpeedStarTime, 0);
    for (int64_t t : h.data().bossOrderOverTime) EXPECT_EQ(t, 0);
}

// The same on return to the foreground: a stamp ahead of the clock is now, on disk at once.
TEST_F(ClockMoves, StampsAheadComeBackToNowOnResume) {
    const int64_t ahead = NumberUtil::GetCurTimeSeconds() + 3652 * kDay;
    h.data().lastShop_goldGetTime = ahead;
    PlayerPrefs::SetString(DataObject::ZhuanpanCdTime, std::to_string(ahead));
    h.PauseFor(30);
    const int64_t now = NumberUtil::GetCurTimeSeconds();
    EXPECT_EQ(h.data().lastShop_goldGetTime, now);
    EXPECT_EQ(OnDisk().lastShop_goldGetTime, now);
    EXPECT_EQ(PlayerPrefs::GetString(DataObject::ZhuanpanCdTime), std::to_string(now));
}

// A garbled or deleted key-value store comes back from its backup, with the save's message: the
// day's spins used stay used and the piggy bank keeps its gold; the day is not started again.
TEST_F(ClockMoves, DamagedStoreKeepsTheDaysClaims) {
    for (const bool deleted : {false, true}) {
        PlayerPrefs::SetInt(DataObject::ZhuanPanFreeTimes, 1);
        PlayerPrefs::SetInt(DataObject::SaveBankGold, 4321);
        h.data().dailyTask_creatFoodNum = 7;
        h.root().SaveNow();
        const auto file = h.dataDir() / "prefs.json";
        if (deleted)
            std::filesystem::remove(file);
        else
            std::ofstream(file, std::ios::trunc) << "{\"ZHUANPANFREETIMES\": 3, \"SAVEB";
        h.Relaunch(60);
        EXPECT_EQ(h.root().saveRecoveryMessage(),
                  deleted ? Save::kRestoredMissing : Save::kRestoredFromBackup);
        EXPECT_EQ(PlayerPrefs::GetInt(DataObject::ZhuanPanFreeTimes, -1), 1) << deleted;
        EXPECT_EQ(PlayerPrefs::GetInt(DataObject::SaveBankGold, -1), 4321) << deleted;
        EXPECT_EQ(h.data().dailyTask_creatFoodNum, 7) << deleted;
        h.EnterGame();
    }
}

// The new day's reset writes two files, the store (spins, the days handed out) and the record
// (tasks, boxes, chests, online rewards). The game is killed while the record's half is written,
// then started with the clock set back a day: the day it was starting is handed out once only
// (early, as the reset finishes, and not again when it comes), its spins included.
TEST_F(ClockMoves, KillDuringTheResetThenClockBackGivesNoDayTwice) {
    const std::filesystem::path snapshot =
        h.dataDir().parent_path() / (h.dataDir().filename().string() + "-kill");
    auto copyFiles = [](const std::filesystem::path& from, const std::filesystem::path& to) {
        std::filesystem::remove_all(to);
        std::filesystem::create_directories(to);
        for (const auto& e : std::filesystem::directory_iterator(from))
            if (e.is_regular_file()) std::filesystem::copy_file(e.path(), to / e.path().filename());
    };
    auto markPlayed = [&] {
        h.data().dailyTask_creatFoodNum = 7;
        PlayerPrefs::SetInt(DataObject::ZhuanPanFreeTimes, 0);
        h.root().SaveNow();
    };
    // True when the day's marks are fresh; the record's and the store's marks agree either way.
    auto fresh = [&] {
        const bool tasks = h.data().dailyTask_creatFoodNum == 0;
        EXPECT_EQ(PlayerPrefs::GetInt(DataObject::ZhuanPanFreeTimes, -1), tasks ? 3 : 0);
        return tasks;
    };
    for (const bool recordWritten : {false, true}) {
        SCOPED_TRACE(recordWritten ? "killed once the record is written" : "killed as the record is written");
        markPlayed();
        // The files as a kill finds them: at the reset's record write, as it begins or once it is done.
        bool taken = false;
        Save::WatchWrites([&](const LocalData& record, bool done) {
            if (!taken && done == recordWritten && record.dailyTask_creatFoodNum == 0) {
                copyFiles(h.dataDir(), snapshot);
                taken = true;
            }
        });
        h.Relaunch(kDay);
        Save::WatchWrites(nullptr);
        ASSERT_TRUE(taken);
        engine::World::Get().Reset();
        copyFiles(snapshot, h.dataDir());

        h.Relaunch(-kDay);  // the clock set back a day
        h.EnterGame();
        int freshDays = fresh();
        markPlayed();
        h.Relaunch(kDay);  // the day comes again
        h.EnterGame();
        freshDays += fresh();
        EXPECT_EQ(freshDays, 1);
        h.Relaunch(kDay);
        h.EnterGame();
        EXPECT_TRUE(fresh());  // and the next one as usual
    }
    std::filesystem::remove_all(snapshot);
}
