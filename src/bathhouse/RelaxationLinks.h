#pragma once
#include <cstdint>
#include <string>

namespace engine {
class GameObject;
}

// The bathhouse's calls into the managers below it, in one place: staff and tech-card bonuses,
// the boost flag, task progress, production's lock texts, the top bar and analytics.
namespace relaxlinks {
// Tech-card sum of a reward kind (1 income, 4 decoration price).
double CardBenefit(int32_t kind);
// Staff price reduction at map `mapId`'s work places.
float StaffPriceReduction(int32_t mapId);
// Staff gold-income bonus.
float StaffIncomeBonus();
bool SuperAddSpeed();
void SetSuperAddSpeed(bool on);
// Bathhouse animation speed factor (2 while the doubled-income period runs).
void SetRelaxAniFpsRate(float rate);
float RelaxAniFpsRate();
void ProgressMainTask(int32_t type, int32_t amount);
void RefreshMainTask();
void RefreshWorkPlaceList();
void RefreshProductionLocks();
void ShowGoldReduce(int64_t gold);
void ReportRelaxUp(const std::string& name, int32_t level);
void ReportUnlockNewMap(int32_t mapId);
// The bathhouse's world object of the game scene, when the scene has one.
engine::GameObject* RelaxWorldObject();
// The double-collect dialog showing `amount`.
void OpenDoubleGetDiamond(const std::string& amount);
// The bathhouse red dot of the bottom bar off.
void HideBathRedDot();
// Pool size of the collection bar.
int32_t MaxTempDiamond();
}  // namespace relaxlinks
