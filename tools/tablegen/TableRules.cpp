/*
 * Checks what loaded tables mean: ids that must exist in another table, values in range, packed
 * texts that parse, and lists complete enough for the game. LoadAndCheck loads the files, stops if
 * that raised problems, and otherwise runs Checker and, given an art directory, the dish picture
 * check. Checker's Index fills the id sets that the later checks read, so it has to run first.
 * Problems go through Err, which turns a row index and field name into a spreadsheet cell, or
 * through TableErr for a whole table, and checking continues so that one run lists many problems.
 */
#include "TableRules.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "DishPictures.h"
#include "Scripts/Game/Model/TableText.h"
#include "core/GameRules.h"

namespace tablegen {

namespace {

// The wide parameter lets 32-bit fields and the 64-bit maxSoft_ share one formatter without losing
// digits.
std::string Num(long long v) {
    return std::to_string(v);
}

// Reward kinds that pay what their second number names rather than a count.
constexpr int kRewardStaff = GameRules::Reward::kStaff;
constexpr int kRewardDish = GameRules::Reward::kDish;

// Staff the game hands out by id: the first recruitment and the roulette's prizes.
constexpr int kFirstRecruit = 1005;
constexpr int kRouletteStaff[] = {108, 111, 1006, 1007, 6};
// CheckStaff compares Staff.rank with these texts exactly, and also wants at least one staff
// member with staff_source 1 for each.
const char* const kRanks[] = {"N", "R", "SR", "SSR", "UR"};

using GameRules::kDailyTasks;
using GameRules::kFirstMainTask;
using GameRules::kLevels;
using GameRules::kMaps;
using GameRules::kRecordSlots;
constexpr int kSeats = GameRules::kSeatsPerLine;
constexpr int kFallbackGroup = 4;  // boss and takeaway orders fall back to group 4
constexpr int kHandbookGroups = 7;
constexpr int kRandomResultGroup = 6;  // a craft that matches no recipe yields a dish of group 6
constexpr int kStaffRewardGroup = 7;   // its first dish's rewards name two staff members
constexpr int kToolShelfItems = 6;     // the tool tab shows six different goods

// Task types each kind of task may use; any other never progresses.
const std::set<int> kDailyTypes = {1, 2, 3, 12, 14, 21, 23, 26, 27, 29};
// Not simply a larger daily set: type 1 is accepted for daily tasks but missing here, so a main
// task of type 1 is reported. Types 6 to 11 are in neither set.
const std::set<int> kMainTypes = {2,  3,  4,  5,  12, 13, 14, 15, 16, 17, 18, 19,
                                  20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30};
// CheckShopTurn tests against this set before the general reward check, because a kind may be a
// valid Drop id and still not be paid by the draw.
const std::set<int> kRouletteKinds = {1, 2, 8, 10};

// Holds references to the tables and the diagnostics, so both must outlive it. One object serves
// one Run: a second would add the decorations to maxSoft_ again and raise the limit the bands are
// measured against.
class Checker {
public:
    Checker(const LoadedTables& tables, Diagnostics& diag) : t_(tables), d_(tables.data), diag_(diag) {}

    // After Index the checks do not depend on each other's results. Their order decides the order
    // in which problems are added, which Diagnostics::ToString sorts by place anyway.
    void Run() {
        Index();
        CheckDrop();
        CheckFood();
        CheckFlow();
        CheckWorkPlace();
        CheckBath();
        CheckOrders();
        CheckRanges();
        CheckBossAndTakeaway();
        CheckStaff();
        CheckGameTask();
        CheckGameEvent();
        CheckGameCards();
        CheckAdvFood();
        CheckRewardsLists();
        CheckShop();
        CheckShopTurn();
    }

private:
    // Problem at one cell of a table.
    template <class Row>
    void Err(size_t index, const char* field, const std::string& message) {
        // index counts data rows from 0, while messages need the spreadsheet row, which starts
        // after the headers: index 0 is normally row 4. Without source information the row becomes
        // 0 and the message names the file alone.
        const TableSource& src = t_.Source(Row::kTypeName);
        const int row = index < src.rows.size() ? src.rows[index] : 0;
        diag_.Add(src.file, row, src.ColumnOf(field), std::string(field) + ": " + message);
    }
    // Problem with a table as a whole (a row that is missing).
    template <class Row>
    void TableErr(const std::string& message) {
        diag_.Add(t_.Source(Row::kTypeName).file, 0, 0, message);
    }

    template <class Row>
    std::string RowOf(size_t index) {
        // Used inside message text, where a question mark reads better than row 0 when the source
        // row is not known.
        const TableSource& src = t_.Source(Row::kTypeName);
        return index < src.rows.size() ? Num(src.rows[index]) : "?";
    }

    // Runs one strict parse of a packed text; a failure (or an empty cell) is reported at the cell.
    template <class Row, class Parse>
    auto Text(size_t index, const char* field, const NString& text, Parse parse)
        -> std::optional<decltype(parse(std::string_view()))> {
        // The empty result tells the caller that the problem has been reported, so checks that
        // depend on the parsed value can be skipped without a second message. Exceptions other
        // than TableTextError pass through.
        if (text.IsNull() || text.empty()) {
            Err<Row>(index, field, "must not be empty");
            return std::nullopt;
        }
        try {
            return parse(std::string_view(text));
        } catch (const TableTextError& e) {
            Err<Row>(index, field, e.what());
            return std::nullopt;
        }
    }

