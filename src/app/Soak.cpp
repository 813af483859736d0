/*
 * Plays the game in a series of child processes on one data folder, disturbs the device between
 * runs and checks what each run left on disk. Run is the parent: it starts a child, reads its
 * lines from a pipe, may kill it, then loads the record and compares digests. Attach is the
 * child's half and sends those lines: W and S for a write begun and done, C for a claim, D for a
 * daily reset, K for a check and F for something found wrong. Run carries claims, reset days and
 * the last digest across rounds, so a repeat after a restart shows.
 */
#include "app/Soak.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <nlohmann/json.hpp>
#include <ostream>
#include <random>
#include <set>
#include <sstream>

#include "Scripts/Game/Model/Data.h"
#include "core/GameRoot.h"
#include "core/GameRules.h"
#include "core/LoginDay.h"
#include "core/NumberUtil.h"
#include "engine/Application.h"
#include "engine/DeviceClock.h"
#include "save/RecordText.h"
#include "save/Save.h"

namespace {
// Clock values and stretches are in seconds; ten years is taken as 3652 days, which is 315,532,800
// seconds.
constexpr int64_t kHour = 3600, kDay = 86400;
constexpr int64_t kTenYears = 3652 * kDay;
// Bounds the loop in Run, since a round that writes nothing adds no simulated time and would never
// bring the goal nearer.
constexpr int kMaxRounds = 2000;
// Kiritimati and Pago Pago lie 25 hours apart, so a change of zone alone can move the local date;
// Kolkata adds an offset that is not a whole hour.
const char* const kZones[] = {"Asia/Shanghai",      "America/Los_Angeles", "Europe/London",
                              "Pacific/Kiritimati", "Pacific/Pago_Pago",   "Asia/Kolkata"};

// Repeats after a short write until the whole line is out. A failed write drops the rest without a
// word, so the caller cannot tell that the line was lost.
void Send(int fd, const std::string& line) {
    const std::string text = line + "\n";
    // Lines stay below the pipe's atomic size, so a kill never leaves half of one.
    ssize_t off = 0;
    while (off < static_cast<ssize_t>(text.size())) {
        const ssize_t n = ::write(fd, text.data() + off, text.size() - static_cast<size_t>(off));
        if (n <= 0) return;
        off += n;
    }
}

// Digests travel and are compared as this text, so parent and child must both use it. There is no
// padding: 255 becomes "ff".
std::string Hex(uint64_t v) {
    std::ostringstream s;
    s << std::hex << v;
    return s.str();
}

// Shared by the callbacks that Attach installs. The simulator's claims before claimsSent are
// already reported, and those up to claimsAtWrite were made before the latest write began.
struct ChildState {
    int fd = -1;
    Simulator* sim = nullptr;
    size_t claimsSent = 0, claimsAtWrite = 0;
    bool stuckSent = false;
};

// The parent's view of one child.
struct Round {
    std::string pendingWrite;  // digest of a write begun and not yet reported complete
    // Digest from the latest S line. It starts as the digest left by the round before, so a run
    // that saves nothing is still compared with the right record.
    std::string lastSaved;
    // Game time of the latest S line, 0 until one arrives; the length of the run is measured from
    // it.
    int64_t lastClock = 0;
    bool wrote = false;
};
}  // namespace

// Hashes the record's text rather than its memory, so padding and addresses play no part. The
// parent compares its own result with digests sent by the child, so a program given in the options
// has to compute them the same way.
uint64_t Soak::Digest(const LocalData& record) {
    // FNV-1a over the record's text: the same in every process of this build.
    uint64_t h = 1469598103934665603ull;
    // Reading the text as unsigned char keeps bytes above 127 from being sign-extended, which
    // would change the upper bits of the hash.
    for (unsigned char c : recordjson::RecordText(record)) h = (h ^ c) * 1099511628211ull;
    return h;
}

