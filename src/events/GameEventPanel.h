#pragma once
#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "Scripts/Game/Model/GameEvent.h"
#include "events/GameEventMgr.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The random event's dialog: the event's picture and story with its full reward for a rewarded
// advertisement and the small consolation for giving up; the mouse-chase event starts its chase
// instead. Closing it is giving up.
class GameEventPanel : public UIBase {
public:
    GameEvent eventData;

    engine::Text* titleText = nullptr;
    engine::Text* descText = nullptr;
    engine::Image* picImg = nullptr;
    engine::GameObject* giveUpReward = nullptr;
    engine::GameObject* fullReward = nullptr;
    engine::Image* giveUpIcon = nullptr;
    engine::Image* fullIcon = nullptr;
    engine::Text* giveUpNumText = nullptr;
    engine::Text* fullNumText = nullptr;
    engine::Text* adTipText = nullptr;
    engine::Button* adBtn = nullptr;
    engine::Text* adBtnText = nullptr;
    engine::Button* giveUpBtn = nullptr;
    engine::Text* giveUpBtnText = nullptr;

    void SetData(int32_t eventId);
    void AdBtnClick();
    void GiveUpBtnClick();
    bool OnBack() override;
    // The screens open the dialog by name and send the event id as the code.
    void Execute(int eventCode, const std::any& message) override;

    // "" a gold offer, "Diamond" a diamond offer, "Chase" the mouse chase.
    std::vector<std::string> SampleNames() const override { return {"", "Diamond", "Chase"}; }
    bool ShowSample(const std::string& name) override;

    static inline const char* kAdPosType = "事件";

protected:
    void Awake() override;

private:
    bool IsRewardOffer() const { return eventData.type == GameEventMgr::kRewardOfferType; }
    std::string AdPos() const;
    EventOffer offer_;
};
