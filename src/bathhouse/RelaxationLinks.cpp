/*
 * Forwards the bathhouse's requests to the singleton managers, mostly in one line each. The boost
 * flag, the animation rate and the staff bonus callback live in SceneRoot and GameControl; no
 * state is kept here.
 */
#include "bathhouse/RelaxationLinks.h"

#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "production/CreatMgr.h"
#include "sdk/SDKMgr.h"
#include "staff/WorkerMgr.h"
#include "tasks/GameTaskMgr.h"
#include "ui/BottomPanel.h"
#include "ui/TopBarPanel.h"
#include "ui/UIManager.h"

namespace relaxlinks {

double CardBenefit(int32_t kind) {
    return GameControl::Instance()->GetCardBenefitByRewardId(kind);
}
float StaffPriceReduction(int32_t mapId) {
    return WorkerMgr::Instance()->GetReduceGoldConsumeBenefitByWoker(mapId);
}
float StaffIncomeBonus() {
    // Installs the scene's staff bonus callback if none is set, so the call has a lasting effect
    // beyond its return value; RelaxationMgr::Awake calls it for that alone.
    SceneRoot& scene = *SceneRoot::Instance();
    // The income tick and the bathhouse's income text read the same staff bonus.
    if (!scene.staffGoldBonus)
        scene.staffGoldBonus = [] { return WorkerMgr::Instance()->GetAddDiamondBenefitByWoker(); };
    return scene.staffGoldBonus();
}
bool SuperAddSpeed() {
    return SceneRoot::Instance()->superAddSpeed;
}
void SetSuperAddSpeed(bool on) {
    SceneRoot::Instance()->superAddSpeed = on;
    // The flag and the animation rate change together: 2 with the boost, 1 without.
    SetRelaxAniFpsRate(on ? 2.0f : 1.0f);
}
void SetRelaxAniFpsRate(float rate) {
    GameControl::Instance()->relaxAniFpsRate = rate;
}
float RelaxAniFpsRate() {
    return GameControl::Instance()->relaxAniFpsRate;
}
void ProgressMainTask(int32_t type, int32_t amount) {
    GameTaskMgr::Instance()->ProgressMainTask(type, amount);
}
void RefreshMainTask() {
    GameTaskMgr::Instance()->RefreshMainTask();
}
void RefreshWorkPlaceList() {
    WorkerMgr::Instance()->RefreshWorkPlaceList();
}
void RefreshProductionLocks() {
    CreatMgr::Instance()->RefreshUnlockCondiShow();
}
void ShowGoldReduce(int64_t gold) {
    // Without a top bar panel the call does nothing.
    if (auto* bar = UIManager::Instance()->GetUI<TopBarPanel>()) bar->ShowGoldReduce(gold);
}
void ReportRelaxUp(const std::string& name, int32_t level) {
    SDKMgr::Instance()->relaxUp(name, level);
}
void ReportUnlockNewMap(int32_t mapId) {
    SDKMgr::Instance()->unlockNewMap(mapId);
}
engine::GameObject* RelaxWorldObject() {
    // Exists is asked first because Instance may create the manager on demand. Callers must handle
    // null, as RelaxationMgr::MapParent does by falling back to the UI layer.
    return GameControl::Exists() ? GameControl::Instance()->relax.get() : nullptr;
}
void OpenDoubleGetDiamond(const std::string&) {
    UIManager& ui = *UIManager::Instance();
    ui.OpenUI("DoubleGetDiamondPanel", ui.popTrans);
}
void HideBathRedDot() {
    if (auto* bottom = UIManager::Instance()->GetUI<BottomPanel>()) bottom->ShowRelaxRedHot(false);
}
int32_t MaxTempDiamond() {
    return SceneRoot::Instance()->maxTempDiamond;
}
}  // namespace relaxlinks
