#include "CsvReader.h"

#include <cstdint>

namespace tablegen {

bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<uint8_t>(text[i]);
        size_t extra = 0;
        uint32_t cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            auto cc = static_cast<uint8_t>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

namespace {

bool IsBlank(const CsvRecord& record) {
    for (const auto& cell : record.cells) {
        if (!cell.empty()) return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<CsvRecord>> ReadCsv(std::string_view bytes, const std::string& file,
                                              Diagnostics& diag) {
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);

    std::vector<CsvRecord> records;
    CsvRecord current{1, {}};
    std::string cell;
    int row = 1;
    int column = 1;
    size_t i = 0;
    const size_t n = bytes.size();

    auto endRecord = [&] {
        current.cells.push_back(std::move(cell));
        cell.clear();
        records.push_back(std::move(current));
        ++row;
        column = 1;
        current = CsvRecord{row, {}};
    };

    while (i < n) {
        char c = bytes[i];
        if (c == '"') {
            if (!cell.empty()) {
                diag.Add(file, row, column,
                         "a quote inside an unquoted cell (quote the whole cell and double the quote)");
                return std::nullopt;
            }
            const int openRow = row;
            ++i;
            bool closed = false;
            while (i < n) {
                char q = bytes[i];
                if (q == '"') {
                    if (i + 1 < n && bytes[i + 1] == '"') {
                        cell += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    closed = true;
                    break;
                }
                // Line breaks inside a cell are kept as LF whatever the file uses.
                if (q == '\r') {
                    cell += '\n';
                    i += (i + 1 < n && bytes[i + 1] == '\n') ? 2 : 1;
                    continue;
                }
                cell += q;
                ++i;
            }
            if (!closed) {
                diag.Add(file, openRow, column, "a quoted cell is not closed before the end of the file");
                return std::nullopt;
            }
            if (i < n && bytes[i] != ',' && bytes[i] != '\r' && bytes[i] != '\n') {
                diag.Add(file, row, column, "text after the closing quote of a cell");
                return std::nullopt;
            }
            continue;
        }
        if (c == ',') {
            current.cells.push_back(std::move(cell));
            cell.clear();
            ++column;
            ++i;
            continue;
        }
        if (c == '\r' || c == '\n') {
            i += (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ? 2 : 1;
            endRecord();
            continue;
        }
        cell += c;
        ++i;
    }
    // A last line without a line break still holds a record.
    if (!cell.empty() || !current.cells.empty()) endRecord();

    while (!records.empty() && IsBlank(records.back())) records.pop_back();
    return records;
}

}  // namespace tablegen
