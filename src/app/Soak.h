#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/Simulator.h"

struct Data;
struct LocalData;

// Days of the active player in child processes of the game on one data folder, with the worst a
// device does in between: the process killed without warning (often in the middle of a save), the
// clock set back a day or forward by up to ten years, set back more than a week and returned, another
// time zone, counters filled near their limits, the key-value store garbled or deleted. After every
// restart and every simulated hour the record must hold together, every kill must leave the last
// record written, no claim may pay twice, no day may be reset twice and no pop-up may stay stuck.
class Soak {
public:
    struct Options {
        int days = 30;
        uint64_t seed = 1;
        std::filesystem::path dataDir;  // empty: a fresh folder, removed afterwards when all went well
        std::filesystem::path report;   // JSON figures, when given
        std::filesystem::path program;  // the game executable for the children (default: this one)
    };
    struct Figures {
        double days = 0;
        int rounds = 0, kills = 0, killsInWrite = 0, clockBack = 0, clockForward = 0, zoneChanges = 0,
            fills = 0, writes = 0, claims = 0, clockBackWeeks = 0, clockReturns = 0, storeDamages = 0, resets = 0;
        int64_t checks = 0;
        std::vector<std::string> failures;
    };

    static int Run(const Options& options, std::ostream& out, std::ostream& err);

    // The child's side: reports the simulator's writes, claims and checks as lines on `fd`.
    static void Attach(Simulator::Options& options, int fd);

    // What is wrong with a record, one line each: happiness and income that are not the sums over
    // the decoration levels, counts below zero.
    static std::vector<std::string> CheckRecord(const LocalData& record, const Data& tables);

    // A digest of a record, equal for equal records.
    static uint64_t Digest(const LocalData& record);
};
