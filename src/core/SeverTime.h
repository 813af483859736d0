#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "core/ConfigMgr.h"
#include "core/DateTime.h"
#include "base/MonoSingleton.h"

namespace engine {
class WebRequest;
struct WebResponse;
}  // namespace engine

// Where the server time comes from. The game root's developer settings decide the mode when a root
// exists; the address has no default, and without one the device clock stands in.
struct SeverTimeSettings {
    TimeType timeType = TimeType::Local;
    std::string address;
};

// A clock independent of the device: asks a web server for the time once (its Date header) and then
// counts whole seconds itself. Used only by the daily timed tasks; game rules read the device clock.
class SeverTime : public MonoSingleton<SeverTime> {
public:
    static inline SeverTimeSettings settings;

    bool isSuccess = false;
    DateTime currTime;
    int64_t curTimeSecond = 0;  // whole seconds since 0001-01-01 00:00
    float timer = 0;
    std::shared_ptr<engine::WebRequest> mGetSever;

    DateTime CurrTime() const;
    void getServerTime();
    // An HTTP date ("Thu, 17 Dec 2026 08:00:00 GMT", or with an offset such as +0800) as local time;
    // the device's local time when it does not parse.
    static DateTime GMT2Local(std::string_view text);

    TimeType timeType() const { return timeType_; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnResponse(const engine::WebResponse& response);
    void StartCounting(DateTime time);
    TimeType timeType_ = TimeType::Local;
    std::string address_;
};
