#pragma once
// A small RFC-4180 reader for the table sources: row 1 field names, row 2 descriptions,
// row 3 types, data from row 4. Header-only so the asset tests can read tables the same way.
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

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

// Splits text into records of fields. Throws with the file and line of a broken quote.
inline std::vector<std::vector<std::string>> ParseRecords(const std::string& text, const std::string& file) {
    std::vector<std::vector<std::string>> out;
    std::vector<std::string> rec;
    std::string field;
    bool quoted = false, fieldStarted = false;
    size_t line = 1, quoteLine = 0;
    size_t i = 0;
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF &&
        static_cast<unsigned char>(text[1]) == 0xBB && static_cast<unsigned char>(text[2]) == 0xBF)
        i = 3;  // spreadsheet exports often start with a byte-order mark
    auto endRecord = [&] {
        rec.push_back(field);
        field.clear();
        fieldStarted = false;
        bool blank = rec.size() == 1 && rec[0].empty();
        if (!blank) out.push_back(std::move(rec));
        rec.clear();
    };
    for (; i < text.size(); ++i) {
        char ch = text[i];
        if (quoted) {
            if (ch == '"') {
                if (i + 1 < text.size() && text[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (ch == '\n') ++line;
                field += ch;
            }
            continue;
        }
        if (ch == '"' && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
            quoteLine = line;
        } else if (ch == ',') {
            rec.push_back(field);
            field.clear();
            fieldStarted = false;
        } else if (ch == '\r') {
            // CRLF line ends: the '\n' ends the record
        } else if (ch == '\n') {
            endRecord();
            ++line;
        } else {
            field += ch;
            fieldStarted = true;
        }
    }
    if (quoted) throw std::runtime_error(file + ":" + std::to_string(quoteLine) + ": unterminated quoted field");
    if (fieldStarted || !rec.empty() || !field.empty()) endRecord();
    return out;
}

inline Table Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open");
    std::stringstream ss;
    ss << in.rdbuf();
    auto recs = ParseRecords(ss.str(), path);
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
