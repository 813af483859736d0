/*
 * Turns the command line into one run of the program and hands back its exit code. Parsing fills
 * members; a ladder of checks then tries the modes in a fixed order (art sheet, soak, simulation,
 * tour, script, summary or single panel, normal play), and the first one asked for runs and
 * returns. Most modes share a ConfigMgr built from the settings file with the command-line
 * overrides laid on top. The order of the steps matters because the data folder, the stored
 * preferences and the World are process-wide state: the folder is set before anything is read from
 * it, and modes that build a scene reset the World afterwards.
 */
#include "app/GameCommand.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/spdlog.h>
#include <CLI/CLI.hpp>

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <system_error>

#include "app/ArtSheet.h"
#include "app/GamePanels.h"
#include "app/GameRecordParts.h"
#include "app/GameSession.h"
#include "app/PanelPreview.h"
#include "app/ScreenTour.h"
#include "app/ScriptRunner.h"
#include "app/Simulator.h"
#include "app/Soak.h"
#include "core/GameRoot.h"
#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/SafeFile.h"
#include "engine/World.h"
#include "save/AssetData.h"
#include "save/RecordText.h"
#include "services/ResourcesManager.h"
#include "ui/LocalSdk.h"

namespace {
// The callback keeps a reference to target, so the optional must outlive the parse. It runs when
// the flag is present; otherwise the optional stays as it was, which keeps "not given" apart from
// an explicit false. That is how --no-guide can store false while its absence stores nothing.
void Flag(CLI::App& app, const std::string& name, std::optional<bool>& target, bool value,
          const std::string& help) {
    app.add_flag_callback(
        name, [&target, value] { target = value; }, help);
}

// False, with why on err, when a window would open on no display.
bool Displayed(std::ostream& err) {
    // NoDisplay hands back a reason, and an empty reason means that a window can open.
    const std::string why = engine::Engine::NoDisplay();
    if (why.empty()) return true;
    err << why << "\n";
    return false;
}

// 2 << 20 is 2,097,152 bytes for each file. spdlog counts the rotated files apart from the current
// one, so a limit of 2 means at most three files on disk, about 6 MiB together.
constexpr size_t kLogFileBytes = size_t{2} << 20;
constexpr size_t kLogFiles = 2;
}  // namespace

