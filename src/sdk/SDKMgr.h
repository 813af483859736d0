#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/MonoSingleton.h"
#include "engine/Signal.h"
#include "sdk/SdkBackend.h"

// The one door to the publisher SDK: start-up, login, the regulation hooks, rewarded videos, gift
// codes, the privacy window and every analytics event. The SDK itself sits behind SdkBackend.
class SDKMgr : public MonoSingleton<SDKMgr> {
public:
    using Action = std::function<void()>;

    // When the last rewarded video was shown.
    int64_t adLastShowTime = 0;
    // The start panel's no-network prompt (its only button quits); set by the start panel.
    Action starPanel;
    SdkRewardVideo* rewardAd = nullptr;
    Action playAdSuccessAc;
    // The last position reported by adBtnClick; the show and show-end events reuse it.
    std::string adPos, adPosType;

    // Scene hooks; the game itself adds no subscribers.
    engine::Signal<> onAntiAddictionCallback;
    engine::Signal<bool, const std::string&> onRealNameSuccess;
    engine::Signal<int, const std::string&> onRealNameFail;
    engine::Signal<const SdkLoginUser&> onLoginSuccess;
    engine::Signal<int, const std::string&> onLoginFail;
    engine::Signal<const SdkLoginUser&> onVisitorBindSuccess;
    engine::Signal<int, const std::string&> onVisitorBindFail;
    engine::Signal<const SdkLoginUser&> onSwitchAccountSuccess;
    engine::Signal<int, const std::string&> onSwitchAccountFail;
    engine::Signal<> onLoginBoxPop;
    // A rewarded video was watched to the end (or granted at once): the daily-task check and main
    // task type 12 listen here.
    engine::Signal<> onRewardAdWatched;

    static constexpr int64_t kAdPacingSeconds = 30;
    static constexpr const char* kRewardSlotId = "102106999";

    // Once, when the start panel is created.
    void Init();
    // Once, from the start button.
    void login();
    void NormalLogin();
    void logout();
    void InitFail();
    void RequireIDFA() {}
    void AddQGroup() {}

    // Runs `ac` once the video has been watched; with videos switched off (or no video component)
    // at once. Within 30 s of a shown video the request is refused with a tip.
    void PlayRewardAd(Action ac);
    void PlayRewardSuccessCallBack();
    void PlayRewardFailCallBack();
    // Whether a rewarded request is waiting for its video's outcome.
    bool rewardPending() const { return rewardPending_; }

    // Gift codes. The answers go back to the caller: the package as JSON text, or a failure.
    using Failure = std::function<void(int code, const std::string& message)>;
    void Redeem(const std::string& code, std::function<void(const std::string& packageJson)> onPackage,
                Failure onFail);
    void confirmCode(const std::string& code, Action callBack, Failure onFail);
    void PrivacyBtnClick();

    // Analytics.
    void guide(int32_t guideId, const std::string& desc);
    void adBtnShow(const std::string& pos, const std::string& posType);
    void adBtnClick(const std::string& pos, const std::string& posType);
    void userAdBtnShow(const std::string& adParamName, const std::string& pos, const std::string& posType);
    void adShow(const std::string& pos, const std::string& posType);
    void adShowEnd(const std::string& pos, const std::string& posType, const std::string& result);
    void mainTask(int32_t mainTaskId, const std::string& mainTaskDesc);
    void dailyTask(int32_t taskId, const std::string& desc);
    void upCreatLine(const std::string& name, int32_t level);
    void unlockSkill(const std::string& name);
    void carToon(int32_t index);
    void upWorkStar(const std::string& name, int32_t star);
    void upWorkerLevel(const std::string& name, int32_t level);
    void FuncBtnClick(const std::string& funcName);
    void recuiteWorker(int32_t rType);
    void order(int32_t order);
    void randomEventShow(const std::string& eventName);
    void randomEventOver(const std::string& eventName);
    void unlockNewMap(int32_t mapId);
    void relaxUp(const std::string& relaxName, int32_t level);

    // Sends one event to the sink.
    void Report(const std::string& eventName, const std::string& params);

    // Null when no backend is installed.
    SdkBackend* backend() const { return backend_.get(); }

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowTips(const std::string& text) const;
    void SaveRecord() const;
    void OnPlayMustStop();

    std::unique_ptr<SdkBackend> backend_;
    bool initDone_ = false;
    bool loginDone_ = false;
    bool rewardPending_ = false;
};
