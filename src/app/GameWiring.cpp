/*
 * Answers the rules' tip and reward requests with panels, and calls each feature group's part for
 * the game scene.
 */
#include "app/GameWiring.h"

#include "core/Notices.h"
#include "rewards/ComGetRewardPanel.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"

void GameWiring::ConnectShell() {
    ConnectScreensShell();
    auto& notices = Notices::Get();
    notices.tip.Answer([](const std::string& text) { TipsPanel::Show(text); });
    notices.longTip.Answer([](const std::string& text, float seconds) {
        auto& ui = *UIManager::Instance();
        if (auto* tips = ui.OpenUI<TipsPanel>("", ui.popTrans)) tips->ShowTips(text, seconds);
    });
    // onClose moves into the pop-up when one opens. Otherwise it runs at once, if set, so a caller
    // waiting for the close still goes on.
    notices.reward.Answer([](const RewardGrant& grant, std::function<void()> onClose) {
        if (ComGetRewardPanel* pop = ComGetRewardPanel::Open())
            pop->ShowGrant(grant, std::move(onClose));
        else if (onClose)
            onClose();
    });
}

void GameWiring::ConnectGameScene() {
    ConnectProduction();
    ConnectScreens();
    ConnectFeatures();
}
