#pragma once
#include <string>

// The save tool's two jobs, apart from its command line (each is a heavy file to compile; apart,
// they compile side by side). Both return the exit code and report problems on stderr.
struct SaveTool {
    // Prints a save or table file as JSON.
    static int Dump(const std::string& file);
    // Reads LocalData as JSON on stdin and writes it to `file` as a save.
    static int Write(const std::string& file);
};
