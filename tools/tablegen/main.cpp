// tablegen: reads the configuration tables (one CSV per row class), checks every cell and the rules
// between tables, and writes the game's configuration file.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include "TableRules.h"
#include "TableWriter.h"

int main(int argc, char** argv) {
    CLI::App app{"Builds the game's configuration file from the table sources."};
    std::string tablesDir;
    std::string outPath;
    std::string displayDir;
    std::string artDir;
    bool checkOnly = false;
    app.add_option("--tables", tablesDir, "folder holding <RowClass>.csv for every table")->required();
    app.add_option("--out", outPath, "configuration file to write (StreamingAssets/Excel/data.txt)");
    app.add_option("--display-dir", displayDir, "folder name used for the files in messages");
    app.add_option("--art", artDir, "art recipes (assets/art): every dish picture must be one they draw");
    app.add_flag("--check", checkOnly, "check the tables only; write nothing");
    CLI11_PARSE(app, argc, argv);
    if (!checkOnly && outPath.empty()) {
        std::fprintf(stderr, "tablegen: --out is required unless --check is given\n");
        return 2;
    }

    // The sources arrive table by table while the content is being written; an empty folder is not an
    // error yet, but nothing is generated from it either.
    if (!tablegen::HasTableSources(tablesDir)) {
        std::printf("tablegen: no table sources in %s yet; %s not generated\n", tablesDir.c_str(),
                    checkOnly ? "nothing" : outPath.c_str());
        return 0;
    }

    tablegen::Diagnostics diag;
    tablegen::LoadedTables tables = tablegen::LoadAndCheck(tablesDir, diag, displayDir, artDir);
    if (!diag.Empty()) {
        std::fputs(diag.ToString().c_str(), stderr);
        std::fprintf(stderr, "tablegen: %zu problem%s in the tables; nothing written\n", diag.Count(),
                     diag.Count() == 1 ? "" : "s");
        return 1;
    }
    if (checkOnly) {
        std::printf("tablegen: the tables are fine\n");
        return 0;
    }
    const std::string error = tablegen::WriteDataFile(tables.data, outPath);
    if (!error.empty()) {
        std::fprintf(stderr, "tablegen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
