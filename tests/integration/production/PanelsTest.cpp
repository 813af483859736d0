/*
 * Checks the dish selection panel, the production overlay and the warehouse by reading the texts
 * and active flags of their objects. The tests mostly write the save data directly through data(),
 * line() and seat(), then open a panel, call its refresh or let game time pass so that it picks
 * the change up. Clicks go either straight to a handler or, by object path, through the harness.
 * The fixture here adds access to the selection panel's seat and dish items; a second one starts
 * the game with the tutorial on.
 */
#include "ProductionFixture.h"
#include "engine/ui/Button.h"
#include "orders/OrderMgr.h"
#include "production/WareHousePanel.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"

namespace {
constexpr int kDish1 = 1;

}  // namespace

class SelectPanelTest : public ProductionTest {
protected:
    // Takes the one-based seat number that seat() and PutBatch use; the list starts at 0, so seat
    // 1 is entry 0. An out-of-range number throws from at() instead of reading past the list.
    CreatSelect_seatItem* seatItem(int k) {
        return select()->seatItemsObjList.at(static_cast<size_t>(k - 1));
    }
    // Unlike seatItem, this takes a zero-based list position and not a dish id: dish 1 is item 0.
    Creat_SelectPanelItem* dishItem(int i) {
        return select()->normalSelectItemObjList.at(static_cast<size_t>(i));
    }
    void Open(int line) {
        mgr_->OpenSelectPanel(line);
        game_.Advance(0.5);
    }
};

// At line level 2 the third dish is still locked, and its label names level 3 as the one that
// opens it.
TEST_F(SelectPanelTest, DishesShowTheirLockLevelAndWarehouseCountsAgainstOrders) {
    line(1).level = 2;
    data().wareHouseData.at(kDish1) = 4;
    // One open order wants 5 of dish 1 and 6 of dish 2.
    OrderMgr& orders = *OrderMgr::Instance();
    // Drops the orders the game already has, so that the wanted amounts come from the single order
    // below.
    orders.orderDatas.clear();
    orders.orderDatas.push_back(OrderData{1, 0, 0, 0, {{kDish1, 5}, {2, 6}}, 0});
    Open(1);
    EXPECT_EQ(dishItem(0)->showProNumText->text(), "<color=red>4</color>/5");
    EXPECT_FALSE(dishItem(2)->enableNode->activeSelf());
    EXPECT_EQ(dishItem(2)->lockLevelText->text(), "3级解锁");
    // Both short dishes are recommended; the hint names the later one in list order.
    EXPECT_TRUE(dishItem(0)->tuijianObj->activeSelf());
    EXPECT_TRUE(dishItem(1)->tuijianObj->activeSelf());
    EXPECT_EQ(select()->descTipsText->text(), "有订单需要6个山楂果汁");
    // A locked dish cannot be chosen.
    dishItem(2)->SelectBtnClick();
    // Food id 0 marks a seat without a batch, so the refused click left seat 1 empty.
    EXPECT_EQ(seat(1, 1).aimFoodId, 0);

    // The stock is changed behind the open panel, so RefreshItems has to redraw it. Exactly 5 of 5
    // already counts as enough and turns green.
    data().wareHouseData.at(kDish1) = 5;
    select()->RefreshItems();
    EXPECT_EQ(dishItem(0)->showProNumText->text(), "<color=green>5</color>/5");
    // The line has ten dishes and every one has an item.
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(dishItem(i)->gameObject()->activeSelf()) << i;
}

