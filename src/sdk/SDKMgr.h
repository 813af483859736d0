#pragma once
#include <functional>
#include <string>

#include "base/MonoSingleton.h"

// The one door to the publisher SDK. This build has no advertising network, account service or
// gift-code service: rewarded videos are granted at once, analytics go to the log, and the
// redemption service is a pluggable function (none by default: "not available").
class SDKMgr : public MonoSingleton<SDKMgr> {
public:
    using Action = std::function<void()>;

    int64_t adLastShowTime = 0;
    Action playAdSuccessAc;
    std::string adPos, adPosType;

    // Gift codes: inquire(code, onPackageJson, onFail(code, message)), confirm(code, onOk, onFail).
    using Inquire =
        std::function<void(const std::string& code, std::function<void(const std::string& json)> ok,
                           std::function<void(int code, const std::string& message)> fail)>;
    using Confirm =
        std::function<void(const std::string& code, std::function<void(const std::string& result)> ok,
                           std::function<void(int code, const std::string& message)> fail)>;
    Inquire redemptionInquire;
    Confirm redemptionConfirm;

    // Runs `ac` when the video has been watched; without a video component that is at once.
    void PlayRewardAd(Action ac);
    void PlayRewardSuccessCallBack();
    void PlayRewardFailCallBack();

    void Redeem(const std::string& code);
    void confirmCode(const std::string& code, Action callBack);
    void PrivacyBtnClick();

    void adBtnShow(const std::string& pos, const std::string& posType);
    void adBtnClick(const std::string& pos, const std::string& posType);
    // Sends one analytics event (name, JSON parameters); here: a log line.
    void Report(const std::string& eventName, const std::string& params);

protected:
    void Awake() override;
};
