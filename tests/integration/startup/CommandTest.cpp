/*
 * Checks the game's command line and its save tool by exit code and printed text. The first test
 * calls GameCommand inside the test process with string streams; the others run the built programs
 * through Shell. The save tool tests start the fixture's game, save it, dump that file to JSON,
 * edit the JSON and feed it back to the tool's write command on stdin. A refusal must give exit
 * code 1 and a message that names the cause, and several tests also check that no output file
 * appeared.
 */
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/GameCommand.h"
#include "save/RecordJson.h"
#include "StartupFixture.h"

namespace {
struct Result {
    // The exit status, or -1 when the shell did not end by a normal exit.
    int code;
    std::string out;
};

// Runs a shell command, feeding `input` on stdin, and returns its exit code and stdout.
Result Shell(const std::string& command, const std::string& input = {}) {
    std::string cmd = command;
    // Holds the stdin file. It must outlive pclose, since the command reads the file while it
    // runs.
    testpaths::TempDir tmp;
    if (!input.empty()) {
        auto in = tmp.Path() / "stdin.json";
        // The temporary stream closes at the end of this statement, so the text is fully on disk
        // before the command starts.
        std::ofstream(in) << input;
        cmd += " < " + in.string();
    }
    // Error messages go to stderr, so it is merged into the captured text. A dump that is parsed
    // as JSON must therefore print nothing else on either stream.
    cmd += " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[4096];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // The output is read to its end first; a child blocked on a full pipe would never finish, and
    // pclose would wait for it forever.
    int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// Keeps spaces and shell characters in a path literal. The path itself must hold no single quote,
// which would end the quoting early.
std::string Quote(const std::filesystem::path& p) {
    return "'" + p.string() + "'";
}
}  // namespace

TEST_F(StartupTest, GameCommandPrintsTheStartUpSummary) {
    std::vector<std::string> args = {
        "zaotang",  "--data-dir", data_.Path().string(), "--assets-dir", assets_.Path().string(),
        "--no-log", "--gm",       "--print-record"};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must not grow or change while argv is in use.
    for (auto& a : args) argv.push_back(a.data());
    std::ostringstream out, err;
    EXPECT_EQ(GameCommand().Run(static_cast<int>(argv.size()), argv.data(), out, err), 0) << err.str();
    const std::string text = out.str();
    for (const char* line : {"foodBaseDatas: 5\n", "bathBaseDatas: 6\n", "(new game)",
                             "gold: 999999999999999999\n", "diamonds: 999999999\n", "happiness: 100\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
    EXPECT_NE(text.find(SavePath().string()), std::string::npos);
    // Everything from the first brace to the end is parsed, so the summary before the record must
    // hold no brace and nothing may follow the record.
    auto record = recordjson::FromJson<LocalData>(recordjson::Json::parse(text.substr(text.find('{'))));
    EXPECT_EQ(record.creatingStateList[2].level, 10);

    // The next run finds the game the first one started.
    std::ostringstream again, againErr;
    EXPECT_EQ(GameCommand().Run(static_cast<int>(argv.size()), argv.data(), again, againErr), 0) << againErr.str();
    EXPECT_NE(again.str().find("(loaded)"), std::string::npos) << again.str();
}

TEST_F(StartupTest, GameExecutableReportsBrokenTables) {
    // An empty table file makes start-up fail; the text looked for below says that the file is
    // empty.
    WriteBytes(TablePath(), {});
    auto r = Shell(std::string(ZT_GAME_EXE) + " --no-log --data-dir " + Quote(data_.Path()) +
                   " --assets-dir " + Quote(assets_.Path()));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("文件为空"), std::string::npos) << r.out;
}

TEST_F(StartupTest, SaveToolDumpsAndWritesSaves) {
    GameRoot& root = Start();
    // A value other than a new game's 5000, so the dump shows the saved gold and not a default.
    root.localData().gold = 4242;
    root.SaveData();

    auto dump = Shell(std::string(ZT_SAVETOOL) + " dump " + Quote(SavePath()));
    // Stops here on failure, because parsing an error message as JSON would throw and hide it.
    ASSERT_EQ(dump.code, 0) << dump.out;
    auto j = recordjson::Json::parse(dump.out);
    EXPECT_EQ(j["gold"], 4242);
    EXPECT_EQ(j["bossOrderIdList"][0], -1);

    j["gold"] = 99;
    // JSON object keys are strings, so entry 8 of the map is reached as "8" here and as at(8) in
    // the record below.
    j["gameToolsData"]["8"]["num"] = 5;
    auto edited = data_.Path() / "Edited.txt";
    auto write = Shell(std::string(ZT_SAVETOOL) + " write " + Quote(edited), j.dump());
    ASSERT_EQ(write.code, 0) << write.out;
    LocalData back = FileTools::Serlize<LocalData>(ReadBytes(edited));
    // Comparing the whole record, not just the two edited fields, shows that every other field
    // survives the trip through JSON and back.
    LocalData expected = root.localData();
    expected.gold = 99;
    expected.gameToolsData.at(8).num = 5;
    EXPECT_EQ(back, expected);

    // The same dump command also takes the table file, without being told which kind of record it
    // holds.
    auto tables = Shell(std::string(ZT_SAVETOOL) + " dump " + Quote(TablePath()));
    ASSERT_EQ(tables.code, 0) << tables.out;
    EXPECT_EQ(recordjson::Json::parse(tables.out)["foodBaseDatas"].size(), 5u);

    // Text where a number belongs: the message must give the path of the field.
    j["rareDiamond"] = "many";
    auto bad = Shell(std::string(ZT_SAVETOOL) + " write " + Quote(edited), j.dump());
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.out.find("LocalData.rareDiamond"), std::string::npos) << bad.out;
    EXPECT_EQ(FileTools::Serlize<LocalData>(ReadBytes(edited)).gold, 99);  // untouched

    // A float JSON cannot give back (or a float cannot hold) is refused, not stored as infinity.
    j["rareDiamond"] = 5;
    // 1e300 fits a double but not a float, whose largest value is about 3.4e38. rareDiamond was
    // made valid again so that this is the only bad field.
    j["goldSpeed"] = 1e300;
    auto huge = Shell(std::string(ZT_SAVETOOL) + " write " + Quote(edited), j.dump());
    EXPECT_EQ(huge.code, 1);
    EXPECT_NE(huge.out.find("LocalData.goldSpeed: number out of range"), std::string::npos) << huge.out;

    WriteBytes(edited, {0, 1, 2});
    auto garbage = Shell(std::string(ZT_SAVETOOL) + " dump " + Quote(edited));
    EXPECT_EQ(garbage.code, 1);
    EXPECT_NE(garbage.out.find(edited.string()), std::string::npos) << garbage.out;
}

TEST_F(StartupTest, OpeningAPanelThatDoesNotExistIsAClearError) {
    struct {
        const char* panel;
        const char* says;
    } cases[] = {
        {"NoSuchPanel", "panel template NoSuchPanel is missing"},
        {"PopTips:Power", R"(PopTips has no sample "Power"; its samples: "Gold", "Diamond", "Soft")"},
    };
    for (const auto& c : cases) {
        // The dummy SDL drivers let the game run without a display or sound device. The panel name
        // goes in unquoted, so the cases must avoid characters special to the shell.
        auto r = Shell(std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ") + ZT_GAME_EXE +
                       " --no-log --data-dir " + Quote(data_.Path()) + " --assets-dir " + Quote(assets_.Path()) +
                       " --open " + c.panel);
        EXPECT_EQ(r.code, 1) << c.panel;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
}

TEST_F(StartupTest, AMissingFontStopsEveryCommandThatDraws) {
    // A fontconfig that knows no fonts at all.
    const auto conf = data_.Path() / "fonts.conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    const auto script = data_.Path() / "start.txt";
    std::ofstream(script) << "advance 1\n";
    // Set as a prefix of the command, the variable reaches only the child process and leaves this
    // process's fonts alone.
    const std::string game = "FONTCONFIG_FILE=" + Quote(conf) + " SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                             ZT_GAME_EXE + " --no-log --data-dir " + Quote(data_.Path()) + " --assets-dir " +
                             Quote(assets_.Path());
    // Covers a plain start, a screenshot, a script and an art sheet. Each non-empty entry starts
    // with a space because it is appended directly to the command, and all must be std::string for
    // the list to have one type.
    for (const std::string& args : {std::string(), std::string(" --open TopBarPanel --screenshot ") +
                                                       Quote(data_.Path() / "shot.png"),
                                    " --script " + Quote(script), " --art-sheet " + Quote(data_.Path() / "sheet")}) {
        auto r = Shell(game + args);
        EXPECT_EQ(r.code, 1) << args;
        EXPECT_NE(r.out.find("no font for the game's Chinese text was found"), std::string::npos) << args << "\n"
                                                                                                   << r.out;
        EXPECT_NE(r.out.find("fonts-noto-cjk"), std::string::npos) << r.out;
    }
    // The command must fail before it writes a picture.
    EXPECT_FALSE(std::filesystem::exists(data_.Path() / "shot.png"));
}

TEST_F(StartupTest, SaveToolRefusesNegativeCurrenciesAndCounts) {
    GameRoot& root = Start();
    root.SaveData();
    const auto saved = recordjson::Json::parse(Shell(std::string(ZT_SAVETOOL) + " dump " + Quote(SavePath())).out);
    auto edited = data_.Path() / "Edited.txt";
    struct Case {
        // The expected message text, made of the field's path and the refused value, as in
        // "gameToolsData.8.num is -4".
        const char* field;
        std::function<void(recordjson::Json&)> edit;
    };
    const Case cases[] = {
        {"gold is -1", [](recordjson::Json& j) { j["gold"] = -1; }},
        {"rareDiamond is -5", [](recordjson::Json& j) { j["rareDiamond"] = -5; }},
        {"soft is -2", [](recordjson::Json& j) { j["soft"] = -2; }},
        {"dailyTask_creatFoodNum is -3", [](recordjson::Json& j) { j["dailyTask_creatFoodNum"] = -3; }},
        {"gameToolsData.8.num is -4", [](recordjson::Json& j) { j["gameToolsData"]["8"]["num"] = -4; }},
    };
    for (const Case& c : cases) {
        // Each case edits a fresh copy, so one bad value cannot cause the next case's refusal.
        recordjson::Json j = saved;
        c.edit(j);
        auto r = Shell(std::string(ZT_SAVETOOL) + " write " + Quote(edited), j.dump());
        EXPECT_EQ(r.code, 1) << c.field;
        EXPECT_NE(r.out.find(c.field), std::string::npos) << r.out;
        // No case may create the file, so it needs no clean-up between rounds.
        EXPECT_FALSE(std::filesystem::exists(edited)) << c.field;
    }
    auto help = Shell(std::string(ZT_SAVETOOL) + " write --help");
    EXPECT_NE(help.out.find("rebuilds soft"), std::string::npos) << help.out;
}

// Levels, stars, batches and sizes the game never writes are refused with the field and its limit
// named; staff limits come from the game's tables beside savetool.
TEST_F(StartupTest, SaveToolRefusesValuesTheGameNeverWrites) {
    GameRoot& root = Start();
    root.SaveData();
    recordjson::Json saved =
        recordjson::Json::parse(Shell(std::string(ZT_SAVETOOL) + " dump " + Quote(SavePath())).out);
    // Staff 1 of the shipped tables: rank N, level 10 at most, no stars.
    saved["workerList"]["1"] = {{"id", 1}, {"starLevel", 0}, {"level", 3}, {"wokerPlaceId", 0}};
    auto edited = data_.Path() / "Edited.txt";
    // The unedited record, with the added worker, must be accepted first; otherwise the refusals
    // below could come from the base and not from the edit.
    ASSERT_EQ(Shell(std::string(ZT_SAVETOOL) + " write " + Quote(edited), saved.dump()).code, 0);
    // Removed so that its absence after each case proves that nothing was written.
    std::filesystem::remove(edited);
    struct Case {
        const char* says;
        std::function<void(recordjson::Json&)> edit;
    };
    const Case cases[] = {
        {"creatingStateList[0].level is 99: the game keeps it within 0 to 10",
         [](recordjson::Json& j) { j["creatingStateList"][0]["level"] = 99; }},
        {"creatingStateList[1].level is -1: the game keeps it within 0 to 10",
         [](recordjson::Json& j) { j["creatingStateList"][1]["level"] = -1; }},
        {"creatingStateList[0].seatsDic.2.num is -3: the game keeps it within at least 0",
         [](recordjson::Json& j) { j["creatingStateList"][0]["seatsDic"]["2"]["num"] = -3; }},
        {"relaxationData.levelData.1[4] is 50: the game keeps it within 0 to 10",
         [](recordjson::Json& j) { j["relaxationData"]["levelData"]["1"][4] = 50; }},
        {"workerList.1.starLevel is 100: the game keeps it within 0 to 0",
         [](recordjson::Json& j) { j["workerList"]["1"]["starLevel"] = 100; }},
        {"workerList.1.level is 500: the game keeps it within 1 to 10",
         [](recordjson::Json& j) { j["workerList"]["1"]["level"] = 500; }},
        {"bytes the game reads; nothing was written",
         [](recordjson::Json& j) {
             // 17 << 20 is 17,825,792 characters, enough to push the record over the size limit.
             // Shell passes it through a file, so the length of the command line does not matter.
             j["gameToolsData"]["8"]["dropData"]["res"] = std::string(17 << 20, 'x');
         }},
    };
    for (const Case& c : cases) {
        recordjson::Json j = saved;
        c.edit(j);
        auto r = Shell(std::string(ZT_SAVETOOL) + " write " + Quote(edited), j.dump());
        EXPECT_EQ(r.code, 1) << c.says;
        // Cut to 400 characters to keep a failure report readable.
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out.substr(0, 400);
        EXPECT_FALSE(std::filesystem::exists(edited)) << c.says;
    }
}

// Without its art folder the game stops with one clear line and a failure code, as without a font.
TEST_F(StartupTest, AMissingArtFolderStopsTheGame) {
    const auto bin = data_.Path() / "bin";
    std::filesystem::create_directories(bin);
    // The program is copied to a folder with no Assets beside it, and --assets-dir is left out
    // below, so the game falls back to bin/Assets. StreamingAssets is copied along so that its
    // absence is not what stops the game.
    std::filesystem::copy_file(ZT_GAME_EXE, bin / "zaotang");
    std::filesystem::copy(std::filesystem::path(ZT_GAME_EXE).parent_path() / "StreamingAssets",
                          bin / "StreamingAssets", std::filesystem::copy_options::recursive);
    const auto script = data_.Path() / "start.txt";
    std::ofstream(script) << "advance 1\n";
    auto r = Shell("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + Quote(bin / "zaotang") +
                   " --no-log --data-dir " + Quote(data_.Path() / "data") + " --script " + Quote(script));
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("the game's art folder " + (bin / "Assets").string() + " is missing"),
              std::string::npos)
        << r.out;
}
