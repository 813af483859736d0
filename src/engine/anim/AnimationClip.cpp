#include "engine/anim/AnimationClip.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <stdexcept>

#include "engine/assets/AssetStore.h"

namespace engine {

using nlohmann::json;

namespace {

struct EaseName {
    const char* name;
    tween::Ease ease;
};
// The names accepted by a track's "ease", matched exactly, including case. A new curve needs an
// entry here before clip files can use it.
constexpr EaseName kEases[] = {
    {"linear", tween::Ease::Linear},           {"inSine", tween::Ease::InSine},
    {"outSine", tween::Ease::OutSine},         {"inOutSine", tween::Ease::InOutSine},
    {"inQuad", tween::Ease::InQuad},           {"outQuad", tween::Ease::OutQuad},
    {"inOutQuad", tween::Ease::InOutQuad},     {"inCubic", tween::Ease::InCubic},
    {"outCubic", tween::Ease::OutCubic},       {"inOutCubic", tween::Ease::InOutCubic},
    {"inBack", tween::Ease::InBack},           {"outBack", tween::Ease::OutBack},
    {"inOutBack", tween::Ease::InOutBack},     {"inElastic", tween::Ease::InElastic},
    {"outElastic", tween::Ease::OutElastic},   {"inOutElastic", tween::Ease::InOutElastic},
    {"inBounce", tween::Ease::InBounce},       {"outBounce", tween::Ease::OutBounce},
    {"inOutBounce", tween::Ease::InOutBounce},
};

class ClipParser {
public:
    ClipParser(const std::string& file) : file_(file) {}

    // Every check ends here, giving a message such as: walk.json: track 2: unknown key "x". It
    // never returns, so callers carry on as if the check had passed.
    [[noreturn]] void Fail(const std::string& where, const std::string& message) const {
        throw std::runtime_error(fmt::format("{}: {}: {}", file_, where, message));
    }

    // Refusing unknown keys turns a misspelled optional key into an error instead of a setting
    // that is silently ignored.
    void AllowOnly(const json& obj, const std::string& where, std::initializer_list<const char*> keys) const {
        if (!obj.is_object()) Fail(where, "must be an object");
        std::set<std::string_view> known(keys.begin(), keys.end());
        for (auto it = obj.begin(); it != obj.end(); ++it)
            if (!known.count(it.key())) Fail(where, fmt::format("unknown key \"{}\"", it.key()));
    }

    float Number(const json& v, const std::string& where) const {
        if (!v.is_number()) Fail(where, "must be a number");
        double d = v.get<double>();
        // Checked as a double, before narrowing to float, and limited to ten million either way.
        if (!std::isfinite(d) || std::abs(d) > 1e7) Fail(where, "is out of range");
        return static_cast<float>(d);
    }

    float Time(const json& v, const std::string& where, float duration) const {
        float t = Number(v, where);
        // The slack forgives rounding at the end of the clip: 1.00005 passes in a one second clip.
        // The time is returned as written, not clamped.
        if (t < 0 || t > duration + 1e-4f)
            Fail(where, fmt::format("time {} lies outside 0..{}", t, duration));
        return t;
    }

