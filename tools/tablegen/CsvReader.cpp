/*
 * Splits CSV bytes into records in one forward scan: finished cells gather in the current record
 * and finished records in the result. A quote starts an inner loop that consumes text up to the
 * closing quote, so separators inside stay part of the cell; the outer loop handles commas, line
 * breaks and plain characters. The first syntax error ends the scan with one diagnostic and no
 * records.
 */
#include "CsvReader.h"

#include <cstdint>

namespace tablegen {

namespace {

// Cells decide this, not length: a trailing line of bare commas is as blank as an empty one.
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

    // Clears the moved-from cell before reuse and counts records, so a quoted cell spanning three
    // lines still advances row by one.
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
                    // A doubled quote stands for one: "a""b" gives a"b. Without a second quote the
                    // cell closes here.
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
            // The separator is left unread, so the outer loop ends the cell exactly as it does for
            // an unquoted one.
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