// Options are bound to members by reference, so their values are there once parse returns, and
// later methods such as Simulate and PrintSummary read them straight from the object. Where two
// modes are given together, the one tested earlier wins.
int GameCommand::Run(int argc, char** argv, std::ostream& out, std::ostream& err) {
    CLI::App app{"澡堂美食坊 — with no options the game opens in its window."};
    app.footer(
        "Other programs: zaotang --demo (the engine's widget demo, its own options after it); savetool "
        "(read and edit a save file); tablegen and artgen (build tools).");
    app.add_option("--data-dir", dataDir_,
                   "folder for the save file, settings and log (default $XDG_DATA_HOME/zaotang)");
    app.add_option("--assets-dir", assetsDir_,
                   "streaming-assets folder (default StreamingAssets beside the game)");
    Flag(app, "--gm", overrides_.GM, true, "test mode: rich new game, happiness 100, no ads");
    Flag(app, "--clear-data", overrides_.clearingData, true,
         "erase the save and the stored settings at start");
    Flag(app, "--no-ad", overrides_.needAd, false, "grant advertisement rewards at once");
    Flag(app, "--no-guide", overrides_.guide, false, "skip the tutorial");
    Flag(app, "--no-log", overrides_.log, false, "no log output");
    Flag(app, "--no-native-ad", overrides_.nativeAd, false, "no in-feed advertisements");
    // The callback runs only when the option is given, so the override stays unset otherwise. A
    // number outside the range ends as a parse error before any mode starts.
    app.add_option_function<float>(
           "--stop-play-after", [this](float s) { overrides_.stopPlayAfter = s; },
           "the local regulation stops play after this many seconds (tries the quit path)")
        ->check(CLI::Range(0.0f, 1e7f));
    app.add_flag("--log-console", logConsole_, "log to the console instead of the data folder's zaotang.log");
    app.add_flag("--summary", summary_, "print what the start-up produced and quit (no window)");
    app.add_flag("--print-record", printRecord_, "with --summary: the ready save record as JSON after it");
    app.add_option("--open", openPanel_,
                   "show one panel with sample data after the start-up: NAME:SAMPLE (PopTips:Diamond), or "
                   "NAME alone for its first sample (HelpPanel, ...)");
    app.add_option("--screenshot", screenshot_, "with --open: write the screen to this PNG and quit");
    app.add_option("--after", screenshotAfter_, "seconds to wait before the screenshot");
    app.add_option("--art-sheet", artSheet_,
                   "write a contact sheet of every sprite as PREFIX-1.png … and quit");
    app.add_option("--script", script_,
                   "run a play script headless and quit (exit 1 at the first failing line). One command a "
                   "line: advance S, away S, restart, click PATH, type TEXT (into the focused input "
                   "field), key NAME, expect PATH active|inactive|text TEXT|contains TEXT, expect-save "
                   "FIELD OP VALUE, set-save FIELD VALUE, set-pref KEY VALUE (keeps the key's kind; "
                   "\"quoted\" is text), tree [PATH], shot FILE; PATH segments: name, ** (any depth), "
                   "name[N] (the N-th shown sibling of that name, from 1)");
    app.add_option("--tour", tourDir_,
                   "photograph every screen and panel into this folder with a contact sheet, check their "
                   "layout and quit (exit 1 on a text that does not fit, a button off the screen or a close "
                   "button something covers)");
    app.add_option("--tour-only", tourOnly_, "with --tour: only the screens whose name contains this");
    app.add_option("--tour-width", tourWidth_, "with --tour: pictures this many pixels wide (default 750)")
        ->check(CLI::Range(16, 750));
    app.add_option("--clock", clock_, "with --script, --simulate or --tour: the device clock at the start, in Unix seconds");
    app.add_option("--seed", seed_, "with --script, --simulate, --soak or --tour: the seed of the game's randomness");
    app.add_flag("--window", window_, "with --script or --tour: play in the window and take its pictures");
    app.add_option("--window-size", windowSize_, "with --script --window: the window's size, WIDTHxHEIGHT (450x800)")
        ->check([](const std::string& v) {
            // CLI11 takes an empty string from a check as acceptance and other text as the error
            // message. 450x800 yields both numbers and passes; 99x800 is refused because each side
            // must lie between 100 and 8192.
            int w = 0, h = 0;
            return std::sscanf(v.c_str(), "%dx%d", &w, &h) == 2 && w >= 100 && h >= 100 && w <= 8192 && h <= 8192
                       ? std::string()
                       : std::string("expected WIDTHxHEIGHT, e.g. 750x1334");
        });
    // The range starts at 1, so a day count above zero can later serve as the test that this mode
    // was asked for. The same holds for --soak.
    app.add_option("--simulate", simulateDays_,
                   "play this many days headless as a simulated player and quit (see --player, --report)")
        ->check(CLI::Range(1, 3650));
    // Simulate dereferences the parsed player without testing it, so this list must hold only
    // names that Simulator::ParsePlayer knows.
    app.add_option("--player", player_, "with --simulate: active, casual, idle or noads (active's hours, no advertisement; default active)")
        ->check(CLI::IsMember({"active", "casual", "idle", "noads"}));
    app.add_option("--report", report_, "with --simulate: write the report as JSON to this file");
    app.add_option("--time-zone", timeZone_, "with --simulate: the device's time zone (Asia/Shanghai, ...)");
    app.add_flag("--keep-record", keepRecord_, "with --simulate and --data-dir: go on from the save there");
    app.add_flag("--no-disk-sync", noDiskSync_,
                 "with --simulate: write the saves without waiting for the disk (faster; a crash may lose them)");
    app.add_option("--events-fd", eventsFd_,
                   "with --simulate: report every save, claim and record check as lines on this file descriptor");
    app.add_option("--soak", soakDays_,
                   "play this many days as the active player in child processes that are killed, restarted "
                   "and have their clock moved; check the record throughout (see --seed, --report)")
        ->check(CLI::Range(1, 3650));
    app.add_flag_callback(
        "--network-time", [this] { overrides_.timeType = TimeType::NetWork; },
        "take the time from the web at start");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // CLI11 also reports --help by throwing, so this path serves both help and real mistakes.
        // exit prints the matching text and gives the code to return, which is 0 for help.
        return app.exit(e, out, err);
    }
    // The record is printed inside PrintSummary, so asking for it has to select that mode too.
    if (printRecord_) summary_ = true;

    // Runs before the folders and settings are touched, so an unreadable settings file cannot stop
    // a contact sheet.
    if (!artSheet_.empty()) return ArtSheet::Render(artSheet_, out, err);
    GamePanels::RegisterAll();
    if (!assetsDir_.empty()) engine::Application::SetStreamingAssetsPath(assetsDir_);
    // Has to come before the settings are read and the log is opened: RouteLog builds its path
    // from this value at the moment it is called.
    engine::Application::SetPersistentDataPath(
        dataDir_.empty() ? AssetData::DefaultPersistentDataPath().string() : dataDir_);

    ConfigMgr config;
    try {
        config = ConfigMgr::FromFileOrDefaults(AssetData::Instance().SettingsPath());
    } catch (const std::exception& e) {
        // Settings that cannot be read end the run with code 1 instead of quietly playing with
        // other values.
        err << e.what() << "\n";
        return 1;
    }
    // Applied after the file is read, so that a choice on the command line wins over the stored
    // one.
    overrides_.ApplyTo(config);
    // Play scripts get the same SDK as a player, so they can watch the stand-in advertisement.
    LocalSdk::Install();

    // Tested before --simulate, so a command line with both runs the soak.
    if (soakDays_ > 0) {
        Soak::Options options;
        options.days = soakDays_;
        options.seed = seed_;
        options.dataDir = dataDir_;
        options.report = report_;
        return Soak::Run(options, out, err);
    }
    if (simulateDays_ > 0) return Simulate(config, out, err);
    // Asked before the tour or the script begins, so a missing display ends the run before either
    // does any work. --window without one of those two modes has no effect here.
    if (window_ && (!tourDir_.empty() || !script_.empty()) && !Displayed(err)) return 1;
    if (!tourDir_.empty()) {
        // The tour plays on folders of its own, in the data folder given or a temporary one; its log
        // goes there or beside its pictures.
        engine::Application::SetPersistentDataPath(dataDir_.empty() ? tourDir_ : dataDir_);
        // Must follow the change of data folder just above, or the log would open in the folder
        // set earlier.
        RouteLog(err);
        ScreenTour::Options options;
        options.dir = tourDir_;
        options.config = config;
        // Copied only when given, so that the tour's own starting clock stands otherwise.
        if (clock_) options.clock = *clock_;
        options.seed = seed_;
        options.only = tourOnly_;
        options.width = tourWidth_;
        options.window = window_;
        options.dataDir = dataDir_;
        const int code = ScreenTour::Run(options, out, err);
        engine::World::Get().Reset();
        return code;
    }
    if (!script_.empty()) {
        ScriptRunner::Options options;
        options.dataDir = dataDir_;
        options.clock = clock_;
        options.seed = seed_;
        options.window = window_;
        // The option's check has already accepted this text, so both numbers are sure to be read.
        // Without the option the defaults in ScriptRunner::Options stay.
        if (!windowSize_.empty())
            std::sscanf(windowSize_.c_str(), "%dx%d", &options.windowWidth, &options.windowHeight);
        options.config = config;
        // The log is opened by callback because its path depends on the data folder current at
        // that time. The lambda holds this object and err by reference; both outlive the call to
        // ScriptRunner::Run.
        options.dataFolderReady = [this, &err] { RouteLog(err); };
        const int code = ScriptRunner::Run(script_, options, out, err);
        engine::World::Get().Reset();
        return code;
    }

    // The overload with an error code does not throw, so start-up goes on to the preferences even
    // if the folder could not be made.
    std::error_code ec;
    std::filesystem::create_directories(engine::Application::persistentDataPath(), ec);
    engine::PlayerPrefs::Open(AssetData::Instance().PrefsPath());
    // Reported but not fatal: the run continues after a failed load of the preferences.
    if (!engine::PlayerPrefs::LoadError().empty()) err << engine::PlayerPrefs::LoadError() << "\n";

    // A driver already named in the environment is left alone. Otherwise, with no display, --open
    // with --screenshot switches to SDL's dummy driver, while --open alone prints the reason and
    // returns 1. The variable has to be set before SDL's video starts, since SDL reads it then.
    if (!openPanel_.empty() && !std::getenv("SDL_VIDEODRIVER")) {
        // A picture can be taken without a display; a panel to look at needs one.
        if (!screenshot_.empty() && !engine::Engine::NoDisplay().empty())
            setenv("SDL_VIDEODRIVER", "dummy", 1);
        else if (screenshot_.empty() && !Displayed(err))
            return 1;
    }
    if (summary_ || !openPanel_.empty()) return PrintSummary(config, out, err);
    return Play(config, err);
}

