/*
 * Gives the table tests a good set of CSV files that they can damage in one place. The constructor
 * reads the fixtures into memory by table name, Replace edits that copy, and Check writes it to a
 * temporary folder and runs the loader on it.
 */
#include "TableFixture.h"

#include <fstream>
#include <sstream>

namespace {
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}
}  // namespace

TableSet::TableSet() {
    for (const auto& entry :
         std::filesystem::directory_iterator(testpaths::FixturesDir() / "tables" / "good")) {
        files_[entry.path().stem().string()] = ReadAll(entry.path());
    }
}

void TableSet::Replace(const std::string& table, const std::string& from, const std::string& to) {
    std::string& text = files_.at(table);
    const size_t at = text.find(from);
    // A failed ASSERT returns from Replace, so the text stays unchanged unless from occurs exactly
    // once.
    ASSERT_NE(at, std::string::npos) << from << " not in " << table;
    ASSERT_EQ(text.find(from, at + 1), std::string::npos) << from << " more than once in " << table;
    text.replace(at, from.size(), to);
}

tablegen::Diagnostics TableSet::Check(tablegen::LoadedTables* loaded, const std::filesystem::path& artDir) const {
    testpaths::TempDir dir;
    for (const auto& [name, text] : files_) {
        // The temporary stream closes at the end of the statement, so each file is complete before
        // loading.
        std::ofstream(dir.Path() / (name + ".csv"), std::ios::binary) << text;
    }
    tablegen::Diagnostics diag;
    auto tables = tablegen::LoadAndCheck(dir.Path(), diag, "tables", artDir);
    if (loaded) *loaded = std::move(tables);
    return diag;
}

// File, row and column must match exactly, text only in part. The pointer refers into diag and
// must not outlive it.
const tablegen::Diagnostic* Find(const tablegen::Diagnostics& diag, const std::string& file, int row,
                                 int column, const std::string& text) {
    for (const auto& d : diag.Items()) {
        if (d.file == file && d.row == row && d.column == column && d.message.find(text) != std::string::npos)
            return &d;
    }
    return nullptr;
}
