#include "StartupFixture.h"

#include <sys/stat.h>

#include <functional>
#include <set>

#include "save/DataObject.h"

using engine::PlayerPrefs;

TEST_F(StartupTest, FirstStartMakesANewGameThatReadsBackEqual) {
    GameRoot& first = Start();
    ASSERT_EQ(first.startState(), GameRoot::StartState::RecordReady) << first.startError();
    EXPECT_TRUE(first.isNewGame());
    EXPECT_EQ(first.foodBaseDic.size(), 5u);
    EXPECT_FALSE(std::filesystem::exists(SavePath()));  // nothing is written until a saving action
    first.SaveData();
    // Copied after the save and before the next Start(), so the comparison below uses the values
    // as they were written, not a live record.
    const LocalData written = first.localData();

    GameRoot& second = Start();
    ASSERT_EQ(second.startState(), GameRoot::StartState::RecordReady);
    EXPECT_FALSE(second.isNewGame());
    EXPECT_EQ(second.localData(), written);
    // The value differs at index 0 (-1, then 1 for indexes 1 to 5), so this also catches two
    // records that are equal only because both were left unfilled.
    EXPECT_EQ(second.localData().bossOrderIdList, (std::vector<int32_t>{-1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(second.localData().creatingStateList[1].level, 0);
    EXPECT_TRUE(second.saveRecoveryMessage().empty());
}

TEST_F(StartupTest, GmStartTurnsAdsOffAndSetsHappiness) {
    ConfigMgr gm;
    gm.GM = true;
    GameRoot& root = Start(gm);
    EXPECT_FALSE(root.configMgr.needAd);
    EXPECT_EQ(root.localData().soft, 100);
    // 3 can be told apart from the 100 that GM mode sets, so the two starts below show which value
    // won.
    root.localData().soft = 3;
    root.localData().goldSpeed = 1.5f;  // else the repair recomputes happiness from the levels
    root.SaveData();
    EXPECT_EQ(Start(gm).localData().soft, 100);  // at every start
    // Passes only if the GM start just before changed happiness in memory without writing it: the
    // file still holds 3.
    EXPECT_EQ(Start().localData().soft, 3);
}

// Each case breaks the table file in one way. The start has to fail with an error that names the
// file and the kind of damage, is logged exactly once, and leaves no tables loaded.
TEST_F(StartupTest, TableFileProblemsStopStartUpWithAMessage) {
    struct Case {
        const char* name;
        std::function<void()> spoil;
        // A piece of text the error must contain, so a case cannot pass on some other failure.
        const char* mentions;
    } cases[] = {
        {"missing", [&] { std::filesystem::remove(TablePath()); }, "cannot open"},
        {"empty", [&] { WriteBytes(TablePath(), {}); }, "文件为空"},
        {"not a table file",
         [&] {
             WriteBytes(TablePath(), {'h', 'e', 'l', 'l', 'o'});
         },
         "nrbf"},
        {"truncated",
         [&] {
             auto b = nrbf::Serialize(fixture::Tables());
             // Half of a valid file: the beginning is well formed and the data stops in the
             // middle.
             b.resize(b.size() / 2);
             WriteBytes(TablePath(), b);
         },
         "nrbf"},
        {"duplicate dish",
         [&] {
             Data d = fixture::Tables();
             // The bytes are a well-formed table file here; only the content is wrong. Entry 1
             // appears twice, and the message has to name its id, 2001.
             d.foodBaseDatas.push_back(d.foodBaseDatas[1]);
             WriteTables(d);
         },
         "duplicate fid 2001"},
    };
    for (const auto& c : cases) {
        // Puts intact tables back first, so the damage of one case does not carry over into the
        // next.
        WriteTables(fixture::Tables());
        c.spoil();
        // Capturing begins before Start(), since the error is logged during the start itself.
        fixture::LogCapture log;
        GameRoot& root = Start();
        EXPECT_EQ(root.startState(), GameRoot::StartState::Failed) << c.name;
        EXPECT_NE(root.startError().find(TablePath().string()), std::string::npos) << root.startError();
        EXPECT_NE(root.startError().find(c.mentions), std::string::npos) << root.startError();
        EXPECT_EQ(log.Count(root.startError()), 1) << c.name;
        EXPECT_FALSE(root.data.has_value());
    }
    EXPECT_TRUE(std::filesystem::is_empty(data_.Path()) ||
                !std::filesystem::exists(SavePath()));  // no save was made from broken tables
}

// Three starts per zone: 23:59, 00:01 and 10:00. The counters must be cleared at the second and
// left alone at the third.
TEST_F(StartupTest, DailyResetRunsOnceAfterMidnight) {
    // Berlin's start of summer time falls on the second day, between the two starts of that day.
    for (const char* zone : {"Europe/Berlin", "Asia/Shanghai"}) {
        SCOPED_TRACE(zone);
        std::filesystem::remove(SavePath());
        // The backup has to go too. With only Save.txt gone, the start would restore the backup
        // and isNewGame() would be false for the second zone.
        std::filesystem::remove(FileTools::BackupPath(SavePath()));
        UseZone(zone);
        At(2026, 3, 28, 23, 59);
        GameRoot& evening = Start();
        ASSERT_TRUE(evening.isNewGame());
        // Values other than zero, so the reset two minutes later is visible.
        evening.localData().dailyTask_creatFoodNum = 5;
        evening.localData().adGoldLimit = 9;
        evening.SaveData();

        At(2026, 3, 29, 0, 1);
        GameRoot& night = Start();
        EXPECT_EQ(night.localData().dailyTask_creatFoodNum, 0);
        EXPECT_EQ(night.localData().adGoldLimit, 0);
        // Reads the file rather than the record in memory: a reset that was not saved would run
        // again at the next start.
        EXPECT_EQ(Save::ReadData()->dailyTask_creatFoodNum, 0);  // the reset saved
        EXPECT_EQ(night.localData().lastLoginTime, NumberUtil::GetCurTimeSeconds());
        // Progress made after the reset. The 10:00 start falls on the same date, so 3 must survive
        // even though Berlin's offset goes from +1 to +2 hours in between.
        night.localData().dailyTask_creatFoodNum = 3;
        night.SaveData();

        At(2026, 3, 29, 10, 0);
        EXPECT_EQ(Start().localData().dailyTask_creatFoodNum, 3);
    }
}

TEST_F(StartupTest, NoResetWithinOneSummerDay) {
    // 00:30 summer time is still the day before in the zone's winter offset; the day is judged with
    // the offset in force at the time of the login.
    UseZone("Europe/Berlin");
    // 00:30 in summer time is 23:30 on 30 June by the winter offset, while 10:00 is 09:00 on 1
    // July. Judged by the winter offset, the two logins would fall on different days and the 4
    // would be cleared.
    At(2026, 7, 1, 0, 30);
    GameRoot& early = Start();
    early.localData().dailyTask_creatFoodNum = 4;
    early.SaveData();
    At(2026, 7, 1, 10, 0);
    EXPECT_EQ(Start().localData().dailyTask_creatFoodNum, 4);
}

TEST_F(StartupTest, ClearingDataStartsANewGame) {
    GameRoot& root = Start();
    root.localData().gold = 1;
    root.SaveData();
    // Preferences are kept apart from the save record, so the test sets two of them to show that
    // clearing reaches both stores.
    PlayerPrefs::SetInt(DataObject::GuideGetDiamond, 1);
    PlayerPrefs::SetInt("HANDBOOKWORKER_3", 1);
    ConfigMgr clear;
    clear.clearingData = true;
    GameRoot& again = Start(clear);
    EXPECT_TRUE(again.isNewGame());
    EXPECT_EQ(again.localData().gold, 5000);
    EXPECT_FALSE(PlayerPrefs::HasKey("HANDBOOKWORKER_3"));
    // The fallback passed in is -1, so getting 0 proves the key exists again; a missing key would
    // give -1.
    EXPECT_EQ(PlayerPrefs::GetInt(DataObject::GuideGetDiamond, -1), 0);  // the repair's default again
}

namespace {
// A record of the same class name whose `gold` has the wrong type, as a foreign or damaged writer
// might produce.
struct WrongGold {
    // Matching the real record's class name gets the data past a check of the name, so reading has
    // to fail on the field itself.
    static constexpr const char* kTypeName = "LocalData";
    int32_t version = 0;
    NString gold = "lots";
    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        // Passes each field to the visitor under its stored name. Two fields are enough, since the
        // mismatch in `gold` is what the case needs.
        v("version", self.version);
        v("gold", self.gold);
    }
};
}  // namespace

// Each way of spoiling Save.txt must lead to the same result: the backup's values are loaded, the
// player gets a message, and the spoiled file is kept aside unchanged.
TEST_F(StartupTest, UnreadableSaveFallsBackToTheBackupAndIsKept) {
    struct Case {
        const char* name;
        std::function<std::vector<uint8_t>(std::vector<uint8_t>)> spoil;
    } cases[] = {
        {"truncated",
         [](std::vector<uint8_t> b) {
             // Cuts off the last third, so the header and the first fields are still readable.
             b.resize(b.size() * 2 / 3);
             return b;
         }},
        {"empty", [](std::vector<uint8_t>) { return std::vector<uint8_t>{}; }},
        {"wrong field type", [](std::vector<uint8_t>) { return nrbf::Serialize(WrongGold{}); }},
        {"flipped bytes",
         [](std::vector<uint8_t> b) {
             // XOR with a value other than zero changes every byte from 20 to 59, while the length
             // and the first 20 bytes stay as they were.
             for (size_t i = 20; i < 60; ++i) b[i] ^= 0x5A;
             return b;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the folder between cases. A file kept aside by the case before would break the
        // check for exactly one.
        for (const auto& e : std::filesystem::directory_iterator(data_.Path()))
            std::filesystem::remove(e.path());
        GameRoot& root = Start();
        root.localData().gold = 111;
        root.SaveData();
        root.localData().gold = 222;
        root.SaveData();  // Save.txt: 222, backup: 111
        // Spoils a copy of what was really saved and holds on to the result, to compare it with
        // the kept file later.
        const std::vector<uint8_t> bad = c.spoil(ReadBytes(SavePath()));
        WriteBytes(SavePath(), bad);

        GameRoot& restored = Start();
        ASSERT_EQ(restored.startState(), GameRoot::StartState::RecordReady);
        EXPECT_FALSE(restored.isNewGame());
        EXPECT_EQ(restored.localData().gold, 111);
        EXPECT_EQ(restored.saveRecoveryMessage(), Save::kRestoredFromBackup);
        ASSERT_EQ(Aside().size(), 1u);
        EXPECT_EQ(ReadBytes(Aside()[0]), bad);  // kept byte for byte
        EXPECT_FALSE(Save::LastError().empty());

        // The next save writes a good Save.txt and leaves the good backup alone.
        restored.localData().gold = 333;
        restored.SaveData();
        EXPECT_EQ(Start().localData().gold, 333);
        // The three amounts tell the copies apart: 333 is the new save, 111 is still the backup,
        // and 222 went aside with the spoiled file.
        EXPECT_EQ(FileTools::Serlize<LocalData>(ReadBytes(FileTools::BackupPath(SavePath()))).gold, 111);
    }
}

// Only a regular file of a plausible size is read: a giant file, a pipe or a device in the save's
// place is refused before its contents are touched (no memory blow-up, no hang) and kept aside.
TEST_F(StartupTest, SaveThatIsNoPlainFileOrTooLargeIsRefusedUnreadAndKept) {
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> plant;
        // The type the kept entry must have. It shows that the entry itself was moved aside, not a
        // copy of its contents.
        std::filesystem::file_type keptAs;
    } cases[] = {
        {"1 GiB file",
         [](const std::filesystem::path& p) {
             // Creates the file with a single byte, because resize_file needs a file that already
             // exists.
             std::ofstream(p, std::ios::binary | std::ios::trunc).put('\0');
             std::filesystem::resize_file(p, uintmax_t{1} << 30);  // sparse: no disk space used
         },
         std::filesystem::file_type::regular},
        {"link to /dev/zero",
         [](const std::filesystem::path& p) { std::filesystem::create_symlink("/dev/zero", p); },
         std::filesystem::file_type::symlink},
        {"FIFO without a writer",
         [](const std::filesystem::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         std::filesystem::file_type::fifo},
        {"folder", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); },
         std::filesystem::file_type::directory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& e : std::filesystem::directory_iterator(data_.Path()))
            std::filesystem::remove_all(e.path());
        GameRoot& root = Start();
        root.localData().gold = 111;
        root.SaveData();
        root.localData().gold = 222;
        root.SaveData();  // Save.txt: 222, backup: 111
        // The path has to be free first: a link, a FIFO or a folder cannot be created over an
        // existing file.
        std::filesystem::remove(SavePath());
        c.plant(SavePath());

        GameRoot& restored = Start();
        ASSERT_EQ(restored.startState(), GameRoot::StartState::RecordReady);
        EXPECT_EQ(restored.localData().gold, 111);
        EXPECT_EQ(restored.saveRecoveryMessage(), Save::kRestoredFromBackup);
        ASSERT_EQ(Aside().size(), 1u);
        // symlink_status looks at the link itself. Plain status would follow it to /dev/zero and
        // report a character device.
        EXPECT_EQ(std::filesystem::symlink_status(Aside()[0]).type(), c.keptAs);
    }
}

// A save that cannot be written is told to the player, and the next good write clears the state.
TEST_F(StartupTest, FailedSaveIsAnnouncedToThePlayer) {
    GameRoot& root = Start();
    std::vector<std::string> shown;
    root.saveFailed.AddListener([&](const std::string& text) { shown.push_back(text); });
    // A folder in the save's place cannot be replaced by the new file.
    root.SaveData();
    std::filesystem::remove(SavePath());
    std::filesystem::create_directories(SavePath() / "inside");
    root.SaveData();
    EXPECT_TRUE(root.saveFailing());
    EXPECT_EQ(shown, std::vector<std::string>{GameRoot::kSaveFailedText});
    std::filesystem::remove_all(SavePath());
    root.SaveData();
    EXPECT_FALSE(root.saveFailing());
    EXPECT_EQ(shown.size(), 1u);
}

// A folder that cannot be written is named, and the player is not sent to free space; a directory
// left at the temporary name no longer stops the save at all.
TEST_F(StartupTest, UnwritableFolderIsNamedInTheNotice) {
    GameRoot& root = Start();
    std::vector<std::string> shown;
    root.saveFailed.AddListener([&](const std::string& text) { shown.push_back(text); });
    std::filesystem::create_directory(SavePath().string() + ".tmp");
    root.SaveData();
    EXPECT_FALSE(root.saveFailing());

    // The folder is a file: nothing can be written inside (as a read-only folder for a user).
    const std::filesystem::path blocked = data_.Path() / "blocked";
    std::ofstream(blocked) << "x";
    engine::Application::SetPersistentDataPath((blocked / "zaotang").string());
    root.SaveData();
    engine::Application::SetPersistentDataPath(data_.Path().string());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("存档文件夹无法写入"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find((blocked / "zaotang").string()), std::string::npos) << shown[0];
    EXPECT_EQ(shown[0].find("存储空间"), std::string::npos) << shown[0];
    for (const int code : {EACCES, EROFS, EPERM})
        EXPECT_EQ(GameRoot::SaveFailedText(code, "/d"), GameRoot::SaveFailedText(ENOTDIR, "/d")) << code;
    EXPECT_EQ(GameRoot::SaveFailedText(ENOSPC, "/d"), GameRoot::kSaveFailedText);
}

TEST_F(StartupTest, VanishedSaveIsRestoredFromTheBackupAndThePlayerTold) {
    GameRoot& root = Start();
    root.localData().gold = 111;
    root.SaveData();
    root.localData().gold = 222;
    root.SaveData();
    std::filesystem::remove(SavePath());
    GameRoot& restored = Start();
    EXPECT_FALSE(restored.isNewGame());
    EXPECT_EQ(restored.localData().gold, 111);
    // A missing file gets a message of its own, different from the one for an unreadable file, and
    // there is nothing to keep aside.
    EXPECT_EQ(restored.saveRecoveryMessage(), Save::kRestoredMissing);
    EXPECT_TRUE(Aside().empty());
}

TEST_F(StartupTest, BothCopiesUnreadableStartsOverAndKeepsBoth) {
    GameRoot& root = Start();
    root.SaveData();
    // The second save creates the backup, so both files exist before they are overwritten.
    root.SaveData();
    WriteBytes(SavePath(), {1, 2, 3});
    WriteBytes(FileTools::BackupPath(SavePath()), {4, 5, 6});
    GameRoot& fresh = Start();
    ASSERT_EQ(fresh.startState(), GameRoot::StartState::RecordReady);
    EXPECT_TRUE(fresh.isNewGame());
    EXPECT_EQ(fresh.saveRecoveryMessage(), Save::kStartedOver);
    // A set, because the order and the names of the kept files do not matter. The differing bytes
    // prove that both copies were kept and neither replaced the other.
    std::set<std::vector<uint8_t>> kept;
    for (const auto& p : Aside()) kept.insert(ReadBytes(p));
    EXPECT_EQ(kept, (std::set<std::vector<uint8_t>>{{1, 2, 3}, {4, 5, 6}}));
}

TEST_F(StartupTest, ShorterRecordAndTrailingBytes) {
    GameRoot& root = Start();
    // Makes the record clearly longer, so that the save after clear() has to produce a smaller
    // file.
    for (int i = 1; i <= 200; ++i) root.localData().workerList[i] = WorkerSaveData{i, 1, 2, 3};
    root.SaveData();
    const auto longSize = std::filesystem::file_size(SavePath());
    root.localData().workerList.clear();
    root.SaveData();
    EXPECT_LT(std::filesystem::file_size(SavePath()), longSize);
    EXPECT_TRUE(Start().localData().workerList.empty());

    // A file written over a longer one without truncating it still reads as the shorter record.
    auto bytes = ReadBytes(SavePath());
    // The reader must stop at the end of the record. The 500 extra bytes are not damage, so no
    // recovery takes place and no message appears.
    bytes.insert(bytes.end(), 500, 0xAB);
    WriteBytes(SavePath(), bytes);
    GameRoot& again = Start();
    EXPECT_FALSE(again.isNewGame());
    EXPECT_TRUE(again.saveRecoveryMessage().empty());
}

TEST_F(StartupTest, FailedWriteKeepsThePreviousSave) {
    GameRoot& root = Start();
    root.localData().gold = 7;
    root.SaveData();
    // A folder in the backup's place cannot be replaced by the old save, so the write stops.
    std::filesystem::remove(FileTools::BackupPath(SavePath()));
    std::filesystem::create_directories(FileTools::BackupPath(SavePath()) / "inside");
    fixture::LogCapture log;
    root.localData().gold = 8;
    EXPECT_FALSE(Save::SaveData(root.localData()));
    EXPECT_EQ(log.Count("存档写入失败"), 1);
    std::filesystem::remove_all(FileTools::BackupPath(SavePath()));
    EXPECT_EQ(Start().localData().gold, 7);
}
