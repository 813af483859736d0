/*
 * Turns the saved gold speed into income and switches between the bathhouse and production
 * screens. A repeating timer runs BenefitCalculate, which credits one tick through GameRoot; the
 * tick and the displayed rate share the Income formula. Tech-card sums come from GameControl and
 * the staff bonus from WorkerMgr, while SetSuperAddSpeed sets the flag that doubles the result.
 */
#include "game/SceneRoot.h"

#include <cmath>
#include <limits>

#include "core/GameRoot.h"
#include "game/GameControl.h"
#include "production/CreatMgr.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "staff/WorkerMgr.h"

namespace {
int64_t SaturatingTruncate(double v) {
    // Every comparison with NaN is false, so it would otherwise reach the cast, which is undefined
    // for values outside the 64-bit range.
    if (std::isnan(v)) return 0;
    if (v >= 9.2233720368547758e18) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2233720368547758e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}
}  // namespace

void SceneRoot::Awake() {
    MonoSingleton<SceneRoot>::Awake();
    ResourcesManager& res = *ResourcesManager::Instance();
    // A sprite that is not found leaves its icon at the default.
    for (auto [sprite, name] :
         {std::pair{&sp1, "icon201_shanzha"}, {&sp2, "icon11_kaoya"}, {&sp3, "icon1_tumihua"}})
        if (const Sprite* s = res.GetSpriteByName(name)) *sprite = *s;
}

void SceneRoot::Start() {
    InvokeRepeating("BenefitCalculate", 0, kBenefitSeconds, [this] { BenefitCalculate(); });
}

int64_t SceneRoot::Income(float goldSpeed, double cardBonus, float staffBonus, double seconds, bool boost) {
    // Truncated before doubling: bonuses of 0.25 and 0.25 at speed 12.5 over 10 seconds make
    // 187.5, so 187, and 374 with the boost.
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
                  StaffGoldBonus(), kBenefitSeconds, superAddSpeed);
}

// Truncates a single second, so ten times this rate can fall short of a tick: 18.75 shows as 18,
// while the tick pays 187.
int64_t SceneRoot::GoldPerSecond() const {
    GameRoot* root = GameRoot::Instance();
    if (!root->data) return 0;
    return Income(root->localData().goldSpeed, GameControl::Instance()->GetCardBenefitByRewardId(1),
                  StaffGoldBonus(), 1, superAddSpeed);
}

void SceneRoot::SetSuperAddSpeed(bool on) {
    // Set before the early return, so the animation rate is applied even when the flag does not
    // change.
    GameControl::Instance()->relaxAniFpsRate = on ? 2.0f : 1.0f;
    if (superAddSpeed == on) return;
    superAddSpeed = on;
    incomeRateChanged.Invoke();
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
    incomeCredited.Invoke(amount);
}

SceneRoot::Screens& SceneRoot::screens() {
    static Screens requests;
    return requests;
}

float SceneRoot::StaffGoldBonus() {
    return WorkerMgr::Exists() ? WorkerMgr::Instance()->GetAddDiamondBenefitByWoker() : 0.0f;
}

void SceneRoot::ClickCreat(int32_t lineType) {
    CreatMgr::Instance()->OpenSelectPanel(lineType);
}

void SceneRoot::ShowRelaxation() {
    AudioMgr::Instance()->PlayBgm(AudioMgr::RelaxBgm);
    GameControl::Instance()->SetCurScene(SceneObjType::Relax);
    screens().showScreen(SceneObjType::Relax);
    curScreen_ = SceneObjType::Relax;
    relaxationShown.Invoke();
}

void SceneRoot::ShowCreat() {
    // The production screen registers `creat`, so it is requested before SetCurScene, which skips
    // activating a null object.
    screens().showScreen(SceneObjType::Creat);
    GameControl::Instance()->SetCurScene(SceneObjType::Creat);
    curScreen_ = SceneObjType::Creat;
    creatShown.Invoke();
}
