#pragma once
#include <functional>
#include <string>

#include "core/Rewards.h"
#include "engine/Request.h"
#include "engine/Signal.h"

// What the rules ask the screens to show. The rules never open a panel: they ask here, and the
// game's screens answer every request as the game starts (app/GameWiring).
struct Notices {
    // A one-line refusal or hint that floats up and vanishes.
    engine::Request<void(const std::string& text)> tip{"Notices.tip"};
    // The same, staying `seconds` longer once it has floated up.
    engine::Request<void(const std::string& text, float seconds)> longTip{"Notices.longTip"};
    // Shows exactly what a grant paid; onClose runs when the player closes it (at once when the
    // pop-up cannot be shown, so hand-outs behind it still complete).
    engine::Request<void(const RewardGrant& grant, std::function<void()> onClose)> reward{"Notices.reward"};
    // A reward reached the player: the top bar, while shown, plays its fly-in of that kind
    // (1 diamonds, 2 gold, 3 happiness). Nobody listening is fine. (The amounts themselves reach
    // the bar through GameRoot::currencyChanged.)
    engine::Signal<int> rewardAnim;

    static Notices& Get();
};
