/*
 * Follows a rewarded video from a panel's offer to the payment. An offer reports the click and
 * then asks SDKMgr for a video; with videos off the reward is paid at once, otherwise the local
 * panel plays one and the reward comes when the player leaves it after the end. The tests watch
 * the callback's own count, adTimes, which rises with an accepted request, todayAdTimes, which
 * rises with a paid one, and the result in the show-end event. A video has to be loaded before it
 * can be shown, and the next one must wait 30 seconds.
 */
#include <gtest/gtest.h>

#include "SdkTestSupport.h"
#include "engine/Application.h"
#include "engine/DeviceClock.h"
#include "engine/audio/AudioSystem.h"
#include "sdk/SDKMgr.h"
#include "tasks/GameTaskMgr.h"
#include "ui/LocalAdPanel.h"
#include "ui/LocalSdk.h"

namespace {
constexpr const char* kPos = "存钱罐";
constexpr const char* kKind = "虚拟币";

// One rewarded offer as a panel makes it: the click is reported, then the video is asked for.
void Offer(int& paid) {
    // PlayRewardAd is given no position, so the click has to come first: its position is the one
    // the later show and show-end events carry.
    SDKMgr::Instance()->adBtnClick(kPos, kKind);
    SDKMgr::Instance()->PlayRewardAd([&paid] { ++paid; });
}

HarnessOptions WithAdPanel() {
    HarnessOptions o;
    o.adPanel = true;
    return o;
}

// One video watched to the end and left.
void WatchOne(GameHarness& h, int& paid) {
    Offer(paid);
    h.Advance(LocalAdPanel::kSeconds + 0.1);
    h.Click("LocalAdPanel/Bottom/DoneBtn");
}

// A harness whose video has loaded.
struct AdGame : GameHarness {
    // Without this wait the first offer would find no video ready and end as a failure.
    AdGame() : GameHarness(WithAdPanel()) { Advance(LocalSdk::kVideoLoadSeconds); }
};

std::vector<std::string> ShowEnds(const GameHarness& h) {
    std::vector<std::string> results;
    for (auto& e : h.Analytics("kivaro_game_show_end")) results.push_back(e["params"]["result"]);
    return results;
}
}  // namespace

TEST(RewardAd, WithVideosOffEveryOfferPaysAtOnceAndStillCounts) {
    GameHarness h;  // needAd off
    int watched = 0;
    SDKMgr::Instance()->onRewardAdWatched.AddListener([&] { ++watched; });
    int paid = 0;
    const int32_t adTimes = h.data().adTimes, today = h.data().todayAdTimes;
    Offer(paid);
    // Ten seconds is well inside the 30-second pacing of shown videos, which does not apply when
    // none is shown.
    h.Advance(10);
    Offer(paid);
    EXPECT_EQ(paid, 2);
    EXPECT_EQ(watched, 2);
    EXPECT_EQ(h.data().adTimes, adTimes + 2);
    EXPECT_EQ(h.data().todayAdTimes, today + 2);
    EXPECT_TRUE(h.Analytics("kivaro_game_show").empty());
    EXPECT_EQ(ShowEnds(h), (std::vector<std::string>{"成功", "成功"}));
    EXPECT_EQ(h.Analytics("kivaro_game_show_end")[0]["params"]["ad_position"], kPos);
    EXPECT_FALSE(h.Active("LocalAdPanel"));

    // Both counters reached the save with the reward.
    h.Relaunch();
    EXPECT_EQ(h.data().adTimes, adTimes + 2);
    EXPECT_EQ(h.data().todayAdTimes, today + 2);
}

TEST(RewardAd, TheStandInPanelPaysOnceWatchedToTheEnd) {
    AdGame h;
    int paid = 0;
    const int32_t adTimes = h.data().adTimes, today = h.data().todayAdTimes;
    Offer(paid);
    ASSERT_TRUE(h.Active("LocalAdPanel"));
    EXPECT_EQ(h.Text("LocalAdPanel/Top/Label/Text"), "广告（本地演示）");
    EXPECT_EQ(h.Text("LocalAdPanel/Top/Countdown/Text"), "5 秒后获得奖励");
    EXPECT_TRUE(engine::AudioSystem::Main().Paused());
    EXPECT_EQ(h.data().adTimes, adTimes + 1);  // counted when asked for
    ASSERT_EQ(h.Analytics("kivaro_game_show").size(), 1u);
    EXPECT_EQ(h.Analytics("kivaro_game_show")[0]["params"]["rit_scene_describe"], kPos);

    // Half a second short of the end, then 0.6 more, which lands 0.1 past it: the button appears
    // in between and the reward still waits for the click.
    h.Advance(LocalAdPanel::kSeconds - 0.5);
    EXPECT_FALSE(h.Active("LocalAdPanel/Bottom/DoneBtn"));
    EXPECT_EQ(paid, 0);
    h.Advance(0.6);
    EXPECT_EQ(h.Text("LocalAdPanel/Top/Countdown/Text"), "奖励已获得");
    EXPECT_EQ(paid, 0);  // paid as the player leaves the advertisement
    ASSERT_TRUE(h.Click("LocalAdPanel/Bottom/DoneBtn"));
    EXPECT_EQ(paid, 1);
    EXPECT_FALSE(h.Active("LocalAdPanel"));
    EXPECT_FALSE(engine::AudioSystem::Main().Paused());
    EXPECT_EQ(h.data().todayAdTimes, today + 1);
    EXPECT_EQ(ShowEnds(h), (std::vector<std::string>{"成功"}));

    // The SDK telling of the same success again pays nothing more.
    SDKMgr::Instance()->PlayRewardSuccessCallBack();
    // The first success used up the pending request, so a repeated one finds nothing to pay and
    // leaves the day's count alone.
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(h.data().todayAdTimes, today + 1);
}

