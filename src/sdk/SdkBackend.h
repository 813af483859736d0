#pragma once
// What the game asks of the publisher's mobile SDK: core start-up, the analytics sink, account login,
// the real-name and play-time regulation, rewarded video, native advertisements, gift codes and the
// privacy window. SDKMgr and NativeAD are the only callers. A backend is made for each SDKMgr by the
// factory the app installs; with none installed the game runs without one (videos count as
// watched, events are dropped, codes are unknown).
#include <functional>
#include <memory>
#include <string>
#include <vector>

using SdkFail = std::function<void(int code, const std::string& message)>;

struct SdkCoreIds {
    std::string deviceId, installId, ssId, userUniqueId;
};

enum class SdkLoginMode { Normal, Bind, Switch };

struct SdkLoginUser {
    std::string userId;
    std::string nickname;
};

struct SdkAccountListener {
    std::function<void(const SdkLoginUser& user, SdkLoginMode mode)> loginSuccess;
    std::function<void(int code, const std::string& message, SdkLoginMode mode)> loginFail;
    std::function<void()> loginBoxShown;
};

struct SdkRegulationListener {
    std::function<void()> playMustStop;
    std::function<void(bool adult, const std::string& rewardInfo)> realNameSuccess;
    SdkFail realNameFail;
};

// The rewarded-video component of the scene. Show ends in exactly one of the two events, later or at
// once (failure at once when no video is ready).
class SdkRewardVideo {
public:
    virtual ~SdkRewardVideo() = default;
    std::function<void()> onCompleted;
    std::function<void()> onFailed;

    virtual void Load() = 0;
    virtual bool IsReady() const = 0;
    virtual void Show() = 0;
};

// One loaded native advertisement.
class SdkNativeAd {
public:
    virtual ~SdkNativeAd() = default;
    std::function<void()> onClose;
    std::function<void(int width, int height)> onRenderSuccess;
    SdkFail onRenderFail;

    virtual std::string PriceEstimate() const = 0;
    virtual std::string SlotId() const = 0;
    virtual std::string NetworkName() const = 0;
    virtual void Render() = 0;
    // Screen pixels of the advertisement's top-left corner (y down).
    virtual void ShowAt(int x, int y) = 0;
    virtual void Remove() = 0;
    virtual void Dispose() = 0;
};

struct SdkNativeRequest {
    bool muted = false;
    int count = 1;
    int width = 0, height = 0;  // pixels
    std::string slotId;
};

class SdkNativeLoader {
public:
    virtual ~SdkNativeLoader() = default;
    using Loaded = std::function<void(std::vector<std::shared_ptr<SdkNativeAd>> ads)>;
    virtual void Load(const SdkNativeRequest& request, Loaded loaded, SdkFail error) = 0;
    virtual void Dispose() = 0;
};

class SdkBackend {
public:
    virtual ~SdkBackend() = default;

    virtual void StartCore(std::function<void(const SdkCoreIds& ids)> ok, SdkFail fail) = 0;
    // Fire and forget.
    virtual void SendEvent(const std::string& eventName, const std::string& paramsJson) = 0;

    virtual void SetAccountListener(SdkAccountListener listener) = 0;
    virtual void NormalLogin() = 0;
    virtual void SetRegulationListener(SdkRegulationListener listener) = 0;

    // Null when the scene has no rewarded-video component.
    virtual SdkRewardVideo* RewardVideo() = 0;
    virtual std::unique_ptr<SdkNativeLoader> CreateNativeLoader() = 0;

    virtual void InquireCode(const std::string& code, std::function<void(const std::string& packageJson)> ok,
                             SdkFail fail) = 0;
    virtual void ConfirmCode(const std::string& code, std::function<void(const std::string& result)> ok,
                             SdkFail fail) = 0;

    virtual void OpenPrivacyWindow() = 0;

    // Once a frame, for work the backend does later (answers that arrive on the next frame, timers).
    virtual void Update(float dt) {}

    using Factory = std::function<std::unique_ptr<SdkBackend>()>;
    static void SetFactory(Factory factory);
    // A fresh backend from the installed factory; null when none is installed.
    static std::unique_ptr<SdkBackend> Create();
};
