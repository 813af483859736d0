#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <future>
#include <sstream>

#include "TestPaths.h"
#include "engine/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {
std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PlayerPrefsTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Open(file_); }
    void TearDown() override { PlayerPrefs::Close(); }
    testpaths::TempDir dir_;
    // Built from dir_, so dir_ has to be declared first. The "sub" folder does not exist yet when
    // SetUp opens the file.
    std::filesystem::path file_ = dir_.Path() / "sub" / "prefs.json";
};
}  // namespace

TEST_F(PlayerPrefsTest, TypedValuesSurviveAReopen) {
    EXPECT_EQ(PlayerPrefs::GetInt("SETTING_MUSIC", 1), 1);
    // Reading with a default must not store that default.
    EXPECT_FALSE(PlayerPrefs::HasKey("SETTING_MUSIC"));
    PlayerPrefs::SetInt("SETTING_MUSIC", 0);
    PlayerPrefs::SetString("ZHUANPANCDTIME", "1640966400");
    PlayerPrefs::SetInt("GONE", 5);
    PlayerPrefs::DeleteKey("GONE");

    // There is no Close before this, so the reopen also has to find the changes just made.
    PlayerPrefs::Open(file_);
    EXPECT_TRUE(PlayerPrefs::LoadError().empty());
    EXPECT_EQ(PlayerPrefs::GetInt("SETTING_MUSIC", 1), 0);
    EXPECT_EQ(PlayerPrefs::GetString("ZHUANPANCDTIME"), "1640966400");
    EXPECT_FALSE(PlayerPrefs::HasKey("GONE"));
    // Asking for the other type gives the default, as the engine's store does.
    EXPECT_EQ(PlayerPrefs::GetInt("ZHUANPANCDTIME", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetString("SETTING_MUSIC", "x"), "x");

    PlayerPrefs::DeleteAll();
    PlayerPrefs::Open(file_);
    EXPECT_FALSE(PlayerPrefs::HasKey("SETTING_MUSIC"));
    EXPECT_FALSE(std::filesystem::exists(file_.string() + ".tmp"));
}

TEST_F(PlayerPrefsTest, CorruptFileIsReportedKeptAsideAndNotOverwritten) {
    // In turn: cut-off JSON, a list at the top, a fraction, 2^32, which is too big for 32 bits,
    // and a list as a value.
    const char* bad[] = {"{\"SETTING_MUSIC\": 1", "[1,2]", "{\"SETTING_MUSIC\": 1.5}", "{\"A\": 4294967296}",
                         "{\"A\": [1]}"};
    for (const char* text : bad) {
        // Starting from an empty folder lets the count below expect exactly one kept file per
        // case.
        std::filesystem::remove_all(file_.parent_path());
        std::filesystem::create_directories(file_.parent_path());
        std::ofstream(file_) << text;
        PlayerPrefs::Open(file_);
        EXPECT_NE(PlayerPrefs::LoadError().find(file_.string()), std::string::npos) << text;
        EXPECT_FALSE(PlayerPrefs::HasKey("SETTING_MUSIC"));
        // Saving after the failed load is the step that could destroy the bad file.
        PlayerPrefs::SetInt("SETTING_MUSIC", 1);
        // The bad file is still there under another name, byte for byte.
        int kept = 0;
        for (const auto& e : std::filesystem::directory_iterator(file_.parent_path())) {
            if (e.path().filename().string().rfind("prefs.json.corrupt-", 0) == 0) {
                ++kept;
                EXPECT_EQ(ReadText(e.path()), text);
            }
        }
        EXPECT_EQ(kept, 1) << text;
    }
}

// A damaged or vanished store comes back from its backup, which holds the last change too: the
// store keeps claims (spins used, codes redeemed), and losing the last one would pay it again.
TEST_F(PlayerPrefsTest, DamagedOrMissingStoreIsRestoredFromItsBackupWithTheLastChange) {
    struct Case {
        const char* what;
        void (*damage)(const std::filesystem::path&);
        PlayerPrefs::Recovery recovery;
    };
    const Case cases[] = {
        {"garbled", [](const std::filesystem::path& f) { std::ofstream(f) << "{\"ZHUANPANFREETIMES\": "; },
         PlayerPrefs::Recovery::RestoredFromBackup},
        {"emptied", [](const std::filesystem::path& f) { std::ofstream(f, std::ios::trunc); },
         PlayerPrefs::Recovery::RestoredFromBackup},
        {"deleted", [](const std::filesystem::path& f) { std::filesystem::remove(f); },
         PlayerPrefs::Recovery::RestoredMissing},
    };
    for (const Case& c : cases) {
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("ZHUANPANFREETIMES", 3);
        PlayerPrefs::SetInt("ZHUANPANFREETIMES", 2);  // the last change before the damage
        c.damage(file_);
        PlayerPrefs::Open(file_);
        EXPECT_EQ(PlayerPrefs::LastRecovery(), c.recovery) << c.what;
        EXPECT_EQ(PlayerPrefs::GetInt("ZHUANPANFREETIMES", 3), 2) << c.what;
        // The file is whole again at once, so a second damage still finds two copies.
        PlayerPrefs::Open(file_);
        EXPECT_EQ(PlayerPrefs::LastRecovery(), PlayerPrefs::Recovery::None) << c.what;
        EXPECT_EQ(PlayerPrefs::GetInt("ZHUANPANFREETIMES", 3), 2) << c.what;
    }
    // Both copies gone bad: an empty store, told as such, the bad copies kept.
    PlayerPrefs::Close();
    std::filesystem::remove_all(file_.parent_path());
    std::filesystem::create_directories(file_.parent_path());
    std::ofstream(file_) << "x";
    std::ofstream(file_.string() + ".bak") << "y";
    PlayerPrefs::Open(file_);
    EXPECT_EQ(PlayerPrefs::LastRecovery(), PlayerPrefs::Recovery::StartedEmpty);
    EXPECT_FALSE(PlayerPrefs::HasKey("ZHUANPANFREETIMES"));
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(file_.parent_path()))
        kept += e.path().filename().string().find(".corrupt-") != std::string::npos;
    EXPECT_EQ(kept, 2);
}

