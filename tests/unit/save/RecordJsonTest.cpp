/*
 * Checks the conversion between LocalData and JSON in both directions, and ExPend::SubPath.
 * SampleRecord supplies a record filled with awkward values; the tests convert it to JSON, then
 * either read it back for comparison or damage one spot and expect an Error that names it. Reading
 * is strict: missing fields, unknown fields and malformed keys are refused.
 */
#include <gtest/gtest.h>

#include "Scripts/Game/Model/Data.h"
#include "save/ExPend.h"
#include "save/LocalData.h"
#include "save/RecordJson.h"

namespace {
LocalData SampleRecord() {
    LocalData d;
    // Beyond 2^53, so a detour through double would round it to 1000000000000000000.
    d.gold = 999999999999999999;
    // Widened to double this is 0.10000000149..., yet it has to be written as 0.1.
    d.goldSpeed = 0.1f;
    d.passGetRecordList = std::vector<int32_t>(10, 0);
    d.dailyBoxRewardState = {true, false, true};
    d.wareHouseData[1003] = 2;
    d.wareHouseData[1001] = 0;  // insertion order, not key order
    ToolData tool;
    tool.id = 8;
    tool.dropData.id = 8;
    tool.dropData.name = "经验书";  // res stays null
    tool.num = 3;
    d.gameToolsData[8] = tool;
    d.relaxationData.levelData[1] = std::vector<int32_t>(10, 0);
    d.creatingStateList.resize(3);
    d.creatingStateList[0].seatsDic[1].startTime = 1640966400;
    d.shop_toolBuyNumList = OrderedMap<int32_t, int32_t>{{0, 10}};
    return d;
}
}  // namespace

TEST(RecordJson, LocalDataRoundTripsWithOrderNullsAndFloats) {
    LocalData d = SampleRecord();
    auto j = recordjson::ToJson(d);
    EXPECT_EQ(j["goldSpeed"].dump(), "0.1");
    EXPECT_TRUE(j["todayOnlineGetRecordList"].is_null());
    EXPECT_TRUE(j["gameToolsData"]["8"]["dropData"]["res"].is_null());
    EXPECT_EQ(j["wareHouseData"].begin().key(), "1003");
    // Goes through text and back, so number formatting and key order are tested as they would be
    // in a file.
    LocalData back = recordjson::FromJson<LocalData>(recordjson::Json::parse(j.dump()));
    EXPECT_EQ(back, d);
    EXPECT_TRUE(back.gameToolsData.at(8).dropData.res.IsNull());
}

TEST(RecordJson, BadValuesNameTheirPath) {
    auto good = recordjson::ToJson(SampleRecord());
    // Each case puts value at the JSON pointer and looks for message in the error. 4294967296 is
    // 2^32, too big for a 32-bit field. 1e300 and -1e39 are finite as double but beyond the float
    // limit of about 3.4e38, so narrowing them would give infinity.
    struct Case {
        const char* pointer;
        recordjson::Json value;
        const char* message;
    } cases[] = {
        {"/gold", "lots", "LocalData.gold: expected a whole number"},
        {"/rareDiamond", 4294967296LL, "LocalData.rareDiamond: number out of range"},
        {"/gameToolsData/8/num", 1.5, "LocalData.gameToolsData.8.num: expected a whole number"},
        {"/dailyBoxRewardState/1", 0, "LocalData.dailyBoxRewardState[1]: expected true or false"},
        {"/creatingStateList/0/seatsDic/1/aimFoodId", nullptr, "seatsDic.1.aimFoodId"},
        {"/gameToolsData/8/dropData/name", 5, "dropData.name: expected a text or null"},
        {"/goldSpeed", 1e300, "LocalData.goldSpeed: number out of range"},
        {"/goldSpeed", -1e39, "LocalData.goldSpeed: number out of range"},
    };
    for (const auto& c : cases) {
        // A fresh copy per case keeps the earlier damage out of the next error.
        auto j = good;
        j[recordjson::Json::json_pointer(c.pointer)] = c.value;
        try {
            recordjson::FromJson<LocalData>(j);
            ADD_FAILURE() << c.pointer;
        } catch (const recordjson::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    auto missing = good;
    missing.erase("soft");
    EXPECT_THROW(recordjson::FromJson<LocalData>(missing), recordjson::Error);
    auto extra = good;
    extra["sofft"] = 1;
    try {
        recordjson::FromJson<LocalData>(extra);
        ADD_FAILURE();
    } catch (const recordjson::Error& e) {
        EXPECT_NE(std::string(e.what()).find("unknown field \"sofft\""), std::string::npos) << e.what();
    }
    auto badKey = good;
    // A number parser that stops at the first letter would accept this key as 12.
    badKey["wareHouseData"]["12a"] = 1;
    EXPECT_THROW(recordjson::FromJson<LocalData>(badKey), recordjson::Error);
}

// JSON cannot hold infinity or NaN: such a record is refused by name instead of shown as null
// (which could then never be written back).
TEST(RecordJson, NonFiniteFloatsAreRefusedWithTheirField) {
    for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                      std::numeric_limits<float>::quiet_NaN()}) {
        LocalData d = SampleRecord();
        d.goldSpeed = bad;
        try {
            recordjson::ToJson(d);
            ADD_FAILURE() << bad;
        } catch (const recordjson::Error& e) {
            // rfind with position 0 tests the start of the message. When writing, the field is
            // named without the "LocalData." prefix that reading errors carry.
            EXPECT_EQ(std::string(e.what()).rfind("goldSpeed: number is ", 0), 0u) << e.what();
        }
    }
}

// The last separator counts, whichever kind it is: '/' in the first path, '\' in the second.
// Nothing after it gives an empty string.
TEST(ExPend, SubPathTakesTheLastComponentOfEitherSeparator) {
    EXPECT_EQ(ExPend::SubPath("Assets\\Res\\UI/StartPanel"), "StartPanel");
    EXPECT_EQ(ExPend::SubPath("a/b\\c.png"), "c.png");
    EXPECT_EQ(ExPend::SubPath("plain"), "plain");
    EXPECT_EQ(ExPend::SubPath("ends/"), "");
}