    // [time, values...] rows in rising time order.
    std::vector<ClipKey> Keys(const json& rows, const std::string& where, float duration, int kind) const {
        // An absent channel is simply left out of the file, so a list that is present must hold at
        // least one key.
        if (!rows.is_array() || rows.empty()) Fail(where, "must be a non-empty list of keys");
        std::vector<ClipKey> keys;
        for (size_t i = 0; i < rows.size(); ++i) {
            const json& row = rows[i];
            // Positions in messages count from 1, as an author counts rows in the file.
            std::string at = fmt::format("{} key {}", where, i + 1);
            if (!row.is_array() || row.empty()) Fail(at, "must be a list starting with the time");
            ClipKey k;
            k.time = Time(row[0], at, duration);
            // The kind fixes the row's shape and the ClipKey field it fills: 1 and 2 write v, 3
            // writes sprite, 4 writes on.
            switch (kind) {
                case 2:  // x, y
                    // A scale row may give one factor for both axes: [0.5, 2] means x and y are
                    // both 2. It is recognised by the end of the where text, so the wording Parse
                    // passes for scale matters here.
                    if (row.size() == 2 && where.ends_with("scale")) {
                        k.v[0] = k.v[1] = Number(row[1], at);
                        break;
                    }
                    if (row.size() != 3) Fail(at, "must be [time, x, y]");
                    k.v[0] = Number(row[1], at);
                    k.v[1] = Number(row[2], at);
                    break;
                case 1:  // one value
                    if (row.size() != 2) Fail(at, "must be [time, value]");
                    k.v[0] = Number(row[1], at);
                    break;
                case 3:  // sprite
                    if (row.size() != 2 || !row[1].is_string()) Fail(at, "must be [time, \"sprite name\"]");
                    k.sprite = row[1].get<std::string>();
                    break;
                case 4:  // active
                    if (row.size() != 2 || !row[1].is_boolean()) Fail(at, "must be [time, true or false]");
                    k.on = row[1].get<bool>();
                    break;
            }
            // Equal times are allowed and make a jump. With values 5 and then 9 both at time 1,
            // Sample gives 5 at exactly 1 and blends on from 9 just after it, while Step takes the
            // later key.
            if (!keys.empty() && k.time < keys.back().time) Fail(at, "keys must be in time order");
            keys.push_back(std::move(k));
        }
        return keys;
    }

