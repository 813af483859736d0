/*
 * Stands between the game and the platform SDK backend: start-up, login, reward videos, gift codes
 * and event reports. Init registers listeners that pass backend results on to this object's
 * events, and login then fetches the reward video and hooks its callbacks. A reward request is
 * held in playAdSuccessAc and rewardPending_ until the success or failure callback ends it.
 * Reports are JSON templates filled with escaped values and passed through Report. The backend may
 * be null, in which case reports are only logged and rewards are paid without a video.
 */
#include "sdk/SDKMgr.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <initializer_list>
#include <limits>
#include <string_view>

#include "base/Log.h"
#include "core/GameRoot.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "engine/Application.h"
#include "engine/Time.h"
#include "sdk/NativeAD.h"
#include "services/AudioMgr.h"

namespace {
// A placeholder's value as it goes into a template: text escaped for the inside of a JSON string
// (bad UTF-8 replaced), numbers as digits.
struct Value {
    std::string text;
    Value(const std::string& s) {  // NOLINT: texts and numbers both convert
        // dump returns the text with its surrounding quotes, which the next line cuts off because
        // the templates bring their own: say "hi" turns into say \"hi\".
        text = nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        text = text.substr(1, text.size() - 2);
    }
    Value(const char* s) : Value(std::string(s)) {}  // NOLINT
    Value(int32_t n) : text(std::to_string(n)) {}    // NOLINT
};

// Replaces "para1", "para2", "para3" in one pass from left to right, so a value that itself contains
// a placeholder's name is never replaced again.
std::string Fill(std::string_view tmpl, std::initializer_list<Value> values) {
    std::string out;
    out.reserve(tmpl.size() + 64);
    for (size_t i = 0; i < tmpl.size();) {
        if (tmpl.compare(i, 4, "para") == 0 && i + 4 < tmpl.size()) {
            // The digit after "para" picks the value, counted from 1: '2' gives k = 1, the second
            // one. A number beyond the values given fails the check below, and the text is copied
            // unchanged.
            const size_t k = static_cast<size_t>(tmpl[i + 4] - '1');
            if (tmpl[i + 4] >= '1' && k < values.size()) {
                out += values.begin()[k].text;
                i += 5;
                continue;
            }
        }
        out += tmpl[i++];
    }
    return out;
}

// This template and the next two hold no placeholder and are sent as they stand. In the others a
// placeholder without quotes around it must be given a number, or the result is not valid JSON.
constexpr std::string_view kInit = R"({"initid": 1,"initname": "string","initresult": 0})";
constexpr std::string_view kLogin = R"({"username": "string"})";
constexpr std::string_view kLogout = R"({"onlinetime": 1})";
constexpr std::string_view kGuide = R"({"guideid": para1, "guidedesc": "para2"})";
constexpr std::string_view kAdButton =
    R"({ "ad_type": "激励视频", "ad_position": "para1", "ad_position_type": "para2", "rit_id": "102106999"})";
constexpr std::string_view kUserAdButton =
    R"({ "ad_type": "激励视频", "ad_position": "para1", "ad_position_type": "para2"})";
constexpr std::string_view kAdShow =
    R"({"ad_type": "激励视频", "ad_position": "para1", "ad_position_type": "para2", "rit_id": "102106999", "rit_scene": "0", "rit_scene_describe": "para3" })";
constexpr std::string_view kAdShowEnd =
    R"({"ad_type": "激励视频", "ad_position": "para1", "ad_position_type": "para2", "rit_id": "102106999", "result": "para3" })";
constexpr std::string_view kMainTask = R"({ "taskid": "para1", "taskdesd": "para2"})";
constexpr std::string_view kDailyTask = R"({ "dataskid": "para1", "dataskname": "para2"})";
constexpr std::string_view kLine = R"({ "liname": "para1", "linlev": para2})";
constexpr std::string_view kTec = R"({ "tecname": "para1"})";
constexpr std::string_view kCartoon = R"({ "gamebegin_cartoon":para1})";
constexpr std::string_view kStaffStar = R"({ "name": "para1", "max_star": para2})";
constexpr std::string_view kStaffLevel = R"({ "staname": "para1", "max_lev": para2})";
constexpr std::string_view kFuncButton = R"({ "rec_type": para1})";
constexpr std::string_view kRecruit = R"({ "rec_type": "para1"})";
constexpr std::string_view kOrder = R"({"finish": "para1"})";
constexpr std::string_view kRandomEvent = R"({ "showname": "para1" })";
constexpr std::string_view kSceneMap = R"({ "sceneid": para1, "sceneresult": "0", "scenepoint": 1 })";
constexpr std::string_view kDecorate = R"({ "decname": "para1", "declev": para2})";

// Null until there is a game root with loaded data, so callers test the result before counting or
// saving.
LocalData* Record() {
    if (!GameRoot::Exists()) return nullptr;
    GameRoot* root = GameRoot::Instance();
    return root->data ? &root->localData() : nullptr;
}

// Returns a copy. Without a game root the defaults of ConfigMgr decide.
ConfigMgr Config() {
    return GameRoot::Exists() ? GameRoot::Instance()->configMgr : ConfigMgr{};
}

// Stops at 2147483647, since going past it would be signed overflow, which is undefined in C++.
void AddOne(int32_t& counter) {
    if (counter < std::numeric_limits<int32_t>::max()) counter += 1;
}
}  // namespace