// Swaps the default logger's sinks for a rotating file in the current data folder. With
// --log-console it returns at once and the existing sinks stay.
void GameCommand::RouteLog(std::ostream& err) const {
    if (logConsole_) return;
    const std::filesystem::path file =
        std::filesystem::path(engine::Application::persistentDataPath()) / "zaotang.log";
    try {
        std::filesystem::create_directories(file.parent_path());
        // The sink opens the file with a blocking open: anything but a regular file there (a pipe
        // would hang the game before its first frame) is moved aside first.
        const int fd = engine::SafeFile::OpenForAppend(file);
        // errno is read straight after the failed open, before another call can change it. The
        // exception lands in the catch below, which leaves the console logging in place.
        if (fd < 0)
            throw std::system_error(errno, std::generic_category(), "not a file that can be appended to");
        ::close(fd);
        // Built before the old sinks are cleared. The constructor throws when it cannot open the
        // file, and the logger then still has its console sink.
        auto sink =
            std::make_shared<spdlog::sinks::rotating_file_sink_mt>(file.string(), kLogFileBytes, kLogFiles);
        spdlog::default_logger()->sinks().clear();
        spdlog::default_logger()->sinks().push_back(sink);
        // Warnings and worse reach the file at once; lesser messages may sit in the buffer until a
        // later flush or the close of the file.
        spdlog::default_logger()->flush_on(spdlog::level::warn);
    } catch (const std::exception& e) {
        // The log is not worth stopping for; the console keeps it.
        err << "the log file " << file.string() << " cannot be written (" << e.what()
            << "); logging to the console\n";
    }
}

