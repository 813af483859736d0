#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/PopTipsType.h"
#include "ui/UIBase.h"
#include "engine/Object.h"

class GameRoot;
struct LocalData;

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The shortage pop-up: the player lacks gold, diamonds or happiness; offers a rewarded top-up or a
// way to where the resource is earned. Callers open it in the pop-up layer and call SetData.
class PopTips : public UIBase {
public:
    engine::Text* m_titleText = nullptr;
    engine::Text* m_tipsText = nullptr;
    engine::Image* m_moneyIcImg = nullptr;
    PopTipsType m_type = PopTipsType::Gold;
    engine::Text* operateBtn_text = nullptr;
    engine::Text* moneyText = nullptr;
    engine::Text* adText = nullptr;
    engine::Text* remainTimesText = nullptr;
    engine::Button* adBtn = nullptr;
    engine::GameObject* showGold = nullptr;
    engine::GameObject* showDiamond = nullptr;
    engine::Handle<UIBase> fromUI;  // closed together with the pop-up's actions
    engine::Button* operateBtn = nullptr;
    engine::Button* closeBtn = nullptr;

    void SetData(PopTipsType type, UIBase* from);
    bool OnBack() override;
    // One sample per kind: "Gold", "Diamond", "Soft".
    std::vector<std::string> SampleNames() const override;
    bool ShowSample(const std::string& name) override;

    // Positions reported to analytics for the two rewarded offers.
    static inline const char* kGoldAdPos = "虚拟币_获取金币";
    static inline const char* kDiamondAdPos = "虚拟币_获取钻石";
    static inline const char* kAdPosType = "虚拟币";

protected:
    void Awake() override;

private:
    void OnOperate();
    void OnAd();
    // The rewarded top-up: refused at the daily limit while videos are on, else paid when watched.
    void OfferAd(int32_t LocalData::*limit, const char* pos, int animKind,
                 std::function<void(GameRoot&)> pay);
    void OnClose();
    void CloseFromUI();
};
