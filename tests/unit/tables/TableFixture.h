#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "Diagnostics.h"
#include "TableRules.h"
#include "TestPaths.h"

// A copy of the small valid table set in tests/fixtures/tables/good that a test may change before
// checking it, so each test shows one broken rule against an otherwise clean set.
class TableSet {
public:
    TableSet();
    // Replaces the one occurrence of from in table's file by to.
    void Replace(const std::string& table, const std::string& from, const std::string& to);
    void Set(const std::string& table, const std::string& text) { files_[table] = text; }
    const std::string& Get(const std::string& table) const { return files_.at(table); }
    // Writes the set to a fresh folder and reads and checks it; files are named "tables/<Row>.csv".
    // With artDir the dish pictures are checked against those art recipes.
    tablegen::Diagnostics Check(tablegen::LoadedTables* loaded = nullptr,
                                const std::filesystem::path& artDir = {}) const;

private:
    std::map<std::string, std::string> files_;
};

// The problem at file:row:column whose message contains text, or nullptr.
const tablegen::Diagnostic* Find(const tablegen::Diagnostics& diag, const std::string& file, int row,
                                 int column, const std::string& text);
