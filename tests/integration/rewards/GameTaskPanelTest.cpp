/*
 * Drives the task panel's daily and main tabs through the game harness and checks what they show
 * against what the record gains. Daily tests open the panel with OpenDaily, pick a row by task id,
 * then press its button or call its handler directly. Anything a test changes in the record or the
 * task manager beforehand has to be in place before the panel opens. The last test needs no
 * harness, because it calls the bar calculation as a plain function.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameHarness.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "tasks/DailyTaskItem.h"
#include "tasks/GameTaskMgr.h"
#include "tasks/GameTaskPanel.h"

namespace {
// Half a second of game time passes before the tab is pressed. A failed click is recorded but does
// not stop the test, so the panel is returned either way.
GameTaskPanel* OpenDaily(GameHarness& h) {
    GameTaskPanel* panel = h.Open<GameTaskPanel>(h.ui().baseTrans);
    h.Advance(0.5);
    EXPECT_TRUE(h.Click("GameTaskPanel/Window/DailyTaskBtn"));
    return panel;
}

// Gives null when no row has the id, so callers assert on the result before using it.
DailyTaskItem* Row(GameTaskPanel* panel, int32_t id) {
    for (DailyTaskItem* item : panel->items)
        if (item->data.id == id) return item;
    return nullptr;
}

// Position among the parent's children, which is how the tests see the order of the rows; -1 if
// the parent does not list the row.
int SiblingIndex(DailyTaskItem* item) {
    engine::RectTransform* parent = item->transform()->parent();
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->GetChild(i) == item->transform()) return i;
    return -1;
}

// Marks tasks claimable in list order and claims them until `count` claims have succeeded. A
// refused claim does not lower the count, so the loop moves on to the next task. It walks the
// manager's own list by reference, so a claim must not add or remove entries.
void ClaimFirst(int count) {
    GameTaskMgr& tasks = *GameTaskMgr::Instance();
    for (DailyTaskUseData& t : tasks.dailyTaskDataList) {
        if (count == 0) return;
        t.state = 1;
        if (tasks.OverSingleDailyTask(t.id)) --count;
    }
}
}  // namespace

TEST(TaskPanel, RowsShowProgressAndTheRightButton) {
    GameHarness h;
    // The counter is set before Init and the first task's target after it, both before the panel
    // opens, so the rows have to show the changed values.
    h.data().dailyTask_creatFoodNum = 70;  // task 4: 50 dishes
    GameTaskMgr::Instance()->Init();
    GameTaskMgr::Instance()->dailyTaskDataList.front().aimNum = 3;  // log-in with a larger target
    GameTaskPanel* panel = OpenDaily(h);
    struct Case {
        int32_t id;
        const char* pro;
        const char* button;
    };
    // 领取 is the claim label and 去完成 the label that sends the player off to do the task.
    const Case cases[] = {
        {1, "1/3", "领取"},    // logging in is enough, whatever the target
        {4, "70/50", "领取"},  // beyond the target, shown as it is
        {3, "0/5", "去完成"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "task " << c.id);
        DailyTaskItem* row = Row(panel, c.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->proText->text(), c.pro);
        EXPECT_EQ(row->operateText->text(), c.button);
    }
    // Row 4 is known to exist here, since a failed ASSERT_NE in the loop would have ended the
    // test. Its 70/50 would be 1.4, but the bar stops at 1.
    EXPECT_FLOAT_EQ(Row(panel, 4)->proBar->fillAmount(), 1.0f);
    EXPECT_TRUE(h.Active("GameTaskPanel/Window/DailyTaskBtn/RedPoint"));
}

TEST(TaskPanel, AClaimPaysSinksTheRowAndGrowsTheBar) {
    GameHarness h;
    GameTaskPanel* panel = OpenDaily(h);
    DailyTaskItem* login = Row(panel, 1);
    ASSERT_NE(login, nullptr);
    EXPECT_EQ(SiblingIndex(login), 0);  // claimable rows come first
    const int32_t diamonds = h.data().rareDiamond;
    login->OperateBtnClick();
    EXPECT_EQ(h.data().rareDiamond, diamonds + 5);
    EXPECT_EQ(login->operateText->text(), "已完成");
    EXPECT_FALSE(login->operateBtn->interactable());
    EXPECT_EQ(SiblingIndex(login), static_cast<int>(panel->items.size()) - 1);
    EXPECT_EQ(panel->dailyTaskOverNum, 1);
    // One finished task fills a twelfth of the activity bar.
    EXPECT_FLOAT_EQ(panel->activityBar->fillAmount(), 1.0f / 12.0f);
    // The direct call bypasses the disabled button, so the handler itself has to refuse a second
    // claim.
    login->OperateBtnClick();  // claimed: nothing more
    EXPECT_EQ(h.data().rareDiamond, diamonds + 5);
    EXPECT_FALSE(h.Active("GameTaskPanel/Window/DailyTaskBtn/RedPoint"));
}

TEST(TaskPanel, BoxesOpenOnceFromTheirThreshold) {
    GameHarness h;
    // Three claims reach the threshold of the first box but not that of the second.
    ClaimFirst(3);
    GameTaskPanel* panel = OpenDaily(h);
    EXPECT_TRUE(panel->boxes[0].button->interactable());
    EXPECT_TRUE(panel->boxes[0].glow->activeSelf());
    EXPECT_FALSE(panel->boxes[1].button->interactable());
    EXPECT_FALSE(panel->boxes[1].glow->activeSelf());

    // Taken after the three claims, so the 5 diamonds measured below come from the box alone.
    const int32_t diamonds = h.data().rareDiamond;
    EXPECT_TRUE(h.Click("GameTaskPanel/Window/DailyContent/Activity/Bar/Box1"));
    EXPECT_EQ(h.data().rareDiamond, diamonds + 5);
    EXPECT_TRUE(h.data().dailyBoxRewardState.at(0));
    EXPECT_EQ(h.Text("ComGetRewardPanel/Window/NumText"), "×5");
    h.Advance(1.0);  // the opening plays out
    EXPECT_FALSE(panel->boxes[0].glow->activeSelf());
    EXPECT_FLOAT_EQ(panel->boxes[0].image->color().a, 1.0f);
    EXPECT_FALSE(panel->boxes[0].button->interactable());
    // Box 0 is already open and its button is disabled, so this checks the handler's own refusal.
    panel->DailyRewardBoxClick(1);
    panel->DailyRewardBoxClick(2);  // not yet reached
    EXPECT_EQ(h.data().rareDiamond, diamonds + 5);
}

TEST(TaskPanel, GoButtonOfAnAdvertisementTaskJustCloses) {
    GameHarness h;
    GameTaskPanel* panel = OpenDaily(h);
    DailyTaskItem* ads = Row(panel, 5);
    ASSERT_NE(ads, nullptr);
    EXPECT_EQ(ads->data.type, 12);
    ads->OperateBtnClick();
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    // Nothing was claimed in this test, so the balance stays at 10: going to a task pays nothing.
    EXPECT_EQ(h.data().rareDiamond, 10);
}

TEST(TaskPanel, MainTabGoesOrClaimsAndStaysOpen) {
    GameHarness h;
    GameTaskPanel* panel = h.Open<GameTaskPanel>(h.ui().baseTrans);
    h.Advance(0.5);
    EXPECT_EQ(h.Text("GameTaskPanel/Window/MainContent/OperateBtn/Text"), "前往");
    EXPECT_EQ(h.Text("GameTaskPanel/Window/MainContent/Card/ProBar/Text"), "0/1");
    EXPECT_EQ(h.Text("GameTaskPanel/Window/MainContent/Card/Reward/RewardText"), "×300");
    // The panel is already open, so its button text has to follow the progress without a
    // reopening.
    GameTaskMgr::Instance()->ProgressMainTask(3, 1);
    EXPECT_EQ(h.Text("GameTaskPanel/Window/MainContent/OperateBtn/Text"), "领取");
    const int64_t gold = h.data().gold;
    EXPECT_TRUE(h.Click("GameTaskPanel/Window/MainContent/OperateBtn"));
    EXPECT_EQ(h.data().gold, gold + 300);
    EXPECT_TRUE(panel->gameObject()->activeSelf());
    // The claim puts the next main task on the same card, and as that one is unfinished the button
    // returns to 前往.
    EXPECT_EQ(h.Text("GameTaskPanel/Window/MainContent/Card/DescText"), "将大浴池升到2级");
    EXPECT_EQ(h.Text("GameTaskPanel/Window/MainContent/OperateBtn/Text"), "前往");
}

// A target of zero or below gives an empty bar instead of a division. Otherwise the quotient is
// held between 0 and 1: 1/2 gives 0.5, 12/10 gives 1 and -1/4 gives 0.
TEST(TaskPanel, BarsOfAZeroTargetAreEmpty) {
    struct Case {
        int32_t pro, aim;
        float fill;
    };
    const Case cases[] = {{0, 0, 0}, {5, 0, 0}, {3, -2, 0}, {1, 2, 0.5f}, {12, 10, 1}, {-1, 4, 0}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(DailyTaskItem::BarFill(c.pro, c.aim), c.fill) << c.pro << "/" << c.aim;
}
