/*
 * Checks the reward pop-up as a plain display, as an advertisement offer, as a notice and as the
 * result of a pass gift, and also the boost items kept by the tools manager. In its plain form the
 * pop-up pays nothing: it shows an amount and runs the caller's callback on confirmation. The
 * random-event offer differs, since its advertisement button pays the gold and settles the event.
 * Gold passed to SetData counts seconds of income, while gold in a RewardGrant is already in
 * coins.
 */
#include <gtest/gtest.h>

#include <string>

#include "GameHarness.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "core/Rewards.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "events/GameEventMgr.h"
#include "rewards/ComGetRewardPanel.h"
#include "rewards/GameToolsMgr.h"
#include "save/ToolData.h"
#include "shop/PassPanel.h"
#include "tasks/GameTaskMgr.h"

namespace {
// SetData follows Open and fills the panel before time moves on. The callback is moved into the
// call, and left out it is an empty function.
ComGetRewardPanel* Show(GameHarness& h, int32_t dropId, int32_t num, bool showAd = false, int32_t foodId = 0,
                        std::function<void()> callback = {}) {
    ComGetRewardPanel* panel = h.Open<ComGetRewardPanel>();
    panel->SetData(dropId, num, showAd, foodId, std::move(callback));
    h.Advance(0.5);  // the fade-in
    return panel;
}
}  // namespace

TEST(RewardPopUp, ShowsEachKindWithItsPictureNameAndAmount) {
    GameHarness h;
    // At 3 gold a second, 120 seconds show as ×360, and 3600000 seconds make 10800000, shortened
    // to ×10.8M.
    h.data().goldSpeed = 3.0f;
    const int32_t staffId = h.root().staffDicData.begin()->first;
    const std::string staffName = h.root().staffDicData.begin()->second.name.str();
    struct Case {
        int32_t dropId, num, foodId;
        std::string name, amount;
    };
    // For kind 7 the number is a staff id and not a count, so the amount shown is ×1. Kind 9 takes
    // its dish from foodId.
    const Case cases[] = {
        {1, 50, 0, "钻石", "×50"},         {2, 120, 0, "金币", "×360"},  // two minutes of income, not 120
                                                                         // gold
        {2, 3600000, 0, "金币", "×10.8M"}, {9, 6, 1, "暴打渣兔", "×6"},   {7, staffId, 0, staffName, "×1"},
        {8, 20, 0, "经验书", "×20"},       {5, 3, 0, "快速生产券", "×3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.dropId);
        // The pop-up is not closed between cases, so SetData has to replace everything the
        // previous kind left on it.
        Show(h, c.dropId, c.num, false, c.foodId);
        EXPECT_EQ(h.Text("ComGetRewardPanel/Window/NameText"), c.name);
        EXPECT_EQ(h.Text("ComGetRewardPanel/Window/NumText"), c.amount);
        EXPECT_TRUE(h.Active("ComGetRewardPanel/Window/OperateBtn"));
        EXPECT_FALSE(h.Active("ComGetRewardPanel/Window/AdBtn"));
        EXPECT_FALSE(h.Active("ComGetRewardPanel/Window/GiveUpBtn"));
    }
}

TEST(RewardPopUp, ConfirmRunsTheCallbackOnceAndGivingUpDoesNot) {
    GameHarness h;
    int calls = 0;
    ComGetRewardPanel* panel = Show(h, 1, 5, false, 0, [&] { ++calls; });
    // A full copy of the record, so that a change to any compared field shows up, not just one to
    // the currencies.
    const LocalData before = h.data();
    EXPECT_TRUE(h.Click("ComGetRewardPanel/Window/OperateBtn"));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(panel->gameObject()->activeSelf());
    EXPECT_TRUE(h.data() == before);  // the pop-up pays nothing itself
    h.Advance(0.5);
    // The closed pop-up no longer takes the click, so the callback count stays at 1.
    EXPECT_FALSE(h.Click("ComGetRewardPanel/Window/OperateBtn"));
    EXPECT_EQ(calls, 1);

    Show(h, 2, 10, true, 0, [&] { ++calls; });
    EXPECT_TRUE(h.Click("ComGetRewardPanel/Window/GiveUpBtn"));
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(h.data() == before);
}

TEST(RewardPopUp, RandomEventOfferPaysItsGoldThroughTheAdvertisement) {
    GameHarness h;
    LocalData& d = h.data();
    d.event_remainReward = 400;
    // The offer is the supply amount for gold plus the 400 left over from the event. It is worked
    // out before the pop-up opens, because taking the offer clears that remainder.
    const int64_t offer = h.root().GetSupplyByType(2, 5.5f) + 400;
    d.event_remainTimes = 2;
    // Init runs after the task id is set, so the manager holds this task when the event is
    // counted; its progress is checked below.
    d.mainTaskId = 1012;  // one random event
    GameTaskMgr::Instance()->Init();
    int ended = 0;
    const int listener = GameEventMgr::Instance()->chaseRewardTaken.AddListener([&] { ++ended; });

    // The number passed is 0, so the amount shown has to come from the event's data in the record.
    Show(h, 2, 0, true);
    EXPECT_EQ(h.Text("ComGetRewardPanel/Window/NumText"), NumberUtil::Times(offer));
    EXPECT_FALSE(h.Active("ComGetRewardPanel/Window/OperateBtn"));
    EXPECT_TRUE(h.Active("ComGetRewardPanel/Window/GiveUpBtn"));
    EXPECT_TRUE(h.Logged("随机事件3"));

    const int64_t gold = d.gold;
    EXPECT_TRUE(h.Click("ComGetRewardPanel/Window/AdBtn"));
    EXPECT_EQ(d.gold, gold + offer);
    EXPECT_EQ(d.event_remainReward, 0);
    EXPECT_EQ(d.event_remainTimes, 0);
    EXPECT_EQ(d.gameEventTimes, 1);
    EXPECT_EQ(d.dailyTask_overEventNum, 1);
    EXPECT_EQ(GameTaskMgr::Instance()->mainTaskData.pro, 1);
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(h.Active("ComGetRewardPanel"));
    // The listener refers to a local counter and must be gone before the test returns. The checks
    // above are EXPECTs, so a failed one still reaches this line.
    GameEventMgr::Instance()->chaseRewardTaken.RemoveListener(listener);
}

TEST(RewardPopUp, TheNoticeShowsTheAmountAsItStandsAndClosesOnConfirm) {
    GameHarness h;
    // The rate is set to expose a wrong conversion: 500 read as seconds would show as 25000
    // instead of 500.
    h.data().goldSpeed = 50.0f;
    int closed = 0;
    Notices::Get().reward(RewardGrant{2, 500}, [&] { ++closed; });
    h.Advance(0.5);
    EXPECT_EQ(h.Text("ComGetRewardPanel/Window/NumText"), "×500");
    // Showing the notice must not run the closing callback; that waits for the confirmation.
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(h.Click("ComGetRewardPanel/Window/OperateBtn"));
    EXPECT_EQ(closed, 1);
}

TEST(BoostItems, CountUseAndRefuseWhenEmptyOrUnknown) {
    GameHarness h;
    GameToolsMgr& tools = *GameToolsMgr::Instance();
    ToolData* quick = tools.GetToolsById(5);
    ASSERT_NE(quick, nullptr);
    EXPECT_EQ(quick->num, 0);

    // With none left, the count stays at 0 instead of going negative, and the player gets a tip.
    tools.ReduceToolById(5);
    EXPECT_EQ(quick->num, 0);
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "用完了，真的没有了，你再瞅瞅？");
    tools.AddToolById(5);
    tools.AddToolById(5);
    tools.ReduceToolById(5);
    EXPECT_EQ(quick->num, 1);

    EXPECT_FALSE(tools.IsToolInUse(GameToolsMgr::kHelperTool));
    // Being in use is a flag separate from the count: the test sets it without adding an item
    // first.
    tools.UseToolById(GameToolsMgr::kHelperTool);
    EXPECT_TRUE(tools.IsToolInUse(GameToolsMgr::kHelperTool));

    // An unknown id gives null and a tip. The add and the in-use query that follow must cope with
    // the same id.
    EXPECT_EQ(tools.GetToolsById(99), nullptr);
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "不存在id为99的道具");
    tools.AddToolById(99);
    EXPECT_FALSE(tools.IsToolInUse(99));

    h.Relaunch();
    // The counts are read from the reloaded record and not through `quick`, which was obtained
    // before the restart.
    EXPECT_EQ(h.data().gameToolsData.at(5).num, 1);
    EXPECT_TRUE(h.data().gameToolsData.at(GameToolsMgr::kHelperTool).isUsing);
}

