#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "core/ConfigMgr.h"

namespace engine {
class GameObject;
}

// Plays a script of player actions and checks against the real game, headless or in the window.
// One command a line, `#` starts a comment:
//   advance S | away S | restart | click PATH | type TEXT | key NAME | tree [PATH] | shot FILE
//   expect PATH active|inactive | expect PATH text TEXT | expect PATH contains TEXT
//   expect-save FIELD OP VALUE | set-save FIELD VALUE | set-pref KEY VALUE
//   wander TAPS [SEED]  (random taps on what a tap reaches; see Run::Wander)
// PATH is slash-separated from a root object ("Canvas", "World"); `**` matches any depth, a
// segment matches an object of that name with or without the "(Clone)" of an instance, and
// `name[N]` only the N-th shown sibling of that name (from 1: `**/Content/Item[2]`, a list's
// second row). `restart` quits as closing the window does and starts the game as a new process of
// it would. `type` types into the input field that has the focus (click it first). `set-pref`
// keeps the kind the key holds; a new key takes a whole number as a number, anything else (or a
// value in double quotes) as text.
// The run stops at the first failing line: "FILE:LINE: expected …, got …" on err, exit code 1. A
// line during which the rules made a request nobody answers fails as well.
class ScriptRunner {
public:
    struct Options {
        std::filesystem::path dataDir;  // empty: a fresh folder, removed afterwards
        std::optional<int64_t> clock;   // device clock at the start, Unix seconds
        uint64_t seed = 1;
        bool window = false;
        int windowWidth = 450, windowHeight = 800;  // with window
        ConfigMgr config;
        // Called once the data folder is known (the command sends the log there).
        std::function<void()> dataFolderReady;
    };

    static int Run(const std::filesystem::path& script, const Options& options, std::ostream& out,
                   std::ostream& err);

    // Objects at a path (see above), active ones first.
    static std::vector<engine::GameObject*> FindAll(const std::string& path);
    static engine::GameObject* Find(const std::string& path);
    // The shown text of an object: its Text, rich-text tags removed ("" if none).
    static std::string ShownText(const engine::GameObject* go);
    // The active tree below an object, one line per object with its text, indented by depth.
    static std::string Tree(const engine::GameObject* go);
};
