#pragma once
#include <cstdint>

#include "base/MonoSingleton.h"
#include "engine/GameObject.h"
#include "engine/Request.h"
#include "engine/Signal.h"
#include "game/SceneObjType.h"
#include "services/Sprite.h"

// The game scene's income and screens: credits the bathhouse's gold every ten seconds and saves,
// carries the super-speed flag and two scene settings, and switches between the bathhouse screen
// and the production screen for the bottom bar.
//
// The screens are drawn by the views: the switch asks for the screen through `showScreen`
// (answered in app/GameWiringScreens.cpp) and announces it through the two signals below.
class SceneRoot : public MonoSingleton<SceneRoot> {
public:
    Sprite sp1, sp2, sp3;  // icons of production lines 1, 2, 3
    engine::Handle<engine::GameObject> upLevelTx, qiaochuiziSpin, jumutouSpin, qiaochuizi4;
    // The super-speed boost runs: income is doubled (set it through SetSuperAddSpeed).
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
    // The boost starts or ends: income doubles or not from now on, the bathhouse's animations run
    // at double or normal speed, and incomeRateChanged tells the screens.
    void SetSuperAddSpeed(bool on);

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

    // Staff gold-income bonus of the income tick (0 before the staff manager is built).
    static float StaffGoldBonus();

    // What the screens answer (once for the process, app/GameWiringScreens.cpp).
    struct Screens {
        // The main panel of a screen is shown and the bottom bar switched to it.
        engine::Request<void(SceneObjType screen)> showScreen{"SceneRoot.showScreen"};
    };
    static Screens& screens();
    // After the bathhouse screen is shown (the bathhouse shows map `maxRelationMapID`).
    engine::Signal<> relaxationShown;
    // After the production screen is shown (the tutorial's production-button hooks).
    engine::Signal<> creatShown;
    // The income per second changed other than through a currency change (the boost).
    engine::Signal<> incomeRateChanged;
    // An income tick credited this much gold.
    engine::Signal<int64_t> incomeCredited;

protected:
    void Awake() override;
    void Start() override;

private:
    SceneObjType curScreen_ = SceneObjType::Null;
};
