#pragma once
#include <cstdint>

#include "ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// The bathhouse screen over the map: income per second, the doubled-income period, the collection
// pool, the previous / next map arrows with the lock display, the map list button and the slot
// of the bathhouse's random events.
class RelaxationPanel : public UIBase {
public:
    int32_t showIndex = 1;
    int32_t superAddSpeedtimeCd = 0;
    int32_t eventId = 0;

    engine::Button* speedBtn = nullptr;
    engine::Text* speedCdText = nullptr;
    engine::GameObject* speedOn = nullptr;
    engine::Text* poolText = nullptr;
    engine::Image* poolFill = nullptr;
    engine::GameObject* poolRedDot = nullptr;
    engine::Button* getBtn = nullptr;
    engine::Button* getDoubleBtn = nullptr;
    engine::Button* lastBtn = nullptr;
    engine::Button* nextBtn = nullptr;
    engine::GameObject* lockShow = nullptr;
    engine::Image* lockImg = nullptr;
    engine::Text* lockText = nullptr;
    engine::Button* mapBtn = nullptr;
    engine::Button* eventBtn = nullptr;
    engine::Image* eventIcon = nullptr;
    engine::Text* eventNameText = nullptr;
    engine::Text* eventCdText = nullptr;

    void RefreshUI();
    void ResetBtnState(int32_t mapId);
    void NextBtnClick();
    void LastBtnClick();
    void GetBtnClick();
    void GetDoubleBtnClick();
    // The plain collection: the pool into gold.
    void CollectOnce();
    void SpeedBtnClick();
    // Shows the bathhouse slot's event button with its caption, icon and 90-second countdown.
    void TriggerEventById(int32_t id);
    // The countdown's step each second; at 0 the offer is gone.
    void OverCd();
    void OverTriggerEvent();
    void EventBtnClick();
    // Whether the doubled-income period runs (the panel's countdown).
    bool SuperAddSpeedOn() const { return superAddSpeedtimeCd > 0; }

    void OnEnter() override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void PerSecond();
    void ShowIncome();
    int upgradedListener_ = 0, mapListener_ = 0, poolListener_ = 0, eventListener_ = 0;
};