// Recomputes the totals from the decoration levels and compares them with the stored ones. It
// collects all findings instead of stopping at the first, and an empty result means that none of
// these rules is broken.
std::vector<std::string> Soak::CheckRecord(const LocalData& d, const Data& tables) {
    std::vector<std::string> bad;
    int64_t soft = 0;
    double speed = 0;
    for (const auto& [map, levels] : d.relaxationData.levelData) {
        std::vector<const Bath*> rows;
        for (const Bath& row : tables.bathBaseDatas)
            if (row.map == map) rows.push_back(&row);
        // Levels are matched to the table by position: the j-th level belongs to the j-th row of
        // the same map, so the order of the rows matters. Entries without a partner on either side
        // are left out of both sums.
        for (size_t j = 0; j < levels.size() && j < rows.size(); ++j) {
            const int32_t level = levels[j];
            if (level < 0 || level > GameRules::kLevels)
                bad.push_back("map " + std::to_string(map) + " decoration " + std::to_string(j + 1) +
                              " at level " + std::to_string(level));
            // A level of 0 adds nothing, and a negative one is already reported above. A level
            // over the limit is reported too but still counts in the sums.
            if (level <= 0) continue;
            soft += level;
            // A decoration's income is whole gold a second at every level (each upgrade adds the
            // difference of two whole values).
            const float step = static_cast<float>(int64_t{map} * GameRules::kLevels - GameRules::kLevels + level);
            speed += std::trunc(static_cast<double>(rows[j]->output * step));
        }
    }
    if (d.soft != soft)
        bad.push_back("happiness " + std::to_string(d.soft) + " is not the sum of the levels " +
                      std::to_string(soft));
    // The tolerance grows with the income, as rounding errors do: at 1,000,000 gold a second a
    // difference of 100 passes, and at 1 or less the limit is 0.0001.
    if (std::fabs(d.goldSpeed - speed) > 1e-4 * std::max(1.0, speed))
        bad.push_back("goldSpeed " + std::to_string(d.goldSpeed) + " is not the sum over the levels " +
                      std::to_string(speed));
    // Besides plain bad values this catches a counter that wrapped past its upper limit, because
    // it comes out negative. Run fills counters close to that limit on purpose.
    auto nonNegative = [&](const std::string& what, int64_t v) {
        if (v < 0) bad.push_back(what + " is negative: " + std::to_string(v));
    };
    nonNegative("gold", d.gold);
    nonNegative("diamonds", d.rareDiamond);
    nonNegative("bathhouse diamonds", d.tempDiamond);
    for (const auto& [food, n] : d.wareHouseData) nonNegative("warehouse dish " + std::to_string(food), n);
    for (const auto& [id, tool] : d.gameToolsData) nonNegative("item " + std::to_string(id), tool.num);
    for (const auto& [id, w] : d.workerList) {
        nonNegative("staff " + std::to_string(id) + " level", w.level);
        nonNegative("staff " + std::to_string(id) + " stars", w.starLevel);
    }
    for (const CreatingObjState& line : d.creatingStateList) {
        nonNegative("line level", line.level);
        for (const auto& [seat, s] : line.seatsDic) nonNegative("batch size", s.num);
    }
    return bad;
}

void Soak::Attach(Simulator::Options& options, int fd) {
    // The callbacks outlive this call, so they share ownership of the state instead of pointing at
    // a local.
    auto state = std::make_shared<ChildState>();
    state->fd = fd;
    Save::WatchWrites([state](const LocalData& record, bool done) {
        const std::string digest = Hex(Digest(record));
        if (!done) {
            // Only claims made before the write began can be in its record, so their number is
            // fixed here. A claim made while the write runs waits for the next one; otherwise a
            // kill could lose it from the record and its rightful second payment would look like a
            // double one.
            state->claimsAtWrite = state->sim ? state->sim->claims().size() : 0;
            Send(state->fd, "W " + digest);
            return;
        }
        // The time sent is the game's own clock, from which the parent judges how long the child
        // has played.
        Send(state->fd, "S " + digest + " " + std::to_string(NumberUtil::GetCurTimeSeconds()));
        // Claims are reported once the write that holds them is on disk.
        if (state->sim)
            for (; state->claimsSent < state->claimsAtWrite; ++state->claimsSent)
                Send(state->fd, "C " + state->sim->claims()[state->claimsSent]);
    });
    auto check = [state](Simulator& sim) {
        // The write callback has no simulator until the first check, which onStart brings; up to
        // then it reports writes without claims.
        state->sim = &sim;
        std::vector<std::string> bad =
            CheckRecord(GameRoot::Instance()->localData(), GameRoot::Instance()->ExcelData());
        // A stuck panel would be found again at every later check, so it is reported once per
        // process.
        if (!sim.stuckPanel().empty() && !state->stuckSent) {
            state->stuckSent = true;
            bad.push_back("the pop-up " + sim.stuckPanel() + " stays open");
        }
        // The parent adds the first number to its count of checks and does not read the second;
        // the findings themselves reach it through the F lines.
        Send(state->fd, "K 1 " + std::to_string(bad.size()));
        for (const std::string& b : bad) Send(state->fd, "F " + b);
    };
    GameRoot::dailyResetWatcher = [state](int32_t day) { Send(state->fd, "D " + std::to_string(day)); };
    options.onStart = check;
    options.onCheck = check;
}

