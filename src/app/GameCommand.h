#pragma once
#include <iosfwd>
#include <string>

#include "core/ConfigMgr.h"

class GameRoot;

// The game executable's logic: command line, folders, settings, then the start-up. Headless for now,
// it prints what the start-up produced.
class GameCommand {
public:
    // Returns the process exit code.
    int Run(int argc, char** argv, std::ostream& out, std::ostream& err);

    // What the start-up produced, as the command prints it.
    static std::string Summary(GameRoot& root);

private:
    std::string dataDir_;
    std::string assetsDir_;
    ConfigOverrides overrides_;
    bool printRecord_ = false;
    std::string openPanel_, screenshot_, artSheet_;
    float screenshotAfter_ = 0.5f;
};