    // The same key twice: names the earlier row.
    template <class Row, class Key, class Filter>
    void Unique(const std::vector<Row>& rows, const char* field, Key Row::*member, Filter keep) {
        // emplace keeps the first row of a key, so later repeats all point back to it: ids 5, 7,
        // 5, 5 in rows 4 to 7 give two messages, for rows 6 and 7, both naming row 4.
        std::map<Key, size_t> seen;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (!keep(rows[i])) continue;
            auto [it, fresh] = seen.emplace(rows[i].*member, i);
            if (!fresh)
                Err<Row>(
                    i, field,
                    "duplicate " + Num(rows[i].*member) + " (also in row " + RowOf<Row>(it->second) + ")");
        }
    }
    template <class Row, class Key>
    void Unique(const std::vector<Row>& rows, const char* field, Key Row::*member) {
        Unique(rows, field, member, [](const Row&) { return true; });
    }

    // The k-th row (1-based) must carry id k: these ids index lists of the save or of the display.
    template <class Row>
    void Positional(const std::vector<Row>& rows, const char* field, int32_t Row::*member) {
        // Each id is compared with its own position, not with its neighbour, so one omitted row
        // shows up in all that follow: ids 1, 2, 4, 5 are reported at the third and the fourth.
        // The position in the message counts data rows, without the headers.
        for (size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].*member != static_cast<int32_t>(i + 1)) {
                Err<Row>(i, field,
                         "is " + Num(rows[i].*member) + ", but row " + Num(static_cast<long long>(i + 1)) +
                             " of the data must have " + Num(static_cast<long long>(i + 1)));
            }
        }
    }

    template <class Row>
    void Dish(size_t index, const char* field, int32_t id) {
        if (!foods_.count(id)) Err<Row>(index, field, "dish " + Num(id) + " is not a Food fid");
    }
    template <class Row>
    void Dishes(size_t index, const char* field, const std::vector<KeyValue>& pairs) {
        // The id and the count are judged separately, so one pair can raise two messages.
        for (const auto& p : pairs) {
            Dish<Row>(index, field, p.key);
            if (p.value <= 0)
                Err<Row>(index, field,
                         "dish " + Num(p.key) + " has count " + Num(p.value) + "; counts must be above 0");
        }
    }

    // A reward kind must name a Drop row; staff and dish rewards must name a staff member or a dish.
    template <class Row>
    void Reward(size_t index, const char* field, int32_t kind, int32_t amount) {
        // The kind comes first because it decides what amount means: an id for staff and dishes, a
        // count otherwise. An unknown kind ends the check, as its amount cannot be interpreted. A
        // staff or dish id that exists still reaches the last test and must be above 0.
        if (!drops_.count(kind)) {
            Err<Row>(index, field, "reward kind " + Num(kind) + " is not a Drop id");
            return;
        }
        if (kind == kRewardStaff && !staff_.count(amount)) {
            Err<Row>(index, field, "staff reward names staff " + Num(amount) + ", which is not a Staff id");
        } else if (kind == kRewardDish && !foods_.count(amount)) {
            Err<Row>(index, field, "dish reward names dish " + Num(amount) + ", which is not a Food fid");
        } else if (amount <= 0) {
            Err<Row>(index, field, "reward amount " + Num(amount) + " must be above 0");
        }
    }

    void Index() {
        // Ids are gathered as they stand, before duplicates are looked for; the sets absorb
        // repeats, which the Unique checks report later.
        for (const auto& r : d_.foodBaseDatas) foods_.insert(r.fid);
        for (const auto& r : d_.staffBaseDatas) staff_.insert(r.id);
        for (const auto& r : d_.dropBaseDatas) drops_.insert(r.id);
        for (const auto& r : d_.flowBaseDatas) flows_.insert(r.id);
        for (const auto& r : d_.orderBaseDatas) orders_.insert(r.id);
        for (const auto& r : d_.advFoodSetsBaseDatas) packages_.insert(r.package);
        // With duplicate ids the first row wins. The pointers refer into the loaded vector, so the
        // tables must not change while the Checker is in use.
        for (const auto& r : d_.workPlaceBaseDatas) places_.emplace(r.id, &r);
        for (const auto& r : d_.bathBaseDatas) {
            bathIds_[r.map].insert(r.id);
            // Adds what a decoration gives over all its levels to the highest reachable happiness.
            // With ten levels, cheerful_up values of 5 and 8 make 50 + 80 = 130. The cast comes
            // before the multiplication so that the product cannot overflow int.
            maxSoft_ += static_cast<long long>(r.cheerful_up) * kLevels;
        }
    }

    void CheckDrop() {
        const auto& rows = d_.dropBaseDatas;
        // Positional would flag a repeated id too; Unique adds which earlier row already holds it.
        Unique(rows, "id", &Drop::id);
        // Reward kind n shows the icon of row n, so row n must be item n.
        Positional(rows, "id", &Drop::id);
        if (rows.empty()) TableErr<Drop>("has no rows; every reward kind names a Drop row");
    }

    void CheckFood() {
        const auto& rows = d_.foodBaseDatas;
        Unique(rows, "fid", &Food::fid);
        for (size_t i = 0; i < rows.size(); ++i) {
            const Food& r = rows[i];
            if (!flows_.count(r.flow)) Err<Food>(i, "flow", "line " + Num(r.flow) + " is not a Flow id");
            // The negated comparison also catches NaN, for which time <= 0 would be false.
            if (!(r.time > 0.0f)) Err<Food>(i, "time", "production time must be above 0");
            if (r.unlock < 1 || r.unlock > kLevels)
                Err<Food>(i, "unlock", "line level " + Num(r.unlock) + " is outside 1..10");
        }
        if (rows.empty()) TableErr<Food>("has no rows");
    }

    void CheckFlow() {
        const auto& rows = d_.flowBaseDatas;
        Unique(rows, "id", &Flow::id);
        for (size_t i = 0; i < rows.size(); ++i) {
            const Flow& r = rows[i];
            if (r.id < 1 || r.id > 3) Err<Flow>(i, "id", "line id " + Num(r.id) + " is outside 1..3");
            if (r.time_init <= 0) Err<Flow>(i, "time_init", "must be above 0");
            // Shared by the four per-level lists below. It reports a wrong length but does not
            // stop, so the values of creatNum and seatNum are still examined one by one.
            auto levels = [&](const char* field, size_t n) {
                if (n != kLevels)
                    Err<Flow>(
                        i, field,
                        "has " + Num(static_cast<long long>(n)) + " values, one per level (10) expected");
            };
            // A text that does not parse has been reported by Text, and the length test is then
            // skipped.
            if (auto v = Text<Flow>(i, "consume", r.consume, TableText::ParseLongList))
                levels("consume", v->size());
            if (auto v = Text<Flow>(i, "unlock", r.unlock, TableText::ParseIntList))
                levels("unlock", v->size());
            if (auto v = Text<Flow>(i, "creatNum", r.creatNum, TableText::ParseIntList)) {
                levels("creatNum", v->size());
                for (int n : *v) {
                    if (n < 1) Err<Flow>(i, "creatNum", "batch size " + Num(n) + " must be at least 1");
                }
            }
            if (auto v = Text<Flow>(i, "seatNum", r.seatNum, TableText::ParseIntList)) {
                levels("seatNum", v->size());
                for (int n : *v) {
                    if (n < 1 || n > kSeats)
                        Err<Flow>(i, "seatNum",
                                  "seat count " + Num(n) + " is outside 1..5 (a line has five seats)");
                }
            }
            if (auto v = Text<Flow>(i, "placeId", r.placeId, TableText::ParseIntList)) {
                // The line panel shows two staff slots, for the first two places.
                if (v->size() < 2) Err<Flow>(i, "placeId", "needs the line's two work places");
                for (int id : *v) {
                    auto it = places_.find(id);
                    if (it == places_.end()) {
                        Err<Flow>(i, "placeId", "work place " + Num(id) + " is not a WorkPlace id");
                    } else if (it->second->type != 1 || it->second->pos != r.id) {
                        Err<Flow>(
                            i, "placeId",
                            "work place " + Num(id) + " is not a production place of line " + Num(r.id));
                    }
                }
            }
        }
        if (rows.empty()) TableErr<Flow>("has no rows");
    }

    void CheckWorkPlace() {
        const auto& rows = d_.workPlaceBaseDatas;
        Unique(rows, "id", &WorkPlace::id);
        for (size_t i = 0; i < rows.size(); ++i) {
            const WorkPlace& r = rows[i];
            if (r.id == 0) Err<WorkPlace>(i, "id", "0 means an idle worker and cannot name a place");
            // The meaning of pos follows from type: a Flow id for production, a map number for a
            // bathhouse. With another type pos is left unchecked, since it could be either.
            if (r.type == 1) {
                if (!flows_.count(r.pos))
                    Err<WorkPlace>(i, "pos",
                                   "production place on line " + Num(r.pos) + ", which is not a Flow id");
            } else if (r.type == 2) {
                if (r.pos < 1 || r.pos > kMaps)
                    Err<WorkPlace>(i, "pos", "bathhouse place on map " + Num(r.pos) + ", outside 1..4");
            } else {
                Err<WorkPlace>(i, "type", "is " + Num(r.type) + "; 1 (production) or 2 (bathhouse) expected");
            }
        }
    }

    void CheckBath() {
        const auto& rows = d_.bathBaseDatas;
        std::map<int, int> countInMap;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Bath& r = rows[i];
            if (r.map < 1 || r.map > kMaps) {
                Err<Bath>(i, "map", "map " + Num(r.map) + " is outside 1..4");
                // A row with a bad map is not counted, so it does not disturb the numbering of the
                // valid maps.
                continue;
            }
            // Counts within the map, not within the table, so maps may be interleaved: rows (map
            // 1, id 1), (map 2, id 1), (map 1, id 2) pass.
            const int k = ++countInMap[r.map];
            // Decoration levels are stored per map by position, so the k-th decoration of a map is number k.
            if (r.id != k)
                Err<Bath>(i, "id",
                          "is " + Num(r.id) + ", but it is decoration " + Num(k) + " of map " + Num(r.map));
            if (k > kLevels) Err<Bath>(i, "map", "map " + Num(r.map) + " has more than ten decorations");
        }
        // upper_bound(m) finds the next map that has decorations. With maps 1 and 4 filled, m = 2
        // reports map 4 without map 2, and the break leaves map 3 for the next run. Empty maps
        // after the last filled one are accepted.
        for (int m = 1; m <= kMaps; ++m) {
            // Map m + 1 unlocks through the first decoration of that map, so maps come without gaps.
            if (!countInMap.count(m) && countInMap.upper_bound(m) != countInMap.end()) {
                TableErr<Bath>("has decorations of map " + Num(countInMap.upper_bound(m)->first) +
                               " but none of map " + Num(m));
                break;
            }
        }
        // Needed besides the loop, which stays silent when no map has decorations.
        if (!countInMap.count(1)) TableErr<Bath>("has no decorations of map 1");
    }

    void CheckOrders() {
        const auto& rows = d_.orderBaseDatas;
        Unique(rows, "id", &Order::id);
        for (size_t i = 0; i < rows.size(); ++i) {
            const Order& r = rows[i];
            // Pairs each text with its field name so that one loop can both parse it and name the
            // right cell.
            const std::pair<const char*, const NString*> tiers[] = {
                {"task_1", &r.task_1}, {"task_2", &r.task_2}, {"task_3", &r.task_3}};
            // Group 1 draws every slot from the first tier, group 2 from the first two, the others from all
            // three.
            const size_t used = r.id == 1 ? 1 : r.id == 2 ? 2 : 3;
            for (size_t k = 0; k < 3; ++k) {
                auto [field, text] = tiers[k];
                // Text reports empty cells, so an unused empty tier has to be passed over before
                // it. An unused tier that is filled in must still parse and name real dishes.
                if (k >= used && text->empty()) continue;
                // A tier parses into alternatives, each a list of dishes with counts; every
                // alternative is checked, since any of them could be drawn.
                if (auto alternatives = Text<Order>(i, field, *text, TableText::ParseOrderTier)) {
                    for (const auto& items : *alternatives) Dishes<Order>(i, field, items);
                }
            }
        }
    }

    // Bands are walked in table order and the first whose bound reaches the happiness wins.
    template <class Row>
    void Bands(const std::vector<Row>& rows, const char* field, int32_t Row::*bound) {
        // Equal bounds are as wrong as falling ones: with 10, 20, 20 a happiness of up to 20 is
        // already taken by the second row, so the third could not win.
        for (size_t i = 1; i < rows.size(); ++i) {
            if (rows[i].*bound <= rows[i - 1].*bound) {
                Err<Row>(i, field,
                         Num(rows[i].*bound) + " does not rise above the previous row's " +
                             Num(rows[i - 1].*bound));
            }
        }
        // The empty case comes first because back() needs a row. The last bound must cover
        // maxSoft_: if that is 130 and the last band ends at 120, a happiness of 121 to 130 would
        // find no band.
        if (rows.empty()) {
            TableErr<Row>("has no rows");
        } else if (rows.back().*bound < maxSoft_) {
            Err<Row>(rows.size() - 1, field,
                     "the last band ends at " + Num(rows.back().*bound) +
                         ", below the highest reachable happiness " + Num(maxSoft_));
        }
    }

    void CheckRanges() {
        const auto& ranges = d_.orderRangesBaseDatas;
        Unique(ranges, "cf_id", &OrderRange::cf_id);
        for (size_t i = 0; i < ranges.size(); ++i) {
            // A band picks its order group by cf_id, so the group must exist in Order. Together
            // with Unique above, a group has at most one band.
            if (!orders_.count(ranges[i].cf_id))
                Err<OrderRange>(i, "cf_id", "order group " + Num(ranges[i].cf_id) + " has no Order row");
        }
        Bands(ranges, "cheerful_range", &OrderRange::cheerful_range);

        const auto& cheer = d_.cheerfulRangesBaseDatas;
        Unique(cheer, "id", &CheerfulRange::id);
        Bands(cheer, "condition", &CheerfulRange::condition);
        for (size_t i = 0; i < cheer.size(); ++i) {
            if (cheer[i].times <= 0) Err<CheerfulRange>(i, "times", "gold multiplier must be above 0");
        }
    }

    // Boss and takeaway rows: four pair lists of dishes per order group.
    template <class Row>
    std::map<int, std::vector<std::vector<KeyValue>>> Groups(const std::vector<Row>& rows) {
        Unique(rows, "id", &Row::id);
        Unique(rows, "cf_id", &Row::cf_id);
        std::map<int, std::vector<std::vector<KeyValue>>> groups;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& r = rows[i];
            const std::pair<const char*, const NString*> lists[] = {
                {"task_1", &r.task_1}, {"task_2", &r.task_2}, {"task_3", &r.task_3}, {"task_4", &r.task_4}};
            std::vector<std::vector<KeyValue>> parsed;
            for (auto [field, text] : lists) {
                auto pairs = Text<Row>(i, field, *text, TableText::ParsePairList);
                // The first text that fails ends this row; its remaining lists are examined once
                // that one is corrected.
                if (!pairs) break;
                Dishes<Row>(i, field, *pairs);
                parsed.push_back(std::move(*pairs));
            }
            // Just rows with four parsed lists enter the result, which is what lets MostRemoved
            // index lists[3] directly. For a repeated cf_id the first complete row is kept.
            if (parsed.size() == 4) groups.emplace(r.cf_id, std::move(parsed));
        }
        // Looks at the rows rather than at groups, so a group 4 row with a bad text is not
        // reported as absent as well.
        if (!rows.empty() &&
            std::none_of(rows.begin(), rows.end(), [](const Row& r) { return r.cf_id == kFallbackGroup; })) {
            TableErr<Row>(
                "has no row for order group 4, which every group without a row of its own falls back to");
        }
        return groups;
    }

    // The most pairs the first three picks of a takeaway order can take out of the fourth list: each pick
    // removes one equal pair (same dish and count) if one is left.
    static size_t MostRemoved(const std::vector<std::vector<KeyValue>>& lists) {
        // Tries each combination of one pair from each of the first three lists and keeps the
        // highest count. Picks A, A, B against a fourth list of A, B remove 2, because the second
        // A finds nothing left; against A, A, B, C they remove 3.
        size_t best = 0;
        std::vector<KeyValue> pool = lists[3];
        // Equal pairs within a list have the same effect, so dropping repeats saves combinations
        // without changing the maximum. The linear search needs nothing from KeyValue but
        // equality.
        auto dedup = [](std::vector<KeyValue> v) {
            std::vector<KeyValue> out;
            for (const auto& p : v) {
                if (std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
            }
            return out;
        };
        const auto a = dedup(lists[0]), b = dedup(lists[1]), c = dedup(lists[2]);
        for (const auto& pa : a) {
            for (const auto& pb : b) {
                for (const auto& pc : c) {
                    // Each combination starts from a fresh copy, because erasing would otherwise
                    // carry over into the next.
                    std::vector<KeyValue> left = pool;
                    size_t removed = 0;
                    for (const KeyValue* p : {&pa, &pb, &pc}) {
                        auto it = std::find(left.rbegin(), left.rend(), *p);
                        if (it != left.rend()) {
                            // erase needs a forward iterator, and base() of a reverse iterator
                            // points one past its element. Stepping on by one first makes base()
                            // land on the pair that was found.
                            left.erase(std::next(it).base());
                            ++removed;
                        }
                    }
                    best = std::max(best, removed);
                }
            }
        }
        return best;
    }

    void CheckBossAndTakeaway() {
        // The parsed boss lists are dropped; the call is made for the problems it reports. The
        // takeaway lists are kept for the check below.
        Groups(d_.bossOrderBaseDatas);
        auto takeaway = Groups(d_.outfoodOrderBaseDatas);
        const auto& rows = d_.outfoodOrderBaseDatas;
        for (size_t i = 0; i < rows.size(); ++i) {
            // A row whose lists did not all parse has no entry here and has already been reported,
            // unless another row shares its cf_id.
            auto it = takeaway.find(rows[i].cf_id);
            if (it == takeaway.end()) continue;
            // No more pairs can be removed than the list holds, so reaching its size means that
            // some choice of three dishes leaves nothing for the fourth.
            if (MostRemoved(it->second) >= it->second[3].size()) {
                Err<OutfoodOrder>(i, "task_4",
                                  "the first three dishes of an order can use up every pair of this list");
            }
        }
    }

    void CheckStaff() {
        const auto& rows = d_.staffBaseDatas;
        Unique(rows, "id", &Staff::id);
        // Collects the ranks found among staff with staff_source 1. Rows with an unknown rank stay
        // out.
        std::set<std::string> drawable;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Staff& r = rows[i];
            const bool knownRank =
                std::any_of(std::begin(kRanks), std::end(kRanks), [&](const char* k) { return r.rank == k; });
            if (!knownRank) Err<Staff>(i, "rank", "\"" + r.rank.str() + "\" is not one of N, R, SR, SSR, UR");
            if (r.type < 1 || r.type > 5)
                Err<Staff>(i, "type", "benefit kind " + Num(r.type) + " is outside 1..5");
            if (auto v = Text<Staff>(i, "value", r.value, TableText::ParseFloatList)) {
                if (v->size() < 2)
                    Err<Staff>(i, "value", "needs the benefit per level and the benefit per star");
            }
            auto chips = Text<Staff>(i, "starup_exp", r.starup_exp, TableText::ParseIntList);
            auto gold = Text<Staff>(i, "star_goldConsume", r.star_goldConsume, TableText::ParseIntList);
            // Compared just when both texts parsed. Each gold step needs a chip step: 3 chip
            // values against 4 gold values are reported, while 5 against 4 pass.
            if (chips && gold && chips->size() < gold->size()) {
                Err<Staff>(i, "starup_exp",
                           "has " + Num(static_cast<long long>(chips->size())) +
                               " star steps, star_goldConsume has " +
                               Num(static_cast<long long>(gold->size())));
            }
            // Rank N is exempt, so its star_up may be 0.
            if (r.rank != "N" && r.star_up <= 0) Err<Staff>(i, "star_up", "levels per star must be above 0");
            if (r.staff_source == 1 && knownRank) drawable.insert(r.rank.str());
        }
        // Stops here so that an empty table gives one message instead of one for each missing rank
        // and named staff member.
        if (rows.empty()) return TableErr<Staff>("has no rows");
        for (const char* rank : kRanks) {
            if (!drawable.count(rank))
                TableErr<Staff>(std::string("has no drawable (staff_source 1) staff of rank ") + rank);
        }
        if (!staff_.count(kFirstRecruit))
            TableErr<Staff>("has no staff 1005, whom the first recruitment always yields");
        for (int id : kRouletteStaff) {
            if (!staff_.count(id)) TableErr<Staff>("has no staff " + Num(id) + ", a roulette prize");
        }
    }

    void CheckGameTask() {
        const auto& rows = d_.gameTaskBaseDatas;
        Unique(rows, "id", &GameTask::id);
        // Follows the chain and resumes from the id actually found, so a gap is reported once:
        // 1001, 1003, 1004 gives a message for 1003, and 1004 then fits again. Daily rows in
        // between do not move it.
        int expectedMain = kFirstMainTask;
        for (size_t i = 0; i < rows.size(); ++i) {
            const GameTask& r = rows[i];
            // Splits the table by id alone. Zero and negative ids fall on the daily side and fail
            // its range; an id such as 500 counts as a main task and breaks the chain.
            const bool daily = r.id < 100;
            if (daily && (r.id < 1 || r.id > kDailyTasks)) {
                Err<GameTask>(i, "id", "daily task " + Num(r.id) + " is outside 1..12");
            } else if (!daily) {
                // The chain moves on by id + 1, so main tasks run 1001, 1002, ... in table order.
                if (r.id != expectedMain)
                    Err<GameTask>(i, "id",
                                  "is " + Num(r.id) + ", the main task chain expects " + Num(expectedMain));
                expectedMain = r.id + 1;
            }
            const auto& types = daily ? kDailyTypes : kMainTypes;
            if (!types.count(r.type)) {
                Err<GameTask>(i, "type",
                              "type " + Num(r.type) + " never progresses for a " +
                                  (daily ? "daily" : "main") + " task");
            }
            if (auto aim = Text<GameTask>(i, "value", r.value, TableText::ParsePair)) {
                // Type 1 is the exception that may have a target of 0. The key of the pair is
                // looked at for main tasks alone, in CheckTaskAim.
                if (aim->value <= 0 && r.type != 1) Err<GameTask>(i, "value", "target count must be above 0");
                if (!daily) CheckTaskAim(i, r.type, aim->key);
            }
            if (auto reward = Text<GameTask>(i, "reward", r.reward, TableText::ParseIntFloatPair)) {
                // Negated so that NaN is reported too.
                if (!(reward->second > 0.0f)) Err<GameTask>(i, "reward", "reward amount must be above 0");
                // For a daily task the reward kind is not looked up in Drop.
                if (!daily && !drops_.count(reward->first)) {
                    Err<GameTask>(i, "reward", "reward kind " + Num(reward->first) + " is not a Drop id");
                }
            }
        }
        if (rows.empty()) return TableErr<GameTask>("has no rows");
        // rows cannot be empty at this point, thanks to the return above.
        if (rows.back().id < 100)
            Err<GameTask>(rows.size() - 1, "id", "the last row must be a main task (the chain ends on it)");
        // Covers a table with daily tasks alone. A chain that starts at 1002, say, has moved
        // expectedMain on and was reported in the loop.
        if (expectedMain == kFirstMainTask)
            TableErr<GameTask>("has no main task 1001, where a new game starts");
    }

    // The task type decides which table aimId refers to. Types not named here put no demand on it.
    void CheckTaskAim(size_t i, int type, int aimId) {
        if (type == 4 && !foods_.count(aimId))
            Err<GameTask>(i, "value", "dish " + Num(aimId) + " is not a Food fid");
        if (type == 13 && !flows_.count(aimId))
            Err<GameTask>(i, "value", "line " + Num(aimId) + " is not a Flow id");
        // Decoration tasks have one type per map: 5 for map 1, then 15, 16 and 17 for maps 2, 3
        // and 4. Zero marks the types that are not about decorations.
        const int mapOfType = type == 5 ? 1 : type == 15 ? 2 : type == 16 ? 3 : type == 17 ? 4 : 0;
        // Indexing a map without decorations adds an empty set, so the lookup fails and the task
        // is reported.
        if (mapOfType != 0 && !bathIds_[mapOfType].count(aimId)) {
            Err<GameTask>(i, "value", "map " + Num(mapOfType) + " has no decoration " + Num(aimId));
        }
    }

    void CheckGameEvent() {
        const auto& rows = d_.gameEventBaseDatas;
        Unique(rows, "id", &GameEvent::id);
        for (size_t i = 0; i < rows.size(); ++i) {
            const GameEvent& r = rows[i];
            Reward<GameEvent>(i, "changeType", r.changeType, r.changeNum);
            // The result is not used: the call makes sure that the text is a pair, without judging
            // its numbers.
            Text<GameEvent>(i, "aim", r.aim, TableText::ParsePair);
        }
    }

    void CheckGameCards() {
        const auto& rows = d_.gameCardsBaseDatas;
        Unique(rows, "card_id", &GameCards::card_id);
        for (size_t i = 0; i < rows.size(); ++i) {
            const GameCards& r = rows[i];
            if (r.reward < 1 || r.reward > 5)
                Err<GameCards>(i, "reward", "benefit kind " + Num(r.reward) + " is outside 1..5");
            // With decide 1 the condition is not read, so it may be empty or hold any text.
            if (r.decide == 1) continue;
            if (auto v = Text<GameCards>(i, "condition", r.condition, TableText::ParseIntList)) {
                // The length is tested first because the next branch reads the second number. Of
                // the three, just the rank level is held to a range: 10, 6, 5 fails on the 6.
                if (v->size() != 3) {
                    Err<GameCards>(i, "condition", "needs three numbers: count, rank level, staff level");
                } else if ((*v)[1] < 1 || (*v)[1] > 5) {
                    Err<GameCards>(i, "condition", "rank level " + Num((*v)[1]) + " is outside 1..5");
                }
            }
        }
    }

    void CheckAdvFood() {
        const auto& sets = d_.advFoodSetsBaseDatas;
        Unique(sets, "package", &AdvFoodSet::package);
        for (size_t i = 0; i < sets.size(); ++i) {
            if (auto kv = Text<AdvFoodSet>(i, "reward", sets[i].reward, TableText::ParsePair)) {
                Reward<AdvFoodSet>(i, "reward", kv->key, kv->value);
            }
        }
        // Asks for groups 1 to 7 by number, so further groups cannot make up for a missing one.
        for (int g = 1; g <= kHandbookGroups; ++g) {
            if (!packages_.count(g))
                TableErr<AdvFoodSet>("has no group " + Num(g) + " (the handbook shows seven groups)");
        }

        const auto& rows = d_.advFoodBaseDatas;
        Unique(rows, "fid", &AdvFood::fid);
        // Recipes are looked up by position: element k - 1 of the list is dish k.
        Positional(rows, "fid", &AdvFood::fid);
        // Counts the dishes met so far in each group. It tells the first dish of group 7 from
        // later ones, and after the loop whether groups 6 and 7 have a dish at all.
        std::map<int, int> members;
        for (size_t i = 0; i < rows.size(); ++i) {
            const AdvFood& r = rows[i];
            if (!packages_.count(r.package))
                Err<AdvFood>(i, "package", "group " + Num(r.package) + " is not an AdvFoodSet package");
            // Taken before the count goes up. The count then rises ahead of the continue below, so
            // a dish whose reward fails to parse still counts as the first and the next one is not
            // mistaken for it.
            const bool firstOfStaffGroup = r.package == kStaffRewardGroup && members[r.package] == 0;
            ++members[r.package];
            if (auto foods = Text<AdvFood>(i, "foods", r.foods, TableText::ParseIntList)) {
                if (foods->size() < 2 || foods->size() > 3)
                    Err<AdvFood>(i, "foods", "needs two or three ingredients");
                // Ingredients are looked up among the Food fids, not among the advanced dishes of
                // this table.
                for (int id : *foods) Dish<AdvFood>(i, "foods", id);
            }
            auto rewards = Text<AdvFood>(i, "reward", r.reward, TableText::ParsePairList);
            if (!rewards) continue;
            if (firstOfStaffGroup) {
                // The last group pays the two staff members this dish names.
                if (rewards->size() < 2)
                    Err<AdvFood>(i, "reward", "needs two pairs naming the staff members group 7 pays");
                // Here the second number of a pair is a staff id whatever the first says, so the
                // pairs bypass Reward and its Drop lookup. Pairs beyond the second must name staff
                // as well.
                for (const auto& kv : *rewards) {
                    if (!staff_.count(kv.value))
                        Err<AdvFood>(i, "reward", "staff " + Num(kv.value) + " is not a Staff id");
                }
            } else {
                for (const auto& kv : *rewards) Reward<AdvFood>(i, "reward", kv.key, kv.value);
            }
        }
        // Indexing a group that was not met yields 0, which is how its absence shows.
        if (!members[kRandomResultGroup])
            TableErr<AdvFood>("has no dish of group 6, from which a craft without a recipe draws");
        if (!members[kStaffRewardGroup]) TableErr<AdvFood>("has no dish of group 7");
    }

    void CheckRewardsLists() {
        const auto& pass = d_.advCollectBaseDatas;
        Unique(pass, "id", &AdvCollect::id);
        // Rows with id 0 are left out of the adv_num comparison; the range test in the loop
        // reports them for their id instead.
        Unique(pass, "adv_num", &AdvCollect::adv_num, [](const AdvCollect& r) { return r.id != 0; });
        for (size_t i = 0; i < pass.size(); ++i) {
            if (pass[i].id < 1 || pass[i].id > kRecordSlots)
                Err<AdvCollect>(i, "id", "is " + Num(pass[i].id) + ", outside 1..10");
            Reward<AdvCollect>(i, "benefitType", pass[i].benefitType, pass[i].benefitNum);
        }
        const auto& online = d_.onlineRewardsBaseDatas;
        Unique(online, "id", &OnlineRewards::id);
        for (size_t i = 0; i < online.size(); ++i) {
            // The same slot limit as for the list above. Uniqueness and range together leave room
            // for at most kRecordSlots rows.
            if (online[i].id < 1 || online[i].id > kRecordSlots)
                Err<OnlineRewards>(i, "id", "is " + Num(online[i].id) + ", outside 1..10");
            Reward<OnlineRewards>(i, "reward_type", online[i].reward_type, online[i].reward_num);
        }
        // Repeated days are the one thing tested here; the other fields of SevenDay are not looked
        // at.
        Unique(d_.sevenDayBaseDatas, "day_id", &SevenDay::day_id);
    }

    void CheckShop() {
        const auto& rows = d_.shopBaseDatas;
        Unique(rows, "id", &Shop::id);
        int toolShelf = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            if (auto kv = Text<Shop>(i, "reward", rows[i].reward, TableText::ParsePair))
                Reward<Shop>(i, "reward", kv->key, kv->value);
            if (auto kv = Text<Shop>(i, "price", rows[i].price, TableText::ParsePair)) {
                // The second number of the pair is the price. The first is not compared with the
                // Drop ids.
                if (kv->value <= 0) Err<Shop>(i, "price", "price " + Num(kv->value) + " must be above 0");
            }
            if (rows[i].site == 1) ++toolShelf;
        }
        // Counts rows, which are different goods as long as the ids are unique; more than six is
        // fine.
        if (toolShelf < kToolShelfItems) {
            TableErr<Shop>("has " + Num(toolShelf) +
                           " goods with site 1; the tool tab draws six different ones");
        }
    }

    void CheckShopTurn() {
        const auto& rows = d_.shopTurnsBaseDatas;
        Unique(rows, "id", &ShopTurn::id);
        Positional(rows, "id", &ShopTurn::id);
        for (size_t i = 0; i < rows.size(); ++i) {
            const ShopTurn& r = rows[i];
            if (auto kv = Text<ShopTurn>(i, "reward", r.reward, TableText::ParsePair)) {
                // An unpaid kind is reported here and goes no further, so it does not also raise
                // the message for an unknown Drop id.
                if (!kRouletteKinds.count(kv->key)) {
                    Err<ShopTurn>(i, "reward",
                                  "reward kind " + Num(kv->key) + " is not paid by the draw (1, 2, 8 or 10)");
                } else {
                    Reward<ShopTurn>(i, "reward", kv->key, kv->value);
                }
            }
            if (r.chance < 0 || r.chance > 100)
                Err<ShopTurn>(i, "chance", Num(r.chance) + " is outside 0..100");
            // Thresholds are cumulative: a row not above the one before can never win.
            if (i > 0 && r.chance <= rows[i - 1].chance) {
                Err<ShopTurn>(
                    i, "chance",
                    Num(r.chance) + " does not rise above the previous row's " + Num(rows[i - 1].chance));
            }
        }
        // back() below needs a row.
        if (rows.empty()) return TableErr<ShopTurn>("has no rows");
        // Thresholds rise, so the last is the highest and decides whether the whole draw is
        // covered: 40, 80, 95 is reported for the 95, though each step by itself is valid.
        if (rows.back().chance < 99) {
            Err<ShopTurn>(rows.size() - 1, "chance",
                          "the last threshold is " + Num(rows.back().chance) +
                              "; some draws would win nothing (99 or more expected)");
        }
    }

    // d_ is the data member of the same tables, kept for short access to the rows; t_ is needed
    // for the file, row and column behind them.
    const LoadedTables& t_;
    const Data& d_;
    Diagnostics& diag_;
    // Filled by Index and read afterwards. Until then every lookup would fail and valid references
    // would be reported.
    std::set<int> foods_, staff_, drops_, flows_, orders_, packages_;
    std::map<int, const WorkPlace*> places_;
    // Decoration ids by map number, since the ids start again from 1 in each map.
    std::map<int, std::set<int>> bathIds_;
    // Sum over all decorations at full level; Bands compares the last bound with it.
    long long maxSoft_ = 0;
};

}  // namespace

void CheckTableRules(const LoadedTables& tables, Diagnostics& diag) {
    Checker(tables, diag).Run();
}

LoadedTables LoadAndCheck(const std::filesystem::path& dir, Diagnostics& diag,
                          const std::string& displayDir, const std::filesystem::path& artDir) {
    LoadedTables tables = LoadTables(dir, diag, displayDir);
    // Cells that failed to read hold defaults, and the rules would report those as further
    // problems. Whatever diag already holds also ends the run here, so it should come in empty.
    if (!diag.Empty()) return tables;
    CheckTableRules(tables, diag);
    // An empty artDir skips the picture check and leaves the other rules in force.
    if (!artDir.empty()) {
        try {
            CheckDishPictures(tables, artgen::ReadEmojiSets(artDir.string()), diag);
        } catch (const std::exception& e) {
            // Emoji sets that cannot be read become a problem of the art directory as a whole, so
            // the findings gathered so far are kept.
            diag.Add(artDir.string(), 0, 0, e.what());
        }
    }
    // The tables are returned even when checks failed; the caller learns the outcome from diag.
    return tables;
}

}  // namespace tablegen