    std::shared_ptr<AnimationClip> Parse(std::string_view text, const std::string& name) const {
        json j;
        try {
            j = json::parse(text);
        } catch (const json::parse_error& e) {
            Fail(fmt::format("byte {}", e.byte), std::string("not valid JSON: ") + e.what());
        } catch (const json::exception& e) {
            // Valid syntax the reader cannot hold, such as a number beyond a double's range.
            Fail("", std::string("not valid JSON: ") + e.what());
        }
        AllowOnly(j, "clip", {"name", "duration", "loop", "fps", "tracks", "events", "skins"});
        auto clip = std::make_shared<AnimationClip>();
        clip->name = name;
        clip->file = file_;
        if (j.contains("name")) {
            if (!j["name"].is_string() || j["name"].get<std::string>() != name)
                Fail("name", fmt::format("must be the file's name \"{}\"", name));
        }
        if (!j.contains("duration")) Fail("clip", "needs a \"duration\" in seconds");
        clip->duration = Number(j["duration"], "duration");
        if (clip->duration < 0 || clip->duration > 3600)
            Fail("duration", "must be between 0 and 3600 seconds");
        if (j.contains("loop")) {
            if (!j["loop"].is_boolean()) Fail("loop", "must be true or false");
            clip->loop = j["loop"].get<bool>();
        }
        if (j.contains("fps")) {
            clip->fps = Number(j["fps"], "fps");
            if (clip->fps < 1 || clip->fps > 240) Fail("fps", "must be between 1 and 240 poses a second");
        }
        if (j.contains("tracks")) {
            const json& tracks = j["tracks"];
            if (!tracks.is_array()) Fail("tracks", "must be a list");
            std::set<std::string> parts;
            for (size_t i = 0; i < tracks.size(); ++i) {
                const json& t = tracks[i];
                std::string where = fmt::format("track {}", i + 1);
                AllowOnly(t, where,
                          {"part", "ease", "position", "scale", "rotation", "alpha", "sprite", "active"});
                ClipTrack track;
                if (t.contains("part")) {
                    if (!t["part"].is_string()) Fail(where, "\"part\" must be a path text");
                    track.part = t["part"].get<std::string>();
                }
                where = fmt::format("track \"{}\"", track.part);
                if (!parts.insert(track.part).second) Fail(where, "the part has two tracks");
                if (t.contains("ease")) {
                    bool found = false;
                    for (const EaseName& e : kEases) {
                        if (t["ease"].is_string() && t["ease"].get<std::string>() == e.name) {
                            track.ease = e.ease;
                            found = true;
                        }
                    }
                    if (!found) Fail(where, "unknown \"ease\"");
                }
                float d = clip->duration;
                if (t.contains("position")) track.position = Keys(t["position"], where + " position", d, 2);
                if (t.contains("scale")) track.scale = Keys(t["scale"], where + " scale", d, 2);
                if (t.contains("rotation")) track.rotation = Keys(t["rotation"], where + " rotation", d, 1);
                if (t.contains("alpha")) track.alpha = Keys(t["alpha"], where + " alpha", d, 1);
                if (t.contains("sprite")) track.sprite = Keys(t["sprite"], where + " sprite", d, 3);
                if (t.contains("active")) track.active = Keys(t["active"], where + " active", d, 4);
                clip->tracks.push_back(std::move(track));
            }
        }
        if (j.contains("events")) {
            const json& events = j["events"];
            if (!events.is_array()) Fail("events", "must be a list");
            for (size_t i = 0; i < events.size(); ++i) {
                std::string where = fmt::format("event {}", i + 1);
                AllowOnly(events[i], where, {"time", "name"});
                ClipEvent e;
                if (!events[i].contains("time") || !events[i].contains("name") ||
                    !events[i]["name"].is_string())
                    Fail(where, "needs a \"time\" and a \"name\"");
                e.time = Time(events[i]["time"], where, clip->duration);
                e.name = events[i]["name"].get<std::string>();
                clip->events.push_back(std::move(e));
            }
            std::stable_sort(clip->events.begin(), clip->events.end(),
                             [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
        }
        if (j.contains("skins")) {
            const json& skins = j["skins"];
            if (!skins.is_object()) Fail("skins", "must map skin names to {part: sprite}");
            for (auto it = skins.begin(); it != skins.end(); ++it) {
                std::string where = fmt::format("skin \"{}\"", it.key());
                if (!it->is_object()) Fail(where, "must map part paths to sprite names");
                auto& skin = clip->skins[it.key()];
                for (auto p = it->begin(); p != it->end(); ++p) {
                    if (!p->is_string()) Fail(where, fmt::format("part \"{}\" needs a sprite name", p.key()));
                    skin[p.key()] = p->get<std::string>();
                }
            }
        }
        return clip;
    }

private:
    // Held by reference, so the string must outlive the parser; AnimationClip::Parse uses the
    // parser only as a temporary.
    const std::string& file_;
};

}  // namespace

std::shared_ptr<const AnimationClip> AnimationClip::Parse(std::string_view json, const std::string& file,
                                                          const std::string& name) {
    return ClipParser(file).Parse(json, name);
}

std::shared_ptr<const AnimationClip> AnimationClip::Load(const std::filesystem::path& file) {
    // Binary mode leaves line endings untouched, so the byte offsets in parse errors match the
    // file.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::ostringstream buf;
    buf << in.rdbuf();
    // The clip's name is the file name without its last extension: walk.json becomes walk.
    return Parse(buf.str(), file.string(), file.stem().string());
}

// Holds the first value before the first key and the last value after the last. One-value channels
// such as rotation use only the x of the result.
Vector2 AnimationClip::Sample(const std::vector<ClipKey>& keys, float t, tween::Ease ease) {
    if (keys.empty()) return {};
    if (t <= keys.front().time) return {keys.front().v[0], keys.front().v[1]};
    for (size_t i = 1; i < keys.size(); ++i) {
        const ClipKey& b = keys[i];
        if (t > b.time) continue;
        const ClipKey& a = keys[i - 1];
        float span = b.time - a.time;
        // With keys 0 at time 0 and 10 at time 2, a linear ease at 0.5 gives p = 0.25 and the
        // value 2.5. The result is not clamped, so an overshooting ease carries the value past the
        // key. A zero span takes b's value instead of dividing by zero.
        float p = span > 0 ? tween::Evaluate(ease, (t - a.time) / span) : 1;
        return {a.v[0] + (b.v[0] - a.v[0]) * p, a.v[1] + (b.v[1] - a.v[1]) * p};
    }
    return {keys.back().v[0], keys.back().v[1]};
}

// Returns the last key at or before t, or null if t lies before the first key or there are none.
// The slack lets 0.49995 already reach a key at 0.5. The result points into keys and is valid only
// while that vector is unchanged.
const ClipKey* AnimationClip::Step(const std::vector<ClipKey>& keys, float t) {
    const ClipKey* at = nullptr;
    for (const ClipKey& k : keys) {
        if (k.time > t + 1e-4f) break;
        at = &k;
    }
    return at;
}

// ---- library ----

ClipLibrary& ClipLibrary::Main() {
    static ClipLibrary library(AssetStore::Main());
    return library;
}

ClipLibrary::ClipLibrary(AssetStore& store)
    : cache_(store, AssetKind::Clip, [](const std::filesystem::path& p) { return AnimationClip::Load(p); }) {}

void ClipLibrary::Clear() {
    cache_.Clear();
}

// Null when the cache has no asset for the name. The raw pointer carries no ownership, so the clip
// lives only as long as something else holds it.
const AnimationClip* ClipLibrary::Find(std::string_view name) const {
    return cache_.Get(name).asset.get();
}

std::vector<std::string> ClipLibrary::CheckAll() const {
    std::vector<std::string> problems;
    // Indexed first, so that All has the store's clips to list.
    cache_.store().EnsureIndexed();
    for (const AssetEntry* entry : cache_.store().All(AssetKind::Clip)) {
        // Loads each clip through the same cache as Find. A slot without an asset carries the
        // reason in error, so an empty result means every listed clip loaded.
        const auto& slot = cache_.Get(entry->name);
        if (!slot.asset) problems.push_back(slot.error);
    }
    return problems;
}

}  // namespace engine

namespace engine {
namespace {
// Time from t to the next key of a curve (large when none is left); 0 when a number curve is
// between two keys of different values, where every moment shows something new.
float NextKey(const std::vector<ClipKey>& keys, float t, bool numbers) {
    t += 1e-4f;  // a key this close is already in force (see Step)
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const ClipKey& k) { return time < k.time; });
    if (next == keys.end()) return 1e9f;
    if (numbers && next != keys.begin()) {
        const ClipKey& before = *(next - 1);
        if (before.v[0] != next->v[0] || before.v[1] != next->v[1]) return 0;
    }
    return next->time - t;
}
}  // namespace

float AnimationClip::PoseTime(float t) const {
    if (fps <= 0 || t >= duration) return t;
    // A hair of slack: a time that lands on a step by adding frame times is that step.
    return std::floor(t * fps + 1e-3f) / fps;
}

float AnimationClip::TimeToNextChange(float t) const {
    float best = std::max(0.0f, duration - t);
    if (fps > 0) {
        // Stepped: the next pose is at the next step, whatever the curves do in between.
        const float next = std::min(duration, (std::floor(t * fps + 1e-3f) + 1) / fps);
        best = std::min(best, std::max(0.0f, next - t));
        for (const ClipEvent& e : events)
            if (e.time > t) best = std::min(best, e.time - t);
        for (const ClipTrack& c : tracks) {
            best = std::min(best, NextKey(c.sprite, t, false));
            best = std::min(best, NextKey(c.active, t, false));
        }
        return best;
    }
    for (const ClipEvent& e : events)
        if (e.time > t) best = std::min(best, e.time - t);
    for (const ClipTrack& c : tracks) {
        for (const auto* curve : {&c.position, &c.scale, &c.rotation, &c.alpha})
            best = std::min(best, NextKey(*curve, t, true));
        best = std::min(best, NextKey(c.sprite, t, false));
        best = std::min(best, NextKey(c.active, t, false));
        if (best <= 0) return 0;
    }
    return best;
}

}  // namespace engine