int GameCommand::Play(const ConfigMgr& config, std::ostream& err) {
    RouteLog(err);
    engine::EngineOptions options;
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // The null test comes first because getenv returns null for an unset variable, which strcmp
    // must not receive. Only the exact name "dummy" counts as headless.
    options.headless = driver && std::strcmp(driver, "dummy") == 0;
    options.title = "澡堂美食坊";
    GameSession session;
    // What keeps the game itself from starting (its tables, its save) is said first.
    if (!session.Boot(config, err)) return 1;
    // With no window there is no placement to restore, so the size is fixed at 750x1334.
    if (options.headless) {
        options.width = 750;
        options.height = 1334;
    } else {
        // Asked only after Boot, so a problem with the tables or the save is reported ahead of a
        // missing display.
        if (!Displayed(err)) return 1;
        const engine::WindowPlacement place = GameSession::StoredPlacement();
        options.width = place.width;
        options.height = place.height;
        options.display = place.display;
        options.fullscreen = place.fullscreen;
    }
    if (!session.OpenEngine(options, err)) return 1;
    // Holds the exit code across Close, which runs once the main loop has ended.
    const int code = session.engine().Run();
    session.Close();
    return code;
}

int GameCommand::Simulate(const ConfigMgr& config, std::ostream& out, std::ostream& err) {
    Simulator::Options options;
    options.days = simulateDays_;
    // Unchecked because the --player option admits only its four listed names.
    options.player = *Simulator::ParsePlayer(player_);
    options.seed = seed_;
    options.dataDir = dataDir_;
    // Zero is passed on when --clock was not given.
    options.clock = clock_.value_or(0);
    options.timeZone = timeZone_;
    options.keepRecord = keepRecord_;
    options.durableSaves = !noDiskSync_;
    // Copied before the three lines below it, which would otherwise be overwritten by the settings
    // file or the command line.
    options.config = config;
    // The simulated player sees no tutorial and has its advertisements granted at once.
    options.config.guide = false;
    options.config.needAd = false;
    options.config.nativeAd = false;
    options.dataFolderReady = [this, &err] { RouteLog(err); };
    // Attached once the other options are filled in and before the Simulator is built from them. A
    // negative descriptor leaves the events off.
    if (eventsFd_ >= 0) Soak::Attach(options, eventsFd_);
    int code = 0;
    {
        // The inner block destroys the Simulator before the World is reset below.
        Simulator sim(options);
        if (!sim.Run(err)) code = 1;
        // Printed even after a failed run, so the report of what was played is not lost; the code
        // is already 1 by then.
        out << sim.ReportText();
        if (!report_.empty()) {
            std::ofstream file(report_);
            file << sim.ReportJson() << "\n";
            // A file that never opened fails this test as well, since its stream was bad before
            // the write.
            if (!file) {
                err << "the report could not be written to " << report_ << "\n";
                code = 1;
            }
        }
    }
    engine::World::Get().Reset();
    return code;
}

