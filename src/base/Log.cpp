/*
 * Hands the game's log lines to spdlog behind two separate switches: IsLog drops a line
 * beforehand, and the spdlog level, set here to info or off, filters the rest.
 */
#include "base/Log.h"

#include <spdlog/spdlog.h>

void Log::Print(std::string_view message) {
    // The message is an argument, not the format, so braces in it print unchanged.
    if (IsLog) spdlog::info("{}", message);
}

void Log::Print(std::string_view message, std::string_view context) {
    if (IsLog) spdlog::info("{} [{}]", message, context);
}

void Log::PrintDebug(std::string_view message) {
    if (IsLog) spdlog::debug("{}", message);
}

void Log::PrintErr(std::string_view message) {
    if (IsLog) spdlog::error("{}", message);
}

void Log::PrintErr(std::string_view message, std::string_view context) {
    if (IsLog) spdlog::error("{} [{}]", message, context);
}

void Log::SetEngineLogEnabled(bool enabled) {
    spdlog::set_level(enabled ? spdlog::level::info : spdlog::level::off);
}

bool Log::EngineLogEnabled() {
    return spdlog::get_level() != spdlog::level::off;
}
