#include "core/ClockStamps.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "base/Log.h"
#include "core/GameRules.h"
#include "engine/PlayerPrefs.h"
#include "save/DataObject.h"
#include "save/LocalData.h"

using engine::PlayerPrefs;

namespace {
std::optional<int64_t> ParseStamp(const std::string& text) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<int64_t> StoredStamp(const std::string& key) {
    return ParseStamp(PlayerPrefs::GetString(key, ""));
}
bool Clamp(int64_t& stamp, int64_t now) {
    const int64_t before = stamp;
    if (stamp > now) stamp = now;
    if (stamp < 0) stamp = 0;
    return stamp != before;
}
}  // namespace

int ClockStamps::BringIntoRange(LocalData& r, int64_t now) {
    // Play went on behind a clock set back: its stamps are early by as much as the clock went back.
    if (r.lastOfflineTime > now) {
        const int64_t behind = StoredStamp(DataObject::ClockBackBy).value_or(0);
        int64_t by = 0;
        if (__builtin_add_overflow(behind, r.lastOfflineTime - now, &by)) by = INT64_MAX;
        const int64_t latest =
            std::max(StoredStamp(DataObject::LatestPlayTime).value_or(r.lastOfflineTime), r.lastOfflineTime);
        PlayerPrefs::SetString(DataObject::LatestPlayTime, std::to_string(latest));
        PlayerPrefs::SetString(DataObject::ClockBackBy, std::to_string(by));
    } else if (const auto latest = StoredStamp(DataObject::LatestPlayTime);
               latest && r.lastOfflineTime >= *latest) {
        // Play has gone past the latest second before the clock went back: nothing is early any more.
        PlayerPrefs::DeleteKey(DataObject::LatestPlayTime);
        PlayerPrefs::DeleteKey(DataObject::ClockBackBy);
    }

    int moved = 0;
    for (int64_t* stamp :
         {&r.lastOrderOverTime, &r.lastLoginTime, &r.lastShop_goldGetTime, &r.lastShop_diamondGetTime,
          &r.lastShop_refreshTime, &r.lastOfflineTime, &r.lastAutoGetStartTime, &r.lastSuperAddSpeedStarTime,
          &r.lastQuickCreatStarTime, &r.lastDafengshouStarTime, &r.gameEventlastTriggerTime,
          &r.lastSingleDrawCardTime, &r.outFoodOrderCreatTime, &r.outFoodOrderOverTime})
        moved += Clamp(*stamp, now);
    // The sign-in's stamp is the date of a claim, not the start of a cool-down: moved to now it would
    // open the next day's card early once the clock returns. Only a stamp before 1970 comes up.
    if (r.lastSignTime < 0) {
        r.lastSignTime = 0;
        ++moved;
    }
    for (int64_t& stamp : r.bossOrderOverTime) moved += Clamp(stamp, now);
    for (CreatingObjState& line : r.creatingStateList)
        for (auto& [seat, state] : line.seatsDic) moved += Clamp(state.startTime, now);

    std::vector<std::string> keys = {DataObject::ZhuanpanCdTime, DataObject::EventBathTime,
                                     DataObject::EventCreatTime};
    for (int i = 0; i < GameRules::kMasterChefSlots; ++i)
        keys.push_back(DataObject::MaxOrderCreatTime + std::to_string(i));
    for (const std::string& key : keys) {
        std::optional<int64_t> stamp = ParseStamp(PlayerPrefs::GetString(key, ""));
        if (!stamp || !Clamp(*stamp, now)) continue;
        PlayerPrefs::SetString(key, std::to_string(*stamp));
        ++moved;
    }
    if (moved > 0) Log::Print("时间戳超前于设备时钟，已调回当前时间: " + std::to_string(moved));
    return moved;
}

int64_t ClockStamps::RealAbsence(int64_t lastOffline, int64_t now) {
    int64_t from = lastOffline;
    // The last play was behind a clock set back, and the clock has returned: the absence runs from
    // the moment that play really ended, not from its early stamp.
    if (const auto by = StoredStamp(DataObject::ClockBackBy); by && *by > 0) {
        int64_t real = 0;
        if (!__builtin_add_overflow(lastOffline, *by, &real) && real <= now) from = real;
    }
    if (now <= from) return 0;
    int64_t gap = 0;
    if (__builtin_sub_overflow(now, from, &gap)) return INT64_MAX;
    return gap;
}