TEST_F(SelectPanelTest, SeatsShowLockEmptyCountdownPriceAndCollect) {
    line(1).level = 1;                   // two usable seats
    PutBatch(1, 1, kDish1, 3, 22, 10);   // 12 s left: price 3
    PutBatch(1, 3, kDish1, 3, 10, 100);  // an old batch beyond the usable seats
    Open(1);
    EXPECT_TRUE(seatItem(1)->creatingNode->activeSelf());
    EXPECT_EQ(seatItem(1)->creating_timeText->text(), "00:12");
    EXPECT_EQ(seatItem(1)->clearDiamondNumText->text(), "3");
    EXPECT_TRUE(seatItem(2)->selectNode->activeSelf());
    // Seat 3 holds a batch, yet the lock wins: a seat beyond the line's level must not show its
    // contents.
    for (int k = 3; k <= 5; ++k) {
        EXPECT_TRUE(seatItem(k)->lockNode->activeSelf()) << k;
        EXPECT_FALSE(seatItem(k)->creatingNode->activeSelf()) << k;
    }
    // Half a second more than the 12 s left, so the countdown has passed its end when the label is
    // read.
    game_.Advance(12.5);
    EXPECT_EQ(seatItem(1)->creating_timeText->text(), "完成");
    EXPECT_TRUE(seatItem(1)->overNode->activeSelf());
    EXPECT_FALSE(seatItem(1)->clearCdNode->activeSelf());

    // Collecting moves the batch of 3 into a stock that was 0 and empties the seat. The item must
    // redraw within the click, since no game time passes before the checks.
    seatItem(1)->OverBtnClick();
    EXPECT_EQ(stock(kDish1), 3);
    EXPECT_EQ(game_.Text("TipsPanel/TipsBg/Text"), "收取+3暴打渣兔");
    EXPECT_TRUE(seatItem(1)->selectNode->activeSelf());
}

TEST_F(SelectPanelTest, ChoosingADishFillsASeatAndPayingFinishesIt) {
    Open(1);
    // The click names no seat; the dish lands on seat 1, which is empty.
    dishItem(0)->SelectBtnClick();
    EXPECT_EQ(seat(1, 1).aimFoodId, kDish1);
    EXPECT_TRUE(seatItem(1)->creatingNode->activeSelf());
    EXPECT_EQ(seatItem(1)->creating_timeText->text(), "00:09");
    EXPECT_EQ(seatItem(1)->clearDiamondNumText->text(), "2");
    seatItem(1)->ClearCdBtnClick();
    // Clearing the countdown costs the 2 diamonds shown, which takes the starting 10 down to 8.
    EXPECT_EQ(data().rareDiamond, 8);
    EXPECT_TRUE(seatItem(1)->overNode->activeSelf());
    EXPECT_EQ(seatItem(1)->creating_timeText->text(), "完成");
}

TEST_F(SelectPanelTest, LineButtonsAndStaffSlotsFollowUnlocksAndHappiness) {
    Open(1);
    EXPECT_FALSE(select()->lastBtnObj->activeSelf());
    EXPECT_FALSE(select()->nextBtnObj->activeSelf());
    // Each staff slot has three nodes, and exactly one is meant to show: locked, staffed, or open
    // without a worker.
    for (auto& slot : select()->workerSlots) {
        EXPECT_TRUE(slot.lockWorkerNode->activeSelf());
        EXPECT_FALSE(slot.enableWorkerNode->activeSelf());
        EXPECT_FALSE(slot.noWorkerNode->activeSelf());
    }
    line(2).level = 1;
    data().soft = 28;
    data().workerList[1003] = WorkerSaveData{1003, 0, 7, 1};  // at line 1's first place
    // Opened again so that the panel reads the new line level, happiness and worker.
    Open(1);
    EXPECT_TRUE(select()->nextBtnObj->activeSelf());
    EXPECT_TRUE(select()->workerSlots[0].enableWorkerNode->activeSelf());
    EXPECT_EQ(select()->workerSlots[0].workerLevelText->text(), "Lv.7");
    EXPECT_TRUE(select()->workerSlots[1].noWorkerNode->activeSelf());
    game_.Click("Creat_SelectPanel/Window/nextBtn");
    EXPECT_EQ(select()->selectLineType, 2);
    EXPECT_EQ(select()->titleText1->text(), "烧烤生产线");
    EXPECT_TRUE(select()->lastBtnObj->activeSelf());
    EXPECT_FALSE(select()->nextBtnObj->activeSelf());
}

TEST_F(SelectPanelTest, ClosingDuringTutorialStepSixIsRefused) {
    Open(1);
    data().guideStep = 6;
    select()->CloseBtnClick();
    EXPECT_TRUE(SelectShown());
    EXPECT_EQ(game_.Text("TipsPanel/TipsBg/Text"), "新手引导中");
    data().guideStep = 40;
    select()->CloseBtnClick();
    // Gives the closing time to finish before the panel's state is read.
    game_.Advance(0.6);
    EXPECT_FALSE(SelectShown());
}

