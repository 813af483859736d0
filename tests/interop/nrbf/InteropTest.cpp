/*
 * Checks our NRBF reader and writer against the reference BinaryFormatter, which a C# program runs
 * under Mono. In one direction a record built here is serialized to a temporary file, read by the
 * C# program and compared with the in-memory record as JSON. In the other the C# program writes
 * the file and both sides read it. The shipped tables are only read, by both. Without ZT_MONO each
 * test is skipped in SetUp.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include "../../unit/nrbf/NrbfSamples.h"
#include "RecordJson.h"
#include "TestPaths.h"
#include "save/nrbf/RecordBindings.h"

namespace fs = std::filesystem;
using recordjson::Json;
using recordjson::ToJson;

namespace {

std::vector<uint8_t> ReadFile(const fs::path& p) {
    // Binary mode keeps the bytes untouched. A file that cannot be opened gives an empty vector,
    // not an error.
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

void WriteFile(const fs::path& p, const std::vector<uint8_t>& bytes) {
    // The temporary stream closes at the end of this statement, so the bytes are on file before
    // the C# program opens it.
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class NrbfInterop : public ::testing::Test {
protected:
    void SetUp() override {
#ifndef ZT_MONO
        // A skip in SetUp also keeps the test body from running, so the empty string Mono()
        // returns in this build never reaches Json::parse.
        GTEST_SKIP() << "mcs/mono not installed: reference BinaryFormatter unavailable";
#endif
    }

    // Runs the C# program; returns what it printed.
    std::string Mono(const std::string& args) {
#ifdef ZT_MONO
        // Each call overwrites these two files, so the output is returned as a string and not as a
        // path.
        fs::path out = dir_.Path() / "mono.out";
        fs::path err = dir_.Path() / "mono.err";
        std::string cmd = std::string("'") + ZT_MONO + "' '" + ZT_INTEROP_EXE + "' " + args + " > '" +
                          out.string() + "' 2> '" + err.string() + "'";
        int rc = std::system(cmd.c_str());
        auto text = [](const fs::path& p) {
            std::ifstream f(p);
            return std::string(std::istreambuf_iterator<char>(f), {});
        };
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value. After a failure the caller still gets whatever was printed.
        EXPECT_EQ(rc, 0) << cmd << "\n" << text(err);
        return text(out);
#else
        return {};
#endif
    }

    Json MonoRead(const char* type, const fs::path& file) {
        std::string out = Mono(std::string("read ") + type + " '" + file.string() + "'");
        // Throws when the output is not JSON, which fails the test. Json keeps key order, so
        // comparing with ToJson also checks the order of the fields.
        return Json::parse(out);
    }

    testpaths::TempDir dir_;
};

LocalData AwkwardSave() {
    Data tables = nrbfsamples::Tables(6, 3);
    LocalData d = nrbfsamples::LateGame(tables);
    d.version = std::numeric_limits<int32_t>::min();
    d.diamond = std::numeric_limits<int32_t>::max();
    d.gold = std::numeric_limits<int64_t>::max();
    d.lastOrderOverTime = std::numeric_limits<int64_t>::min();
    d.goldSpeed = std::numeric_limits<float>::max();
    d.rareDiamond = -1;
    // An absent collection must come out as null and the empty map below as []; a reader or writer
    // that merges the two fails the comparison.
    d.passGetRecordList.reset();
    d.shop_grade_exchangeList = OrderedMap<int32_t, int32_t>{};
    d.maxFoodGroupStateDic.reset();
    // Null, multi-byte and empty strings in turn: null and "" must stay distinct.
    d.gameToolsData.at(2).dropData.res = NString::Null();
    d.gameToolsData.at(3).dropData.name = "经验书「高级」";
    d.gameToolsData.at(4).dropData.name = "";
    d.relaxationData.levelData.Add(9, {});
    d.bossOrderOverTime = {std::numeric_limits<int64_t>::max(), -1, 0};
    d.event_remainTimes = -7;
    return d;
}

}  // namespace

TEST_F(NrbfInterop, ReferenceReadsOurSave) {
    LocalData save = AwkwardSave();
    fs::path file = dir_.Path() / "Save.txt";
    WriteFile(file, nrbf::Serialize(save));
    EXPECT_EQ(MonoRead("LocalData", file), ToJson(save));
}

TEST_F(NrbfInterop, ReferenceReadsOurTables) {
    Data tables = nrbfsamples::Tables();
    tables.dropBaseDatas[1].name = NString::Null();
    // lowest() is the most negative float; min() would be the smallest positive normal one.
    tables.foodBaseDatas[0].time = std::numeric_limits<float>::lowest();
    fs::path file = dir_.Path() / "data.txt";
    WriteFile(file, nrbf::Serialize(tables));
    EXPECT_EQ(MonoRead("Data", file), ToJson(tables));
}

TEST_F(NrbfInterop, WeReadTheReferenceSave) {
    fs::path file = dir_.Path() / "Save.txt";
    Mono("write-save '" + file.string() + "'");
    LocalData save = nrbf::Deserialize<LocalData>(ReadFile(file));
    // Kept in a variable because two readings of the same file are compared with it.
    const auto reference = MonoRead("LocalData", file);
    EXPECT_EQ(ToJson(save), reference);
    // the checked reader reads it the same, whichever reader took it above
    EXPECT_EQ(ToJson(nrbf::detail::ReadChecked<LocalData>(ReadFile(file))), reference);
    // spot checks, so both sides cannot agree on a wrong reading
    EXPECT_EQ(save.gold, std::numeric_limits<int64_t>::max());
    EXPECT_EQ(save.version, std::numeric_limits<int32_t>::min());
    EXPECT_EQ(save.gameToolsData.at(8).dropData.name, "经验书「高级」");
    EXPECT_TRUE(save.gameToolsData.at(2).dropData.res.IsNull());
    EXPECT_FALSE(save.passGetRecordList.has_value());
    EXPECT_TRUE(save.cardSaveDic.empty());
    EXPECT_EQ(save.creatingStateList.at(0).seatsDic.at(1).startTime, 1700000000);
    // and what we write from it the reference reads the same
    fs::path again = dir_.Path() / "Save2.txt";
    WriteFile(again, nrbf::Serialize(save));
    EXPECT_EQ(MonoRead("LocalData", again), ToJson(save));
}

TEST_F(NrbfInterop, WeReadTheReferenceTables) {
    fs::path file = dir_.Path() / "data.txt";
    Mono("write-data '" + file.string() + "'");
    Data tables = nrbf::Deserialize<Data>(ReadFile(file));
    const auto reference = MonoRead("Data", file);
    EXPECT_EQ(ToJson(tables), reference);
    EXPECT_EQ(ToJson(nrbf::detail::ReadChecked<Data>(ReadFile(file))), reference);
    // ASSERT stops the test here, before the indexing below could run past the end.
    ASSERT_EQ(tables.foodBaseDatas.size(), 2u);
    EXPECT_EQ(tables.foodBaseDatas[0].name, "小笼包");
    EXPECT_TRUE(tables.dropBaseDatas[1].name.IsNull());
}

TEST_F(NrbfInterop, ReferenceReadsTheShippedTables) {
    fs::path file = testpaths::StreamingAssets() / "Excel" / "data.txt";
    if (!fs::exists(file)) GTEST_SKIP() << file << " not generated in this build";
    Data tables = nrbf::Deserialize<Data>(ReadFile(file));
    EXPECT_EQ(MonoRead("Data", file), ToJson(tables));
}
