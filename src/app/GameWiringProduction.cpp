/*
 * Builds the production view and connects production and tutorial requests to it and to panels.
 * Each answer finds its panel or view when the request arrives.
 */
#include "app/GameWiring.h"

#include "engine/GameObject.h"
#include "game/SceneRoot.h"
#include "production/CreatMgr.h"
#include "production/CreatPanel.h"
#include "production/CreatSceneView.h"
#include "production/Creat_SelectPanel.h"
#include "tasks/GuideMgr.h"
#include "ui/PopTips.h"
#include "ui/UIManager.h"

// Production: its screen in the world layer, the dish selection, the entry buttons' panels and the
// shortage pop-up.
void GameWiring::ConnectProduction() {
    // Runs each time the game scene is wired, so the new scene gets its own view.
    CreatSceneView::Build();
    CreatMgr& creat = *CreatMgr::Instance();
    creat.openDishSelect.Answer([](int line, bool showGuideHand, bool showUplevelGuideHand) {
        auto* ui = UIManager::Instance();
        if (auto* panel = ui->OpenUI<Creat_SelectPanel>("", ui->topTrans))
            panel->SetType(line, showGuideHand, showUplevelGuideHand);
    });
    // The name comes from the request at run time, so the panel class has to be in the GamePanels
    // list.
    creat.openPanel.Answer([](const std::string& name) {
        auto* ui = UIManager::Instance();
        ui->OpenUI(name, ui->popTrans);
    });
    creat.shortage.Answer([](PopTipsType type, UIBase* from) {
        auto* ui = UIManager::Instance();
        if (auto* pop = ui->OpenUI<PopTips>("", ui->popTrans)) pop->SetData(type, from);
    });
    GuideMgr& guide = *GuideMgr::Instance();
    guide.showMaxOrderBtn.Answer([] {
        // Reads the current view at call time; without a view or button the request does nothing.
        if (CreatSceneView* scene = CreatSceneView::Current(); scene && scene->maxOrderBtn)
            scene->maxOrderBtn->SetActive(true);
    });
    guide.playRecruitUnlock.Answer([] {
        // GetUI does not open the panel, so the unlock plays only if CreatPanel already exists.
        if (auto* panel = UIManager::Instance()->GetUI<CreatPanel>()) panel->PlayRecruitUnlock();
    });
}
