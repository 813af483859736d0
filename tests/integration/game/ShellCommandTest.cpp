/*
 * Runs the game's command line inside the test process and checks its exit code and error text.
 * The fixture builds an argument list, hands it to GameCommand and keeps what went to the error
 * stream; the runs here give 0 when their script or screenshot worked and 1 when it did not. Two
 * tests go below the command line and call ScriptRunner directly, for its object paths and for
 * requests left unanswered. The world, the preferences and the application paths are shared by the
 * whole process, so the fixture clears them after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "app/GameCommand.h"
#include "app/ScriptRunner.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Request.h"
#include "engine/World.h"

namespace {
struct Shell : ::testing::Test {
    testpaths::TempDir dir;
    void SetUp() override {
        // SDL's dummy drivers let a run start on a machine with neither a display nor a sound
        // device.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        engine::Application::SetStreamingAssetsPath(testpaths::StreamingAssets().string());
    }
    void TearDown() override {
        engine::World::Get().Reset();
        engine::PlayerPrefs::Close();
        engine::Application::SetStreamingAssetsPath("");
        engine::Application::SetPersistentDataPath("");
    }
    // The stream is a temporary, so it is flushed and closed before the path is returned and a run
    // can read the file at once. Writing the same name again replaces the old text.
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        auto p = dir.Path() / name;
        std::ofstream(p) << text;
        return p;
    }
    // Wraps the caller's arguments with the program name in front and the assets folder and
    // console log behind. errText is overwritten by each call, so it holds the last run's errors
    // alone.
    int Run(std::vector<std::string> args, std::string* errText = nullptr) {
        args.insert(args.begin(), "zaotang");
        args.push_back("--assets-dir");
        args.push_back(testpaths::StreamingAssets().string());
        args.push_back("--log-console");
        // These pointers lead into the strings of args, so args must be complete before this loop
        // and stay unchanged until the run returns.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        std::ostringstream out, err;
        const int code = GameCommand().Run(static_cast<int>(argv.size()), argv.data(), out, err);
        if (errText) *errText = err.str();
        return code;
    }
};
}  // namespace

TEST_F(Shell, ASaveFolderThatCannotBeWrittenIsShownToThePlayer) {
    // A plain file stands where a folder is needed, so nothing can be created at "file/sub" below
    // it. The run still ends with 0, because the script's expectations about the notice hold.
    Write("file", "");
    const auto script = Write("s.txt",
                              "advance 0.5\n"
                              "expect **/NoticePanel active\n"
                              "expect **/NoticePanel/Window/msgText contains 存档文件夹无法写入\n");
    std::string err;
    EXPECT_EQ(Run({"--script", script.string(), "--data-dir", (dir.Path() / "file" / "sub").string()}, &err),
              0)
        << err;
}

TEST_F(Shell, ScriptFailuresNameTheLineAndWhatWasSeen) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"advance 0.1\nexpect **/StartPanel/startBtn active\n",
         "s.txt:2: expected **/StartPanel/startBtn active, got inactive"},
        {"# comment\n\nclick **/NoSuchThing\n", "s.txt:3: expected an object at **/NoSuchThing, got none"},
        {"expect-save gold > 5000\n", "s.txt:1: expected gold > 5000, got 5000"},
        {"set-save gold lots\n", "s.txt:1: expected a value of the field's kind"},
        {"jump 3\n", "s.txt:1: expected a command"},
        {"click **/StartPanel/startBtn\n",
         "s.txt:1: expected **/StartPanel/startBtn to be shown, got it hidden"},
        {"type ZAOTANG2026\n", "s.txt:1: expected an input field with the focus (click one first), got none"},
        // The start screen has one start button: a second one is no object.
        {"advance 3.1\nexpect **/StartPanel/startBtn[1] active\nclick **/StartPanel/startBtn[2]\n",
         "s.txt:3: expected an object at **/StartPanel/startBtn[2], got none"},
    };
    for (const Case& c : cases) {
        const auto script = Write("s.txt", c.script);
        std::string err;
        EXPECT_EQ(Run({"--script", script.string(), "--no-guide"}, &err), 1) << c.script;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        // TearDown runs once, after the last case; without this reset, objects of one run would
        // still be in the world when the next script looks up its paths.
        engine::World::Get().Reset();
    }
}

TEST_F(Shell, AScreenshotThatCannotBeWrittenFailsTheRun) {
    Write("file", "");
    std::string err;
    // The data folder is writable here, which leaves the screenshot path below a plain file as the
    // one thing that can fail.
    EXPECT_EQ(Run({"--data-dir", dir.Path().string(), "--open", "HelpPanel", "--screenshot",
                   (dir.Path() / "file" / "x.png").string()},
                  &err),
              1);
}

TEST_F(Shell, AnUnknownPanelListsTheOnesThatExist) {
    std::string err;
    EXPECT_EQ(Run({"--data-dir", dir.Path().string(), "--open", "NoSuchPanel", "--screenshot",
                   (dir.Path() / "x.png").string()},
                  &err),
              1);
    EXPECT_NE(err.find("HelpPanel"), std::string::npos) << err;
    EXPECT_NE(err.find("TopBarPanel"), std::string::npos) << err;
}

