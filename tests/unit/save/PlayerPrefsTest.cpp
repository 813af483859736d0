/*
 * Checks that preferences reach the disk, come back with their types, and that an unreadable file
 * is set aside instead of lost. PlayerPrefs is a static store, so the fixture opens it on a fresh
 * temporary file before each test and closes it afterwards. Calling Open again on the same path
 * stands for a restart of the program.
 */
#include <gtest/gtest.h>

#include <fstream>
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