// The advertisement pass's dish gift: its pop-up names and shows the dish that was paid.
TEST(RewardPopUp, ThePassDishGiftShowsTheDish) {
    GameHarness h;
    h.data().goldSpeed = 10;
    h.EnterGame();
    h.data().adTimes = 100;
    const auto& rows = h.root().ExcelData().advCollectBaseDatas;
    size_t index = 0;
    while (index < rows.size() && rows[index].benefitType != Rewards::kDish) ++index;
    // Stops the test when no row matched, which keeps rows[index] below within range.
    ASSERT_LT(index, rows.size()) << "the pass has a dish gift";
    const FoodUseData& dish = h.root().foodBaseDic.at(rows[index].benefitNum);
    PassPanel* pass = h.Open<PassPanel>();
    ASSERT_TRUE(pass);
    h.Advance(0.5);
    // Cells are numbered from 1 and rows from 0, so row 0 is Cell1.
    ASSERT_TRUE(h.Click("PassPanel/Window/Cell" + std::to_string(index + 1)));
    h.Advance(0.5);
    ASSERT_TRUE(h.Active("ComGetRewardPanel"));
    EXPECT_EQ(h.Text("ComGetRewardPanel/Window/NameText"), dish.name);
    EXPECT_EQ(h.Text("ComGetRewardPanel/Window/NumText"), "×1");
    auto* icon = h.Find("ComGetRewardPanel/Window/Icon")->GetComponent<engine::Image>();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->sprite(), dish.resName);
}
