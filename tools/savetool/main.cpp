// savetool dump FILE   print Save.txt (LocalData) or data.txt (Data) as JSON
// savetool write FILE  read LocalData as JSON on stdin and write it to FILE as a save, atomically
#include <CLI/CLI.hpp>

#include <iostream>
#include <string>

#include "SaveTool.h"

int main(int argc, char** argv) {
    CLI::App app{"Shows and writes the game's save and table files"};
    app.require_subcommand(1);
    std::string file;
    auto* dump = app.add_subcommand("dump", "print a save or table file as JSON");
    dump->add_option("FILE", file, "Save.txt or data.txt")->required();
    auto* write = app.add_subcommand(
        "write",
        "write LocalData JSON from stdin to a save file. Negative currencies and counts are refused, and so "
        "are levels, stars and batches the game never makes (staff limits from the game's tables, when "
        "found beside savetool) and a record larger than the game reads. "
        "At its next start the game rebuilds soft (happiness) and goldSpeed from the decoration levels "
        "when goldSpeed is 0, sets soft to 100 in --gm mode, recreates missing lists, and runs the daily "
        "reset when lastLoginTime is on an earlier day");
    write->add_option("FILE", file, "the save file to write")->required();
    CLI11_PARSE(app, argc, argv);
    try {
        return dump->parsed() ? SaveTool::Dump(file) : SaveTool::Write(file);
    } catch (const std::exception& e) {
        std::cerr << (std::string(e.what()).find(file) == std::string::npos ? file + ": " : "") << e.what()
                  << "\n";
        return 1;
    }
}
