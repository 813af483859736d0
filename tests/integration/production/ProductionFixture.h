#pragma once
// The production screen of a fresh game in the headless harness: the overlay open in the base layer,
// the manager with its three lines in the world layer.
#include <gtest/gtest.h>

#include <string>

#include "GameHarness.h"
#include "app/GameScene.h"
#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/ui/Text.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "production/CreatLineObj.h"
#include "production/CreatMgr.h"
#include "production/CreatPanel.h"
#include "production/CreatSceneView.h"
#include "production/Creat_SelectPanel.h"
#include "save/LocalData.h"
#include "staff/WorkerMgr.h"
#include "tasks/GameTaskMgr.h"

class ProductionTest : public ::testing::Test {
protected:
    explicit ProductionTest(HarnessOptions options = {}) : game_(options) {}

    void SetUp() override { OpenScreen(); }

    // The game scene as the start button loads it, then the bottom bar's production screen.
    void OpenScreen() {
        GameScene::Register();
        engine::World::Get().LoadScene(GameRoot::kGameScene);
        game_.Advance(0.5);
        SceneRoot::Instance()->ShowCreat();
        mgr_ = CreatMgr::Instance();
        game_.Advance(0.5);
    }
    LocalData& data() { return game_.data(); }
    CreatingObjState& line(int n) { return data().creatingStateList.at(static_cast<size_t>(n - 1)); }
    CreatingSeatState& seat(int n, int k) { return line(n).seatsDic.at(k); }
    int64_t now() const { return NumberUtil::GetCurTimeSeconds(); }
    int32_t stock(int foodId) { return data().wareHouseData.at(foodId); }
    // A batch on a seat that started `ago` seconds before now and lasts `need`.
    void PutBatch(int n, int k, int foodId, int num, int need, int ago) {
        seat(n, k) = CreatingSeatState{foodId, now() - ago, num, need};
    }
    CreatSceneView* scene() { return CreatSceneView::Current(); }
    Creat_SelectPanel* select() { return game_.ui().GetUI<Creat_SelectPanel>(); }
    bool SelectShown() { return game_.ui().GetUIState<Creat_SelectPanel>() == UIState::Show; }

    GameHarness game_;
    CreatMgr* mgr_ = nullptr;
};