int GameCommand::PrintSummary(const ConfigMgr& config, std::ostream& out, std::ostream& err) {
    // The start scene holds the root with its settings; start-up runs as it is set up.
    GameRoot* root = GameSession::StartRoot(config);
    // Every state other than Failed counts as ready here.
    const bool ready = root->startState() != GameRoot::StartState::Failed;
    int code = ready ? 0 : 1;
    if (ready) {
        out << Summary(*root);
        // The game writes the ready record with its first income tick; this run ends sooner, so it
        // writes it now and the next run loads this game.
        root->SaveData();
        // The summary is already on out by now, so a failed save adds its message on err and turns
        // the code to 1 without hiding what start-up produced.
        if (root->saveFailing()) {
            err << GameRoot::kSaveFailedText << " (" << AssetData::Instance().SaveDataPath() << ")\n";
            code = 1;
        }
        if (printRecord_) out << recordjson::RecordText(root->localData()) << "\n";
        // Reached only with a ready record. Whatever nonzero code the preview gives becomes 1, and
        // a failed save keeps its 1 even if the preview succeeds.
        if (!openPanel_.empty() && PanelPreview::Run(openPanel_, screenshot_, screenshotAfter_, err) != 0)
            code = 1;
    } else {
        err << root->startError() << "\n";
    }
    // Take the scene down while everything it points at still exists.
    engine::World::Get().Reset();
    return code;
}

std::string GameCommand::Summary(GameRoot& root) {
    std::ostringstream s;
    s << "tables: " << AssetData::Instance().AssetExcelToJsonOutPutPath() << "\n";
    // The lambda is generic because each table has its own row type; all it needs from one is
    // size(). A table that Data::Fields visits gets its line here with no change to this method.
    Data::Fields(root.ExcelData(), [&](const char* name, const auto& rows) {
        s << "  " << name << ": " << rows.size() << "\n";
    });
    s << "save: " << AssetData::Instance().SaveDataPath() << (root.isNewGame() ? " (new game)" : " (loaded)")
      << "\n";
    // The line appears only when the root has something to say about recovery, so an ordinary
    // start prints none.
    if (!root.saveRecoveryMessage().empty()) s << "save recovery: " << root.saveRecoveryMessage() << "\n";
    const LocalData& d = root.localData();
    s << "gold: " << d.gold << "\n";
    s << "diamonds: " << d.rareDiamond << "\n";
    s << "happiness: " << d.soft << "\n";
    return s.str();
}
