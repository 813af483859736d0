/*
 * Checks the way from CSV text to table rows in three layers. ReadCsv splits text into records
 * with spreadsheet row numbers, ReadTable matches three header rows against the row class and
 * converts the cells, and LoadTables reads a whole folder. Problems are collected in Diagnostics
 * with file, row and column, both counted from 1, while 0 stands for a problem not tied to one row
 * or cell. The tests compare those places as well as the values.
 */
#include <gtest/gtest.h>

#include "CsvReader.h"
#include "TableFixture.h"
#include "TableLoader.h"

using tablegen::CsvRecord;
using tablegen::Diagnostics;
using tablegen::ReadCsv;

namespace {

// Drops the row numbers so that the contents can be compared in one step.
std::vector<std::vector<std::string>> Cells(const std::vector<CsvRecord>& records) {
    std::vector<std::vector<std::string>> out;
    for (const auto& r : records) out.push_back(r.cells);
    return out;
}

TEST(CsvReader, QuotedCellsKeepSeparatorsQuotesAndLineBreaks) {
    Diagnostics diag;
    // Mixes CRLF and LF line ends and has none after the last record. The CRLF inside quotes
    // becomes a single "\n", doubled quotes become one, and an empty cell reads the same with or
    // without quotes. "last" begins on the fourth line of text but is row 3.
    auto records = ReadCsv("a,\"b,c\",\"say \"\"hi\"\"\"\r\n\"two\r\nlines\",,\"\"\nlast,x,y", "t.csv", diag);
    ASSERT_TRUE(records) << diag.ToString();
    EXPECT_EQ(Cells(*records), (std::vector<std::vector<std::string>>{
                                   {"a", "b,c", "say \"hi\""}, {"two\nlines", "", ""}, {"last", "x", "y"}}));
    // A record spanning two lines is still one spreadsheet row.
    EXPECT_EQ((*records)[2].row, 3);
}

TEST(CsvReader, SkipsByteOrderMarkAndTrailingBlankLines) {
    Diagnostics diag;
    // After "1,x" come a blank line, a line with only a comma and another blank line. All three
    // are dropped, so a row of empty cells counts as blank too.
    auto records = ReadCsv("\xEF\xBB\xBFid,name\r\n1,x\r\n\r\n,\r\n\n", "t.csv", diag);
    ASSERT_TRUE(records);
    EXPECT_EQ(Cells(*records), (std::vector<std::vector<std::string>>{{"id", "name"}, {"1", "x"}}));
}

TEST(CsvReader, SyntaxErrorsNameRowAndColumn) {
    struct Case {
        const char* text;
        int row, column;
        const char* problem;
    };
    // Columns count cells, not characters. The unclosed quote is reported at the cell where it
    // opens, row 2 column 2, not at the end of the text.
    const Case cases[] = {
        {"a,b\nc,\"open\n", 2, 2, "not closed"},
        {"a,b\nc,d\"e\n", 2, 2, "quote inside an unquoted cell"},
        {"a,\"b\"c\n", 1, 2, "after the closing quote"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Diagnostics diag;
        EXPECT_FALSE(ReadCsv(c.text, "t.csv", diag));
        // One mistake gives one message, with no further errors caused by it.
        ASSERT_EQ(diag.Count(), 1u);
        const auto& d = diag.Items()[0];
        EXPECT_EQ(d.row, c.row);
        EXPECT_EQ(d.column, c.column);
        EXPECT_NE(d.message.find(c.problem), std::string::npos) << d.message;
    }
}

// Field names, descriptions and types, one row each, so the first data row in the tests below is
// row 4.
const char* kFoodHead =
    "fid,name,time,flow,unlock,sw_res,benefit\r\n"
    "菜品,名字,时间,生产线,解锁,图片,价值\r\n"
    "[int],[string],[float],[int],[int],[string],[int]\r\n";

TEST(TableReader, EmptyCellsLeaveDefaultsAndNullTexts) {
    Diagnostics diag;
    tablegen::TableSource source;
    // Empty number cells leave 0. Empty text cells become null, even when written as a quoted
    // empty string.
    auto rows =
        tablegen::ReadTable<Food>(std::string(kFoodHead) + "7,,1.5,1,,\"\",\r\n", "Food.csv", source, diag);
    ASSERT_TRUE(diag.Empty()) << diag.ToString();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].fid, 7);
    EXPECT_TRUE(rows[0].name.IsNull());
    EXPECT_TRUE(rows[0].sw_res.IsNull());
    EXPECT_EQ(rows[0].time, 1.5f);
    EXPECT_EQ(rows[0].unlock, 0);
    EXPECT_EQ(rows[0].benefit, 0);
    EXPECT_EQ(source.rows, std::vector<int>{4});
}

