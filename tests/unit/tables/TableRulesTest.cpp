/*
 * Checks a valid table set, then spoils it in chosen places and expects the checker to name each
 * fault. A test builds its own TableSet, edits it with Replace where needed, and calls Check,
 * which writes the files out, reads them back and returns the problems found. Because every test
 * starts from a fresh copy, edits do not leak from one to the next. The rule tests look problems
 * up by file, row and column, while the picture tests also pass an art folder and compare the
 * report text.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TableFixture.h"

namespace {

// The baseline for the rest: the tests that count problems or compare whole reports hold only
// while the unedited set gives none.
TEST(TableRules, GoodFixturePasses) {
    TableSet set;
    auto diag = set.Check();
    EXPECT_TRUE(diag.Empty()) << diag.ToString();
}

// One edit and the problem it must cause. The table is the bare name, to which the loop adds
// "tables/" and ".csv". Rows and columns count from 1 and include the three header rows, so the
// first data row is 4. A problem that belongs to no cell, such as a row that is missing
// altogether, is expected at 0, 0.
struct Violation {
    const char* table;
    const char* from;
    const char* to;
    int row, column;
    const char* problem;
};

// Each case breaks one rule of the good set; the error must name the cell that breaks it.
TEST(TableRules, EachBrokenRuleIsNamedAtItsCell) {
    // The searched text must occur exactly once in its file, so many cases carry a leading line
    // break or neighbouring cells to pin the place. In the first case the id in the second data
    // row changes from 2 to 1, which repeats the id of row 4, so the error is due at row 5, column
    // 1. In the ShopTurn case that turns 70 into 20, the new value falls below the previous row's
    // 30.
    const Violation cases[] = {
        {"Food", "\n2,馒头", "\n1,馒头", 5, 1, "fid: duplicate 1 (also in row 4)"},
        {"Food", "101,烤鸭,6,2", "101,烤鸭,6,4", 6, 4, "line 4 is not a Flow id"},
        {"Order", "\"1,2-2,1;1,3\"", "\"1,2-2,1;1,3;\"", 4, 2, "task_1: empty part around ';'"},
        {"Order", "\"1,4\"", "\"1,4-55,1\"", 4, 3, "dish 55 is not a Food fid"},
        {"Order", "\"101,2\",", ",", 5, 3, "task_2: must not be empty"},
        {"BossOrder", "\"201,1\"", "\"201,1;77,2\"", 4, 5, "task_4: dish 77 is not a Food fid"},
        {"OutfoodOrder", "\"1,2;201,1\"", "\"1,2\"", 4, 5, "can use up every pair"},
        {"OutfoodOrder", ",4\r\n", ",5\r\n", 0, 0, "no row for order group 4"},
        {"AdvFood", "1,名菜1,\"1,2\"", "1,名菜1,\"1,3\"", 4, 3, "dish 3 is not a Food fid"},
        {"AdvFood", "m3,3,", "m3,9,", 6, 5, "group 9 is not an AdvFoodSet package"},
        {"AdvFood", "\"7,1005;7,108\"", "\"7,1005;7,999\"", 10, 6, "staff 999 is not a Staff id"},
        {"OrderRange", "2,40", "3,40", 5, 1, "order group 3 has no Order row"},
        {"OrderRange", "1,10\r\n2,40", "1,40\r\n2,39", 5, 2, "does not rise above"},
        {"OrderRange", "2,40", "2,39", 5, 2, "below the highest reachable happiness 40"},
        {"CheerfulRange", "1,10,0,1\r\n2,100", "1,100,0,1\r\n2,100", 5, 2, "does not rise above"},
        {"Flow", "\"1,2,2,3,3,4,4,5,5,5\"", "\"1,2,2,3,3,4,4,5,5,6\"", 4, 8, "seat count 6 is outside 1..5"},
        {"Flow", "\"0,0,0,0,0,0,0,0,0,0\"", "\"0,0,0,0,0,0,0,0,0\"", 4, 6, "unlock: has 9 values"},
        {"Flow", "\"100,200,300,400,500,600,700,800,900,1000\"",
         "\"100,200,300,400,500,600,700,800,900,1000,1100\"", 4, 5, "consume: has 11 values"},
        {"Flow", "\"1,1,2,2,3,3,4,4,5,5\"", "\"1,1,2,2,3,3,4,4,5\"", 4, 7, "creatNum: has 9 values"},
        {"Flow", "\"3,4\"", "\"3,40\"", 5, 9, "work place 40 is not a WorkPlace id"},
        {"Flow", "\"5,6\"", "\"5,1\"", 6, 9, "work place 1 is not a production place of line 3"},
        {"Bath", "\n2,deng", "\n3,deng", 5, 1, "but it is decoration 2 of map 1"},
        {"Bath", "2.0,2,", "2.0,5,", 6, 18, "map 5 is outside 1..4"},
        {"Bath", "\n1,shu", "\n2,shu", 6, 1, "decoration 1 of map 2"},
        {"Drop", "\n3,加速", "\n2,加速", 6, 1, "duplicate 2 (also in row 5)"},
        {"GameEvent", "mouse,\"1,3\"", "mouse,\"1,3,\"", 4, 11, "aim: empty part"},
        {"GameEvent", "抓住老鼠,2,5", "抓住老鼠,20,5", 4, 6, "reward kind 20 is not a Drop id"},
        {"AdvCollect", "2,3,7,108", "2,3,7,109", 5, 3, "staff reward names staff 109"},
        {"Shop", "\"9,1\"", "\"9,3\"", 8, 2, "dish reward names dish 3"},
        {"ShopTurn", "\"8,2\",90", "\"7,2\",90", 6, 2, "reward kind 7 is not paid by the draw"},
        {"ShopTurn", "\"2,60\",70", "\"2,60\",20", 5, 3, "does not rise above the previous row's 30"},
        {"ShopTurn", "积分", "积分\r\n6,\"1,1\",100,多", 8, 1, "row 5 of the data must have 5"},
        {"GameTask", "1002,", "1003,", 7, 1, "the main task chain expects 1002"},
        {"GameTask", "2,升级澡堂,2", "13,升级澡堂,2", 5, 1, "daily task 13 is outside 1..12"},
        {"GameTask", "1001,生产包子,4,\"1,5\"", "1001,生产包子,4,\"9,5\"", 6, 4, "dish 9 is not a Food fid"},
        {"GameTask", "\"1,20.5\"", "\"1,20.5;\"", 7, 5, "reward: "},
        {"GameTask", "2,升级澡堂,2", "2,升级澡堂,4", 5, 3, "never progresses for a daily task"},
        {"GameTask", "升到2级,5,\"1,2\"", "升到2级,5,\"7,2\"", 7, 4, "map 1 has no decoration 7"},
        {"WorkPlace", "7,2,1", "7,3,1", 10, 2, "1 (production) or 2 (bathhouse) expected"},
        {"Staff", "1006,员工1006,SSR", "1006,员工1006,SR", 0, 0,
         "no drawable (staff_source 1) staff of rank SSR"},
        {"Staff", "\n108,", "\n109,", 0, 0, "no staff 108, a roulette prize"},
        {"Staff", "1007,员工1007,UR,技能,30,10,5,\"0.01,0.02\"", "1007,员工1007,UR,技能,30,10,5,\"0.01\"", 8,
         8, "benefit per level and the benefit per star"},
        {"GameCards", "\"2,3,10\"", "\"2,3\"", 5, 11, "needs three numbers"},
        {"AdvFoodSet", "\n7,组7", "\n8,组7", 0, 0, "no group 7"},
        {"Shop", "货6,描述", "货6,描述\r\n6,\"1,1\",\"1,1\",2,重复,描述", 10, 1,
         "duplicate 6 (also in row 9)"},
    };
    for (const auto& c : cases) {
        // Names the edit in the failure output, since all cases share the same expectation line.
        SCOPED_TRACE(std::string(c.table) + ": " + c.from + " -> " + c.to);
        TableSet set;
        set.Replace(c.table, c.from, c.to);
        auto diag = set.Check();
        // Only the named problem has to be present. Other problems may come with it, because a
        // changed id can also break references to the old one. The expectation does not abort, so
        // the remaining cases still run.
        EXPECT_TRUE(Find(diag, std::string("tables/") + c.table + ".csv", c.row, c.column, c.problem))
            << diag.ToString();
    }
}

TEST(TableRules, OrderTiersAGroupNeverDrawsMayStayEmpty) {
    TableSet set;
    // The commas stay so that the row keeps its number of cells; only the contents of task_2 and
    // task_3 go. An empty task_2 is an error in the table of broken rules above, so what decides
    // is whether the group can draw from that tier.
    set.Replace("Order", ",\"1,4\",\"101,1-1,2\"", ",,");  // group 1 draws only from task_1
    set.Replace("Order", ",\"201,1;1,5\"", ",");           // group 2 only from task_1 and task_2
    auto diag = set.Check();
    EXPECT_TRUE(diag.Empty()) << diag.ToString();
}

TEST(TableRules, ReportsEveryProblemNotJustTheFirst) {
    TableSet set;
    set.Replace("Food", "101,烤鸭,6,2", "101,烤鸭,6,4");
    set.Replace("Order", "\"1,4\"", "\"1,4-55,1\"");
    set.Replace("ShopTurn", "\"2,60\",70", "\"2,60\",20");
    auto diag = set.Check();
    // Three edits in three tables must give exactly three problems, so both stopping early and
    // reporting one fault twice would fail here.
    EXPECT_EQ(diag.Count(), 3u) << diag.ToString();
}

TEST(TableRules, CellErrorsHoldBackCrossTableChecks) {
    // A cell that did not read is left at its default; checking the rules on it would only add noise.
    TableSet set;
    // The time of the second data row becomes a letter, which fails while the cell is being read,
    // before any rule about its value can apply.
    set.Replace("Food", "\n2,馒头,3", "\n2,馒头,x");
    auto diag = set.Check();
    // Has to stop the test on a mismatch, because the next line indexes the first problem.
    ASSERT_EQ(diag.Count(), 1u) << diag.ToString();
    // Pins the full form of a problem: file, row, column, field name, then the message.
    EXPECT_EQ(diag.Items()[0].ToString(), "tables/Food.csv:5:3: time: \"x\" is not a number");
}

}  // namespace

namespace {

TEST(DishPictures, EveryDishNamesAPictureTheArtDraws) {
    const auto art = testpaths::FixturesDir() / "tables" / "art";
    struct Case {
        const char* table;
        const char* from;
        const char* to;
        const char* expected;  // every problem, one a line; empty: none
    };
    // The first case replaces a text by itself, which sends the unedited set through the same
    // loop. In the AdvFood case the dish names change along with the picture, because 名菜 in a name
    // is enough to find a picture and would hide the missing "x9". Rows 5 and 6 then share one
    // problem, placed at row 5.
    const Case cases[] = {
        {"Food", "baozi", "baozi", ""},  // by picture name, 馒头 and 名菜 by a word of the name
        {"Food", "1,包子,2.5,1,1,baozi", "1,包子,2.5,1,1,tangyuan",
         "tables/Food.csv:4:6: sw_res: no dish picture for \"tangyuan\" (包子); add it, or a word of the dish "
         "name, to the \"dish\" emoji set of the art recipes\n"},
        // One missing picture named by three rows is one problem.
        {"AdvFood", "名菜2,\"1,101,201\",m2,2,\"1,10\"\r\n3,名菜3,\"1,2\",m3",
         "二号,\"1,101,201\",x9,2,\"1,10\"\r\n3,三号,\"1,2\",x9",
         "tables/AdvFood.csv:5:4: sw_res: no dish picture for \"x9\" (二号) (also row 6); add it, or a word of "
         "the dish name, to the \"dish\" emoji set of the art recipes\n"},
        // A known dish name does not make up for a missing picture name.
        {"Food", "201,爆米花,4,3,1,baomihua", "201,爆米花,4,3,1,", "tables/Food.csv:7:6: sw_res: must name a picture\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table) + ": " + c.to);
        TableSet set;
        set.Replace(c.table, c.from, c.to);
        // Compares the whole report, so an extra problem fails as surely as a missing one. Each
        // problem ends in a line break, which the expected texts include.
        EXPECT_EQ(set.Check(nullptr, art).ToString(), c.expected);
    }
}

TEST(DishPictures, ArtThatDoesNotReadIsNamed) {
    testpaths::TempDir art;
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before Check reads the folder. The JSON stops after the colon and cannot be parsed.
    std::ofstream(art.Path() / "broken.json") << "{\"emoji\": ";
    TableSet set;
    const auto diag = set.Check(nullptr, art.Path());
    // Unreadable art must give one problem in total, not a further one for each dish whose picture
    // could not be looked up.
    ASSERT_EQ(diag.Count(), 1u) << diag.ToString();
    EXPECT_NE(diag.Items()[0].message.find("broken.json"), std::string::npos) << diag.ToString();
}

}  // namespace
