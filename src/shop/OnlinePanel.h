#pragma once
#include <string>
#include <vector>

#include "Scripts/Game/Model/OnlineRewards.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

class OnlinePanel;

// One row of the online rewards.
struct onlineRewardItem {
    OnlineRewards data;
    engine::GameObject* obj = nullptr;
    engine::Image *icon = nullptr, *fill = nullptr, *btnImg = nullptr;
    engine::Text *num = nullptr, *title = nullptr, *btnText = nullptr;
    engine::GameObject* claimed = nullptr;
    engine::Button* btn = nullptr;
    void SetData(const OnlineRewards& row);
    void OnClick();
};

// Rewards for minutes played today, each claimable once a day. Drawn as it opens.
class OnlinePanel : public UIBase {
public:
    engine::Text* onlineTimeText = nullptr;
    engine::GameObject* content = nullptr;
    engine::Button* closeBtn = nullptr;
    std::vector<onlineRewardItem> items;

    void OnEnter() override;
    bool OnBack() override;

protected:
    void Awake() override;

private:
    onlineRewardItem* Item(size_t index);
};
