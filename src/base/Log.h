#pragma once
#include <string_view>

// The game's log: information and error lines through the engine's log, which the developer
// setting `log` switches on or off as a whole.
class Log {
public:
    static inline bool IsLog = true;

    static void Print(std::string_view message);
    static void Print(std::string_view message, std::string_view context);
    static void PrintErr(std::string_view message);
    // Detail only a developer chasing a problem wants; left out of the log at its usual level.
    static void PrintDebug(std::string_view message);
    static void PrintErr(std::string_view message, std::string_view context);

    // The engine-wide switch behind the `log` setting.
    static void SetEngineLogEnabled(bool enabled);
    static bool EngineLogEnabled();
};
