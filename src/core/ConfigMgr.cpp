/*
 * Turns a JSON settings file into a ConfigMgr and back, and lays command-line overrides on top.
 * Reading starts from the default values and replaces those whose keys appear, so a partial file
 * is fine. A value of the wrong kind stops the read through Fail, which puts the file's path in
 * front of the reason.
 */
#include "core/ConfigMgr.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace {
[[noreturn]] void Fail(const std::filesystem::path& file, const std::string& what) {
    throw std::runtime_error(file.string() + ": " + what);
}

bool ReadBool(const std::filesystem::path& file, const nlohmann::json& j, const std::string& key) {
    if (!j.is_boolean()) Fail(file, "\"" + key + "\" must be true or false");
    return j.get<bool>();
}
}  // namespace

ConfigMgr ConfigMgr::FromFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file, "cannot be opened");
    std::stringstream buf;
    buf << in.rdbuf();
    nlohmann::json j;
    try {
        j = nlohmann::json::parse(buf.str());
    } catch (const nlohmann::json::exception& e) {
        // The JSON library's own exception is rethrown as std::runtime_error, so callers have one
        // type to catch and see which file was at fault.
        Fail(file, std::string("not valid JSON: ") + e.what());
    }
    if (!j.is_object()) Fail(file, "the settings must be one JSON object");

    ConfigMgr c;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const auto& v = it.value();
        if (key == "timeType") {
            // A value that is not a string compares unequal to both names and ends in the failure
            // branch, so no separate type check is needed.
            if (v == "Local")
                c.timeType = TimeType::Local;
            else if (v == "NetWork")
                c.timeType = TimeType::NetWork;
            else
                Fail(file, "\"timeType\" must be \"Local\" or \"NetWork\"");
        } else if (key == "clearingData") {
            c.clearingData = ReadBool(file, v, key);
        } else if (key == "log") {
            c.log = ReadBool(file, v, key);
        } else if (key == "needAd") {
            c.needAd = ReadBool(file, v, key);
        } else if (key == "GM") {
            c.GM = ReadBool(file, v, key);
        } else if (key == "guide") {
            c.guide = ReadBool(file, v, key);
        } else if (key == "nativeAd") {
            c.nativeAd = ReadBool(file, v, key);
        } else if (key == "timeSource") {
            if (!v.is_string()) Fail(file, "\"timeSource\" must be a text");
            c.timeSource = v.get<std::string>();
        } else if (key == "stopPlayAfter") {
            // The range is tested on the double before it is narrowed to float; is_number comes
            // first because get<double> would throw the library's exception on a text.
            if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1e7)
                Fail(file, "\"stopPlayAfter\" must be a number of seconds from 0 to 10000000");
            c.stopPlayAfter = v.get<float>();
        } else {
            // A misspelt key would silently keep the release value; say so instead.
            Fail(file, "unknown setting \"" + key + "\"");
        }
    }
    return c;
}

ConfigMgr ConfigMgr::FromFileOrDefaults(const std::filesystem::path& file) {
    std::error_code ec;
    // The error_code overload does not throw; if the lookup itself fails it returns false and the
    // defaults are used.
    if (!std::filesystem::exists(file, ec)) return ConfigMgr{};
    return FromFile(file);
}

std::string ConfigMgr::ToJson() const {
    // ordered_json keeps the keys in the order they are assigned here instead of sorting them by
    // name.
    nlohmann::ordered_json j;
    j["timeType"] = timeType == TimeType::NetWork ? "NetWork" : "Local";
    j["clearingData"] = clearingData;
    j["log"] = log;
    j["needAd"] = needAd;
    j["GM"] = GM;
    j["guide"] = guide;
    j["nativeAd"] = nativeAd;
    j["timeSource"] = timeSource;
    j["stopPlayAfter"] = stopPlayAfter;
    return j.dump(2) + "\n";
}

// Tests whether each optional holds a value, not the value itself, so an explicit false or 0 still
// overrides the file.
void ConfigOverrides::ApplyTo(ConfigMgr& c) const {
    if (timeType) c.timeType = *timeType;
    if (clearingData) c.clearingData = *clearingData;
    if (log) c.log = *log;
    if (needAd) c.needAd = *needAd;
    if (GM) c.GM = *GM;
    if (guide) c.guide = *guide;
    if (nativeAd) c.nativeAd = *nativeAd;
    if (timeSource) c.timeSource = *timeSource;
    if (stopPlayAfter) c.stopPlayAfter = *stopPlayAfter;
}
