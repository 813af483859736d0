/*
 * Turns a directory of CSV files into typed rows plus a record of the cell each value came from.
 * LoadTables visits the lists of Data, opens the file named after the row class and hands its
 * bytes to ReadTable, which splits them with ReadCsv, checks three header rows against the fields
 * the row class declares, and then fills one row object per record. Row::Fields drives both the
 * header check and the reading, so the declared field order is the required column order. Problems
 * are added to diag and loading goes on with the next cell, row or file where that is possible.
 */
#include "TableLoader.h"

#include <cmath>
#include <fstream>
#include <sstream>
#include <type_traits>

#include "CsvReader.h"
#include "Scripts/Game/Model/TableText.h"
#include "save/Utf8.h"

namespace tablegen {

int TableSource::ColumnOf(const std::string& field) const {
    for (size_t k = 0; k < fields.size(); ++k) {
        if (fields[k] == field) return static_cast<int>(k) + 1;
    }
    return 0;
}

// An unknown table yields a shared empty source, so callers can hold the reference and get an
// empty file name, row list and field list instead of a failure.
const TableSource& LoadedTables::Source(const std::string& table) const {
    static const TableSource kNone;
    auto it = sources.find(table);
    return it == sources.end() ? kNone : it->second;
}

namespace {

// The bracketed column types of the export that can fill each field type.
template <class Field>
bool TypeFits(const std::string& type) {
    // A column may be narrower than its field but not wider: [int] fills an int64_t, while [long]
    // is refused for an int32_t. [float] and [double] are interchangeable.
    if constexpr (std::is_same_v<Field, int32_t>) {
        return type == "[int]";
    } else if constexpr (std::is_same_v<Field, int64_t>) {
        return type == "[int]" || type == "[long]" || type == "[bigInteger]";
    } else if constexpr (std::is_same_v<Field, float>) {
        return type == "[float]" || type == "[double]";
    } else if constexpr (std::is_same_v<Field, double>) {
        return type == "[float]" || type == "[double]";
    } else if constexpr (std::is_same_v<Field, NString>) {
        return type == "[string]";
    } else {
        // The condition depends on Field, so it stops the build when a row class with an
        // unsupported field type is instantiated, not whenever the template is parsed.
        static_assert(sizeof(Field) == 0, "a table field of a type the export cannot fill");
    }
}

template <class Field>
const char* FieldTypeName() {
    if constexpr (std::is_same_v<Field, int32_t>) return "int";
    if constexpr (std::is_same_v<Field, int64_t>) return "long";
    if constexpr (std::is_same_v<Field, float>) return "float";
    if constexpr (std::is_same_v<Field, double>) return "double";
    if constexpr (std::is_same_v<Field, NString>) return "string";
    return "?";
}

bool KnownType(const std::string& type) {
    return type == "[int]" || type == "[float]" || type == "[long]" || type == "[double]" ||
           type == "[string]" || type == "[bigInteger]";
}

// An empty cell leaves the default; anything else must be a whole value of the field's type.
template <class Field>
void ReadCell(const std::string& cell, Field& field) {
    // Text that does not parse leaves through TableTextError, which ReadTable catches and reports
    // at the cell.
    if (cell.empty()) return;
    if constexpr (std::is_same_v<Field, int32_t>) {
        field = TableText::ParseInt(cell);
    } else if constexpr (std::is_same_v<Field, int64_t>) {
        field = TableText::ParseLong(cell);
    } else if constexpr (std::is_same_v<Field, float>) {
        field = TableText::ParseFloat(cell);
    } else if constexpr (std::is_same_v<Field, double>) {
        // The game has no double fields; kept so the reader covers every bracketed type.
        field = TableText::ParseFloat(cell);
    } else {
        field = NString(cell);
    }
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

}  // namespace

template <class Row>
std::vector<Row> ReadTable(std::string_view bytes, const std::string& file, TableSource& source,
                           Diagnostics& diag) {
    // Reset and named before the first early return, so later messages can name the file even when
    // its content was refused.
    source = TableSource{};
    source.file = file;
    Row probe;
    // The probe row exists to be visited: its fields give the expected names here and the C++
    // types for the type row below.
    Row::Fields(probe, [&](const char* name, auto&) { source.fields.emplace_back(name); });
    const size_t width = source.fields.size();

    auto records = ReadCsv(bytes, file, diag);
    if (!records) return {};
    // Exactly three records is a valid table without data and gives an empty list with no
    // diagnostic.
    if (records->size() < 3) {
        diag.Add(file, 0, 0,
                 "needs the three header rows (field names, descriptions, types) before the data");
        return {};
    }

    bool headerOk = true;
    const auto& names = (*records)[0].cells;
    // Runs to the longer of the two widths so that both missing and extra columns are named: with
    // 3 fields and 5 header cells, columns 4 and 5 are reported as extra. A match takes the
    // continue and so leaves headerOk alone.
    for (size_t k = 0; k < std::max(width, names.size()); ++k) {
        const int col = static_cast<int>(k) + 1;
        if (k >= names.size()) {
            diag.Add(file, 1, col, "missing column " + Quoted(source.fields[k]));
        } else if (k >= width) {
            diag.Add(file, 1, col,
                     "extra column " + Quoted(names[k]) + " (" + Row::kTypeName + " has " +
                         std::to_string(width) + " fields)");
        } else if (names[k] != source.fields[k]) {
            diag.Add(file, 1, col, "column " + Quoted(names[k]) + " should be " + Quoted(source.fields[k]));
        } else {
            continue;
        }
        headerOk = false;
    }
    if ((*records)[1].cells.size() != width) {
        diag.Add(file, 2, 0,
                 "the description row has " + std::to_string((*records)[1].cells.size()) +
                     " cells, expected " + std::to_string(width));
        headerOk = false;
    }
    const auto& types = (*records)[2].cells;
    // The length must be right before the visit below, which indexes types by field position
    // without a bounds check.
    if (types.size() != width) {
        diag.Add(
            file, 3, 0,
            "the type row has " + std::to_string(types.size()) + " cells, expected " + std::to_string(width));
        headerOk = false;
    } else {
        size_t k = 0;
        Row::Fields(probe, [&](const char* name, auto& field) {
            using Field = std::decay_t<decltype(field)>;
            const std::string& type = types[k];
            const int col = static_cast<int>(++k);
            if (!KnownType(type)) {
                diag.Add(file, 3, col, std::string(name) + ": unknown column type " + Quoted(type));
                headerOk = false;
            } else if (!TypeFits<Field>(type)) {
                diag.Add(file, 3, col,
                         std::string(name) + ": column type " + type + " does not fit the field (" +
                             FieldTypeName<Field>() + ")");
                headerOk = false;
            }
        });
    }
    // Without the right header the cells cannot be placed; reading them would only add noise.
    if (!headerOk) return {};

    std::vector<Row> rows;
    for (size_t r = 3; r < records->size(); ++r) {
        const CsvRecord& record = (*records)[r];
        if (record.cells.size() != width) {
            // ReadCsv delivers an empty line as one empty cell, which tells a blank row from one
            // with the wrong number of cells.
            const bool blank = record.cells.size() == 1 && record.cells[0].empty();
            diag.Add(file, record.row, 0,
                     blank ? std::string("blank row inside the table")
                           : "row has " + std::to_string(record.cells.size()) + " cells, expected " +
                                 std::to_string(width));
            // A skipped record enters neither rows nor source.rows; the two stay parallel, so
            // rows[i] came from spreadsheet row source.rows[i].
            continue;
        }
        Row row;
        size_t k = 0;
        Row::Fields(row, [&](const char* name, auto& field) {
            const std::string& cell = record.cells[k];
            // k moves on before the cell is judged, so a bad cell cannot shift those after it. The
            // return below leaves the visitor for this field, not ReadTable.
            const int col = static_cast<int>(++k);
            if (!Utf8::IsValid(cell)) {
                diag.Add(file, record.row, col, std::string(name) + ": not valid UTF-8 text");
                return;
            }
            try {
                ReadCell(cell, field);
            } catch (const TableTextError& e) {
                diag.Add(file, record.row, col, std::string(name) + ": " + e.what());
            }
        });
        // The row is kept even when some cells failed, with defaults in those fields.
        rows.push_back(std::move(row));
        source.rows.push_back(record.row);
    }
    return rows;
}

bool HasTableSources(const std::filesystem::path& dir) {
    std::error_code ec;
    // The ec overloads turn a missing directory or one that cannot be opened into false rather
    // than an exception. The extension test is case-sensitive, so .CSV does not count.
    if (!std::filesystem::is_directory(dir, ec)) return false;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.is_regular_file() && entry.path().extension() == ".csv") return true;
    }
    return false;
}