TEST_F(ProductionTest, OverlayGatesBadgesAndTheRecruitmentOverlay) {
    auto* panel = game_.ui().GetUI<CreatPanel>();
    struct Gate {
        void (CreatPanel::*click)();
        // The highest happiness that is still refused, one under the number in the tip: 27 is
        // refused and the tip asks for 28.
        int below;
        const char* tip;
    };
    const Gate gates[] = {
        {&CreatPanel::RecruitBtnClick, 27, "愉悦度达到28解锁，快去升级澡堂吧！"},
        {&CreatPanel::sevenSignBtnClick, 22, "愉悦度达到23解锁，快去升级澡堂吧！"},
        {&CreatPanel::ZhuanpanBtnClick, 12, "愉悦度达到13解锁，快去升级澡堂吧！"},
        {&CreatPanel::SaveBankBtnClick, 15, "愉悦度达到16解锁，快去升级澡堂吧！"},
    };
    for (const Gate& g : gates) {
        data().soft = g.below;
        (panel->*g.click)();
        EXPECT_EQ(game_.Text("TipsPanel/TipsBg/Text"), g.tip);
    }
    // Sign-in badge: above 22 and not signed today.
    data().soft = 23;
    // The badge is recomputed by hand, because writing the data alone does not redraw it.
    panel->CheckSignRedHot();
    EXPECT_TRUE(panel->signRedHot->activeSelf());
    data().lastSignTime = now();
    panel->CheckSignRedHot();
    EXPECT_FALSE(panel->signRedHot->activeSelf());
    // Orders badge from the settled-cycle counter.
    data().curCdOrderOverNum = 6;
    panel->CheckOrderRedHot();
    EXPECT_TRUE(panel->orderRedHotObj->activeSelf());
}

// The tutorial switch has to be in the options before the harness is constructed, so a lambda
// builds them inside the base constructor call.
class TutorialProductionTest : public ProductionTest {
protected:
    TutorialProductionTest()
        : ProductionTest([] {
              HarnessOptions o;
              o.config.guide = true;
              return o;
          }()) {}
};

TEST_F(TutorialProductionTest, RecruitmentOverlayAtHappiness29InStep30HidesAtStartAndReturns) {
    data().soft = 29;
    data().guideStep = 30;
    data().goldSpeed = 1;  // keeps the start-up repair from recomputing happiness
    // Relaunch starts from the stored save, so the values set above must be written first.
    game_.root().SaveData();
    game_.Relaunch(0);
    OpenScreen();
    ASSERT_EQ(data().guideStep, 34) << "a restart inside the master-chef chapter waits at its end";
    EXPECT_FALSE(game_.Find("CreatPanel/Right/recuritLock")->activeSelf());
    // Leaving and coming back shows the overlay a second time; only then is the lock expected, not
    // at the start.
    SceneRoot::Instance()->ShowRelaxation();
    game_.Advance(0.5);
    SceneRoot::Instance()->ShowCreat();
    game_.Advance(0.5);
    EXPECT_TRUE(game_.Find("CreatPanel/Right/recuritLock")->activeSelf());
}

TEST_F(ProductionTest, AnEventFiredOnAnotherScreenIsOfferedWhenTheOverlayShows) {
    SceneRoot::Instance()->ShowRelaxation();
    game_.Advance(0.5);
    GameControl& control = *GameControl::Instance();
    // The pending event's id and firing time stay in GameControl, where the overlay finds them
    // when it is shown later.
    control.curRelaxEventId = 2;
    control.lastRelaxEventTime = now();
    control.creatEventTriggered.Invoke(2);  // nobody shows it: the production screen is hidden
    SceneRoot::Instance()->ShowCreat();
    game_.Advance(0.5);
    auto* panel = game_.ui().GetUI<CreatPanel>();
    EXPECT_TRUE(panel->relaxEventBtn->activeSelf());
    EXPECT_EQ(panel->relaxEventId, 2);
    // Offered for 90 seconds from the moment it fired.
    game_.Advance(91);
    EXPECT_FALSE(panel->relaxEventBtn->activeSelf());
    EXPECT_EQ(control.curRelaxEventId, 0);
}

TEST_F(ProductionTest, EachTakenEventMovesThePauseBeforeTheNext) {
    GameControl& control = *GameControl::Instance();
    control.eventDisTime = 30;
    auto* panel = game_.ui().GetUI<CreatPanel>();
    std::vector<int> pauses;
    for (int i = 0; i < 5; ++i) {
        panel->TriggerRelaxEventById(1);
        panel->OverRelaxTriggerEvent();
        pauses.push_back(control.eventDisTime);
    }
    // Each taken event adds 5 seconds, and after 40 the pause returns to 30. Five rounds from 30
    // give 35, 40, 30, 35, 40, so the wrap and the climb after it are both covered.
    EXPECT_EQ(pauses, (std::vector<int>{35, 40, 30, 35, 40}));
    EXPECT_FALSE(panel->relaxEventBtn->activeSelf());
}

