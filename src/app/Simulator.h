#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ConfigMgr.h"

class GameSession;
struct LocalData;

// Plays the real game headless at the pace of one kind of player: sittings of play separated by
// time away with the game closed. The player acts through the managers' public operations and the
// panels' own button handlers, the same calls a tap makes; frames are one second long (every
// repeating check still runs at its own rate), so days pass in seconds.
class Simulator {
public:
    // noads: the active player's sittings and moves, every advertisement refused.
    enum class Player { active, casual, idle, noads };

    struct Options {
        int days = 7;
        Player player = Player::active;
        uint64_t seed = 1;
        std::filesystem::path dataDir;  // empty: a fresh folder, removed afterwards
        int64_t clock = 0;              // device clock at the start; 0: 2026-05-20 local 09:00
        std::string timeZone;           // empty: the machine's
        bool keepRecord = false;        // go on from the save already in dataDir
        // False: the saves and the key-value store are written without waiting for the disk (half
        // the run's time goes to that wait). A crash may then lose them, so the soak, whose point is crashes, keeps it.
        bool durableSaves = true;
        ConfigMgr config;
        // Called once the data folder is known (the command sends the log there).
        std::function<void()> dataFolderReady;
        // Called after every start of the game (before the player's first move) and after every
        // simulated hour of play.
        std::function<void(Simulator&)> onStart, onCheck;
    };

    // One row of the report: the record at the end of a simulated hour.
    struct HourRow {
        int hour = 0;
        int64_t playSeconds = 0;  // seconds played so far
        bool playing = false;     // the hour ended in a sitting
        int64_t gold = 0;
        int32_t diamonds = 0;
        int32_t happiness = 0;
        float goldSpeed = 0;
        int32_t map = 0;
        std::vector<int32_t> lineLevels;
        int32_t staff = 0;
        int32_t mainTask = 0;                         // the main task on offer (0: the chain is done)
        std::map<std::string, int64_t> goldBySource;  // earned so far
    };
    // The first time a feature opened.
    struct Unlock {
        std::string feature;
        int32_t happiness = 0;  // the happiness at that moment
        double playMinute = 0;  // minutes played
        double minute = 0;      // minutes since the first start
    };
    struct Tally {
        int64_t upgrades = 0, lineUpgrades = 0, batches = 0, orders = 0, cycles = 0, bossOrders = 0,
                events = 0, chases = 0, takeaways = 0, draws = 0, ads = 0, claims = 0, starts = 0, frames = 0,
                chefDishes = 0, shopBuys = 0, shopDraws = 0, spins = 0;
    };

    explicit Simulator(Options options);
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Plays the days. False (with the reason on err) when the game cannot start.
    bool Run(std::ostream& err);

    const std::vector<HourRow>& hours() const { return hours_; }
    const std::vector<Unlock>& unlocks() const { return unlocks_; }
    // When each happiness value was first reached (element k: the k-th value reached).
    const std::vector<Unlock>& happiness() const { return happiness_; }
    const Tally& tally() const { return tally_; }
    // Gold earned by where it came from ("orders", "offline income", ...), summed over the run.
    const std::map<std::string, int64_t>& goldBySource() const { return goldBySource_; }
    // Diamonds earned by where they came from.
    const std::map<std::string, int64_t>& diamondsBySource() const { return diamondsBySource_; }
    const Options& options() const { return options_; }
    // Claims paid (a claim's key names what was claimed and on which local date).
    const std::vector<std::string>& claims() const { return claims_; }
    // Seconds since the first start by the device clock.
    int64_t Elapsed() const;
    // A panel the player could not close for a minute of play (empty: none so far).
    const std::string& stuckPanel() const { return stuckPanel_; }

    // The report: JSON, and a short text table.
    std::string ReportJson() const;
    std::string ReportText() const;

    // A new empty folder for a run's data (memory-backed where possible); empty when none can be made.
    static std::filesystem::path ScratchFolder(const std::string& prefix);

    static std::optional<Player> ParsePlayer(const std::string& name);
    static const char* PlayerName(Player player);

private:
    struct Sitting {
        int startMinuteOfDay;
        int minutes;
    };
    std::vector<Sitting> Schedule() const;
    bool StartGame(std::ostream& err);
    void StopGame();
    void PlayFor(int64_t seconds);
    void Frame();
    void Act();
    void Away(int64_t seconds, std::ostream& err);
    void EndOfHour();
    HourRow Snapshot() const;
    void NoteUnlocks();
    bool WatchesAd();
    // Books an advertisement watched: the player spends its length watching.
    void WatchAd();

    // The player's moves, each one pass over what is open now.
    void HandlePopUps();
    // True while a line's lock opens on the production screen (the player stays there).
    bool Produce();
    void DeliverOrders();
    // Buys the cheapest upgrade in reach; false when none is.
    bool Build();
    void Staff();
    void ClaimPrizes();
    void Boosts();
    void AnswerEvents();
    void TechCards();
    void BathDiamonds();
    void MasterChef();
    void Shop();
    void Roulette();
    // A panel in the middle of its animation (the chef cooking, a draw, a spin, the mouse running)
    // has the player's attention: true while it does.
    bool FollowPanels();
    // Whether the player watches the advertisement `what` offers today; asked again, the same answer.
    bool WatchesAdFor(const std::string& what);
    void Claim(const std::string& what);
    // Runs a tap and books the gold it paid to `source`.
    template <class F>
    auto Earn(const char* source, F&& tap);
    // An offer with an advertisement: `ad` after the video when the player watches one, else `plain`;
    // the gold either pays is booked to `source`.
    template <class Ad, class Plain>
    void Offered(const char* source, Ad&& ad, Plain&& plain);

    Options options_;
    std::unique_ptr<GameSession> session_;
    std::filesystem::path dataDir_;
    bool ownDataDir_ = false;
    int64_t startClock_ = 0;
    int64_t playSeconds_ = 0;
    int64_t nextHour_ = 0;
    bool playing_ = false;
    int actCountdown_ = 0;
    std::vector<HourRow> hours_;
    HourRow lastSeen_;  // the record as the player left it
    std::vector<Unlock> unlocks_, happiness_;
    std::vector<std::string> claims_;
    Tally tally_;
    std::map<std::string, int64_t> goldBySource_, diamondsBySource_;
    uint64_t rng_ = 0;
    bool actDue_ = false;
    std::string openPanel_, stuckPanel_;
    int openActs_ = 0;
    int watchActs_ = 0, unlockActs_ = 0;
    int64_t adWait_ = 0;
    bool waiting_ =
        false;  // the last move found nothing to buy       // seconds of advertisement still to watch
    int32_t booksWanted_ = 0;  // experience books a star-up waits for
    std::map<std::string, bool> adAnswers_;
};
