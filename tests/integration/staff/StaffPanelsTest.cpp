/*
 * Opens the recruitment, staff, handbook and tech-card screens in a harness game and checks what
 * they show against the saved record. A test prepares the record by writing h.data() directly,
 * acts by clicking a node path or calling a panel's handler, then reads node text, node visibility
 * and the record again. Game time moves through Advance, PauseFor and Relaunch, so countdowns and
 * animations must be stepped before their result can be read. After a direct write the tests open
 * or refresh the screen, or let time pass, before expecting it to show the change.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "GameHarness.h"
#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameControl.h"
#include "staff/BookItemObj.h"
#include "staff/HandBookPanel.h"
#include "staff/HandBook_workerItem.h"
#include "staff/RecruitPanel.h"
#include "staff/SkillCardMgr.h"
#include "staff/SkillCardPanel.h"
#include "staff/SkillCard_item.h"
#include "staff/WorkerControlItem.h"
#include "staff/WorkerDispatchItem.h"
#include "staff/WorkerMgr.h"
#include "staff/WorkerPanel.h"
#include "staff/WorkerSelectItem.h"
#include "staff/WorkerSelectPanel.h"

namespace {
WorkerMgr& Mgr() {
    return *WorkerMgr::Instance();
}
// Writes the roster entry straight into the record, past WorkerMgr, so an id that is already there
// is replaced and gives no experience books. The save struct takes the star before the level, the
// reverse of the parameters here. Place 0 means idle.
void Own(GameHarness& h, int id, int level = 1, int star = 0, int place = 0) {
    h.data().workerList.insert_or_assign(id, WorkerSaveData{id, star, level, place});
}
}  // namespace

// Follows one cool-down of 900 seconds across two restarts: 600 seconds away leave about 300, and
// 300 more bring the free draw back.
TEST(Recruit, FreeDrawThenAFifteenMinuteCoolDownThatRunsWhileClosed) {
    GameHarness h;
    h.Open<RecruitPanel>();
    EXPECT_EQ(h.Text("RecruitPanel/Window/SingleBtn/Text"), "招募1次");
    ASSERT_TRUE(h.Click("RecruitPanel/Window/SingleBtn"));
    // The member joins the roster at the click; the animation that follows only reveals a result
    // already in the record.
    EXPECT_TRUE(h.data().workerList.contains(WorkerMgr::kFirstDrawWorkerId));
    EXPECT_TRUE(h.Active("RecruitPanel/RecuitAni"));
    h.Advance(2.5);  // the shuffle, then the card flies in
    EXPECT_FALSE(h.Active("RecruitPanel/RecuitAni"));
    EXPECT_TRUE(h.Active("RecruitPanel/SingleView/Card"));
    EXPECT_TRUE(h.Active("RecruitPanel/SingleView/CloseBtn"));
    EXPECT_EQ(h.Text("RecruitPanel/SingleView/Card/NameBar/Name"), "林小鹿");
    EXPECT_TRUE(h.Active("RecruitPanel/SingleView/Card/NewTag"));
    h.Click("RecruitPanel/SingleView/CloseBtn");
    h.ClearLog();
    h.Click("RecruitPanel/Window/SingleBtn");  // cooling down
    // Still the one member from the first draw: the refused tap added nobody.
    EXPECT_EQ(h.data().workerList.size(), 1u);
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "人事经理离开了，过一会再来吧。");

    h.ui().CloseUI<RecruitPanel>();
    h.Relaunch(600);
    h.Open<RecruitPanel>();
    // About 300 s left (the reveal took a few seconds of the clock); the first step ran at once.
    const int64_t left =
        NumberUtil::SecondsLeft(h.data().lastSingleDrawCardTime, RecruitPanel::kSingleDrawCd);
    // 900 - 600 leaves 300, less the seconds already advanced for the reveal. The lower bound of
    // 290 leaves room for those without fixing their exact number.
    EXPECT_GT(left, 290);
    EXPECT_LE(left, 300);
    // The label is one second behind the value worked out from the record, because opening the
    // panel already takes the first countdown step.
    EXPECT_EQ(h.Text("RecruitPanel/Window/CdText"),
              "倒计时:" + NumberUtil::UpdateTime(static_cast<int32_t>(left - 1)));
    EXPECT_EQ(h.Text("RecruitPanel/Window/SingleBtn/Text"), "");
    h.ui().CloseUI<RecruitPanel>();
    // The two absences add up to the full 900 seconds, and the seconds spent in the panels come on
    // top, so the cool-down is surely over.
    h.Relaunch(300);
    h.Open<RecruitPanel>();
    EXPECT_EQ(h.Text("RecruitPanel/Window/SingleBtn/Text"), "招募1次");
    h.Click("RecruitPanel/Window/SingleBtn");
    // The count includes the draw made before both restarts, so it comes from the saved record and
    // not from the panel.
    EXPECT_EQ(h.data().dailyTask_recuriteNum, 2);  // the second free draw
}

// A duplicate's tip opens over the panel as the free draw is made, and the cool-down tip over it
// later: the countdown starts at the draw and runs on under both.
TEST(Recruit, TheCountdownRunsOnUnderATipOverThePanel) {
    GameHarness h;
    // Every member owned: the draw is a duplicate, and its tip opens at once.
    for (const auto& [rank, ids] : GameRoot::Instance()->staffDicGroupByType)
        for (int32_t id : ids) Own(h, id);
    // The panel is opened after the roster is filled, since the draw has to find its member
    // already owned for the tip to appear.
    h.Open<RecruitPanel>();
    ASSERT_TRUE(h.Click("RecruitPanel/Window/SingleBtn"));
    EXPECT_TRUE(h.Active("TipsPanel"));
    EXPECT_EQ(h.Text("RecruitPanel/Window/SingleBtn/Text"), "");
    // The first step runs with the draw itself, so 900 seconds already read as 899.
    EXPECT_EQ(h.Text("RecruitPanel/Window/CdText"), "倒计时:" + NumberUtil::UpdateTime(RecruitPanel::kSingleDrawCd - 1));
    h.Advance(3.5);
    // Three more whole steps fit into 3.5 seconds: 899 - 3 = 896, which is the cool-down less 4.
    EXPECT_EQ(h.Text("RecruitPanel/Window/CdText"), "倒计时:" + NumberUtil::UpdateTime(RecruitPanel::kSingleDrawCd - 4));
    h.Advance(5);  // the reveal and the tip are gone
    h.Click("RecruitPanel/SingleView/CloseBtn");
    h.Click("RecruitPanel/Window/SingleBtn");  // the cool-down tip
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "人事经理离开了，过一会再来吧。");
    // The text is compared with itself 2.5 seconds later, while the cool-down tip has just opened
    // over the panel. A countdown halted by the covering tip would leave it unchanged.
    const std::string before = h.Text("RecruitPanel/Window/CdText");
    h.Advance(2.5);
    EXPECT_NE(h.Text("RecruitPanel/Window/CdText"), before);
    h.Advance(10);
    const int64_t left = NumberUtil::SecondsLeft(h.data().lastSingleDrawCardTime, RecruitPanel::kSingleDrawCd);
    // The panel counts its own steps while the record gives the time since the draw. The step
    // taken at once puts the panel up to a second ahead, hence the tolerance of 1; a larger gap
    // would mean steps were lost under the tips.
    EXPECT_LE(std::abs(static_cast<int64_t>(h.ui().GetUI<RecruitPanel>()->singleDrawCdTime) - left), 1);
    EXPECT_EQ(h.Text("RecruitPanel/Window/SingleBtn/Text"), "");
}

// Covers the whole life of the dot: hidden while recruitment is closed at happiness 27, shown at
// 30, hidden again by the draw and back after the cool-down.
TEST(Recruit, TheProductionScreenOpensRecruitmentAndDotsAReadyFreeDraw) {
    GameHarness h;
    h.EnterGame();
    const char* dot = "CreatPanel/Right/recuritBtn/RedHot";
    h.data().soft = 27;
    ASSERT_TRUE(h.Click("BottomPanel/Bar/creatBtn"));
    // The dot follows the record as time passes and not at the write, so each check is preceded by
    // slightly more than one second.
    h.Advance(1.1);
    EXPECT_FALSE(h.Active(dot));  // recruitment is not open yet
    h.data().soft = 30;
    h.Advance(1.1);
    EXPECT_TRUE(h.Active(dot));
    ASSERT_TRUE(h.Click("CreatPanel/Right/recuritBtn"));
    h.Advance(0.5);
    ASSERT_TRUE(h.Click("RecruitPanel/Window/SingleBtn"));
    h.Advance(1.1);
    EXPECT_FALSE(h.Active(dot));  // the free draw is cooling down
    // The reveal has to finish before its close button can be clicked.
    h.Advance(3);
    h.Click("RecruitPanel/SingleView/CloseBtn");
    h.Click("RecruitPanel/Window/CloseBtn");
    h.Advance(0.5);
    EXPECT_FALSE(h.Active("RecruitPanel"));
    // The pause alone is as long as the whole cool-down, so the seconds that passed since the draw
    // do not matter.
    h.PauseFor(RecruitPanel::kSingleDrawCd);
    h.Advance(1.1);
    EXPECT_TRUE(h.Active(dot));
}

// Each result pairs a member id as key with a value of 1 for a new member, and the card with the
// same index shows it.
TEST(Recruit, FiveFoldDrawForAVideoRevealsFiveCardsInDrawOrder) {
    GameHarness h;
    RecruitPanel* panel = h.Open<RecruitPanel>();
    ASSERT_TRUE(h.Click("RecruitPanel/Window/MutiBtn"));
    // Fatal on a mismatch, because the loop below indexes the results up to 4.
    ASSERT_EQ(panel->drawMutilResult.size(), 5u);
    h.Advance(2.5);
    EXPECT_TRUE(h.Active("RecruitPanel/MutiView/CloseBtn"));
    for (int i = 0; i < 5; ++i) {
        const std::string card = "RecruitPanel/MutiView/Card" + std::to_string(i);
        const KeyValue& got = panel->drawMutilResult[i];
        EXPECT_TRUE(h.Active(card));
        EXPECT_EQ(h.Text(card + "/NameBar/Name"), Mgr().GetUseData(got.key)->name);
        // The tag goes by the state at the moment of that draw, so a member drawn twice within the
        // five carries it on the first card alone.
        EXPECT_EQ(h.Active(card + "/NewTag"), got.value == 1);
    }
    EXPECT_EQ(h.data().dailyTask_recuriteNum, 5);
}

// The panel shows 40 minus the draws since the last UR: 39 gives 1, and the guaranteed draw sets
// the counter to 0, which gives 40.
TEST(Recruit, DrawsLeftToTheGuaranteedUr) {
    GameHarness h;
    h.data().workerRecuTimes = 39;
    h.Open<RecruitPanel>();
    // The number is searched together with the brackets of the markup around it, so a 1 inside a
    // longer number does not match.
    EXPECT_NE(h.Text("RecruitPanel/Window/RemainText").find(">1<"), std::string::npos);
    h.Click("RecruitPanel/Window/SingleBtn");
    EXPECT_EQ(h.data().workerRecuTimes, 0);
    EXPECT_NE(h.Text("RecruitPanel/Window/RemainText").find(">40<"), std::string::npos);
}

// A production place offers price workers first, a bathhouse place decoration workers first, and
// each list holds members of the chosen kind alone.
TEST(StaffPanel, DispatchTabChoosesAWorkerForAPlaceFromTheBestFirstList) {
    GameHarness h;
    Own(h, 6, 8);     // price 0.04
    Own(h, 1009, 2);  // UR price 0.016
    Own(h, 1005, 1);  // speed
    Own(h, 2, 5);     // income: never offered at a production place
    Mgr().RefreshWorkPlaceList();
    WorkerPanel* panel = h.Open<WorkerPanel>();
    // Fatal on a mismatch, because the first entry is used right after; it belongs to place 1.
    ASSERT_EQ(panel->dispatchItems.size(), 4u);  // line 1 and bathhouse map 1, two places each
    panel->dispatchItems[0]->SelectBtnClick();
    auto* select = h.ui().GetUI<WorkerSelectPanel>();
    ASSERT_TRUE(select && h.Active("WorkerSelectPanel"));
    EXPECT_EQ(select->benefitType, 2);
    // Member 6 has 0.005 × 8 = 0.04 and leads the UR with 0.016: the benefit decides here, not the
    // rank. Member 1005 works on time and member 2 on income, so both are absent.
    EXPECT_EQ(Mgr().sortWorksByBenefitList, (std::vector<int32_t>{6, 1009}));
    select->Choose(6);
    // The choice is in the record at once, before the panel has faded out.
    EXPECT_EQ(h.data().workerList.at(6).wokerPlaceId, 1);
    h.Advance(0.5);  // the fade-out
    EXPECT_FALSE(h.Active("WorkerSelectPanel"));
    EXPECT_TRUE(h.Active(
        "WorkerPanel/Window/DispatchView/Viewport/Content/worker_dispatch_item(Clone)/SelectBtn/Head"));
    select = h.Open<WorkerSelectPanel>();
    select->SetData(7, 1);  // a bathhouse place: the price-cut tab first
    EXPECT_EQ(select->benefitType, 4);
    select->BenefitZaotang2Click();
    // The second bathhouse tab lists income, and member 2 is the only income worker owned.
    EXPECT_EQ(Mgr().sortWorksByBenefitList, (std::vector<int32_t>{2}));
}

// Production-time benefits are negative (they shorten the time): the tab lists the most negative first.
TEST(StaffPanel, TheProductionTimeTabListsTheFastestFirst) {
    GameHarness h;
    Own(h, 1, 1);     // N -0.002
    Own(h, 8, 5);     // N -0.010
    Own(h, 1005, 2);  // SR -0.005
    Own(h, 6, 8);     // a price worker: on the other tab
    Mgr().RefreshWorkPlaceList();
    h.Open<WorkerPanel>();
    h.Advance(0.5);  // faded in
    // The first place (line 1) is the first entry of the dispatch tab.
    ASSERT_TRUE(h.Click("WorkerPanel/Window/DispatchView/Viewport/Content/worker_dispatch_item(Clone)/SelectBtn"));
    auto* select = h.ui().GetUI<WorkerSelectPanel>();
    ASSERT_TRUE(select && h.Active("WorkerSelectPanel"));
    h.Advance(0.5);
    ASSERT_TRUE(h.Click("WorkerSelectPanel/Window/ShengchanTabs/Tab2"));
    EXPECT_EQ(select->benefitType, 3);
    // From -0.010 through -0.005 to -0.002 the order is ascending by value, the opposite of the
    // price tab.
    EXPECT_EQ(Mgr().sortWorksByBenefitList, (std::vector<int32_t>{8, 1005, 1}));
    ASSERT_GE(select->items.size(), 3u);
    // The rows are checked as well as the list, since the rows are what the player sees: member 8
    // first, member 1 last.
    EXPECT_EQ(select->items[0]->nameText->text(), "石头");
    EXPECT_EQ(select->items[2]->nameText->text(), "阿福");
    h.Screenshot("screenshots/staff-select-production-time.png");
    ASSERT_TRUE(h.Click("WorkerSelectPanel/Window/ShengchanTabs/Tab1"));  // price cuts: largest first
    EXPECT_EQ(Mgr().sortWorksByBenefitList, (std::vector<int32_t>{6}));
}

// Without a star the level cap is 10, and the first star raises it for the SR. Rank N has no
// stars, so 10 is its final level and a higher saved level is brought back.
TEST(StaffPanel, ManagementTabCapsLevelsByStarsAndPullsRankNBackToTen) {
    GameHarness h;
    Own(h, 1005, 10);  // at the cap of no star
    Own(h, 1, 12);     // rank N above its cap
    h.data().gold = 1000000;
    WorkerPanel* panel = h.Open<WorkerPanel>();
    panel->MgrBtnClick();
    ASSERT_EQ(panel->controlItems.size(), 2u);
    // The entries are ordered by rank, highest first, so the SR precedes the N whatever their
    // levels.
    WorkerControlItem* sr = panel->controlItems[0];
    WorkerControlItem* n = panel->controlItems[1];
    EXPECT_FALSE(sr->upLevelBtn->interactable());
    EXPECT_TRUE(sr->upStarBtn->interactable());
    // Calling the handler directly goes past the disabled button, so this shows that the handler
    // refuses by itself and explains why.
    sr->UpLevelBtnClick();
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "升星后可继续升级");
    EXPECT_EQ(h.data().workerList.at(1005).level, 10);
    // Showing the tab corrects the record too, not just the label: the saved 12 has become 10.
    EXPECT_EQ(h.data().workerList.at(1).level, 10);
    EXPECT_EQ(n->upLevelPrice->text(), "已满级");
    EXPECT_EQ(n->levelText->text(), "Lv.10");
    EXPECT_FALSE(n->upLevelBtn->interactable());

    // Without books the star is refused and nothing celebrates it.
    h.data().rareDiamond = 100;
    // Diamonds are plentiful here, so the missing books are the only reason for the refusal.
    sr->UpStarBtnClick();
    EXPECT_EQ(h.data().workerList.at(1005).starLevel, 0);
    EXPECT_FALSE(sr->upgradeAniNode->activeSelf());
    h.data().gameToolsData.at(WorkerMgr::kExpBookToolId).num = 20;
    sr->UpStarBtnClick();
    EXPECT_EQ(h.data().workerList.at(1005).starLevel, 1);
    EXPECT_TRUE(sr->upgradeAniNode->activeSelf());
    // With one star the level button works again at level 10, as the cap has moved up.
    EXPECT_TRUE(sr->upLevelBtn->interactable());
    sr->UpLevelBtnClick();
    EXPECT_EQ(h.data().workerList.at(1005).level, 11);
    // One level costs the factor 2500 times the current level 10, which is 25000.
    EXPECT_EQ(h.data().gold, 1000000 - 25000);
}

TEST(HandBook, AnOwnedMemberGivesItsGiftOnceAndTheFlagIsWrittenFirst) {
    GameHarness h;
    Own(h, 1005);
    // Starting from zero diamonds makes the later balance exactly the gift, so a second payment
    // would show as a doubled amount.
    h.data().rareDiamond = 0;
    HandBookPanel* book = h.Open<HandBookPanel>();
    HandBook_workerItem* owned = nullptr;
    for (auto* item : book->workerItems)
        if (item->workerId == 1005) owned = item;
    ASSERT_TRUE(owned);
    EXPECT_EQ(owned->gameObject()->GetSiblingIndex(), 0);  // owned first
    ASSERT_TRUE(owned->box->activeSelf());
    owned->BoxClick();
    // The claim is kept per member in PlayerPrefs, under a key built from the id, and not in the
    // game record.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(HandBook_workerItem::GiftKey(1005)), 1);
    EXPECT_EQ(h.data().rareDiamond, HandBook_workerItem::kGiftDiamonds);
    // The gift shows in the common reward pop-up.
    EXPECT_TRUE(h.Active("ComGetRewardPanel"));
    EXPECT_EQ(h.Text("ComGetRewardPanel/Window/NumText"), "×5");
    h.ui().CloseUI("ComGetRewardPanel");
    // The handler is called again although the gift is gone; the balance must stay, as the stored
    // flag has to stop a second payment.
    owned->BoxClick();
    EXPECT_EQ(h.data().rareDiamond, HandBook_workerItem::kGiftDiamonds);
    h.ui().CloseUI<HandBookPanel>();
    h.Open<HandBookPanel>();
    // The item pointer from the first opening is used again, so the test relies on the panel
    // keeping its items when it is closed and reopened.
    EXPECT_FALSE(owned->box->activeSelf());
    for (auto* item : book->workerItems)
        if (item->workerId == 1001) {
            // A member not owned is greyed and shows where to get it in place of its name.
            EXPECT_TRUE(item->grey->activeSelf());
            EXPECT_EQ(item->nameText->text(), "来源：招募");
        }
}

TEST(HandBook, DishesAreLockedBelowTheirLineLevel) {
    GameHarness h;
    h.data().creatingStateList[0].level = 2;
    HandBookPanel* book = h.Open<HandBookPanel>();
    for (auto* item : book->foodItems) {
        const Food& f = item->foodData;
        if (f.flow != 1) continue;
        EXPECT_EQ(item->lockCover->activeSelf(), f.unlock > 2) << f.fid;
    }
}

// Card 1 needs happiness 77, and each later card also needs the one before it to be active.
// Conditions are looked at again when a card is tapped, so an earlier positive answer does not
// count.
TEST(TechCards, TheChainOpensCardByCardAndActivationChecksAtThatMoment) {
    GameHarness h;
    GameControl::Instance();
    // One below the threshold of the first card, with gold to spare, so happiness alone holds it
    // back.
    h.data().soft = 76;
    h.data().gold = 100000000;
    SkillCardPanel* panel = h.Open<SkillCardPanel>();
    for (auto* card : panel->cardItems) EXPECT_FALSE(card->Offered());
    // A locked card tapped says what opens it.
    panel->cardItems[0]->BtnClick();
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "激活条件：" + panel->cardItems[0]->cardData.unlock.str());
    // Card 2 names the missing predecessor and not its own condition, because the chain is checked
    // first.
    panel->cardItems[1]->BtnClick();
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "激活前一张科技卡后解锁");
    h.data().soft = 77;
    // The happiness was written directly, so the cards are told to evaluate it again.
    panel->RefreshCards();
    EXPECT_TRUE(panel->cardItems[0]->Offered());
    EXPECT_TRUE(panel->cardItems[0]->redDot->activeSelf());
    EXPECT_FALSE(panel->cardItems[1]->Offered());

    // Card 2 (three R staff at level 10) before card 1 is active: refused even with the staff.
    for (int id : {6, 11, 12}) Own(h, id, 10);
    // Held as a copy, so it can be passed to the checks again after the cards refresh.
    const GameCards card2 = panel->cardItems[1]->cardData;
    EXPECT_FALSE(SkillCardMgr::CanActivate(card2));

    panel->ShowPopNode(panel->cardItems[0]->cardData);
    EXPECT_EQ(panel->operateText->text(), "激活");
    // The button acts on the card last given to ShowPopNode, so the pop-up has to be filled first.
    panel->PopNodeOperateBtnClick();
    EXPECT_EQ(h.data().skillGetIdList, (std::vector<int32_t>{1}));
    EXPECT_EQ(h.data().gold, 100000000 - 5380000);
    EXPECT_TRUE(panel->cardItems[1]->Offered());
    // The same card and staff now pass; the only change is that card 1 is active.
    EXPECT_TRUE(SkillCardMgr::CanActivate(card2));
    h.data().workerList.at(12).level = 9;  // the condition broke before the tap
    panel->ShowPopNode(card2);
    // One of the three members is now at level 9, so the button offers to go and finish the
    // condition, and tapping it activates nothing.
    EXPECT_EQ(panel->operateText->text(), "去完成");
    panel->PopNodeOperateBtnClick();
    EXPECT_EQ(h.data().skillGetIdList.size(), 1u);
    EXPECT_EQ(h.Text("SkillCardPanel/Window/Totals/Total1/Text"), "+5%");

    // A changed copy with a negative cost must price at 0, since deducting a negative price would
    // add gold.
    GameCards odd = card2;
    odd.unlock_exp = -50;
    EXPECT_EQ(SkillCardMgr::Price(odd), 0);
}