TEST_F(ProductionTest, WarehouseListsOwnedDishesAndUsableItems) {
    data().wareHouseData.at(1) = 1;
    data().wareHouseData.at(101) = 12;
    for (int id : {4, 5, 7, 8}) data().gameToolsData.at(id).num = 2;
    data().gameToolsData.at(5).isUsing = true;
    auto* ui = &game_.ui();
    auto* ware = ui->OpenUI<WareHousePanel>("", ui->popTrans);
    game_.Advance(0.5);
    // Keeps only the active items, since the panel's lists may also hold hidden ones; the order
    // stays that of the list.
    auto shownItems = [](const std::vector<WarehouseItem*>& list) {
        std::vector<WarehouseItem*> out;
        for (auto* item : list)
            if (item->gameObject()->activeSelf()) out.push_back(item);
        return out;
    };
    auto dishes = shownItems(ware->foodObjList);
    ASSERT_EQ(dishes.size(), 2u);  // count 0 dishes are not listed
    EXPECT_EQ(dishes[0]->nameText->text(), "暴打渣兔");
    EXPECT_EQ(dishes[1]->numText->text(), "12");
    EXPECT_FALSE(dishes[0]->useBtn->gameObject()->activeSelf());

    ware->toolBtnClick();
    EXPECT_TRUE(ware->toolView->activeSelf());
    EXPECT_FALSE(ware->foodView->activeSelf());
    auto tools = shownItems(ware->toolObjList);
    ASSERT_EQ(tools.size(), 3u);  // item 7 is never listed
    EXPECT_EQ(tools[0]->self_toolData.id, 4);
    EXPECT_EQ(tools[1]->useBtnText->text(), "已使用");  // item 5 in use
    EXPECT_FALSE(tools[1]->useBtn->interactable());
    EXPECT_FALSE(tools[2]->useBtn->gameObject()->activeSelf());  // experience books

    // Calls the handler directly, past the disabled button, so the handler itself has to ignore an
    // item in use.
    tools[1]->UseBtnClick();  // in use: nothing happens
    EXPECT_EQ(tools[1]->useBtnText->text(), "已使用");
    // Using the helper: it is in use from now on, the label says so and the production screen
    // shows the helper's figure.
    EXPECT_FALSE(scene()->Tool_liugenghong->activeSelf());
    tools[0]->UseBtnClick();
    EXPECT_TRUE(data().gameToolsData.at(4).isUsing);
    EXPECT_EQ(tools[0]->useBtnText->text(), "已使用");
    EXPECT_FALSE(tools[0]->useBtn->interactable());
    // Using the item does not consume it: the count stays at 2.
    EXPECT_EQ(tools[0]->numText->text(), "2");
    EXPECT_TRUE(scene()->Tool_liugenghong->activeSelf());
}

TEST_F(SelectPanelTest, BackClosesOneLayerPerPressFromTheTop) {
    Open(1);
    select()->HelpBtnClick();
    TipsPanel::Show("提示");  // a tip over everything has nothing to close
    data().rareDiamond = 0;
    // The assignment yields the stored seat itself, so the call works on the save's own batch,
    // with 600 s left and no diamonds to pay for it.
    mgr_->ClearSeatCd(seat(1, 1) = CreatingSeatState{1, now(), 3, 600});  // too few diamonds: a pop-up
    ASSERT_TRUE(game_.Active("PopTips"));
    // Rows run from the top layer down. Each press must close its own layer and leave the next
    // one, which the following row then closes.
    const struct {
        const char* closed;
        const char* stays;
    } presses[] = {
        {"PopTips", "Creat_SelectPanel/helpNode"},
        {"Creat_SelectPanel/helpNode", "Creat_SelectPanel"},
        {"Creat_SelectPanel", "CreatPanel"},
    };
    for (const auto& p : presses) {
        SCOPED_TRACE(p.closed);
        game_.Back();
        game_.Advance(0.5);
        EXPECT_FALSE(game_.Active(p.closed));
        EXPECT_TRUE(game_.Active(p.stays));
    }
}
