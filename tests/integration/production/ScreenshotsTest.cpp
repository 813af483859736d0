/*
 * Puts the production screen, the selection panel and the warehouse into chosen states and writes
 * a picture of each. The pictures are not compared with anything: a test only requires that
 * Screenshot succeeds, next to a few checks that the intended state was reached. Batches are
 * placed with past start times, so producing and finished seats appear without waiting.
 */
#include "ProductionFixture.h"

#include <cstdlib>
#include <filesystem>

#include "production/WareHousePanel.h"
#include "ui/UIManager.h"

namespace {
// Screens worth a look: written to ZT_SHOT_DIR when it is set (or the test's temporary folder).
std::filesystem::path ShotDir() {
    const char* dir = std::getenv("ZT_SHOT_DIR");
    return dir ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "zt_production_shots";
}
}  // namespace

TEST_F(ProductionTest, ScreenShowsProducingReadyAndLockedLines) {
    data().soft = 8;
    mgr_->UnlockCreatLine(2);
    PutBatch(1, 1, 1, 3, 30, 5);
    PutBatch(2, 1, 101, 3, 15, 20);
    game_.Advance(1.2);
    EXPECT_EQ(scene()->GetCreatLineObj(1)->status(), CreatLineObj::Status::Producing);
    EXPECT_EQ(scene()->GetCreatLineObj(2)->status(), CreatLineObj::Status::Ready);
    EXPECT_TRUE(game_.Active("World/creatBase/CreatScene(Clone)/unlock2"));
    EXPECT_FALSE(game_.Active("World/creatBase/CreatScene(Clone)/order3"));
    EXPECT_TRUE(game_.Screenshot(ShotDir() / "production_screen.png"));
}

TEST_F(ProductionTest, ScreenshotsOfSelectionLevelTenQuickProductionAndWarehouse) {
    // Selection with an empty seat, a producing seat with its countdown and a finished seat.
    line(1).level = 3;
    PutBatch(1, 1, 1, 3, 40, 5);
    PutBatch(1, 2, 2, 3, 10, 20);
    data().wareHouseData.at(1) = 7;
    mgr_->OpenSelectPanel(1);
    game_.Advance(1.2);
    // The list is zero-based, so entry 1 is seat 2, whose 10 s batch started 20 s ago.
    EXPECT_EQ(select()->seatItemsObjList[1]->creating_timeText->text(), "完成");
    EXPECT_TRUE(game_.Screenshot(ShotDir() / "select_panel.png"));

    // A line at level 10.
    UIManager::Instance()->CloseUI<Creat_SelectPanel>();
    line(1).level = 10;
    // The level was written straight into the save, so the line's look is refreshed by hand.
    scene()->GetCreatLineObj(1)->RefreshLook();
    mgr_->OpenSelectPanel(1);
    game_.Advance(1.2);
    EXPECT_EQ(select()->goldText->text(), "满级");
    EXPECT_TRUE(game_.Screenshot(ShotDir() / "select_level10.png"));
    UIManager::Instance()->CloseUI<Creat_SelectPanel>();

    // Quick production running.
    data().soft = 8;
    game_.ui().GetUI<CreatPanel>()->CheckShowQuickCreat();
    mgr_->StartQuickCreat();
    game_.Advance(1.6);
    EXPECT_TRUE(game_.Active("CreatPanel/Right/quickCreatBtn/ableNode"));
    EXPECT_TRUE(game_.Screenshot(ShotDir() / "quick_production.png"));

    // The warehouse's two tabs.
    for (int id : {2, 101, 201}) data().wareHouseData.at(id) = id % 7 + 2;
    for (int id : {4, 5, 8}) data().gameToolsData.at(id).num = 3;
    auto* ware = game_.ui().OpenUI<WareHousePanel>("", game_.ui().popTrans);
    game_.Advance(0.8);
    EXPECT_TRUE(game_.Screenshot(ShotDir() / "warehouse_dishes.png"));
    ware->toolBtnClick();
    game_.Advance(0.2);
    EXPECT_TRUE(game_.Screenshot(ShotDir() / "warehouse_items.png"));
}
