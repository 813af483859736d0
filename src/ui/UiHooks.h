#pragma once
#include <functional>

namespace engine {
class GameObject;
}

// Calls from the common pop-ups into screens that other subsystems own (the top bar, the bottom bar,
// the tutorial, the reward pop-up, the game control's counters). Until a subsystem sets its hook the
// default writes a log line and does nothing else, except that a reward pop-up that cannot be shown
// counts as closed at once so hand-outs behind it still complete.
struct UiHooks {
    // Gold (0) or diamond (1) shortage pop-up shown: the game control's counters.
    std::function<void(int type)> countShortagePopUp;
    // The bottom bar's bathhouse button action.
    std::function<void()> bathhouseAction;
    // Opens the upgrade panel for a decoration of the shown map that can be upgraded now, if any.
    std::function<void()> openUpgradeableDecoration;
    // The tutorial points at an object, or at the bottom bar's shop button.
    std::function<void(engine::GameObject* target)> guidePointAt;
    std::function<void()> guidePointAtShopButton;
    // The top bar: reward animation of a kind (1 diamonds, 2 gold, 3 happiness) and a refresh.
    std::function<void(int kind)> topBarRewardAnim;
    std::function<void()> topBarRefresh;
    // The common reward pop-up for a Drop id and amount; onClose runs when the player closes it.
    // `num` is the amount to show as it stands: gold (2) from a gift code is the gold added, not
    // seconds of income, so whoever wires this must not scale it by the gold rate.
    std::function<void(int dropId, int num, std::function<void()> onClose)> showReward;

    static UiHooks& Get();
    // Back to the log-only defaults (tests start from these).
    static void Reset();

    void CountShortagePopUp(int type) const;
    void BathhouseAction() const;
    void OpenUpgradeableDecoration() const;
    void GuidePointAt(engine::GameObject* target) const;
    void GuidePointAtShopButton() const;
    void TopBarRewardAnim(int kind) const;
    void TopBarRefresh() const;
    void ShowReward(int dropId, int num, std::function<void()> onClose) const;
};
