#pragma once
// The table sources as the art recipes read them: row 1 field names, row 2 descriptions, row 3
// types, data from row 4. The CSV itself is read by tablegen's reader, so both tools see the same
// cells.
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "CsvReader.h"

namespace csv {

struct Table {
    std::string file;
    std::vector<std::string> fields;
    std::vector<std::vector<std::string>> rows;  // data rows only

    int Column(const std::string& field) const {
        for (size_t i = 0; i < fields.size(); ++i)
            if (fields[i] == field) return static_cast<int>(i);
        return -1;
    }
    // Value of a field in data row r; empty when the row is short.
    const std::string& Get(size_t r, const std::string& field) const {
        static const std::string empty;
        int c = Column(field);
        if (c < 0) throw std::runtime_error(file + ": no column '" + field + "'");
        return static_cast<size_t>(c) < rows[r].size() ? rows[r][c] : empty;
    }
    std::map<std::string, std::string> RowMap(size_t r) const {
        std::map<std::string, std::string> m;
        for (size_t c = 0; c < fields.size(); ++c) m[fields[c]] = c < rows[r].size() ? rows[r][c] : "";
        return m;
    }
};

inline Table Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open");
    std::stringstream ss;
    ss << in.rdbuf();
    tablegen::Diagnostics diag;
    auto records = tablegen::ReadCsv(ss.str(), path, diag);
    if (!records) {
        std::string problem = diag.ToString();
        if (!problem.empty() && problem.back() == '\n') problem.pop_back();
        throw std::runtime_error(problem);
    }
    std::vector<std::vector<std::string>> recs;
    for (auto& r : *records)
        if (!(r.cells.size() == 1 && r.cells[0].empty())) recs.push_back(std::move(r.cells));  // blank lines
    if (recs.size() < 3) throw std::runtime_error(path + ": needs field names, descriptions and types (3 header rows)");
    Table t;
    t.file = path;
    t.fields = recs[0];
    for (auto& f : t.fields) {
        while (!f.empty() && (f.back() == ' ' || f.back() == '\t')) f.pop_back();
        while (!f.empty() && (f.front() == ' ' || f.front() == '\t')) f.erase(f.begin());
    }
    t.rows.assign(recs.begin() + 3, recs.end());
    return t;
}

}  // namespace csv
