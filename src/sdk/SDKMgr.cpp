#include "sdk/SDKMgr.h"

#include "core/GameRoot.h"
#include "ui/HelpPanel.h"
#include "base/Log.h"
#include "core/NumberUtil.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"

namespace {
std::string Fill(std::string text, const std::string& p1, const std::string& p2) {
    auto replaceAll = [&](const std::string& key, const std::string& value) {
        for (size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
            text.replace(at, key.size(), value);
    };
    replaceAll("para1", p1);
    replaceAll("para2", p2);
    return text;
}
const char* kAdButtonTemplate =
    R"({ "ad_type": "激励视频", "ad_position": "para1", "ad_position_type": "para2", "rit_id": "102106999"})";

}  // namespace

void SDKMgr::Awake() {
    MonoSingleton<SDKMgr>::Awake();
    adLastShowTime = NumberUtil::LongAgo();
}

void SDKMgr::Report(const std::string& eventName, const std::string& params) {
    Log::Print("埋点 " + eventName + " " + params);
}

void SDKMgr::adBtnShow(const std::string& pos, const std::string& posType) {
    Report("kivaro_game_button_show", Fill(kAdButtonTemplate, pos, posType));
}

void SDKMgr::adBtnClick(const std::string& pos, const std::string& posType) {
    adPos = pos;
    adPosType = posType;
    Report("kivaro_game_button_click", Fill(kAdButtonTemplate, pos, posType));
}

void SDKMgr::PlayRewardAd(Action ac) {
    // A video shown less than 30 s ago blocks the next one. Nothing is shown in this build, so the
    // rule only matters once a real video component sets adLastShowTime.
    if (NumberUtil::GetCurTimeSeconds() - adLastShowTime < 30) {
        TipsPanel::Show("广告加载中，请稍后");
        return;
    }
    playAdSuccessAc = std::move(ac);
    // No video component: treated as watched.
    PlayRewardSuccessCallBack();
    if (GameRoot::Exists() && GameRoot::Instance()->data) GameRoot::Instance()->localData().adTimes += 1;
}

void SDKMgr::PlayRewardSuccessCallBack() {
    if (playAdSuccessAc) {
        Action ac = playAdSuccessAc;
        ac();
    }
    Report(
        "kivaro_game_show_end",
        Fill(
            R"({"ad_type": "激励视频", "ad_position": "para1", "ad_position_type": "para2", "rit_id": "102106999", "result": "成功" })",
            adPos, adPosType));
    if (GameRoot::Exists() && GameRoot::Instance()->data) {
        GameRoot::Instance()->localData().todayAdTimes += 1;
        GameRoot::Instance()->SaveData();
    }
}

void SDKMgr::PlayRewardFailCallBack() {
    Log::Print("播放广告失败的回调走了，再看看？");
    Report(
        "kivaro_game_show_end",
        Fill(
            R"({"ad_type": "激励视频", "ad_position": "para1", "ad_position_type": "para2", "rit_id": "102106999", "result": "失败" })",
            adPos, adPosType));
}

void SDKMgr::Redeem(const std::string& code) {
    if (!redemptionInquire) {
        Log::Print("兑换码服务不可用 (not available): " + code);
        TipsPanel::Show("无效兑换码");
        return;
    }
    redemptionInquire(
        code,
        [](const std::string& json) {
            if (auto* help = UIManager::Instance()->GetUI<HelpPanel>()) help->ShowDuihuanmaReward(json);
        },
        [](int errCode, const std::string& message) {
            Log::Print("兑换码查询失败 " + std::to_string(errCode) + " " + message);
            TipsPanel::Show("无效兑换码");
        });
}

void SDKMgr::confirmCode(const std::string& code, Action callBack) {
    if (!redemptionConfirm) {
        Log::Print("兑换码服务不可用 (not available): " + code);
        return;
    }
    redemptionConfirm(
        code,
        [callBack](const std::string&) {
            if (callBack) callBack();
        },
        [](int errCode, const std::string& message) {
            Log::Print("兑换码确认失败 " + std::to_string(errCode) + " " + message);
        });
}

void SDKMgr::PrivacyBtnClick() {
    Log::Print("隐私设置不可用 (not available)");
}
