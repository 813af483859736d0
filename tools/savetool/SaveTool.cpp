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
    size_t pos = 17;  // stream header
    auto i32 = [&](size_t at) -> std::optional<int32_t> {
        if (at + 4 > b.size()) return std::nullopt;
        return static_cast<int32_t>(b[at] | b[at + 1] << 8 | b[at + 2] << 16 |
                                    static_cast<uint32_t>(b[at + 3]) << 24);
    };
    auto text = [&](size_t& at) -> std::optional<std::string> {
        uint32_t len = 0;
        for (int shift = 0; shift <= 28; shift += 7) {
            if (at >= b.size()) return std::nullopt;
            uint8_t c = b[at++];
            len |= static_cast<uint32_t>(c & 0x7F) << shift;
            if (!(c & 0x80)) {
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

int SaveTool::Write(const std::string& file) {
    std::string text((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    recordjson::Json j;
    try {
        j = recordjson::Json::parse(text);
    } catch (const recordjson::Json::exception& e) {
        std::cerr << "stdin: not valid JSON: " << e.what() << "\n";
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