TEST(TableReader, ReportsEveryBadCellAtItsPlace) {
    Diagnostics diag;
    tablegen::TableSource source;
    // The good row is row 4 and the bad ones are rows 5 to 8. 3000000000 exceeds the 32-bit limit
    // of 2147483647, and 1e40 exceeds the range of float.
    const std::string text = std::string(kFoodHead) +
                             "1,a,1.5,1,1,s,10\r\n"
                             "2.5,b, 2,1,1,s,3000000000\r\n"
                             "3,c,nan,1,1,s,1\r\n"
                             "4,\xFF\xFE,1e40,1,1,s,1\r\n"
                             "5,e,1\r\n";
    tablegen::ReadTable<Food>(text, "Food.csv", source, diag);
    const std::string file = "Food.csv";
    EXPECT_TRUE(Find(diag, file, 5, 1, "fid: \"2.5\" is not a whole number")) << diag.ToString();
    EXPECT_TRUE(Find(diag, file, 5, 3, "time: whitespace")) << diag.ToString();
    EXPECT_TRUE(Find(diag, file, 5, 7, "benefit: \"3000000000\" is out of range")) << diag.ToString();
    EXPECT_TRUE(Find(diag, file, 6, 3, "time: \"nan\" is not a number")) << diag.ToString();
    EXPECT_TRUE(Find(diag, file, 7, 2, "name: not valid UTF-8")) << diag.ToString();
    EXPECT_TRUE(Find(diag, file, 7, 3, "out of range")) << diag.ToString();
    // Column 0 because the whole row is too short; its cells are not reported one by one.
    EXPECT_TRUE(Find(diag, file, 8, 0, "row has 3 cells, expected 7")) << diag.ToString();
    // Three problems in row 5, one in row 6, two in row 7 and one in row 8. Reading goes on after
    // a bad cell, so they all appear in one run.
    EXPECT_EQ(diag.Count(), 7u) << diag.ToString();
}

TEST(TableReader, HeaderMustMatchTheRowClass) {
    struct Case {
        std::string text;
        int row, column;
        const char* problem;
    };
    const std::string desc = "菜品,名字,时间,生产线,解锁,图片,价值\r\n";
    const std::string types = "[int],[string],[float],[int],[int],[string],[int]\r\n";
    const std::string data = "1,a,1,1,1,s,1\r\n";
    // A missing column is reported where it should stand, 7, and an extra one where it stands, 8.
    // Types must fit the field: [int] is refused for a float and [long] for an int. The last case
    // has only two header rows, so it is reported at 0, 0 for the file.
    const Case cases[] = {
        {"fid,name,tme,flow,unlock,sw_res,benefit\r\n" + desc + types + data, 1, 3,
         "\"tme\" should be \"time\""},
        {"fid,name,time,flow,unlock,sw_res\r\n" + desc + types + data, 1, 7, "missing column \"benefit\""},
        {"fid,name,time,flow,unlock,sw_res,benefit,x\r\n" + desc + types + data, 1, 8, "extra column \"x\""},
        {"fid,name,time,flow,unlock,sw_res,benefit\r\n" + desc +
             "[int],[string],[int],[int],[int],[string],[int]\r\n" + data,
         3, 3, "column type [int] does not fit the field (float)"},
        {"fid,name,time,flow,unlock,sw_res,benefit\r\n" + desc +
             "[long],[string],[float],[int],[int],[string],[int]\r\n" + data,
         3, 1, "does not fit"},
        {"fid,name,time,flow,unlock,sw_res,benefit\r\n" + desc +
             "[int],[text],[float],[int],[int],[string],[int]\r\n" + data,
         3, 2, "unknown column type \"[text]\""},
        {"fid,name,time,flow,unlock,sw_res,benefit\r\n" + desc, 0, 0, "three header rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Diagnostics diag;
        tablegen::TableSource source;
        auto rows = tablegen::ReadTable<Food>(c.text, "Food.csv", source, diag);
        // A wrong header gives no rows at all, even where the data row itself could be read.
        EXPECT_TRUE(rows.empty());
        EXPECT_TRUE(Find(diag, "Food.csv", c.row, c.column, c.problem)) << diag.ToString();
    }
}

TEST(TableReader, DoubleColumnFillsFloatField) {
    Diagnostics diag;
    tablegen::TableSource source;
    // The description row may be empty as long as it has its seven cells. 0.25 is exact in both
    // float and double, so the comparison needs no tolerance.
    auto rows = tablegen::ReadTable<Food>(
        "fid,name,time,flow,unlock,sw_res,benefit\r\n,,,,,,\r\n[int],[string],[double],[int],[int],[string],["
        "int]\r\n"
        "1,a,0.25,1,1,s,1\r\n",
        "Food.csv", source, diag);
    ASSERT_TRUE(diag.Empty()) << diag.ToString();
    EXPECT_EQ(rows.at(0).time, 0.25f);
}

TEST(TableLoader, MissingFileIsNamed) {
    TableSet set;
    testpaths::TempDir dir;
    tablegen::Diagnostics diag;
    // The folder is empty, and loading goes on past the first missing file, so 21 problems are
    // reported. Messages use the label "tables" instead of the temporary path.
    tablegen::LoadTables(dir.Path(), diag, "tables");
    EXPECT_TRUE(Find(diag, "tables/Food.csv", 0, 0, "missing")) << diag.ToString();
    EXPECT_EQ(diag.Count(), 21u);
}

TEST(TableLoader, GoodFixtureLoadsInTableOrder) {
    TableSet set;
    tablegen::LoadedTables tables;
    auto diag = set.Check(&tables);
    // Stops here on any problem, because the lines below index into the loaded tables.
    ASSERT_TRUE(diag.Empty()) << diag.ToString();
    ASSERT_EQ(tables.data.bathBaseDatas.size(), 3u);
    EXPECT_EQ(tables.data.bathBaseDatas[1].des, "有逗号, 和\"引号\"");
    EXPECT_TRUE(tables.data.bathBaseDatas[2].des.IsNull());
    EXPECT_EQ(tables.data.foodBaseDatas[2].fid, 101);
    // The cell is kept as one text; its commas do not split it into columns or numbers.
    EXPECT_EQ(tables.data.flowBaseDatas[0].seatNum, "1,2,2,3,3,4,4,5,5,5");
}

}  // namespace
