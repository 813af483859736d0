#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Diagnostics.h"

namespace tablegen {

// One record of a CSV file with the spreadsheet row it came from (a quoted cell may span lines, so the
// row is the record's number, as the spreadsheet that exported it counts).
struct CsvRecord {
    int row = 0;
    std::vector<std::string> cells;
};

// Reads RFC 4180 text: cells separated by ',', records by CRLF or LF, cells with ',', '"' or line breaks
// quoted with '"' and inner quotes doubled. A leading UTF-8 byte order mark is skipped; blank records at
// the end are dropped. On a syntax error the problem is added to diag (named after file) and nothing is
// returned, since the cells after it can no longer be placed.
std::optional<std::vector<CsvRecord>> ReadCsv(std::string_view bytes, const std::string& file,
                                              Diagnostics& diag);

}  // namespace tablegen
