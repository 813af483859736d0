#include "ui/UiHooks.h"

#include <string>

#include "base/Log.h"

UiHooks& UiHooks::Get() {
    static UiHooks hooks;
    return hooks;
}

void UiHooks::Reset() {
    Get() = UiHooks{};
}

namespace {
void NotWired(const char* what) {
    Log::Print(std::string("界面钩子未接入: ") + what);
}
}  // namespace

void UiHooks::CountShortagePopUp(int type) const {
    if (countShortagePopUp)
        countShortagePopUp(type);
    else
        NotWired("countShortagePopUp");
}
void UiHooks::BathhouseAction() const {
    if (bathhouseAction)
        bathhouseAction();
    else
        NotWired("bathhouseAction");
}
void UiHooks::OpenUpgradeableDecoration() const {
    if (openUpgradeableDecoration)
        openUpgradeableDecoration();
    else
        NotWired("openUpgradeableDecoration");
}
void UiHooks::GuidePointAt(engine::GameObject* target) const {
    if (guidePointAt)
        guidePointAt(target);
    else
        NotWired("guidePointAt");
}
void UiHooks::GuidePointAtShopButton() const {
    if (guidePointAtShopButton)
        guidePointAtShopButton();
    else
        NotWired("guidePointAtShopButton");
}
void UiHooks::TopBarRewardAnim(int kind) const {
    if (topBarRewardAnim)
        topBarRewardAnim(kind);
    else
        NotWired("topBarRewardAnim");
}
void UiHooks::TopBarRefresh() const {
    if (topBarRefresh)
        topBarRefresh();
    else
        NotWired("topBarRefresh");
}
void UiHooks::ShowReward(int dropId, int num, std::function<void()> onClose) const {
    if (showReward) return showReward(dropId, num, std::move(onClose));
    NotWired("showReward");
    if (onClose) onClose();
}
