#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "engine/Math.h"
#include "engine/Random.h"

namespace engine {
class GameObject;
}

// Number, countdown and time-stamp helpers used all over the game. A time stamp is whole seconds
// since 1970-01-01 00:00:00 UTC.
class NumberUtil {
public:
    static const std::array<const char*, 12> unitList;

    // Short display of an amount: 1234567 -> "1.2M".
    static std::string Numdispose(int64_t num, int digit);
    // The game's one way of writing a count of something: the multiplier sign and the short
    // display, "×9", "×1.5K".
    static std::string Times(int64_t num);
    // A share as a percentage with at most two decimals and no trailing zeros: 0.125 -> "12.5%",
    // 0.12 -> "12%", 0.0025 -> "0.25%".
    static std::string Percent(double fraction);
    // A level: "Lv.3"; with a name, the name first and a space before it: "足浴 Lv.3".
    static std::string Level(int32_t level, const std::string& name = {});
    // "MM:SS" (minutes grow to three digits from 6000 s).
    static std::string UpdateTime(int32_t seconds);
    // "HH:MM:SS".
    static std::string UpdateTimeHour(int64_t seconds);

    // Each element inserted at a random position of the growing result; the first `count` returned.
    template <class T>
    static std::vector<T> RandomSortList(const std::vector<T>& list, size_t count) {
        std::vector<T> result;
        result.reserve(list.size());
        for (const T& item : list) {
            int pos = engine::Random::Range(0, static_cast<int>(result.size()) + 1);
            result.insert(result.begin() + pos, item);
        }
        if (count < result.size()) result.resize(count);
        return result;
    }

    static int64_t ConvertDataTimeLong(const DateTime& time);
    // Local date-time of a time stamp, using the zone offset in force at that moment.
    static DateTime ConvertLongtoDataTime(int64_t timeStamp);
    static int64_t GetCurTimeSeconds();
    static bool IsSameDay(const DateTime& a, const DateTime& b);

    // The time stamp the game uses for "long ago": 2022-01-01 00:00 local time.
    static int64_t LongAgo();

    // Seconds since a stored stamp, never negative: a stamp later than now (the clock was set back,
    // or an edited save) counts as now, so nothing measured from it waits longer than its own length.
    static int64_t SecondsSince(int64_t stamp);
    // Seconds left of a period of `duration` seconds that began at `stamp`, between 0 and `duration`.
    static int64_t SecondsLeft(int64_t stamp, int64_t duration);

    // Position of a scene object on the canvas named "Canvas" (x, y from the centre, z = 0).
    // Defined next to the engine's world-to-canvas projection, which lives with the canvas layer.
    static engine::Vector3 GetScreenPosition(const engine::GameObject& obj);
};
