/*
 * Checks the staff manager against the saved record: acquiring, drawing, levels, stars, benefits,
 * work places and sorted lists. Members enter the roster through GetWoker, and the other
 * operations then read or change those roster entries, with books, gold and diamonds in the same
 * record. Expected numbers are worked by hand from the staff constants below. Open places are held
 * in a separate list, which needs RefreshWorkPlaceList after a line or map is changed directly. A
 * Relaunch without a preceding SaveData shows that an operation saved by itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

#include "GameHarness.h"
#include "core/NumberUtil.h"
#include "core/Rewards.h"
#include "staff/WorkerMgr.h"
#include "ui/PopTips.h"
#include "ui/UIManager.h"

namespace {
// Shipped staff used below (id: rank, benefit kind, per level, per star).
constexpr int kLinSr = 1005;      // SR, 3 production time, -0.0025, -0.015, star_up 10, price 2500
constexpr int kXiaoManR = 6;      // R, 2 dish price, 0.005, 0.02
constexpr int kAFuN = 1;          // N, 3 production time, -0.002
constexpr int kXiaoCuiN = 2;      // N, 1 income, 0.004
constexpr int kDouDouN = 5;       // N, 4 decoration price, 0.002
constexpr int kWangN = 3;         // N, 5 batch size, 0.1
constexpr int kShenSsr = 1001;    // SSR, 1 income, 0.007, 0.04
constexpr int kMuRongSsr = 1007;  // SSR, 4 decoration price, 0.002, 0.015
constexpr int kZhouR = 101;       // R, 2 dish price, 0.005, 0.02

WorkerMgr& Mgr() {
    return *WorkerMgr::Instance();
}

// Goes through the real acquisition, then overwrites level, star and place. A second call for the
// same id counts as a duplicate and adds books, so a test that needs an exact number of books sets
// it afterwards. The id has to be in the staff table, or the lookup below finds no entry and
// throws.
WorkerSaveData& Own(GameHarness& h, int id, int level = 1, int star = 0, int place = 0) {
    Mgr().GetWoker(id);
    WorkerSaveData& w = h.data().workerList.at(id);
    w.level = level;
    w.starLevel = star;
    w.wokerPlaceId = place;
    return w;
}

int Books(GameHarness& h) {
    return h.data().gameToolsData.at(WorkerMgr::kExpBookToolId).num;
}
}  // namespace

// The daily counters start again at 0 after a day away, while the counter towards the guaranteed
// UR keeps its value.
TEST(StaffRecord, NewGameValuesAndTheDailyCounters) {
    GameHarness h;
    // A draw time in the distant past means that the cool-down is over, so a new game starts with
    // a free draw.
    EXPECT_EQ(h.data().lastSingleDrawCardTime, NumberUtil::LongAgo());
    EXPECT_EQ(h.data().workerRecuTimes, 0);
    h.data().dailyTask_recuriteNum = 4;
    h.data().dailyTask_upLevelWorkerNum = 3;
    h.data().workerRecuTimes = 17;
    // The counters were written directly, so they have to be saved before the relaunch reads them
    // back.
    h.root().SaveData();
    h.Relaunch(86400);
    EXPECT_EQ(h.data().dailyTask_recuriteNum, 0);
    EXPECT_EQ(h.data().dailyTask_upLevelWorkerNum, 0);
    EXPECT_EQ(h.data().workerRecuTimes, 17);  // the pity counter outlives the day
}

TEST(StaffRecord, ASaveWithoutTheBookEntryGetsOneHoldingZero) {
    GameHarness h;
    // Stands for a save that lacks the entry; loading must add it, as the book count is read with
    // at(), which throws on a missing key.
    h.data().gameToolsData.erase(WorkerMgr::kExpBookToolId);
    h.root().SaveData();
    h.Relaunch();
    ASSERT_TRUE(h.data().gameToolsData.contains(WorkerMgr::kExpBookToolId));
    EXPECT_EQ(Books(h), 0);
    EXPECT_EQ(h.data().gameToolsData.at(WorkerMgr::kExpBookToolId).dropData.id, WorkerMgr::kExpBookToolId);
    // The first acquisition is a new member and gives no books, so the 15 below come from the
    // second one alone.
    Own(h, kLinSr);
    Mgr().GetWoker(kLinSr);  // a duplicate SR: 15 books, kept
    EXPECT_EQ(Books(h), 15);
}

TEST(StaffAcquire, NewWorkersStartAtLevelOneAndDuplicatesBecomeBooks) {
    struct Case {
        int id;
        int books;
    };
    // One member of each rank from N to UR, with books rising by 5 per rank. The running total
    // goes 5, 15, 30, 50, 75.
    const Case cases[] = {{kAFuN, 5}, {kXiaoManR, 10}, {kLinSr, 15}, {kShenSsr, 20}, {1008, 25}};
    GameHarness h;
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_TRUE(Mgr().GetWoker(c.id));
        // A new entry has the id, no star, level 1 and place 0, in the order of the struct.
        EXPECT_EQ(h.data().workerList.at(c.id), (WorkerSaveData{c.id, 0, 1, 0}));
        const size_t owned = h.data().workerList.size();
        h.ClearLog();
        EXPECT_FALSE(Mgr().GetWoker(c.id));
        expected += c.books;
        EXPECT_EQ(Books(h), expected);
        // The duplicate changed the books but added no entry to the roster.
        EXPECT_EQ(h.data().workerList.size(), owned);
        EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"),
                  std::string(WorkerMgr::kDuplicateTip) + std::to_string(c.books));
    }
    // acquisitions are saved at once
    h.Relaunch();
    EXPECT_EQ(h.data().workerList.size(), std::size(cases));
    EXPECT_EQ(Books(h), expected);
}

// Covers zero, a negative id and one beyond the table: none may leave an entry or turn into books.
TEST(StaffAcquire, AnIdOutsideTheStaffTableGivesNothing) {
    GameHarness h;
    for (int id : {0, -3, 999999}) {
        EXPECT_FALSE(Mgr().GetWoker(id));
        EXPECT_FALSE(h.data().workerList.contains(id));
    }
    EXPECT_EQ(Books(h), 0);
    EXPECT_TRUE(h.Logged("没有这个员工: 0"));
}

// Several seeds, because the rule has to hold whatever the roll gives: an empty roster gets the
// newcomer, yet the roll still moves the counter.
TEST(StaffDraw, FirstDrawIsAlwaysTheNewcomerAndTheRollStillCounts) {
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        HarnessOptions o;
        o.seed = seed;
        GameHarness h(o);
        bool isNew = false;
        EXPECT_EQ(Mgr().GetSingleWorker(isNew), WorkerMgr::kFirstDrawWorkerId);
        EXPECT_TRUE(isNew);
        // The counter is 1 after an ordinary roll and 0 when the hidden roll was a UR, so both are
        // accepted.
        EXPECT_LE(h.data().workerRecuTimes, 1);
        EXPECT_EQ(h.data().dailyTask_recuriteNum, 1);
    }
    // With the pity roll the first draw is a UR roll: the counter returns to 0, still 1005.
    GameHarness h;
    h.data().workerRecuTimes = 39;
    bool isNew = false;
    EXPECT_EQ(Mgr().GetSingleWorker(isNew), WorkerMgr::kFirstDrawWorkerId);
    EXPECT_EQ(h.data().workerRecuTimes, 0);
}

TEST(StaffDraw, RankOddsMatchTheTableOverALargeSample) {
    GameHarness h;
    // With the newcomer already owned, the first-draw rule does not replace a rolled result and
    // the sample shows the plain odds.
    Own(h, WorkerMgr::kFirstDrawWorkerId);
    const std::map<std::string, double> odds = {
        {"UR", 0.016}, {"SSR", 0.189}, {"SR", 0.5}, {"R", 0.145}, {"N", 0.15}};
    std::map<std::string, int> seen;
    std::map<int, int> perId;
    constexpr int kDraws = 5000;
    for (int i = 0; i < kDraws; ++i) {
        // Left alone, the counter would force a UR after 39 misses and raise its share above
        // 0.016.
        h.data().workerRecuTimes = 0;  // odds without the pity
        bool isNew = false;
        const int id = Mgr().GetSingleWorker(isNew);
        ++seen[Mgr().GetUseData(id)->rank];
        ++perId[id];
    }
    for (const auto& [rank, p] : odds) {
        SCOPED_TRACE(rank);
        // four standard deviations of the binomial count
        const double sd = std::sqrt(kDraws * p * (1 - p));
        // For UR the mean is 5000 × 0.016 = 80 and the deviation about 8.9, so counts within about
        // 35 of 80 pass. The wide margin keeps chance from failing the test.
        EXPECT_NEAR(seen[rank], kDraws * p, 4 * sd);
    }
    // only drawable staff, each of them reachable
    for (const auto& [rank, ids] : h.root().staffDicGroupByType)
        for (int id : ids) EXPECT_GT(perId[id], 0) << id;
    // A member from another source must not turn up in the draw, even once.
    for (const auto& [id, n] : perId) EXPECT_EQ(h.root().staffDicData.at(id).staff_source, 1) << id;
}

// Replays 1200 draws and follows the counter beside an own count of draws since the last UR. A
// lucky UR resets it just as the guaranteed one does.
TEST(StaffDraw, PityGuaranteesAUrWithinFortyDrawsAndResets) {
    GameHarness h;
    Own(h, WorkerMgr::kFirstDrawWorkerId);
    int sinceUr = 0, longest = 0, urs = 0;
    for (int i = 0; i < 1200; ++i) {
        const int before = h.data().workerRecuTimes;
        bool isNew = false;
        const int id = Mgr().GetSingleWorker(isNew);
        ++sinceUr;
        if (Mgr().GetUseData(id)->rank == "UR") {
            ++urs;
            longest = std::max(longest, sinceUr);
            sinceUr = 0;
            EXPECT_EQ(h.data().workerRecuTimes, 0);
        } else {
            EXPECT_EQ(h.data().workerRecuTimes, before + 1);
            // A draw that starts at 39 is the fortieth and has to be a UR, so an ordinary result
            // may start from 38 at most.
            EXPECT_LT(before, 39);
        }
    }
    // At odds of 0.016 about half of all runs pass 39 draws without a UR, so 1200 draws
    // practically surely reach the guarantee. A value above 40 would mean it came too late.
    EXPECT_EQ(longest, 40);  // the guarantee is reached, and never passed
    // With a UR at least every 40 draws, 1200 draws hold no fewer than 30.
    EXPECT_GE(urs, 1200 / 40);
}

TEST(StaffDraw, FiveFoldDrawReturnsPairsInOrderWithNewFlagsAtTheirMoment) {
    GameHarness h;
    const auto pairs = Mgr().GetMutilWorker(5);
    ASSERT_EQ(pairs.size(), 5u);
    EXPECT_EQ(pairs[0].key, WorkerMgr::kFirstDrawWorkerId);
    std::set<int> seen;
    for (const KeyValue& p : pairs) {
        // The set repeats the rule from an empty roster: insert succeeds the first time an id
        // appears, which must match the flag 1, and fails on a repeat, which must match 0.
        EXPECT_EQ(p.value, seen.insert(p.key).second ? 1 : 0) << p.key;
        EXPECT_TRUE(h.data().workerList.contains(p.key));
    }
    EXPECT_EQ(h.data().dailyTask_recuriteNum, 5);
}

// The roulette picks from five listed members and leaves out the owned ones, so the choice shrinks
// to one and then to 0 for nobody.
TEST(StaffDraw, RouletteOffersOnlyMissingListedStaff) {
    GameHarness h;
    std::set<int> offered;
    // Repeated many times so that each candidate turns up; the set drops the repeats.
    for (int i = 0; i < 200; ++i) offered.insert(Mgr().GetZhuanPanWorker());
    EXPECT_EQ(offered, (std::set<int>{108, 111, 1006, 1007, 6}));
    EXPECT_TRUE(h.data().workerList.empty());  // offering grants nothing
    for (int id : {108, 111, 1006, 1007}) Mgr().GetWoker(id);
    // Four of the five are owned now, so the answer no longer depends on chance.
    EXPECT_EQ(Mgr().GetZhuanPanWorker(), 6);
    Mgr().GetWoker(6);
    EXPECT_EQ(Mgr().GetZhuanPanWorker(), 0);
}

TEST(StaffLevel, PriceIsFactorTimesLevelAndALevelUpSavesAtOnce) {
    struct Case {
        int id, level, price;
    };
    // The factor depends on the member: 800 × 9 = 7200, 2500 × 3 = 7500, 5000 × 39 = 195000.
    const Case cases[] = {{kAFuN, 1, 800}, {kAFuN, 9, 7200}, {kLinSr, 3, 7500}, {kShenSsr, 39, 195000}};
    GameHarness h;
    for (const Case& c : cases) {
        Own(h, c.id, c.level);
        EXPECT_EQ(Mgr().GetUpLevelConsumeById(c.id), c.price) << c.id;
    }
    // Sets the level to 3 again, so the step costs 7500 and leaves 2500 of the 10000 gold.
    Own(h, kLinSr, 3);
    h.data().gold = 10000;
    Mgr().UpLevelWorker(kLinSr);
    EXPECT_EQ(h.data().gold, 2500);
    EXPECT_EQ(h.data().workerList.at(kLinSr).level, 4);
    EXPECT_EQ(h.data().dailyTask_upLevelWorkerNum, 1);
    // No SaveData is called before this, so the level and gold found afterwards were saved by the
    // level-up.
    h.Relaunch();
    EXPECT_EQ(h.data().workerList.at(kLinSr).level, 4);
    EXPECT_EQ(h.data().gold, 2500);
}

TEST(StaffLevel, TooLittleGoldChangesNothingAndPopsUpFromHappinessTwentyThree) {
    // The two values lie on either side of the limit; each runs in its own game so that a pop-up
    // from one cannot be seen in the other.
    for (int soft : {22, 23}) {
        GameHarness h;
        h.EnterGame();  // the pop-up is the game screens' answer
        Own(h, kLinSr, 3);
        // One gold short of the price of 7500, the closest amount that must be refused.
        h.data().gold = 7499;
        h.data().soft = soft;
        Mgr().UpLevelWorker(kLinSr);
        EXPECT_EQ(h.data().gold, 7499);
        EXPECT_EQ(h.data().workerList.at(kLinSr).level, 3);
        EXPECT_EQ(h.Active("PopTips"), soft >= 23) << soft;
    }
}

// A star is offered at the current level cap while stars remain: 1005 at level 10 without a star,
// or at 20 with one. Complete means that neither is left, as for 1005 at level 30 with three stars
// or an N at level 10. Between those points both answers are false.
TEST(StaffStar, CapsFollowTheStars) {
    struct Case {
        int id, level, star;
        bool showUpStar, complete;
    };
    const Case cases[] = {
        {kLinSr, 9, 0, false, false}, {kLinSr, 10, 0, true, false}, {kLinSr, 10, 1, false, false},
        {kLinSr, 20, 1, true, false}, {kLinSr, 30, 3, false, true}, {kAFuN, 10, 0, false, true},
        {kAFuN, 9, 0, false, false},  {1008, 50, 5, false, true},   {1008, 49, 4, false, false},
    };
    GameHarness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " lv" << c.level << " star" << c.star);
        // The same member is used in several rows; each call overwrites level and star, so no row
        // depends on the one before.
        WorkerSaveData& w = Own(h, c.id, c.level, c.star);
        EXPECT_EQ(Mgr().ShowUpStar(w), c.showUpStar);
        EXPECT_EQ(Mgr().IsComplete(w), c.complete);
    }
}

TEST(StaffStar, AStarCostsDiamondsAndBooksOrRefusesWithoutChange) {
    struct Case {
        int diamonds, books;
        bool raised;
        const char* refusal;  // "" when raised
    };
    // 1005 at its first star: 30 diamonds and 20 books
    const Case cases[] = {{30, 20, true, ""}, {29, 20, false, "PopTips"}, {30, 19, false, "经验书不足"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.diamonds << "/" << c.books);
        GameHarness h;
        h.EnterGame();  // the pop-up is the game screens' answer
        Own(h, kLinSr, 10);
        h.data().rareDiamond = c.diamonds;
        // Set after Own, so that the number is exact whatever the acquisition did to it.
        h.data().gameToolsData.at(WorkerMgr::kExpBookToolId).num = c.books;
        Mgr().UpStarWorker(kLinSr);
        EXPECT_EQ(h.data().workerList.at(kLinSr).starLevel, c.raised ? 1 : 0);
        // The price is taken in full or not at all: a refusal for books must not have spent the
        // diamonds already.
        EXPECT_EQ(h.data().rareDiamond, c.raised ? 0 : c.diamonds);
        EXPECT_EQ(Books(h), c.raised ? 0 : c.books);
        // The two refusals answer in different places: missing diamonds open the pop-up panel,
        // missing books show a text tip.
        if (std::string(c.refusal) == "PopTips") {
            EXPECT_TRUE(h.Active("PopTips"));
        } else if (*c.refusal) {
            EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), c.refusal);
        }
        if (c.raised) {
            // Nothing is saved by hand here, so the star survives only because raising it saved
            // the record.
            h.Relaunch();
            EXPECT_EQ(h.data().workerList.at(kLinSr).starLevel, 1);
        }
    }
}

// The benefit belongs to the member and does not need a place: the members here are idle and still
// have their number.
TEST(StaffBenefit, NumberIsPerLevelTimesLevelPlusPerStarTimesStars) {
    struct Case {
        int id, level, star;
        float benefit;
        const char* text;
    };
    const Case cases[] = {
        {kXiaoManR, 4, 2, 0.06f, "+6%"},   // 0.005×4 + 0.02×2
        {kLinSr, 4, 2, -0.04f, "缩短4%"},  // -0.0025×4 - 0.015×2: a shorter time
        {kWangN, 7, 0, 0.7f, "+0.7"},  // batch size: a count
        {kShenSsr, 10, 1, 0.11f, "+11%"},
    };
    GameHarness h;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Own(h, c.id, c.level, c.star);
        // Compared with a tolerance, since the products and their sum are floats and need not
        // equal the written decimal exactly.
        EXPECT_NEAR(Mgr().GetBenefitNumById(c.id), c.benefit, 1e-6);
        EXPECT_EQ(WorkerMgr::BenefitText(Mgr().GetUseData(c.id)->benefitType, Mgr().GetBenefitNumById(c.id)),
                  c.text);
    }
    // Fractions of a percent are kept to two decimals, so a small benefit is not rounded away.
    EXPECT_EQ(WorkerMgr::BenefitText(2, 0.0123f), "+1.23%");
}

// Price, time and batch size count at production places, income and decoration at bathhouse
// places. At a place of the other sort, idle at 0 or at the unknown place 99, the member
// contributes 0.
TEST(StaffBenefit, KindsCountOnlyAtTheirPlaces) {
    // place 1, 2: line 1; place 7, 8: bathhouse map 1
    struct Case {
        int id, place;
        bool counts;
    };
    const Case cases[] = {
        {kLinSr, 1, true},   {kLinSr, 7, false},   {kXiaoManR, 2, true}, {kXiaoManR, 8, false},
        {kWangN, 1, true},   {kWangN, 7, false},   {kXiaoCuiN, 7, true}, {kXiaoCuiN, 1, false},
        {kDouDouN, 8, true}, {kDouDouN, 2, false}, {kLinSr, 0, false},   {kLinSr, 99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.id << " at " << c.place);
        GameHarness h;
        Own(h, c.id, 5, 0, c.place);
        const float n = Mgr().GetBenefitNumById(c.id);
        // Makes sure there is something to count; with a number of 0, the rows that expect no
        // effect would pass for the wrong reason.
        EXPECT_NE(n, 0.0f);
        EXPECT_EQ(Mgr().GetBenefitByWorkerId(c.id), c.counts ? n : 0.0f);
    }
}

// Puts members on two lines and two maps and checks which of them enter each sum: income is added
// over all open maps, decoration per map, price and time per line.
TEST(StaffBenefit, SumsByKindWithHandWorkedNumbers) {
    GameHarness h;
    h.data().maxRelationMapID = 2;
    h.data().creatingStateList[1].level = 1;
    // The line and map were opened by direct writes, so the list of open places has to be rebuilt
    // before places 3, 4, 9 and 10 count.
    Mgr().RefreshWorkPlaceList();
    // With nobody employed each sum is 0, which gives the later values a clean start.
    EXPECT_EQ(Mgr().GetAddDiamondBenefitByWoker(), 0.0f);
    EXPECT_EQ(Mgr().GetAddPriceBenefitByFoodId(h.root().ExcelData().foodBaseDatas[0].fid), 0.0f);
    EXPECT_EQ(Mgr().GetReduceGoldConsumeBenefitByWoker(1), 0.0f);
    EXPECT_EQ(Mgr().GetLineBenefitByType(1, 3), 0.0f);

    Own(h, kXiaoCuiN, 5, 0, 7);    // income 0.02 at map 1
    Own(h, kShenSsr, 10, 1, 10);   // income 0.11 at map 2
    Own(h, kDouDouN, 5, 0, 8);     // decoration 0.01 at map 1
    Own(h, kMuRongSsr, 10, 2, 9);  // decoration 0.05 at map 2
    Own(h, kXiaoManR, 4, 2, 1);    // price 0.06 at line 1
    Own(h, kZhouR, 2, 0, 3);       // price 0.01 at line 2
    Own(h, kLinSr, 4, 2, 2);       // time -0.04 at line 1
    Own(h, kAFuN, 10, 0, 9999);    // at no place
    // 0.02 from map 1 and 0.11 from map 2; the other members have other kinds and do not enter.
    EXPECT_NEAR(Mgr().GetAddDiamondBenefitByWoker(), 0.13f, 1e-6);
    EXPECT_NEAR(Mgr().GetReduceGoldConsumeBenefitByWoker(1), 0.01f, 1e-6);
    // Only the member at map 2 counts: 0.002 × 10 + 0.015 × 2 = 0.05.
    EXPECT_NEAR(Mgr().GetReduceGoldConsumeBenefitByWoker(2), 0.05f, 1e-6);
    EXPECT_EQ(Mgr().GetReduceGoldConsumeBenefitByWoker(3), 0.0f);
    // Takes the first dish of each line from the table instead of a fixed id; 0 marks a line whose
    // dish has not been found yet.
    int line1Dish = 0, line2Dish = 0;
    for (const Food& f : h.root().ExcelData().foodBaseDatas) {
        if (f.flow == 1 && !line1Dish) line1Dish = f.fid;
        if (f.flow == 2 && !line2Dish) line2Dish = f.fid;
    }
    EXPECT_NEAR(Mgr().GetAddPriceBenefitByFoodId(line1Dish), 0.06f, 1e-6);
    EXPECT_NEAR(Mgr().GetAddPriceBenefitByFoodId(line2Dish), 0.01f, 1e-6);
    EXPECT_NEAR(Mgr().GetLineBenefitByType(1, 3), -0.04f, 1e-6);
    EXPECT_EQ(Mgr().GetLineBenefitByType(2, 3), 0.0f);
    EXPECT_EQ(Mgr().GetLineBenefitByType(1, 5), 0.0f);

    // Places of a locked map do not count for the bathhouse sums.
    h.data().maxRelationMapID = 1;
    // The members at places 9 and 10 keep them in the record, but the rebuilt list no longer holds
    // those places: the income falls from 0.13 to 0.02.
    Mgr().RefreshWorkPlaceList();
    EXPECT_NEAR(Mgr().GetAddDiamondBenefitByWoker(), 0.02f, 1e-6);
    EXPECT_EQ(Mgr().GetReduceGoldConsumeBenefitByWoker(2), 0.0f);
}

// Lines come first with two places each, then maps with two each from 7 on. Ids are fixed per line
// and map, so a closed line leaves a gap and does not shift the others.
TEST(StaffPlaces, OpenPlacesFollowLinesAndMaps) {
    GameHarness h;
    auto ids = [] {
        std::vector<int> v;
        for (const WorkPlace& p : Mgr().workerPlaceList) v.push_back(p.id);
        return v;
    };
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 7, 8}));
    h.data().creatingStateList[2].level = 1;
    h.data().maxRelationMapID = 3;
    Mgr().RefreshWorkPlaceList();
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 5, 6, 7, 8, 9, 10, 11, 12}));
}

// A place holds one member at most. The one who loses it takes the newcomer's old place, and as an
// idle newcomer has place 0, the same exchange leaves the other idle.
TEST(StaffPlaces, DispatchSwapsWithTheOccupantOrLeavesItIdle) {
    GameHarness h;
    Own(h, kLinSr);
    Own(h, kAFuN);
    Mgr().DispatchWorker(1, kLinSr);
    EXPECT_EQ(Mgr().GetWorkerByPlace(1)->id, kLinSr);
    Mgr().DispatchWorker(2, kAFuN);
    Mgr().DispatchWorker(1, kAFuN);  // A from 2 onto B at 1: B goes to 2
    EXPECT_EQ(h.data().workerList.at(kAFuN).wokerPlaceId, 1);
    EXPECT_EQ(h.data().workerList.at(kLinSr).wokerPlaceId, 2);
    Own(h, kWangN);
    Mgr().DispatchWorker(2, kWangN);  // idle C onto B: B becomes idle
    EXPECT_EQ(h.data().workerList.at(kLinSr).wokerPlaceId, 0);
    EXPECT_EQ(Mgr().GetWorkerByPlace(2)->id, kWangN);
    EXPECT_EQ(Mgr().GetWorkerByPlace(7), nullptr);
    h.ClearLog();
    // The refusal must be logged and must not create a roster entry for the member.
    Mgr().DispatchWorker(7, kShenSsr);  // not owned
    EXPECT_TRUE(h.Logged("请检查是否解锁了员工1001"));
    EXPECT_EQ(Mgr().GetWorkerByPlace(7), nullptr);
    // The dispatches were not saved by hand, so the places found after the restart were saved by
    // DispatchWorker.
    h.Relaunch();
    EXPECT_EQ(Mgr().GetWorkerByPlace(1)->id, kAFuN);
    EXPECT_EQ(Mgr().GetWorkerByPlace(2)->id, kWangN);
}

TEST(StaffLists, SortsKeepAcquisitionOrderAmongEquals) {
    GameHarness h;
    Own(h, kAFuN);
    Own(h, kXiaoManR, 2);  // price 0.01
    Own(h, kLinSr);
    Own(h, kZhouR, 2);  // price 0.01, the same number
    Own(h, kShenSsr);
    Own(h, 4, 6);  // N price 0.024
    Mgr().SortSaveList();
    // Rank decides first, from SSR down to N. The level plays no part: member 4 at level 6 stays
    // behind the N at level 1 who was acquired earlier.
    EXPECT_EQ(Mgr().sortWorkerList, (std::vector<int32_t>{kShenSsr, kLinSr, kXiaoManR, kZhouR, kAFuN, 4}));
    Mgr().SortWorksByBenefitNum(2);
    // Here the rank does not matter: the N with 0.024 leads two R members at 0.01 each, who keep
    // the order in which they joined.
    EXPECT_EQ(Mgr().sortWorksByBenefitList, (std::vector<int32_t>{4, kXiaoManR, kZhouR}));
}

TEST(StaffLists, CountsByLevelAndRank) {
    GameHarness h;
    Own(h, kXiaoManR, 10);
    Own(h, kZhouR, 9);
    Own(h, 11, 15);
    Own(h, kLinSr, 10);
    // The level is a minimum, so members at 10, 15 and 10 count and the one at 9 does not.
    EXPECT_EQ(Mgr().GetAimLevelWorkerNum(10), 3);
    EXPECT_EQ(Mgr().GetAimLevelWorkerNum(16), 0);
    // The arguments are the number wanted, the rank and the lowest level. Two R members reach
    // level 10; the SR at level 10 does not help, which is why asking for three fails next.
    EXPECT_TRUE(Mgr().CheckWorkerNumByRankAndLevel(2, 2, 10));
    EXPECT_FALSE(Mgr().CheckWorkerNumByRankAndLevel(3, 2, 10));
    EXPECT_TRUE(Mgr().CheckWorkerNumByRankAndLevel(3, 2, 9));
    // Asking for zero members holds even when nobody has the rank.
    EXPECT_TRUE(Mgr().CheckWorkerNumByRankAndLevel(0, 5, 50));
    EXPECT_EQ(WorkerMgr::GetRankLevel("UR"), 5);
    h.ClearLog();
    // An unknown rank gives 0, below each real rank, and leaves an error in the log.
    EXPECT_EQ(WorkerMgr::GetRankLevel("S"), 0);
    EXPECT_TRUE(h.Logged(WorkerMgr::kNoRankError));
}

// The grant reports success for a duplicate too, although GetWoker returns false for it, because
// the player still receives books. Id 0 fails and leaves the roster as it was.
TEST(StaffAcquire, StaffRewardsOfTheGrantOperationJoinTheRoster) {
    GameHarness h;
    EXPECT_TRUE(Rewards::Grant(Rewards::kStaff, kShenSsr));
    EXPECT_EQ(h.data().workerList.at(kShenSsr), (WorkerSaveData{kShenSsr, 0, 1, 0}));
    EXPECT_TRUE(Rewards::Grant(Rewards::kStaff, kShenSsr));  // a duplicate: books
    EXPECT_EQ(Books(h), 20);
    EXPECT_FALSE(Rewards::Grant(Rewards::kStaff, 0));  // the roulette with every listed member owned
    EXPECT_EQ(h.data().workerList.size(), 1u);
}
