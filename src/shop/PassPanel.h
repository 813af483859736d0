#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Game/Model/AdvCollect.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// One gift of the advertisement pass.
struct PassItem {
    AdvCollect data;
    bool left = true;  // which side its claimed marker sits on
    engine::GameObject *obj = nullptr, *claimedLeft = nullptr, *claimedRight = nullptr, *rank = nullptr;
    engine::Image *icon = nullptr, *rankImg = nullptr;
    engine::Text *title = nullptr, *num = nullptr, *need = nullptr;
    void SetData(const AdvCollect& row);
};

// Gifts for videos watched since the game began, each claimable once ever.
class PassPanel : public UIBase {
public:
    static constexpr size_t kCells = 10;
    std::array<PassItem, kCells> items;
    engine::Text *targetText = nullptr, *proText = nullptr;
    engine::Image* proImg = nullptr;
    engine::Button* closeBtn = nullptr;

    void OnEnter() override;
    void RefreshState();
    void SelectShowPro(int32_t index);
    void SelectGetClick(const AdvCollect& row);
    bool OnBack() override;

protected:
    void Awake() override;

private:
    void ClickFunc(size_t index);
};
