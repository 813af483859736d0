#pragma once
#include <cstdint>
#include <functional>

#include "base/MonoSingleton.h"
#include "engine/GameObject.h"
#include "engine/Signal.h"
#include "game/SceneObjType.h"
#include "services/Sprite.h"

// The game scene's income and screens: credits the bathhouse's gold every ten seconds and saves,
// carries the super-speed flag and two scene settings, and switches between the bathhouse screen
// and the production screen for the bottom bar.
//
// The production and bathhouse screens join through the hooks and signals below (set them from
// the manager's Awake or from app/GameScene.cpp); nothing here includes them.
class SceneRoot : public MonoSingleton<SceneRoot> {
public:
    Sprite sp1, sp2, sp3;  // icons of production lines 1, 2, 3
    engine::Handle<engine::GameObject> upLevelTx, qiaochuiziSpin, jumutouSpin, qiaochuizi4;
    // The super-speed boost runs: income is doubled.
    bool superAddSpeed = false;
    // Capacity of the bathhouse diamond counter.
    int32_t maxTempDiamond = 30;
    // Price bonus fraction the bathhouse adds to normal orders.
    float orderBenefitFromBath = 0.1f;

    static constexpr float kBenefitSeconds = 10;

    // One income tick: gold += the tick's amount, save, refresh the top bar. Runs every 10 s.
    void BenefitCalculate();
    // A production line with nothing to collect was tapped: the dish selection panel for it.
    void ClickCreat(int32_t lineType);
    void RefreshOrderBenefitAddition() {}

    // Gold of one tick and the rate per second shown in the top bar, with tech cards, staff and
    // the boost; 64-bit and saturating.
    int64_t IncomePerTick() const;
    int64_t GoldPerSecond() const;
    // ((cards + 1) + staff) * goldSpeed * seconds in double, truncated, doubled by the boost.
    static int64_t Income(float goldSpeed, double cardBonus, float staffBonus, double seconds, bool boost);

    // ---- screens ----
    // The bottom bar's bathhouse and production button actions.
    void ShowRelaxation();
    void ShowCreat();
    SceneObjType curScreen() const { return curScreen_; }

    // ---- joining points for features above ----
    // Staff gold-income bonus (WorkerMgr::GetAddDiamondBenefitByWoker); unset counts as 0.
    std::function<float()> staffGoldBonus;
    // Sets the dish selection panel up for a line once it is open (production).
    std::function<void(int32_t lineType)> setUpCreatSelect;
    // After the bathhouse screen is shown (the bathhouse shows map `maxRelationMapID`).
    engine::Signal<> relaxationShown;
    // After the production screen is shown (the tutorial's production-button hooks).
    engine::Signal<> creatShown;
    // An income tick credited this much gold.
    engine::Signal<int64_t> incomeCredited;

protected:
    void Awake() override;
    void Start() override;

private:
    SceneObjType curScreen_ = SceneObjType::Null;
};
