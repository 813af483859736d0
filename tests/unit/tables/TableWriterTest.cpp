/*
 * Writes checked tables to a data file, reads them back for comparison, and provokes a failed
 * write. WriteDataFile returns its error as text, empty on success.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TableFixture.h"
#include "TableWriter.h"
#include "save/nrbf/NrbfBinding.h"

namespace {

// Binary mode keeps line-break translation from altering the serialized bytes.
std::vector<uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(TableWriter, WritesDataThatReadsBackEqualAndReplacesTheOldFile) {
    TableSet set;
    tablegen::LoadedTables tables;
    ASSERT_TRUE(set.Check(&tables).Empty());
    testpaths::TempDir dir;
    const auto path = dir.Path() / "Excel" / "data.txt";
    std::filesystem::create_directories(path.parent_path());
    // Leftover bytes of this text would show that the old file was not fully replaced.
    std::ofstream(path) << "an older, longer file that must disappear completely";

    ASSERT_EQ(tablegen::WriteDataFile(tables.data, path), "");

    auto back = nrbf::Deserialize<Data>(ReadBytes(path));
    EXPECT_EQ(back, tables.data);
    // A null text must come back as null.
    EXPECT_TRUE(back.bathBaseDatas[2].des.IsNull());
    // Nothing but the file itself is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path.parent_path()), {}), 1);
}

TEST(TableWriter, UnwritablePlaceIsReported) {
    testpaths::TempDir dir;
    // A regular file cannot serve as a parent folder, so the write below has to fail.
    std::ofstream(dir.Path() / "file") << "x";
    const std::string error = tablegen::WriteDataFile(Data{}, dir.Path() / "file" / "data.txt");
    EXPECT_NE(error.find("cannot"), std::string::npos) << error;
}

}  // namespace
