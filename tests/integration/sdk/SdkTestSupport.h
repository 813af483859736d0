#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "GameHarness.h"
#include "core/Notices.h"

// The reward pop-up as the player meets it: shown, then closed by a tap.
struct Popups {
    std::vector<std::pair<int, int>> shown;  // drop id, amount
    std::function<void()> close;
    void Install() {
        Notices::Get().reward.Answer([this](const RewardGrant& grant, std::function<void()> onClose) {
            shown.emplace_back(grant.dropId, static_cast<int>(grant.staffId ? grant.staffId : grant.amount));
            close = std::move(onClose);
        });
    }
    bool CloseOne() {
        if (!close) return false;
        auto c = std::move(close);
        close = nullptr;
        c();
        return true;
    }
};
