#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Scripts/Game/Model/Data.h"
#include "Diagnostics.h"

namespace tablegen {

// Where the rows of one table came from, so later checks can name the cell they object to.
struct TableSource {
    std::string file;                 // as shown in messages
    std::vector<std::string> fields;  // column k (0-based) holds fields[k]
    std::vector<int> rows;            // spreadsheet row of each data row, in table order

    int ColumnOf(const std::string& field) const;  // 1-based, 0 if not a column
};

struct LoadedTables {
    Data data;
    std::map<std::string, TableSource> sources;  // by row class name ("Food", "Bath", ...)

    const TableSource& Source(const std::string& table) const;
};

// Reads the 21 sources <dir>/<RowClass>.csv into data. Every problem with the files' form or their cells
// is added to diag; a cell that does not read leaves its field at the default. Each file is named in
// messages as displayDir/<RowClass>.csv (dir when displayDir is empty).
LoadedTables LoadTables(const std::filesystem::path& dir, Diagnostics& diag,
                        const std::string& displayDir = {});

// Reads one table from CSV text; used for each file above and directly by tests.
template <class Row>
std::vector<Row> ReadTable(std::string_view bytes, const std::string& file, TableSource& source,
                           Diagnostics& diag);

// True when dir holds at least one .csv file.
bool HasTableSources(const std::filesystem::path& dir);

}  // namespace tablegen
