#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "shop/ShopMgr.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
}  // namespace engine

// The prize wheel: eight sectors, three free spins a day on a 180-second cool-down and seven more
// for a video. The prize is decided when a spin starts; the wheel spins down frame by frame, turns
// onto the decided sector and then pays.
class ZhuanpanPanel : public UIBase {
public:
    static constexpr int32_t kSectors = 8;
    float initRotateSpeed = 550;  // degrees per second
    float reduceSpeed = 50;       // degrees per second, per second
    float realRotateSpeed = 550;
    bool zhuan = false;      // spinning freely
    bool canOperate = true;  // false from a spin's start until its prize is paid
    int32_t result = 0;      // the decided sector
    int32_t rate = 1;
    int64_t refreshCdTime = 0;  // seconds left of the free spin's cool-down

    engine::RectTransform* wheel = nullptr;
    struct Sector {
        engine::Image* icon = nullptr;
        engine::Text* num = nullptr;
    };
    std::array<Sector, kSectors> sectors;
    engine::GameObject *tokenMark = nullptr, *freeMark = nullptr;
    engine::Text *freeCdText = nullptr, *freeTimesText = nullptr, *adTimesText = nullptr;
    engine::Button *freeBtn = nullptr, *operateBtn = nullptr, *closeBtn = nullptr;

    void OnEnter() override;
    void Close() override;
    void OnExit() override;
    bool OnBack() override;

    void FreeBtnClick();
    void OperateBtnClick();

    // The seconds of the final turn onto sector `result` from angle `z` (0 ... 360), and its goal.
    static float FinalTurnSeconds(float z, int32_t result);
    static float FinalTurnGoal(float z, int32_t result);
    static constexpr float kStopSpeed = 100;
    static constexpr float kPayDelay = 0.5f;

    // "" ready, "Spinning" a spin under way, "Token" a ×10 token waiting, "Cooling" the free spin cooling
    // down.
    std::vector<std::string> SampleNames() const override;
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void ShowCounts();
    void ShowSectors();
    void StartCd();
    void OverCd();
    void ShowCd();
    void Move();
    void StartFinalTurn();
    void GetReward();
};
