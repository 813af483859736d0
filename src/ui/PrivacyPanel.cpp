/*
 * Fills a window with a fixed privacy text and the data folder's path whenever it is entered; both
 * buttons and the back action share one close path with the click sound.
 */
#include "ui/PrivacyPanel.h"

#include "engine/Application.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "services/AudioMgr.h"

namespace {
// The 4MB is plain text and does not follow analyticsMaxBytes in LocalSdkOptions, so a change of
// that limit has to be repeated here.
constexpr const char* kContent =
    "这是单机游戏：不联网，不收集个人信息。\n"
    "\n"
    "游戏只在这台设备上保存：\n"
    "· 存档：游戏进度\n"
    "· 设置：音乐音效开关、用过的兑换码、本机编号\n"
    "· 统计日志：游戏内操作的记录，满 4MB 换新\n"
    "\n"
    "这些内容不会离开这台设备，也不会发送给任何人。"
    "游戏里的广告是本地演示，不连接任何广告服务。";
}

void PrivacyPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    contentText = bind.Get<engine::Text>("Window/Content/Text");
    pathText = bind.Get<engine::Text>("Window/Path");
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    okBtn = bind.Get<engine::Button>("Window/OkBtn");
    OnClick(closeBtn, [this] { OnClose(); });
    OnClick(okBtn, [this] { OnClose(); });
}

void PrivacyPanel::OnEnter() {
    UIBase::OnEnter();
    contentText->SetText(kContent);
    pathText->SetText("存放位置：" + engine::Application::persistentDataPath());
}

void PrivacyPanel::OnClose() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Close();
}

bool PrivacyPanel::OnBack() {
    OnClose();
    return true;
}