LoadedTables LoadTables(const std::filesystem::path& dir, Diagnostics& diag, const std::string& displayDir) {
    LoadedTables tables;
    const std::string shownDir = displayDir.empty() ? dir.string() : displayDir;
    Data::Fields(tables.data, [&](const char*, auto& list) {
        using Row = typename std::decay_t<decltype(list)>::value_type;
        const std::string fileName = std::string(Row::kTypeName) + ".csv";
        const std::string shown = shownDir.empty() ? fileName : shownDir + "/" + fileName;
        TableSource& source = tables.sources[Row::kTypeName];
        // Binary mode hands ReadCsv the bytes as stored, leaving line break handling to it on
        // every platform.
        std::ifstream in(dir / fileName, std::ios::binary);
        if (!in) {
            source.file = shown;
            diag.Add(shown, 0, 0, "missing (every table needs its file)");
            return;
        }
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // The string from bytes.str() lives until this statement ends, long enough for the view
        // ReadTable takes, since cells are copied out. An empty file arrives as empty text and
        // fails the header row count.
        list = ReadTable<Row>(bytes.str(), shown, source, diag);
    });
    return tables;
}

// Instantiate the reader for every row class of Data.
#define ZT_TABLEGEN_TABLE(Row, field)                                                            \
    template std::vector<Row> ReadTable<Row>(std::string_view, const std::string&, TableSource&, \
                                             Diagnostics&);
// The template body is in this .cpp, so other translation units can link just the instances made
// here.
ZT_DATA_TABLES(ZT_TABLEGEN_TABLE)
#undef ZT_TABLEGEN_TABLE

}  // namespace tablegen
