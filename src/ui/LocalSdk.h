#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "sdk/SdkBackend.h"
#include "ui/LocalAnalytics.h"
#include "ui/LocalGiftCodes.h"

// Where the local SDK keeps and finds its files.
struct LocalSdkOptions {
    std::filesystem::path dataFolder;  // empty: the persistent-data folder
    std::filesystem::path codesFile;   // empty: giftcodes.json in the streaming assets
    uintmax_t analyticsMaxBytes = LocalAnalytics::kDefaultMaxBytes;
};

// The SDK of this build: everything on the device, nothing over the network, and honest about it.
// Core start-up hands out a device id made once and kept in the key-value store; login succeeds on
// the next frame with a local player who is an adult; rewarded videos and the native banner are
// our own panels promoting the game; analytics go to analytics.jsonl; gift codes come from
// giftcodes.json in the streaming assets. The developer setting stopPlayAfter makes the regulation
// say "play must stop" after that many seconds of play.
class LocalSdk : public SdkBackend {
public:
    using Options = LocalSdkOptions;
    static inline const std::string kDeviceIdKey = "LOCALSDK_DEVICEID";
    static constexpr float kVideoLoadSeconds = 1;

    // Makes every new SDKMgr talk to a LocalSdk, and sends the bridge's tips to the tips panel.
    static void Install(Options options = {});

    explicit LocalSdk(Options options = {});
    ~LocalSdk() override;

    void StartCore(std::function<void(const SdkCoreIds& ids)> ok, SdkFail fail) override;
    void SendEvent(const std::string& eventName, const std::string& paramsJson) override;
    void SetAccountListener(SdkAccountListener listener) override;
    void NormalLogin() override;
    void SetRegulationListener(SdkRegulationListener listener) override;
    SdkRewardVideo* RewardVideo() override;
    std::unique_ptr<SdkNativeLoader> CreateNativeLoader() override;
    void InquireCode(const std::string& code, std::function<void(const std::string& packageJson)> ok,
                     SdkFail fail) override;
    void ConfirmCode(const std::string& code, std::function<void(const std::string& result)> ok,
                     SdkFail fail) override;
    void OpenPrivacyWindow() override;
    void Update(float dt) override;

    // The device id of this data folder, made on first use.
    static std::string DeviceId();

private:
    class Video;
    Options options_;
    LocalAnalytics analytics_;
    LocalGiftCodes codes_;
    SdkAccountListener account_;
    SdkRegulationListener regulation_;
    std::unique_ptr<Video> video_;
    bool loginPending_ = false;
    int loginFrame_ = 0;
    bool regulating_ = false;
    float playSeconds_ = 0;
    float stopPlayAfter_ = 0;
};