void SDKMgr::ShowTips(const std::string& text) const {
    Notices::Get().tip(text);
}

// Does nothing while no record is loaded, so callers need no check of their own.
void SDKMgr::SaveRecord() const {
    if (Record()) GameRoot::Instance()->SaveData();
}

void SDKMgr::Awake() {
    MonoSingleton<SDKMgr>::Awake();
    // PlayRewardAd measures its pacing gap from this time, so it needs a value before the first
    // request.
    adLastShowTime = NumberUtil::LongAgo();
    backend_ = SdkBackend::Create();
}

void SDKMgr::Update() {
    if (backend_) backend_->Update(engine::Time::deltaTime);
}

void SDKMgr::Init() {
    if (initDone_) {
        Log::Print("SDK 已初始化");
        return;
    }
    // Set before the work starts, so a second call returns early even if the backend's start
    // fails.
    initDone_ = true;
    // This engine has no analytics, device statistics or performance reporting of its own to switch off.
    engine::Handle<SDKMgr> self(this);
    // The callbacks below may arrive after this object is gone, so they hold a handle and test it
    // before use instead of capturing this.
    if (backend_) {
        SdkRegulationListener regulation;
        regulation.playMustStop = [self] {
            if (self) self->OnPlayMustStop();
        };
        regulation.realNameSuccess = [self](bool adult, const std::string& info) {
            if (self) self->onRealNameSuccess.Invoke(adult, info);
        };
        regulation.realNameFail = [self](int code, const std::string& message) {
            if (self) self->onRealNameFail.Invoke(code, message);
        };
        // Registered before StartCore, so that nothing the start raises can come before the
        // listener.
        backend_->SetRegulationListener(std::move(regulation));
        backend_->StartCore(
            [](const SdkCoreIds& ids) {
                Log::Print(fmt::format("SDK 初始化成功 did = {}, iid = {}, ssid = {}, uuid = {}",
                                       ids.deviceId, ids.installId, ids.ssId, ids.userUniqueId));
            },
            [self](int code, const std::string& message) {
                Log::PrintErr(fmt::format("Init Fail errCode = {0}, errMessage = {1}", code, message));
                if (self) self->InitFail();
            });
    }
    Report("kivaro_game_init", std::string(kInit));
    adLastShowTime = NumberUtil::LongAgo();
    if (backend_) {
        // The backend reports login, account switch and visitor binding through the same two
        // callbacks, and the mode decides which event is raised. The listener is set only here, so
        // Init has to run before login for the results to reach those events.
        SdkAccountListener account;
        account.loginSuccess = [self](const SdkLoginUser& user, SdkLoginMode mode) {
            if (!self) return;
            if (mode == SdkLoginMode::Switch)
                self->onSwitchAccountSuccess.Invoke(user);
            else if (mode == SdkLoginMode::Bind)
                self->onVisitorBindSuccess.Invoke(user);
            else
                self->onLoginSuccess.Invoke(user);
        };
        account.loginFail = [self](int code, const std::string& message, SdkLoginMode mode) {
            if (!self) return;
            if (mode == SdkLoginMode::Switch)
                self->onSwitchAccountFail.Invoke(code, message);
            else if (mode == SdkLoginMode::Bind)
                self->onVisitorBindFail.Invoke(code, message);
            else
                self->onLoginFail.Invoke(code, message);
        };
        account.loginBoxShown = [self] {
            if (self) self->onLoginBoxPop.Invoke();
        };
        backend_->SetAccountListener(std::move(account));
    }
}