// Returns 0 when no failure was found and 1 otherwise, also when the folder, pipe or child could
// not be made. It changes the data path and time zone of the whole process while it works.
int Soak::Run(const Options& options, std::ostream& out, std::ostream& err) {
    std::filesystem::path program = options.program;
    if (program.empty()) program = std::filesystem::read_symlink("/proc/self/exe");
    std::filesystem::path dir = options.dataDir;
    bool ownDir = false;
    if (dir.empty()) {
        dir = Simulator::ScratchFolder("zaotang-soak");
        if (dir.empty()) {
            err << "could not make a data folder for the soak\n";
            return 1;
        }
        ownDir = true;
    } else {
        std::error_code ec;
        // A folder named by the caller is emptied first, so whatever it held is lost. Otherwise
        // the first run could start on an old record or store.
        std::filesystem::remove_all(dir, ec);
        std::filesystem::create_directories(dir);
    }
    // The parent loads and fills records itself through Save, so it has to look at the folder that
    // the children get as --data-dir.
    engine::Application::SetPersistentDataPath(dir.string());

    std::mt19937_64 rng(options.seed);
    // Both bounds are included, so uniform(0, 99) < 30 holds in 30 of 100 cases. All the parent's
    // choices draw from one generator; an added draw shifts those after it, and an old seed then
    // gives another soak.
    auto uniform = [&rng](int64_t lo, int64_t hi) {
        return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
    };
    Figures f;
    std::string zone = kZones[0];
    engine::DeviceClock::SetTimeZone(zone);
    // Nine in the morning is meant in the zone just set, so the zone has to come first.
    int64_t clock = engine::DeviceClock::FromLocal(2026, 5, 20, 9, 0, 0);
    std::string lastSaved;  // digest of the record on disk, as far as anyone knows
    std::set<std::string> claims;
    // The days the game reset: the last one and the latest one; the latest never resets again.
    std::optional<int32_t> lastReset, latestReset;
    std::optional<int64_t> returnBy;  // how far a clock set back more than a week returns
    const double goal = options.days * static_cast<double>(kDay);
    // Simulated seconds the children played, up to their last reported write. Clock jumps between
    // runs are not counted.
    double played = 0;
    // Kills come after a random stretch of simulated time: a twelfth of the soak at most.
    const int64_t longestStretch = std::max<int64_t>(4 * kHour, options.days * kDay / 12);
    const auto started = std::chrono::steady_clock::now();
    // What each run met and did, for reading a failure back: written into a data folder that is kept.
    std::ostringstream events;
    auto dayOf = [](int64_t stamp) { return "d" + std::to_string(LoginDay::LocalDay(stamp)); };

    while (played < goal && f.rounds < kMaxRounds) {
        ++f.rounds;
        bool corrected = false;  // this round's clock stands more than a week back
        std::string moves;
        if (f.rounds > 1) {
            // With no return due, and outside round 3, 8 in 100 draws set the clock far back, 27
            // set it back a day, 15 set it forward and the remaining 50 let up to two hours pass.
            const int64_t r = uniform(0, 99);
            // A pending return goes before the other moves, so a clock set far back stays so for
            // one run only. The same amount is added again, plus up to two hours, on top of the
            // time played meanwhile.
            if (returnBy) {
                moves += " returned";
                clock += *returnBy + uniform(0, 2 * kHour);
                returnBy.reset();
                ++f.clockReturns;
            } else if (f.rounds == 3 || r < 8) {  // early in every soak, however short, then now and again
                // Set back more than a week (taken as a corrected clock), to return next round.
                returnBy = uniform(8 * kDay, 30 * kDay);
                clock -= *returnBy;
                moves += " back " + std::to_string(*returnBy / kDay) + " days";
                corrected = true;
                ++f.clockBackWeeks;
                // The corrected day starts afresh, and its open claims carry over to the day the
                // clock returns to: daily claims are not compared across it.
                std::erase_if(claims, [](const std::string& key) { return key.find(":d") != std::string::npos; });
            } else if (r < 35) {
                clock -= kDay;
                ++f.clockBack;
                moves += " back a day";
            } else if (r < 50) {
                const int64_t ahead = uniform(kHour, kTenYears);
                clock += ahead;
                ++f.clockForward;
                moves += " forward " + std::to_string(ahead / kDay) + " days";
            } else {
                clock += uniform(0, 2 * kHour);
            }
            if (uniform(0, 99) < 30) {
                const std::string next = kZones[uniform(0, std::size(kZones) - 1)];
                // The draw can pick the zone already in use, which is not counted as a change.
                if (next != zone) {
                    ++f.zoneChanges;
                    moves += " to " + next;
                }
                zone = next;
            }
            // Round 4 does this whatever the draw, so a soak that gets that far has damaged the
            // store at least once.
            if (f.rounds == 4 || (f.rounds > 2 && uniform(0, 99) < 12)) {
                // The key-value store garbled or deleted while the game is closed: its backup brings
                // back every claim it kept.
                const std::filesystem::path prefs = dir / "prefs.json";
                if (uniform(0, 1) == 0) {
                    // The text breaks off inside a key, so it cannot be parsed as JSON. The
                    // temporary stream closes at the end of the statement, before the child
                    // starts.
                    std::ofstream(prefs, std::ios::trunc) << "{\"ZHUANPANFREETIMES\": 3, \"SAVEBANK";
                    moves += "; store garbled";
                } else {
                    std::filesystem::remove(prefs);
                    moves += "; store deleted";
                }
                ++f.storeDamages;
            }
            // At most three fills in a soak, and only when there is a record to fill.
            if (f.rounds > 2 && f.fills < 3 && uniform(0, 99) < 15) {
                if (auto record = Save::ReadData()) {
                    // Leaves room for at most 1000 more gold, so ordinary income soon meets the
                    // limit. The other counters below are left even closer to theirs.
                    record->gold = std::numeric_limits<int64_t>::max() - uniform(0, 1000);
                    record->rareDiamond =
                        std::numeric_limits<int32_t>::max() - static_cast<int32_t>(uniform(0, 100));
                    record->tempDiamond =
                        std::numeric_limits<int32_t>::max() - static_cast<int32_t>(uniform(0, 100));
                    for (auto& [food, n] : record->wareHouseData)
                        n = std::numeric_limits<int32_t>::max() - static_cast<int32_t>(uniform(0, 10));
                    for (auto& [id, tool] : record->gameToolsData)
                        tool.num = std::numeric_limits<int32_t>::max() - static_cast<int32_t>(uniform(0, 10));
                    if (Save::SaveData(*record)) {
                        // The parent itself has replaced the record, so the expected digest has to
                        // follow; a run that ended before its first write would otherwise be
                        // blamed for the difference.
                        lastSaved = Hex(Digest(*record));
                        ++f.fills;
                        moves += "; counters filled";
                    }
                }
            }
        }

        int fds[2];
        if (::pipe(fds) != 0) {
            err << "no pipe for the soak's child\n";
            return 1;
        }
        // One day more than is still needed, so the child does not end short of the goal: with
        // 27.5 days left it gets 28 + 1 = 29.
        const int64_t remainingDays =
            std::max<int64_t>(1, static_cast<int64_t>(std::ceil((goal - played) / kDay)) + 1);
        std::vector<std::string> args = {program.string(),
                                         "--simulate",
                                         std::to_string(remainingDays),
                                         "--player",
                                         "active",
                                         "--seed",
                                         std::to_string(options.seed * 1000 + f.rounds),
                                         "--data-dir",
                                         dir.string(),
                                         "--clock",
                                         std::to_string(clock),
                                         "--time-zone",
                                         zone,
                                         "--events-fd",
                                         "3"};
        // The first run starts without this flag; the later ones have to go on from the record the
        // last run left.
        if (f.rounds > 1) args.push_back("--keep-record");
        const pid_t pid = ::fork();
        if (pid < 0) {
            err << "the soak could not start a child\n";
            return 1;
        }
        if (pid == 0) {
            ::dup2(fds[1], 3);
            // The pipe may itself have been given descriptor 3. Closing it then would shut the end
            // that was just put there for the events.
            if (fds[0] != 3) ::close(fds[0]);
            if (fds[1] != 3) ::close(fds[1]);
            const int devnull = ::open("/dev/null", O_WRONLY);
            // Only standard output is silenced, so what the child writes to standard error still
            // appears.
            if (devnull >= 0) ::dup2(devnull, 1);
            std::vector<char*> argv;
            // The pointers lead into the strings of args, which stay in place until execv replaces
            // the process.
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            // Reached only when execv failed. _exit leaves without running the parent's exit
            // handlers or flushing its copied stream buffers, and the status 127 is reported below
            // as a game that stopped by itself.
            _exit(127);
        }
        ::close(fds[1]);
        engine::DeviceClock::SetTimeZone(zone);
        events << "run " << f.rounds << ": clock " << clock << " (" << dayOf(clock) << " in " << zone << ")"
               << moves << "\n";

        // This round's kill: after a stretch of simulated time, half of them just as a write begins.
        const int64_t stretch = uniform(kHour, longestStretch);
        const bool inWrite = uniform(0, 1) == 0;
        Round round;
        round.lastSaved = lastSaved;
        bool killed = false, killedInWrite = false;
        std::string buffer;
        char chunk[4096];
        // Ends when the last write end of the pipe is closed, which is why the parent closed its
        // own copy above. Lines sent before a kill stay in the pipe and are still read, so the
        // latest S counts even then.
        while (true) {
            const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
            if (n <= 0) break;
            buffer.append(chunk, static_cast<size_t>(n));
            size_t nl;
            // A read can end in the middle of a line or bring several, so only complete lines are
            // taken and the rest waits in the buffer.
            while ((nl = buffer.find('\n')) != std::string::npos) {
                const std::string line = buffer.substr(0, nl);
                buffer.erase(0, nl + 1);
                std::istringstream in(line);
                std::string kind;
                in >> kind;
                if (kind == "W") {
                    in >> round.pendingWrite;
                    // W carries no time, so the last S decides. With a start at 1000 and a stretch
                    // of 7200, an S at 8300 makes 7300 seconds: the next W triggers this kill,
                    // whereas a round that does not aim at a write kills at that S.
                    if (!killed && inWrite && round.wrote && round.lastClock - clock >= stretch) {
                        ::kill(pid, SIGKILL);
                        killed = killedInWrite = true;
                    }
                } else if (kind == "S") {
                    in >> round.lastSaved >> round.lastClock;
                    // This write is complete, so its digest is now the only one expected on disk
                    // until the next W.
                    round.pendingWrite.clear();
                    round.wrote = true;
                    ++f.writes;
                    if (!killed && !inWrite && round.lastClock - clock >= stretch) {
                        ::kill(pid, SIGKILL);
                        killed = true;
                    }
                } else if (kind == "C") {
                    std::string key;
                    std::getline(in >> std::ws, key);
                    ++f.claims;
                    events << "  claim " << key << "\n";
                    // The set outlives the round, so a claim paid before a restart and again after
                    // it is found. Keys starting with main-repeat: may come more than once.
                    if (!claims.insert(key).second && !key.starts_with("main-repeat:"))
                        f.failures.push_back("paid twice: " + key);
                } else if (kind == "D") {
                    int32_t day = 0;
                    in >> day;
                    ++f.resets;
                    events << "  reset d" << day << "\n";
                    // Say day 100 was the last reset and a corrected clock resets day 85. That
                    // passes if 15 days exceed kClockBackTolerated, and lastReset becomes 85 while
                    // latestReset stays 100. After the return, day 101 is fine, but a second reset
                    // of day 100 is a failure.
                    const bool again = latestReset && day == *latestReset;
                    const bool earlier = lastReset && day <= *lastReset &&
                                         !(corrected && *lastReset - day > LoginDay::kClockBackTolerated);
                    if (again || earlier)
                        f.failures.push_back("round " + std::to_string(f.rounds) + ": the day " + std::to_string(day) +
                                             (again ? " was reset a second time" : " came after the day " +
                                                                                       std::to_string(*lastReset)));
                    lastReset = day;
                    latestReset = std::max(latestReset.value_or(day), day);
                } else if (kind == "K") {
                    int64_t checks = 0;
                    in >> checks;
                    f.checks += checks;
                } else if (kind == "F") {
                    std::string text;
                    std::getline(in >> std::ws, text);
                    f.failures.push_back("round " + std::to_string(f.rounds) + ": " + text);
                }
            }
        }
        ::close(fds[0]);
        int status = 0;
        ::waitpid(pid, &status, 0);
        events << "  "
               << (killed
                       ? (killedInWrite && !round.pendingWrite.empty() ? "killed during a write" : "killed")
                       : "ended")
               << " at " << round.lastClock << " (" << dayOf(round.lastClock) << ")\n";
        // This has to be asked first: a killed process did not exit normally either, so the next
        // branch would report each kill as the game stopping by itself.
        if (killed) {
            ++f.kills;
            // The kill may still have come after the write was done.
            if (killedInWrite && !round.pendingWrite.empty()) ++f.killsInWrite;
        } else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            // The number is the raw wait status, so an exit code of 1 appears as 256.
            f.failures.push_back("round " + std::to_string(f.rounds) +
                                 ": the game stopped by itself (status " + std::to_string(status) + ")");
        }

        // The record on disk is the last one written, or the one whose write the kill interrupted.
        ++f.checks;
        // The child has been waited for, so nothing writes to the folder during this read.
        std::optional<LocalData> record = Save::ReadData();
        if (!Save::RecoveryMessage().empty())
            f.failures.push_back("round " + std::to_string(f.rounds) + ": " + Save::RecoveryMessage());
        const std::string onDisk = record ? Hex(Digest(*record)) : "";
        // A kill can fall after the new record reached the disk but before its S was sent, so the
        // digest of an open write is accepted as well. Without an open write only the last saved
        // one will do.
        if (onDisk != round.lastSaved && (round.pendingWrite.empty() || onDisk != round.pendingWrite))
            f.failures.push_back("round " + std::to_string(f.rounds) + ": the record after the restart (" +
                                 onDisk + ") is not the last one saved (" + round.lastSaved + ")");
        // Goes on from what is really on disk, even after a mismatch, so one lost write is
        // reported once and not again in each later round.
        lastSaved = onDisk;
        if (round.wrote) {
            played += static_cast<double>(std::max<int64_t>(0, round.lastClock - clock));
            // The next run starts from the last write reported, as the play after it is not in the
            // record.
            clock = std::max(clock, round.lastClock);
        } else {
            f.failures.push_back("round " + std::to_string(f.rounds) + ": the game wrote nothing");
        }
        // Stops a soak that is failing throughout: at two failures a round it ends after round 26,
        // with 52.
        if (!f.failures.empty() && f.failures.size() > 50) break;
    }
    f.days = played / kDay;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    nlohmann::json j = {{"days", f.days},
                        {"rounds", f.rounds},
                        {"kills", f.kills},
                        {"killsDuringWrite", f.killsInWrite},
                        {"clockBack", f.clockBack},
                        {"clockForward", f.clockForward},
                        {"zoneChanges", f.zoneChanges},
                        {"clockBackMoreThanAWeek", f.clockBackWeeks},
                        {"clockReturns", f.clockReturns},
                        {"storeDamages", f.storeDamages},
                        {"dailyResets", f.resets},
                        {"counterFills", f.fills},
                        {"writes", f.writes},
                        {"claims", f.claims},
                        {"checks", f.checks},
                        {"failures", f.failures},
                        {"seconds", seconds}};
    if (!options.report.empty()) std::ofstream(options.report) << j.dump(1) << "\n";
    out << "soak: " << f.days << " simulated days in " << f.rounds << " runs (" << seconds << " s)\n"
        << "  kills survived: " << f.kills << " (" << f.killsInWrite << " during a write)\n"
        << "  clock moves survived: " << f.clockBack << " back a day, " << f.clockForward << " forward; "
        << f.zoneChanges << " time-zone changes; " << f.fills << " fills near the limits\n"
        << "  clock back more than a week and returned: " << f.clockBackWeeks << " (" << f.clockReturns
        << " returns); key-value store garbled or deleted: " << f.storeDamages << "; daily resets: " << f.resets
        << "\n"
        << "  writes followed: " << f.writes << ", claims: " << f.claims << ", invariant checks: " << f.checks
        << "\n  failures: " << f.failures.size() << "\n";
    for (const std::string& failure : f.failures) out << "    " << failure << "\n";
    // Only a scratch folder made here is deleted, and only after a soak without failures. A folder
    // named by the caller stays in any case and receives the log of events.
    if (f.failures.empty() && ownDir) {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    } else {
        std::ofstream(dir / "soak-events.log") << events.str();
        if (!f.failures.empty())
            out << "  the data folder is kept: " << dir.string() << " (its runs in soak-events.log)\n";
    }
    engine::Application::SetPersistentDataPath("");
    // The failures alone decide the result; a soak that ended at kMaxRounds shows it by the days
    // it reports.
    return f.failures.empty() ? 0 : 1;
}
