/*
 * Turns the saved gold speed, the card and staff bonuses and the boost flag into gold, credits it
 * on a repeating timer, and swaps the two screens. Awake fills the hook tables of the bars and
 * UiHooks, through which button presses and rate queries reach the instance; Start sets the timer
 * going. The tick and the top bar's rate share Income and differ only in the seconds passed. A
 * screen switch closes the panel remembered in the bottom bar, then records the new one there for
 * the next switch.
 */
#include "game/SceneRoot.h"

#include <cmath>
#include <limits>

#include "core/GameRoot.h"
#include "game/GameControl.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "ui/BottomPanel.h"
#include "ui/TopBarPanel.h"
#include "ui/UIManager.h"
#include "ui/UiHooks.h"

namespace {
// Casting NaN or a double outside the int64_t range is undefined in C++, so those inputs are
// settled before the cast. The literal rounds to 2^63, one above the largest int64_t, hence >= and
// not >.
int64_t SaturatingTruncate(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}
}  // namespace

void SceneRoot::Awake() {
    MonoSingleton<SceneRoot>::Awake();
    ResourcesManager& res = *ResourcesManager::Instance();
    for (auto [sprite, name] :
         {std::pair{&sp1, "icon201_shanzha"}, {&sp2, "icon11_kaoya"}, {&sp3, "icon1_tumihua"}})
        if (const Sprite* s = res.GetSpriteByName(name)) *sprite = *s;

    BottomPanel::Links& bottom = BottomPanel::links();
    bottom.relaxAction = [] { SceneRoot::Instance()->ShowRelaxation(); };
    bottom.creatAction = [] { SceneRoot::Instance()->ShowCreat(); };
    bottom.openDishSelect = [](int32_t line) { SceneRoot::Instance()->ClickCreat(line); };
    TopBarPanel::links().goldRate = [] { return SceneRoot::Instance()->GoldPerSecond(); };
    UiHooks& hooks = UiHooks::Get();
    hooks.bathhouseAction = [] { SceneRoot::Instance()->ShowRelaxation(); };
    hooks.topBarRefresh = [] {
        if (TopBarPanel* top = UIManager::Instance()->GetUI<TopBarPanel>()) top->RefreshUI();
    };
    hooks.topBarRewardAnim = [](int kind) {
        if (TopBarPanel* top = UIManager::Instance()->GetUI<TopBarPanel>()) top->PlayRewardAnim(kind);
    };
}

void SceneRoot::Start() {
    InvokeRepeating("BenefitCalculate", 0, kBenefitSeconds, [this] { BenefitCalculate(); });
}

// Truncation comes before doubling: speed 12.5, cards 0.2, staff 0.1 and 10 s give 162.5, so 162,
// and 324 with the boost, not 325.
int64_t SceneRoot::Income(float goldSpeed, double cardBonus, float staffBonus, double seconds, bool boost) {
    const int64_t amount = SaturatingTruncate(((cardBonus + 1) + staffBonus) * goldSpeed * seconds);
    if (!boost) return amount;
    int64_t doubled;
    if (__builtin_mul_overflow(amount, int64_t{2}, &doubled))
        return amount > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return doubled;
}

int64_t SceneRoot::IncomePerTick() const {
    GameRoot* root = GameRoot::Instance();
    if (!root->data) return 0;
    return Income(root->localData().goldSpeed, GameControl::Instance()->GetCardBenefitByRewardId(1),
                  staffGoldBonus ? staffGoldBonus() : 0.0f, kBenefitSeconds, superAddSpeed);
}

// Truncated on its own, so ten times this rate can fall short of a tick: speed 0.25 without
// bonuses shows 0 per second but credits 2 per tick.
int64_t SceneRoot::GoldPerSecond() const {
    GameRoot* root = GameRoot::Instance();
    if (!root->data) return 0;
    return Income(root->localData().goldSpeed, GameControl::Instance()->GetCardBenefitByRewardId(1),
                  staffGoldBonus ? staffGoldBonus() : 0.0f, 1, superAddSpeed);
}

void SceneRoot::BenefitCalculate() {
    GameRoot* root = GameRoot::Instance();
    if (!root->data) return;
    const int64_t amount = IncomePerTick();
    // AddGold saves and tells the bars; a zero tick still saves.
    if (amount > 0)
        root->AddGold(amount);
    else
        root->SaveData();
    // Fires even when no gold was added, so listeners must accept an amount of 0.
    incomeCredited.Invoke(amount);
}

void SceneRoot::ClickCreat(int32_t lineType) {
    UIManager& ui = *UIManager::Instance();
    // The hook works on the open panel, so it runs only after OpenUI has returned one.
    if (ui.OpenUI("Creat_SelectPanel", ui.topTrans) && setUpCreatSelect) setUpCreatSelect(lineType);
}

void SceneRoot::ShowRelaxation() {
    UIManager& ui = *UIManager::Instance();
    BottomPanel* bottom = ui.GetUI<BottomPanel>();
    if (bottom && bottom->curSelectPanel) ui.CloseUI(bottom->curSelectPanel.get());
    AudioMgr::Instance()->PlayBgm(AudioMgr::RelaxBgm);
    GameControl::Instance()->SetCurScene(SceneObjType::Relax);
    UIBase* panel = ui.OpenUI("RelaxationPanel", ui.baseTrans);
    curScreen_ = SceneObjType::Relax;
    if (bottom) {
        bottom->curSelectPanel = panel;
        bottom->ShowSwitchFace(true);
        bottom->ShowRelaxRedHot(false);
    }
    relaxationShown.Invoke();
}

void SceneRoot::ShowCreat() {
    UIManager& ui = *UIManager::Instance();
    BottomPanel* bottom = ui.GetUI<BottomPanel>();
    if (bottom && bottom->curSelectPanel) ui.CloseUI(bottom->curSelectPanel.get());
    UIBase* panel = ui.OpenUI("CreatPanel", ui.baseTrans);
    GameControl::Instance()->SetCurScene(SceneObjType::Creat);
    curScreen_ = SceneObjType::Creat;
    if (bottom) {
        bottom->curSelectPanel = panel;
        bottom->ShowSwitchFace(false);
    }
    creatShown.Invoke();
    // Cleared after creatShown, so a dot raised by a listener does not survive; ShowRelaxation
    // clears its dot before its signal.
    if (bottom) bottom->ShowCreatRedHot(false);
}