// Listeners are told first, then the record is saved, and quitting comes last.
void SDKMgr::OnPlayMustStop() {
    onAntiAddictionCallback.Invoke();
    // The player is sent away now: nothing of the last seconds may be lost.
    if (Record()) GameRoot::Instance()->SaveNow();
    Log::Print("防沉迷：游戏时间已到，退出");
    engine::Application::Quit();
}

// starPanel is an optional hook for telling the player. Without one the failure is only logged.
void SDKMgr::InitFail() {
    if (starPanel)
        starPanel();
    else
        Log::PrintErr("无网络提示：没有开始界面");
}

// Returns without a result; success or failure arrives through the account listener set in Init.
void SDKMgr::NormalLogin() {
    if (backend_) backend_->NormalLogin();
}

void SDKMgr::login() {
    if (loginDone_) {
        Log::Print("SDK 已登录");
        return;
    }
    // Set before the login begins, so repeated calls neither log in again nor hook the video
    // callbacks twice.
    loginDone_ = true;
    NormalLogin();
    // Stays null without a backend, and PlayRewardAd then pays the reward directly.
    rewardAd = backend_ ? backend_->RewardVideo() : nullptr;
    if (rewardAd) {
        engine::Handle<SDKMgr> self(this);
        // Both callbacks are in place before Load, so an early result is not missed.
        rewardAd->onCompleted = [self] {
            if (self) self->PlayRewardSuccessCallBack();
        };
        rewardAd->onFailed = [self] {
            if (self) self->PlayRewardFailCallBack();
        };
        rewardAd->Load();
    }
    if (Config().nativeAd) NativeAD::Instance()->LoadNativeAd();
    // Reported once the login has been requested, without waiting for its outcome.
    Report("kivaro_game_login", std::string(kLogin));
}

void SDKMgr::logout() {
    Report("kivaro_game_logout", std::string(kLogout));
}

// Runs ac once a reward video has been completed, or at once when there is no video object or the
// configuration turns ads off. The reports use adPos and adPosType, so adBtnClick should be called
// first to set them.
void SDKMgr::PlayRewardAd(Action ac) {
    const int64_t now = NumberUtil::GetCurTimeSeconds();
    int64_t gap = 0;
    // A gap below zero means the clock was set back since the last video: long enough, not "just now".
    const bool overflow = __builtin_sub_overflow(now, adLastShowTime, &gap);
    // A gap of exactly kAdPacingSeconds passes and one second less is refused. An overflowing
    // subtraction counts as long enough. The refusal comes before any state changes, so a request
    // already waiting keeps its action.
    if (!overflow && gap >= 0 && gap < kAdPacingSeconds) {
        ShowTips("广告加载中，请稍后");
        return;
    }
    // There is room for one request only: a new one replaces the action of one still waiting.
    playAdSuccessAc = std::move(ac);
    rewardPending_ = true;
    // Counted before anything below can complete the request and save.
    if (LocalData* d = Record()) AddOne(d->adTimes);
    if (rewardAd && Config().needAd) {
        // Only a video that is ready restarts the pacing time and is reported as shown. Otherwise
        // adLastShowTime stays as it was, so this attempt does not hold back the next.
        if (rewardAd->IsReady()) {
            adLastShowTime = now;
            adShow(adPos, adPosType);
        }
        // Saves the raised adTimes before the video takes over. The other branch needs no save
        // here, as the success callback ends with one.
        SaveRecord();
        rewardAd->Show();
    } else {
        PlayRewardSuccessCallBack();
    }
}