// What is not a regular file of a sensible size is refused unread, at once: a pipe with no writer,
// a link to an endless device, a folder, a file larger than any store. Each open runs on a thread
// with a deadline, so a regression fails here instead of hanging the suite.
TEST_F(PlayerPrefsTest, StoreThatIsNoFileOrTooLargeIsRefusedWithoutWaiting) {
    struct Case {
        const char* what;
        void (*make)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"pipe", [](const std::filesystem::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); }},
        {"link to /dev/zero",
         [](const std::filesystem::path& f) { std::filesystem::create_symlink("/dev/zero", f); }},
        {"folder", [](const std::filesystem::path& f) { std::filesystem::create_directory(f); }},
        {"too large",
         [](const std::filesystem::path& f) {
             std::ofstream(f) << "{}";
             std::filesystem::resize_file(f, PlayerPrefs::kMaxFileBytes + 1);
         }},
    };
    for (const Case& c : cases) {
        PlayerPrefs::Close();
        std::filesystem::remove_all(file_.parent_path());
        std::filesystem::create_directories(file_.parent_path());
        c.make(file_);
        auto opened = std::async(std::launch::async, [&] { PlayerPrefs::Open(file_); });
        ASSERT_EQ(opened.wait_for(std::chrono::seconds(10)), std::future_status::ready) << c.what << " hangs";
        opened.get();
        EXPECT_NE(PlayerPrefs::LoadError().find(file_.string()), std::string::npos) << c.what;
        EXPECT_EQ(PlayerPrefs::LastRecovery(), PlayerPrefs::Recovery::StartedEmpty) << c.what;
        // The next change writes a real file in its place.
        PlayerPrefs::SetInt("SETTING_MUSIC", 0);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file_))) << c.what;
        EXPECT_TRUE(PlayerPrefs::WriteError().empty()) << c.what << ": " << PlayerPrefs::WriteError();
    }
}

// Changes made together reach the file (and its backup) together, when the outermost scope ends.
TEST_F(PlayerPrefsTest, ChangesInOneWriteReachTheFileTogether) {
    PlayerPrefs::SetInt("ZHUANPANTIMES", 0);
    const std::string before = ReadText(file_);
    {
        PlayerPrefs::OneWrite outer;
        PlayerPrefs::SetInt("ZHUANPANTIMES", 7);
        {
            PlayerPrefs::OneWrite inner;
            PlayerPrefs::SetInt("DAILYRESETDAY", 20594);
        }
        PlayerPrefs::DeleteKey("ZHUANPANTIMES");
        PlayerPrefs::SetInt("ZHUANPANTIMES", 7);
        EXPECT_EQ(ReadText(file_), before);  // a kill here keeps the old values, all of them
        EXPECT_EQ(PlayerPrefs::GetInt("DAILYRESETDAY"), 20594);
    }
    EXPECT_EQ(ReadText(file_), ReadText(file_.string() + ".bak"));
    PlayerPrefs::Open(file_);
    EXPECT_EQ(PlayerPrefs::GetInt("ZHUANPANTIMES"), 7);
    EXPECT_EQ(PlayerPrefs::GetInt("DAILYRESETDAY"), 20594);
}
