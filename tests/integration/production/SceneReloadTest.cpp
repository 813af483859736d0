#include <gtest/gtest.h>

#include "ProductionFixture.h"
#include "bathhouse/RelaxationMap.h"
#include "bathhouse/RelaxationMgr.h"
#include "bathhouse/RelaxationSceneView.h"
#include "engine/Engine.h"

// The game scene can be built again in one process (a return to the start screen, a relaunch):
// the managers that outlive it must find the new scene, not the objects of the old one.
TEST(SceneReload, TheGameSceneWorksAfterLoadingItAgain) {
    GameHarness h;
    GameScene::Register();
    const int64_t now = NumberUtil::GetCurTimeSeconds();
    for (int load = 1; load <= 3; ++load) {
        SCOPED_TRACE(load);
        if (load == 3) h.Relaunch(60);
        engine::World::Get().LoadScene(GameRoot::kGameScene);
        h.Advance(1.5);
        engine::Engine::Current()->Draw(true);

        // The bathhouse screen shows its map and a decoration upgrades.
        ASSERT_TRUE(RelaxationSceneView::Get()->curMap);
        EXPECT_TRUE(h.Active("World/relaxBase/relax(Clone)/RelaxationMgr"));

        // The production screen: a finished batch is collected by tapping its line.
        SceneRoot::Instance()->ShowCreat();
        h.Advance(0.5);
        h.data().creatingStateList[0].seatsDic[1] = CreatingSeatState{1, now - 100, 2, 10};
        const int32_t before = h.data().wareHouseData.at(1);
        h.Advance(1.1);  // the line's check shows it ready
        EXPECT_EQ(CreatSceneView::Current()->GetCreatLineObj(1)->status(), CreatLineObj::Status::Ready);
        EXPECT_TRUE(h.Click("World/creatBase/CreatScene(Clone)/order1"));
        EXPECT_EQ(h.data().wareHouseData.at(1), before + 2);
        // An empty line opens its dish selection.
        EXPECT_TRUE(h.Click("World/creatBase/CreatScene(Clone)/order1"));
        EXPECT_EQ(h.ui().GetUIState<Creat_SelectPanel>(), UIState::Show);
        h.ui().CloseUI<Creat_SelectPanel>();
        SceneRoot::Instance()->ShowRelaxation();
        h.Advance(1.0);
        engine::Engine::Current()->Draw(true);
    }
}