void SDKMgr::PlayRewardSuccessCallBack() {
    if (!rewardPending_) {
        // A second success for one video (or one nobody asked for) pays nothing.
        Log::PrintErr("激励视频成功回调：没有等待中的请求");
        return;
    }
    // Taken before it runs: a success arriving while it runs finds nothing to pay.
    rewardPending_ = false;
    // Moved to a local and the member cleared before the call, because ac may itself start a new
    // request through PlayRewardAd; clearing afterwards would wipe that request's action.
    Action ac = std::move(playAdSuccessAc);
    playAdSuccessAc = nullptr;
    AudioMgr::Instance()->SetPaused(false);
    if (ac) ac();
    adShowEnd(adPos, adPosType, "成功");
    // todayAdTimes counts rewards paid, while adTimes was raised when the video was requested, so
    // a failed video counts only in the latter.
    if (LocalData* d = Record()) AddOne(d->todayAdTimes);
    onRewardAdWatched.Invoke();
    // Comes last, so the save follows the reward, the counter and the listeners.
    SaveRecord();
}

void SDKMgr::PlayRewardFailCallBack() {
    Log::Print("播放广告失败的回调走了，再看看？");
    // The request is over: a late success for it must not pay.
    rewardPending_ = false;
    // Also releases whatever the action had captured.
    playAdSuccessAc = nullptr;
    AudioMgr::Instance()->SetPaused(false);
    adShowEnd(adPos, adPosType, "失败");
}

namespace {
// A failure of the gift-code service: logged, then handed to whoever asked.
SdkFail LoggedFailure(const char* what, SDKMgr::Failure onFail) {
    return [what, onFail = std::move(onFail)](int errCode, const std::string& message) {
        Log::Print(fmt::format("{} {} {}", what, errCode, message));
        if (onFail) onFail(errCode, message);
    };
}
}  // namespace

// Only inquires about the code and hands the package JSON to onPackage; confirming it is the
// separate step confirmCode. Without a backend onFail is called with -1 before this returns.
void SDKMgr::Redeem(const std::string& code, std::function<void(const std::string& packageJson)> onPackage,
                    Failure onFail) {
    SdkFail fail = LoggedFailure("兑换码查询失败", std::move(onFail));
    if (!backend_) return fail(-1, "no redemption service");
    backend_->InquireCode(
        code,
        [onPackage](const std::string& json) {
            if (onPackage) onPackage(json);
        },
        std::move(fail));
}

void SDKMgr::confirmCode(const std::string& code, Action callBack, Failure onFail) {
    SdkFail fail = LoggedFailure("兑换码确认失败", std::move(onFail));
    if (!backend_) return fail(-1, "no redemption service");
    // The service's answer text is dropped, as callBack needs only to know that the confirmation
    // succeeded.
    backend_->ConfirmCode(
        code,
        [callBack](const std::string&) {
            if (callBack) callBack();
        },
        std::move(fail));
}

void SDKMgr::PrivacyBtnClick() {
    if (backend_)
        backend_->OpenPrivacyWindow();
    else
        Log::Print("隐私设置不可用");
}

// The common exit for events. The log line is written even without a backend, which makes it the
// place to check a filled template.
void SDKMgr::Report(const std::string& eventName, const std::string& params) {
    Log::Print("埋点 " + eventName + " " + params);
    if (backend_) backend_->SendEvent(eventName, params);
}

// The braces turn numbers and texts into Value, in placeholder order: guide(3, "Tap") sends
// {"guideid": 3, "guidedesc": "Tap"}.
void SDKMgr::guide(int32_t guideId, const std::string& desc) {
    Report("kivaro_game_guide", Fill(kGuide, {guideId, desc}));
}