TEST_F(Shell, APanelNamedWithoutASampleShowsItsFirst) {
    // The warning panel has only named samples ("Gold", "Diamond" …): a bare name is its first.
    const auto shot = dir.Path() / "poptips.png";
    std::string err;
    EXPECT_EQ(Run({"--data-dir", dir.Path().string(), "--open", "PopTips", "--screenshot", shot.string(),
                   "--after", "0.1"},
                  &err),
              0)
        << err;
    EXPECT_TRUE(std::filesystem::exists(shot));
    // The same panel with a sample it does not have is an error, not a fall back to the first
    // sample.
    EXPECT_EQ(Run({"--data-dir", dir.Path().string(), "--open", "PopTips:NoSuchSample", "--screenshot",
                   shot.string()},
                  &err),
              1);
    EXPECT_NE(err.find("PopTips has no sample \"NoSuchSample\""), std::string::npos) << err;
}

TEST_F(Shell, SetPrefKeepsTheKindTheKeyHolds) {
    // A stamp the game keeps as text stays text although it reads as a number; a count stays a count.
    const auto data = dir.Path() / "data";
    std::filesystem::create_directories(data);
    // The preferences are seeded and closed before the run, so that it opens the file itself, and
    // opened again afterwards to read what it left on disk.
    engine::PlayerPrefs::Open(data / "prefs.json");
    engine::PlayerPrefs::SetString("STAMP", "1779249000");
    engine::PlayerPrefs::SetInt("COUNT", 1);
    engine::PlayerPrefs::Close();
    // STAMP and COUNT follow the kind they already hold. For a new key the text decides: 12
    // becomes a number, "12:30 today" stays text, and quotes make 42 a text and are not stored.
    const auto script = Write("s.txt",
                              "set-pref STAMP 1779249600\n"
                              "set-pref COUNT 7\n"
                              "set-pref NEW_NUMBER 12\n"
                              "set-pref NEW_TEXT 12:30 today\n"
                              "set-pref QUOTED \"42\"\n");
    std::string err;
    ASSERT_EQ(Run({"--script", script.string(), "--no-guide", "--data-dir", data.string()}, &err), 0) << err;
    engine::PlayerPrefs::Open(data / "prefs.json");
    EXPECT_EQ(engine::PlayerPrefs::GetString("STAMP"), "1779249600");
    EXPECT_EQ(engine::PlayerPrefs::GetInt("COUNT"), 7);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("NEW_NUMBER"), 12);
    EXPECT_EQ(engine::PlayerPrefs::GetString("NEW_TEXT"), "12:30 today");
    EXPECT_EQ(engine::PlayerPrefs::GetString("QUOTED"), "42");
    engine::PlayerPrefs::Close();

    // COUNT still holds a number from the first run, so a word is refused instead of turning the
    // key into text.
    const auto wrong = Write("s.txt", "set-pref COUNT many\n");
    EXPECT_EQ(Run({"--script", wrong.string(), "--no-guide", "--data-dir", data.string()}, &err), 1);
    EXPECT_NE(err.find("s.txt:1: expected a whole number for COUNT"), std::string::npos) << err;
}

TEST_F(Shell, APathPicksTheNthShownSiblingOfAName) {
    auto* list = engine::GameObject::Create("List");
    engine::GameObject* rows[4];
    // Three rows carry the "(Clone)" ending and the last does not; a path that says "Row" matches
    // both forms.
    for (int i = 0; i < 4; ++i) rows[i] = engine::GameObject::Create(i == 3 ? "Row" : "Row(Clone)", list);
    engine::GameObject::Create("Other", list);
    rows[0]->SetActive(false);  // a pooled row not in use
    // The hidden rows[0] is passed over in the count, so the shown rows 1, 2 and 3 have the
    // indexes 1, 2 and 3, and index 4 finds nothing.
    EXPECT_EQ(ScriptRunner::Find("List/Row[1]"), rows[1]);
    EXPECT_EQ(ScriptRunner::Find("**/Row[3]"), rows[3]);
    EXPECT_EQ(ScriptRunner::Find("List/Row[4]"), nullptr);
    EXPECT_EQ(ScriptRunner::FindAll("List/Row").size(), 4u);  // without an index: all of them
    // Objects without a parent are counted in the same way, so the second "List" at the top is
    // List[2].
    engine::GameObject* second = engine::GameObject::Create("List");
    EXPECT_EQ(ScriptRunner::Find("List[2]"), second);
}

TEST_F(Shell, ALineDuringWhichARequestWentUnansweredFails) {
    engine::Request<void()> orphan{"orphan"};
    ScriptRunner::Options options;
    options.config.guide = false;
    options.dataFolderReady = [&orphan] { orphan(); };  // asked while the game starts
    const auto script = Write("s.txt", "advance 0.1\nadvance 0.1\n");
    std::ostringstream out, err;
    EXPECT_EQ(ScriptRunner::Run(script, options, out, err), 1);
    EXPECT_NE(err.str().find("s.txt:1: expected every request of the rules answered, got \"orphan\" unanswered"),
              std::string::npos)
        << err.str();
    // The run leaves no faults behind, so a later run in this process is not failed for this
    // request.
    EXPECT_TRUE(engine::RequestBase::Faults().empty());
}