TEST(RewardAd, ClosingEarlyIsTheFailurePath) {
    struct Case {
        const char* how;
        std::function<void(GameHarness&)> close;
    } cases[] = {
        {"close button", [](GameHarness& h) { EXPECT_TRUE(h.Click("LocalAdPanel/Top/CloseBtn")); }},
        {"back key", [](GameHarness& h) { h.Back(); }},
    };
    for (const auto& c : cases) {
        // A new game for each case, since the pacing would refuse a second video so soon after the
        // first.
        AdGame h;
        int paid = 0;
        const int32_t adTimes = h.data().adTimes, today = h.data().todayAdTimes;
        Offer(paid);
        h.Advance(2);
        c.close(h);
        EXPECT_FALSE(h.Active("LocalAdPanel")) << c.how;
        EXPECT_EQ(paid, 0) << c.how;
        EXPECT_EQ(h.data().adTimes, adTimes + 1) << c.how;
        EXPECT_EQ(h.data().todayAdTimes, today) << c.how;
        EXPECT_FALSE(engine::AudioSystem::Main().Paused()) << c.how;
        EXPECT_EQ(ShowEnds(h), (std::vector<std::string>{"失败"})) << c.how;
        // A late success for the cancelled request pays nothing.
        SDKMgr::Instance()->PlayRewardSuccessCallBack();
        EXPECT_EQ(paid, 0) << c.how;
    }
}

TEST(RewardAd, ASecondVideoWithinThirtySecondsOfAShownOneIsRefused) {
    AdGame h;
    int paid = 0;
    WatchOne(h, paid);
    ASSERT_EQ(paid, 1);
    const int32_t adTimes = h.data().adTimes;

    h.Advance(10);
    Offer(paid);
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "广告加载中，请稍后");
    EXPECT_FALSE(h.Active("LocalAdPanel"));
    EXPECT_EQ(h.data().adTimes, adTimes);

    // With a 5-second video the player left it at 5.1, was refused at 15.1 and asks again at 30.1.
    // The refusal must not restart the wait, or this offer would come just 15 seconds into it.
    h.Advance(30 - 10 - LocalAdPanel::kSeconds);  // 30 s after the video was shown
    Offer(paid);
    EXPECT_TRUE(h.Active("LocalAdPanel"));
    EXPECT_EQ(h.data().adTimes, adTimes + 1);
}

TEST(RewardAd, ARequestWhileNoVideoIsReadyCountsButShowsNothing) {
    GameHarness h(WithAdPanel());  // the video is still loading
    int paid = 0;
    const int32_t adTimes = h.data().adTimes;
    Offer(paid);
    EXPECT_EQ(paid, 0);
    EXPECT_FALSE(h.Active("LocalAdPanel"));
    EXPECT_EQ(h.data().adTimes, adTimes + 1);
    EXPECT_TRUE(h.Analytics("kivaro_game_show").empty());
    EXPECT_EQ(ShowEnds(h), (std::vector<std::string>{"失败"}));

    // Nothing was shown, so nothing waits for the pacing.
    h.Advance(LocalSdk::kVideoLoadSeconds);
    Offer(paid);
    EXPECT_TRUE(h.Active("LocalAdPanel"));
}

TEST(RewardAd, AClockSetBackDoesNotHoldVideosBack) {
    AdGame h;
    int paid = 0;
    WatchOne(h, paid);
    h.Advance(LocalSdk::kVideoLoadSeconds);

    // Three days back makes the time since the last video negative. Taken simply as less than 30
    // seconds, it would hold videos back until the clock caught up.
    engine::DeviceClock::Advance(-3 * 86400.0);
    Offer(paid);
    EXPECT_TRUE(h.Active("LocalAdPanel"));
    EXPECT_NE(h.Text("TipsPanel/TipsBg/Text"), "广告加载中，请稍后");
}

TEST(RewardAd, OnlyTheLatestRequestIsPaid) {
    // Videos off, but a request whose action asks again (a panel that offers the next one at once).
    GameHarness h;
    int first = 0, second = 0;
    // The inner request comes while the outer one's action is still running, so it replaces the
    // pending request from inside. Each action must run once, and nothing may be left pending when
    // both have returned.
    SDKMgr::Instance()->PlayRewardAd([&] {
        ++first;
        SDKMgr::Instance()->PlayRewardAd([&] { ++second; });
    });
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(SDKMgr::Instance()->rewardPending());
}

TEST(RewardAd, AWatchedVideoCountsForTheAdvertisementTasks) {
    GameHarness h;
    h.data().mainTaskId = 1015;  // "观看1次广告", type 12
    h.data().mainTaskProValue = 0;
    GameTaskMgr& tasks = *GameTaskMgr::Instance();
    // Init comes after the task id and progress are set, because mainTaskData is filled from them.
    tasks.Init();
    ASSERT_EQ(tasks.mainTaskData.type, 12);
    auto daily = [&]() -> DailyTaskUseData& {
        for (DailyTaskUseData& t : tasks.dailyTaskDataList)
            if (t.id == 5) return t;  // "观看2次广告"
        throw std::runtime_error("no daily task 5");
    };
    int paid = 0;
    Offer(paid);
    // One video completes the main task, which needs one, but not the daily task, which needs two.
    // After the second video the main progress still rises to 2, past its goal.
    EXPECT_EQ(tasks.mainTaskData.state, 1);
    EXPECT_EQ(h.data().mainTaskProValue, 1);
    EXPECT_EQ(daily().state, 0);
    Offer(paid);
    EXPECT_EQ(daily().state, 1);
    EXPECT_EQ(h.data().mainTaskProValue, 2);
}