// Leaves adPos and adPosType alone, so a button that merely appears does not change where a
// running video is reported.
void SDKMgr::adBtnShow(const std::string& pos, const std::string& posType) {
    Report("kivaro_game_button_show", Fill(kAdButton, {pos, posType}));
}

void SDKMgr::adBtnClick(const std::string& pos, const std::string& posType) {
    // Kept for the show and end reports of the video this click leads to, which are sent later
    // without the caller naming the position again.
    adPos = pos;
    adPosType = posType;
    Report("kivaro_game_button_click", Fill(kAdButton, {pos, posType}));
}

// The caller chooses the event name here, and the template is the one without rit_id.
void SDKMgr::userAdBtnShow(const std::string& adParamName, const std::string& pos,
                           const std::string& posType) {
    Report(adParamName, Fill(kUserAdButton, {pos, posType}));
}

void SDKMgr::adShow(const std::string& pos, const std::string& posType) {
    // The position is passed twice, since it also fills para3, the scene description.
    Report("kivaro_game_show", Fill(kAdShow, {pos, posType, pos}));
}

void SDKMgr::adShowEnd(const std::string& pos, const std::string& posType, const std::string& result) {
    Report("kivaro_game_show_end", Fill(kAdShowEnd, {pos, posType, result}));
}

// The template quotes the id, so a task number 12 is sent as the text "12".
void SDKMgr::mainTask(int32_t mainTaskId, const std::string& mainTaskDesc) {
    Report("kivaro_game_task", Fill(kMainTask, {mainTaskId, mainTaskDesc}));
}

void SDKMgr::dailyTask(int32_t taskId, const std::string& desc) {
    Report("kivaro_game_datask", Fill(kDailyTask, {taskId, desc}));
}

// The name is escaped inside quotes while the level stays a bare number: ("A", 3) gives "liname":
// "A", "linlev": 3.
void SDKMgr::upCreatLine(const std::string& name, int32_t level) {
    Report("kivaro_game_line", Fill(kLine, {name, level}));
}

void SDKMgr::unlockSkill(const std::string& name) {
    Report("kivaro_game_tec", Fill(kTec, {name}));
}

void SDKMgr::carToon(int32_t index) {
    Report("kivaro_game_gamebegin_cartoon", Fill(kCartoon, {index}));
}

void SDKMgr::upWorkStar(const std::string& name, int32_t star) {
    Report("kivaro_game_staffstar", Fill(kStaffStar, {name, star}));
}

void SDKMgr::upWorkerLevel(const std::string& name, int32_t level) {
    Report("kivaro_game_stafflev", Fill(kStaffLevel, {name, level}));
}

void SDKMgr::FuncBtnClick(const std::string& funcName) {
    // The button is told apart by the event name alone ("Shop" gives Button_in_Shop), as rec_type
    // is always 1. funcName joins that name directly, without the escaping Fill gives to values.
    Report("Button_in_" + funcName, Fill(kFuncButton, {1}));
}

// Shares the key rec_type with FuncBtnClick, but here the number is sent as quoted text.
void SDKMgr::recuiteWorker(int32_t rType) {
    Report("kivaro_game_staffrec", Fill(kRecruit, {rType}));
}

void SDKMgr::order(int32_t order) {
    Report("kivaro_game_orderform", Fill(kOrder, {order}));
}

void SDKMgr::randomEventShow(const std::string& eventName) {
    Report("kivaro_game_random_show", Fill(kRandomEvent, {eventName}));
}

// Sends the same body as randomEventShow; only the event name marks the end.
void SDKMgr::randomEventOver(const std::string& eventName) {
    Report("kivaro_game_random_end", Fill(kRandomEvent, {eventName}));
}

// Only the map id varies; sceneresult and scenepoint are fixed in the template.
void SDKMgr::unlockNewMap(int32_t mapId) {
    Report("kivaro_game_scenemap", Fill(kSceneMap, {mapId}));
}

void SDKMgr::relaxUp(const std::string& relaxName, int32_t level) {
    Report("kivaro_game_decorate", Fill(kDecorate, {relaxName, level}));
}
