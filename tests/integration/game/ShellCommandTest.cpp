/*
 * Drives the game's command entry point inside the test process and checks its exit code and error
 * text for scripts, screenshots and panel names. Each test writes its inputs into the fixture's
 * temporary folder and calls Run, which adds the arguments shared by all runs, so a test lists
 * only what it varies. The World, the player prefs and the two path settings are reached through
 * static calls and outlive a run, so TearDown resets them for the next test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "app/GameCommand.h"
#include "app/ScriptRunner.h"
#include "engine/Application.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"

namespace {
struct Shell : ::testing::Test {
    testpaths::TempDir dir;
    void SetUp() override {
        // SDL reads these variables when its subsystems start, so they are set before Run. The
        // dummy drivers need no display or sound device, and the final 1 replaces a value already
        // in the environment.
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
    std::filesystem::path Write(const std::string& name, const std::string& text) {
        auto p = dir.Path() / name;
        std::ofstream(p) << text;
        return p;
    }
    int Run(std::vector<std::string> args, std::string* errText = nullptr) {
        args.insert(args.begin(), "zaotang");
        args.push_back("--assets-dir");
        args.push_back(testpaths::StreamingAssets().string());
        args.push_back("--log-console");
        // argv points into the strings of args, so it is built after the last push_back; growing
        // args later could move the strings and leave the pointers dangling.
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
    // "file" is a regular file, so no folder can be created below it, whatever rights the test
    // runs with.
    Write("file", "");
    const auto script = Write("s.txt",
                              "advance 0.5\n"
                              "expect **/NoticePanel active\n"
                              "expect **/NoticePanel/Window/msgText contains 存档写入失败\n");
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
    };
    for (const Case& c : cases) {
        const auto script = Write("s.txt", c.script);
        std::string err;
        EXPECT_EQ(Run({"--script", script.string(), "--no-guide"}, &err), 1) << c.script;
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        // TearDown runs once per test, not per case, so the loop clears the World itself.
        engine::World::Get().Reset();
    }
}

TEST_F(Shell, AScreenshotThatCannotBeWrittenFailsTheRun) {
    Write("file", "");
    std::string err;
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
