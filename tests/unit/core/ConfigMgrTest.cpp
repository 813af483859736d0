/*
 * Checks how settings are built up: release defaults first, then the keys of a JSON file, then
 * command-line overrides. Each test writes settings.json in its own temporary folder and reads it
 * through ConfigMgr. Bad files must throw an error that names both the file and the offending
 * part.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/ConfigMgr.h"
#include "TestPaths.h"

namespace {
// Repeated calls replace the same file, so a case must be read before the next is written.
std::filesystem::path WriteFile(const testpaths::TempDir& dir, const std::string& text) {
    auto p = dir.Path() / "settings.json";
    std::ofstream(p) << text;
    return p;
}
}  // namespace

TEST(ConfigMgr, ReleaseValuesWhenNoFile) {
    testpaths::TempDir dir;
    ConfigMgr c = ConfigMgr::FromFileOrDefaults(dir.Path() / "settings.json");
    EXPECT_FALSE(c.GM);
    EXPECT_FALSE(c.clearingData);
    EXPECT_TRUE(c.guide);
    EXPECT_TRUE(c.needAd);
    EXPECT_TRUE(c.log);
    EXPECT_EQ(c.timeType, TimeType::Local);
}

TEST(ConfigMgr, FileValuesThenCommandLineOverrides) {
    testpaths::TempDir dir;
    ConfigMgr c =
        ConfigMgr::FromFile(WriteFile(dir, R"({"GM": true, "timeType": "NetWork", "guide": false})"));
    EXPECT_TRUE(c.GM);
    EXPECT_EQ(c.timeType, TimeType::NetWork);
    EXPECT_FALSE(c.guide);
    EXPECT_TRUE(c.needAd);  // untouched keys keep the release value
    // Fields left unset in the overrides change nothing: guide stays false, as the file had it.
    ConfigOverrides o;
    o.GM = false;
    o.needAd = false;
    o.stopPlayAfter = 90;
    o.ApplyTo(c);
    EXPECT_EQ(c.stopPlayAfter, 90);
    EXPECT_FALSE(c.GM);
    EXPECT_FALSE(c.needAd);
    EXPECT_FALSE(c.guide);
    // Round trip: the text from ToJson must be accepted by the strict reader and give back an
    // equal object.
    EXPECT_EQ(ConfigMgr::FromFile(WriteFile(dir, c.ToJson())), c);
}

TEST(ConfigMgr, BadFilesNameTheFileAndTheKey) {
    testpaths::TempDir dir;
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {R"({"GM": 1})", "\"GM\""},
        {R"({"gm": true})", "unknown setting \"gm\""},
        {R"({"timeType": "Server"})", "timeType"},
        {R"({"GM": tru)", "not valid JSON"},
        {R"([true])", "one JSON object"},
        {R"({"stopPlayAfter": -1})", "stopPlayAfter"},
        {R"({"stopPlayAfter": "60"})", "stopPlayAfter"},
    };
    // Wrong types, unknown or miscased keys, bad values and broken JSON are all refused.
    for (const auto& c : cases) {
        auto file = WriteFile(dir, c.text);
        try {
            ConfigMgr::FromFile(file);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
        }
    }
}
