/*
 * Answers the requests that GameControl, SceneRoot and RelaxationMgr raise when a panel, a screen
 * or the bathhouse view is wanted. The lambdas capture nothing; those that need UIManager fetch it
 * when the request arrives, so no pointer is kept from the time of wiring. The layer passed to
 * each open call decides where a panel hangs: base for the bottom bar, pop-up for the top bar, top
 * for the upgrade dialog.
 */
#include "app/GameWiring.h"

#include "bathhouse/RelaxationMgr.h"
#include "bathhouse/RelaxationSceneView.h"
#include "bathhouse/RelaxationUpLevelPanel.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "services/ResourcesManager.h"
#include "staff/WorkerPanel.h"
#include "ui/BottomPanel.h"
#include "ui/TopBarPanel.h"
#include "ui/UIManager.h"

// The two bars, the two screens and the bathhouse's dialogs: their requests live as long as the
// process, so they are answered once.
void GameWiring::ConnectScreensShell() {
    GameControl::Screens& control = GameControl::screens();
    control.openBars.Answer([] {
        UIManager& ui = *UIManager::Instance();
        ui.OpenUI<TopBarPanel>("", ui.popTrans);
        ui.OpenUI<BottomPanel>("BottomPanel", ui.baseTrans);
    });
    control.openOfflineIncome.Answer([] {
        UIManager& ui = *UIManager::Instance();
        ui.OpenUI("OfflineBenefitPanel", ui.popTrans);
    });
    control.openStaff.Answer([] {
        UIManager& ui = *UIManager::Instance();
        ui.OpenUI<WorkerPanel>("WorkerPanel", ui.popTrans);
    });
    control.buildRelaxWorld.Answer([]() -> engine::GameObject* {
        UIManager& ui = *UIManager::Instance();
        engine::GameObject* obj = ResourcesManager::Instance()->GetObjInstance(
            "relax", ui.relaxBase ? ui.relaxBase->gameObject() : nullptr);
        // The asker receives this null as its answer and has to cope with having no world.
        if (!obj) return nullptr;
        // Local values: the world sits at its parent's origin and takes on its scale.
        obj->transform()->SetLocalPosition({0, 0, 0});
        obj->transform()->SetLocalScale({1, 1, 1});
        return obj;
    });

    SceneRoot::screens().showScreen.Answer([](SceneObjType screen) { BottomPanel::ShowScreen(screen); });

    RelaxationMgr::screens().drawBathhouse.Answer([](RelaxationMgr& bathhouse) {
        bathhouse.gameObject()->AddComponent<RelaxationSceneView>();
    });
    RelaxationMgr::screens().openUpgradeDialog.Answer([](const RelaxationData& decoration) {
        UIManager& ui = *UIManager::Instance();
        // The dialog has to exist before it can be filled; if opening gives null, the decoration
        // is dropped silently.
        if (auto* dialog = ui.OpenUI<RelaxationUpLevelPanel>("", ui.topTrans)) dialog->SetData(decoration);
    });
}

void GameWiring::ConnectScreens() {}
