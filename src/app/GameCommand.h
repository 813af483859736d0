#pragma once
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include "core/ConfigMgr.h"

class GameRoot;

// The game executable's logic: command line, folders, settings, then one of its modes: play in the
// window (the default), a play script, a panel preview, the start-up summary, the art sheet.
class GameCommand {
public:
    // Returns the process exit code.
    int Run(int argc, char** argv, std::ostream& out, std::ostream& err);

    // What the start-up produced, as the command prints it.
    static std::string Summary(GameRoot& root);

private:
    int Play(const ConfigMgr& config, std::ostream& err);
    int PrintSummary(const ConfigMgr& config, std::ostream& out, std::ostream& err);
    int Simulate(const ConfigMgr& config, std::ostream& out, std::ostream& err);
    // Log lines go to a file in the data folder unless the console was asked for.
    void RouteLog(std::ostream& err) const;

    std::string dataDir_;
    std::string assetsDir_;
    ConfigOverrides overrides_;
    bool printRecord_ = false;
    bool summary_ = false;
    bool logConsole_ = false;
    std::string openPanel_, screenshot_, artSheet_, script_, tourDir_, tourOnly_;
    float screenshotAfter_ = 0.5f;
    int tourWidth_ = 0;
    std::optional<int64_t> clock_;
    uint64_t seed_ = 1;
    bool window_ = false;
    int simulateDays_ = 0;
    std::string player_ = "active", report_, timeZone_;
    bool keepRecord_ = false;
    bool noDiskSync_ = false;
    std::string windowSize_;
    int eventsFd_ = -1;
    int soakDays_ = 0;
};
