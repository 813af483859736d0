/*
 * Converts between the binary save and table format and JSON, in both directions. Dumping first
 * scans the leading records for the root class name, because the decoder is a template and its
 * record type must be chosen before the full decode. Writing passes stdin through a chain of
 * checks: JSON syntax, negative counts on the raw JSON, conversion to a typed record, ranges on
 * that record, then encoded size. The target file is touched only after the last check, so a
 * refused input leaves it as it was. The two directions share no state; problems reported here
 * give exit code 1, and other exceptions go to the caller.
 */
#include "SaveTool.h"

#include <climits>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "Scripts/Game/Model/Data.h"
#include "Scripts/Game/Model/TableText.h"
#include "core/GameRules.h"
#include "save/FileTools.h"
#include "save/LocalData.h"
#include "save/RecordJson.h"
#include "save/Save.h"

namespace {
// The root object's class name: the first class record after the header and library records.
std::optional<std::string> RootClassName(std::span<const uint8_t> b) {
    size_t pos = 17;  // stream header
    // Callers here use only whether four bytes remain at the position; the decoded value itself is
    // dropped.
    auto i32 = [&](size_t at) -> std::optional<int32_t> {
        if (at + 4 > b.size()) return std::nullopt;
        return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                    static_cast<uint32_t>(b[at + 3]) << 24);
    };
    // Reads a length-prefixed string and moves the position past it. The length comes in groups of
    // seven bits, lowest first, and a set high bit means another byte follows: 0x85 0x01 gives 5 +
    // (1 << 7) = 133.
    auto text = [&](size_t& at) -> std::optional<std::string> {
        uint32_t len = 0;
        for (int shift = 0; shift <= 28; shift += 7) {
            if (at >= b.size()) return std::nullopt;
            uint8_t c = b[at++];
            len |= static_cast<uint32_t>(c & 0x7F) << shift;
            if (!(c & 0x80)) {
                // The position is at most the buffer size here, so the subtraction cannot wrap,
                // and a length running past the end is rejected before the string is built.
                if (len > b.size() - at) return std::nullopt;
                std::string s(reinterpret_cast<const char*>(b.data() + at), len);
                at += len;
                return s;
            }
        }
        // Reached when five length bytes in a row all had the continuation bit set.
        return std::nullopt;
    };
    // A buffer that passes this test but ends within the header skips the loop below and also
    // yields no name.
    if (b.empty() || b[0] != 0) return std::nullopt;
    while (pos < b.size()) {
        uint8_t type = b[pos++];
        if (type == 12) {  // library
            if (!i32(pos)) return std::nullopt;
            pos += 4;
            if (!text(pos)) return std::nullopt;
            continue;
        }
        if (type >= 2 && type <= 5) {  // a class record
            if (!i32(pos)) return std::nullopt;
            pos += 4;
            return text(pos);
        }
        // Any other record type ahead of the first class means the layout is not one this scan can
        // follow.
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

int SaveTool::Dump(const std::string& file) {
    std::vector<uint8_t> bytes = FileTools::ReadAllBytes(file);
    auto root = RootClassName(bytes);
    if (!root) {
        std::cerr << file << ": not an MS-NRBF stream of a save or table file\n";
        return 1;
    }
    recordjson::Json j;
    if (*root == LocalData::kTypeName)
        j = recordjson::ToJson(FileTools::Serlize<LocalData>(bytes));
    else if (*root == Data::kTypeName)
        j = recordjson::ToJson(FileTools::Serlize<Data>(bytes));
    else {
        std::cerr << file << ": root object is '" << *root << "', neither LocalData nor Data\n";
        return 1;
    }
    std::cout << j.dump(2) << "\n";
    return 0;
}

namespace {
// Currencies and counts the game never makes negative; an edited save with one is refused. Returns
// the dotted name of the first such field, or "".
std::string NegativeField(const recordjson::Json& j) {
    // Non-numbers count as not negative here, leaving wrongly typed fields to the later conversion
    // into a record.
    auto negative = [](const recordjson::Json& v) { return v.is_number() && v.get<double>() < 0; };
    for (const char* name : {"gold", "rareDiamond", "soft", "goldSpeed", "adTimes", "todayAdTimes",
                             "todayOnlineTimes", "sevenDaySign", "gameEventTimes"})
        if (j.contains(name) && negative(j[name])) return name;
    // Name patterns catch counters that the fixed list does not spell out, so a new top-level
    // field ending in "Num" or "Times" is covered without a change here.
    for (const auto& [key, value] : j.items()) {
        const bool count = key.starts_with("dailyTask_") || key.ends_with("Num") || key.ends_with("Times");
        if (count && negative(value)) return key;
    }
    if (j.contains("wareHouseData") && j["wareHouseData"].is_object())
        for (const auto& [dish, n] : j["wareHouseData"].items())
            if (negative(n)) return "wareHouseData." + dish;
    if (j.contains("gameToolsData") && j["gameToolsData"].is_object())
        for (const auto& [id, tool] : j["gameToolsData"].items())
            if (tool.is_object() && tool.contains("num") && negative(tool["num"]))
                return "gameToolsData." + id + ".num";
    return {};
}

// The game's tables, when savetool finds them: beside it (a build) or where an install puts them.
std::optional<Data> FindTables() {
    // Without the executable's path there is nowhere to look, and the result is empty, not an
    // error. For /usr/bin/savetool the candidates are /usr/bin/StreamingAssets, then
    // /usr/lib/zaotang/StreamingAssets.
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return std::nullopt;
    for (const std::filesystem::path& dir :
         {exe.parent_path() / "StreamingAssets",
          exe.parent_path().parent_path() / "lib/zaotang/StreamingAssets"}) {
        // An exception from reading or decoding one candidate only moves the search on to the
        // next, so unusable tables loosen the staff checks but do not stop a write.
        try {
            return FileTools::Serlize<Data>(FileTools::ReadAllBytes(dir / "Excel/data.txt"));
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

// A value the game never writes: the dotted field, the value and the limit it breaks.
struct OutOfRange {
    std::string field;
    int64_t value = 0;
    std::string limit;
};

// Levels, stars and batches beyond what the game makes. Staff limits come from the tables when
// they are at hand; without them only the lower bounds hold.
std::optional<OutOfRange> OutOfRangeField(const LocalData& r, const std::optional<Data>& tables) {
    // Both bounds are inclusive. INT64_MAX as the upper bound stands for "no maximum" and also
    // changes the wording: bounds 1 and 30 read "1 to 30", while 1 and INT64_MAX read "at least
    // 1".
    auto check = [](const std::string& field, int64_t v, int64_t lo,
                    int64_t hi) -> std::optional<OutOfRange> {
        if (v >= lo && v <= hi) return std::nullopt;
        const std::string limit = hi == INT64_MAX ? "at least " + std::to_string(lo)
                                                  : std::to_string(lo) + " to " + std::to_string(hi);
        return OutOfRange{field, v, limit};
    };
    for (size_t i = 0; i < r.creatingStateList.size(); ++i) {
        const CreatingObjState& line = r.creatingStateList[i];
        const std::string at = "creatingStateList[" + std::to_string(i) + "]";
        if (auto bad = check(at + ".level", line.level, 0, GameRules::kLevels)) return bad;
        for (const auto& [seat, state] : line.seatsDic) {
            const std::string s = at + ".seatsDic." + std::to_string(seat);
            if (auto bad = check(s + ".num", state.num, 0, INT64_MAX)) return bad;
            if (auto bad = check(s + ".needTime", state.needTime, 0, INT64_MAX)) return bad;
        }
    }
    for (const auto& [map, levels] : r.relaxationData.levelData)
        for (size_t j = 0; j < levels.size(); ++j)
            if (auto bad =
                    check("relaxationData.levelData." + std::to_string(map) + "[" + std::to_string(j) + "]",
                          levels[j], 0, GameRules::kLevels))
                return bad;
    for (const auto& [id, w] : r.workerList) {
        const std::string at = "workerList." + std::to_string(id);
        // These maxima stay open when there are no tables or no row has this id, so an unknown
        // worker is still held to level 1 and star 0 as minimums.
        int64_t maxLevel = INT64_MAX, maxStars = INT64_MAX;
        if (tables)
            for (const Staff& row : tables->staffBaseDatas)
                if (row.id == id) {
                    maxLevel = row.level;
                    // Rank "N" allows no stars; for other ranks the maximum is the number of
                    // entries in the cost list, so three costs allow stars 0 to 3.
                    maxStars = row.rank.str() == "N"
                                   ? 0
                                   : static_cast<int64_t>(
                                         TableText::ParseIntList(row.star_goldConsume.str()).size());
                }
        if (auto bad = check(at + ".level", w.level, 1, maxLevel)) return bad;
        if (auto bad = check(at + ".starLevel", w.starLevel, 0, maxStars)) return bad;
    }
    return std::nullopt;
}

// Follows a dotted name such as "gameToolsData.3.num" one key at a time and returns the value as
// JSON text. The path must exist, since indexing a const JSON object does not check for a missing
// key; the names NegativeField returns come from keys it has just visited.
std::string ValueAt(const recordjson::Json& j, const std::string& dotted) {
    const recordjson::Json* at = &j;
    for (size_t start = 0;;) {
        const size_t dot = dotted.find('.', start);
        // On the last key no dot is found, and the huge count that results makes substr take the
        // rest of the string.
        at = &(*at)[dotted.substr(start, dot - start)];
        if (dot == std::string::npos) return at->dump();
        start = dot + 1;
    }
}
}  // namespace

int SaveTool::Write(const std::string& file) {
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    recordjson::Json j;
    try {
        j = recordjson::Json::parse(text);
    } catch (const recordjson::Json::exception& e) {
        std::cerr << "stdin: not valid JSON: " << e.what() << "\n";
        return 1;
    }
    // Runs before conversion so the message can quote the value as it stands in the input.
    if (const std::string field = NegativeField(j); !field.empty()) {
        std::cerr << "stdin: " << field << " is " << ValueAt(j, field)
                  << ": currencies and counts cannot be negative; nothing was written\n";
        return 1;
    }
    LocalData record;
    try {
        record = recordjson::FromJson<LocalData>(j);
    } catch (const recordjson::Error& e) {
        std::cerr << "stdin: " << e.what() << "\n";
        return 1;
    }
    if (const auto bad = OutOfRangeField(record, FindTables())) {
        std::cerr << "stdin: " << bad->field << " is " << bad->value << ": the game keeps it within "
                  << bad->limit << "; nothing was written\n";
        return 1;
    }
    const std::vector<uint8_t> bytes = nrbf::Serialize(record);
    // A record of exactly the maximum size is still accepted.
    if (bytes.size() > Save::kMaxSaveBytes) {
        std::cerr << "stdin: the record is " << bytes.size() << " bytes as a save, more than the "
                  << Save::kMaxSaveBytes << " bytes the game reads; nothing was written\n";
        return 1;
    }
    FileTools::WriteAtomically(file, bytes, true);
    return 0;
}
