/*
 * Turns save and table files into readable JSON, and edited JSON back into a save. Dump first
 * finds the root class name in the raw bytes, because that name decides whether they are
 * deserialized as LocalData or Data, then prints the result. Write handles LocalData alone: it
 * parses stdin, refuses negative amounts, converts to the record and calls FileTools last, so
 * rejected input leaves the target file untouched.
 */
#include "SaveTool.h"

#include <iostream>
#include <iterator>
#include <optional>
#include <string>

#include "Scripts/Game/Model/Data.h"
#include "save/FileTools.h"
#include "save/LocalData.h"
#include "save/RecordJson.h"

namespace {
// The root object's class name: the first class record after the header and library records.
std::optional<std::string> RootClassName(std::span<const uint8_t> b) {
    // One type byte and four 4-byte integers, 1 + 16 = 17. For a shorter file the loop below does
    // not start and the result is nullopt.
    size_t pos = 17;  // stream header
    auto i32 = [&](size_t at) -> std::optional<int32_t> {
        if (at + 4 > b.size()) return std::nullopt;
        return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                    static_cast<uint32_t>(b[at + 3]) << 24);
    };
    // Reads a string whose length is stored 7 bits per byte, low group first, with the high bit
    // set while more bytes follow: AC 02 gives 0x2C + (2 << 7) = 300. On success `at` has moved
    // past the string.
    auto text = [&](size_t& at) -> std::optional<std::string> {
        uint32_t len = 0;
        for (int shift = 0; shift <= 28; shift += 7) {
            if (at >= b.size()) return std::nullopt;
            uint8_t c = b[at++];
            len |= static_cast<uint32_t>(c & 0x7F) << shift;
            if (!(c & 0x80)) {
                // Written as a subtraction because at + len could wrap with a 32-bit size_t; `at`
                // is not past the end here.
                if (len > b.size() - at) return std::nullopt;
                std::string s(reinterpret_cast<const char*>(b.data() + at), len);
                at += len;
                return s;
            }
        }
        return std::nullopt;
    };
    if (b.empty() || b[0] != 0) return std::nullopt;
    while (pos < b.size()) {
        uint8_t type = b[pos++];
        if (type == 12) {  // library
            if (!i32(pos)) return std::nullopt;
            pos += 4;
            if (!text(pos)) return std::nullopt;
            continue;
        }
        // An object id comes before the name. The members after it are not read, since the name is
        // enough to choose a type.
        if (type >= 2 && type <= 5) {  // a class record
            if (!i32(pos)) return std::nullopt;
            pos += 4;
            return text(pos);
        }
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
    auto negative = [](const recordjson::Json& v) { return v.is_number() && v.get<double>() < 0; };
    for (const char* name : {"gold", "rareDiamond", "soft", "goldSpeed", "adTimes", "todayAdTimes",
                             "todayOnlineTimes", "sevenDaySign", "gameEventTimes"})
        if (j.contains(name) && negative(j[name])) return name;
    for (const auto& [key, value] : j.items()) {
        // Goes by name pattern, so a count field added later is covered if it follows the naming.
        // A value that is not a number passes here.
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

std::string ValueAt(const recordjson::Json& j, const std::string& dotted) {
    const recordjson::Json* at = &j;
    for (size_t start = 0;;) {
        const size_t dot = dotted.find('.', start);
        // On the last part dot is npos, so the length is huge and substr stops at the end of the
        // string. The path gameToolsData.3.num is walked as gameToolsData, 3, num, and it must
        // exist in j.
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
    // Checked on the JSON rather than the record, so the message can give the field's dotted name
    // and value.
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
    FileTools::Desrlize(file, record);
    return 0;
}
