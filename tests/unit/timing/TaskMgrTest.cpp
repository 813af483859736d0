#include <gtest/gtest.h>

#include <stdexcept>

#include "core/SeverTime.h"
#include "core/TaskMgr.h"
#include "engine/DeviceClock.h"
#include "engine/Time.h"
#include "engine/World.h"

using engine::DeviceClock;
using engine::World;

namespace {
class TaskMgrTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        SeverTime::settings = {};
        mgr = TaskMgr::Instance();
        World::Get().Step(0);  // let the manager start
    }
    void TearDown() override {
        World::Get().Reset();
        DeviceClock::UseSystemClock();
        DeviceClock::SetTimeZone("");
    }
    // One frame of exactly one fixed step.
    static void FixedStep() { World::Get().Step(engine::Time::fixedDeltaTime); }
    // Fixed steps until the float sum of steps reaches `seconds`, counted the way a task counts.
    static int StepsToReach(float seconds) {
        float sum = 0;
        int n = 0;
        while (sum < seconds) sum += engine::Time::fixedDeltaTime, ++n;
        return n;
    }
    TaskMgr* mgr = nullptr;
};
}  // namespace

TEST_F(TaskMgrTest, OneShotFiresWhenItsTimeIsReachedAndIsPooledOnTheNextStep) {
    int fired = 0, completed = 0;
    auto task = mgr->AddTask([&] { ++fired; }, 0.5f, [&] { ++completed; });
    EXPECT_FALSE(task->isUnScaleTime);  // plain tasks always run on the fixed step
    const int due = StepsToReach(0.5f);
    for (int i = 1; i < due; ++i) FixedStep();
    EXPECT_EQ(fired, 0);
    FixedStep();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_TRUE(mgr->ContainsTask(task));
    FixedStep();
    EXPECT_FALSE(mgr->ContainsTask(task));
    ASSERT_EQ(mgr->taskPool.size(), 1u);

    // While the caller still holds the finished task, the pooled object is not handed out again:
    // the old handle can never reach somebody else's task.
    auto other = mgr->AddTask([] {}, 0.02f, 2);
    EXPECT_NE(other.get(), task.get());
    EXPECT_EQ(task->requestCount, 1);
    EXPECT_EQ(mgr->taskPool.size(), 1u);

    // Once nobody holds it, the next plain task reuses the pooled object, wiped clean.
    const ATask* pooled = task.get();
    task.reset();
    auto again = mgr->AddTask([&] { ++fired; }, 0.02f, 2);
    EXPECT_EQ(again.get(), pooled);
    EXPECT_TRUE(mgr->taskPool.empty());
    EXPECT_EQ(again->requestCount, 0);
    EXPECT_FALSE(again->complete);
}

TEST_F(TaskMgrTest, EndlessTaskKeepsFiringAndTimeScaleZeroHoldsPlainTasks) {
    int fired = 0;
    auto task = mgr->AddTask([&] { ++fired; }, 0.1f, -1);
    for (int i = 0; i < 1000; ++i) FixedStep();
    EXPECT_GE(fired, 90);
    EXPECT_TRUE(mgr->ContainsTask(task));

    engine::Time::timeScale = 0;  // no fixed steps at all
    int before = fired;
    for (int i = 0; i < 100; ++i) FixedStep();
    EXPECT_EQ(fired, before);
}

TEST_F(TaskMgrTest, RemovingAFinishedTaskEndsTheTickForTasksBeforeIt) {
    int earlier = 0;
    mgr->AddTask([&] { ++earlier; }, 0.0f, -1);  // fires on every step
    auto later = mgr->AddTask([] {}, 0.0f, 1);
    FixedStep();  // both fire
    EXPECT_EQ(earlier, 1);
    FixedStep();  // the finished later task is removed first; the walk stops there
    EXPECT_EQ(earlier, 1);
    EXPECT_FALSE(mgr->ContainsTask(later));
    FixedStep();
    EXPECT_EQ(earlier, 2);
}

TEST_F(TaskMgrTest, TasksACallbackRemovesOrAddsDoNotRunInTheSameStep) {
    // Every task fires on every step. The last one's first call removes the two before it and adds a
    // task, which gets an object of its own: the removed ones are still within reach.
    int first = 0, second = 0, last = 0, added = 0;
    auto a = mgr->AddTask([&] { ++first; }, 0.0f, -1);
    auto b = mgr->AddTask([&] { ++second; }, 0.0f, -1);
    mgr->AddTask(
        [&] {
            if (++last > 1) return;
            mgr->RemoveAtask(a);
            mgr->RemoveAtask(b);
            auto fresh = mgr->AddTask([&] { ++added; }, 0.0f, -1);
            EXPECT_NE(fresh, a);
            EXPECT_NE(fresh, b);
        },
        0.0f, -1);
    FixedStep();
    EXPECT_EQ(last, 1);  // not run again as the entries after the removed ones slid down
    EXPECT_EQ(first + second + added, 0);
    FixedStep();
    EXPECT_EQ(last, 2);
    EXPECT_EQ(added, 1);
}

TEST_F(TaskMgrTest, CallbacksThatThrowAreLoggedAndRetriedAndMayAddTasks) {
    int calls = 0, added = 0;
    auto task = mgr->AddTask(
        [&] {
            if (++calls == 1) throw std::runtime_error("first call fails");
            mgr->AddTask([&] { ++added; }, 0.0f, 1);
        },
        0.1f, 1);
    const int due = StepsToReach(0.1f);
    for (int i = 0; i < due; ++i) FixedStep();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(task->requestCount, 0);  // the failed firing does not count
    EXPECT_EQ(task->dealyTimer, 0);
    for (int i = 0; i < due; ++i) FixedStep();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(task->requestCount, 1);
    EXPECT_EQ(added, 0);  // appended during the walk: runs from the next step
    FixedStep();
    FixedStep();
    EXPECT_EQ(added, 1);
}

TEST_F(TaskMgrTest, CoolDownReportsEveryStepAndCompletesOnce) {
    int progress = 0, completed = 0;
    auto cd = mgr->AddCDTask([&] { ++completed; }, 3.0f, [&] { ++progress; });
    const int due = StepsToReach(3.0f);
    for (int i = 1; i < due; ++i) FixedStep();
    EXPECT_EQ(progress, due - 1);
    EXPECT_EQ(completed, 0);
    EXPECT_NEAR(cd->SpacingTime(), 3.0f - cd->ConSumeTime(), 1e-6);
    EXPECT_GT(cd->SpacingTime(), 0);
    FixedStep();
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(progress, due);  // the last report comes with the completion
    FixedStep();
    EXPECT_FALSE(mgr->ContainsTask(cd));
    EXPECT_TRUE(mgr->taskPool.empty());  // cool-downs are not reused
    EXPECT_EQ(progress, due);
}

TEST_F(TaskMgrTest, DailyTaskComparesHoursOnlyAndFiresOncePerDay) {
    DeviceClock::SetTimeZone("Asia/Shanghai");
    DeviceClock::SetFixedSeconds(DeviceClock::FromLocal(2026, 12, 17, 10, 5, 0));
    int fired = 0;
    auto daily = mgr->AddTrimTask([&] { ++fired; }, "daily", 10, 30, 0, -1);
    ASSERT_TRUE(daily);
    EXPECT_EQ(daily->nextUpdateTime, DateTime::Make(2026, 12, 18, 10, 30, 0, DateTimeKind::Local));
    EXPECT_EQ(mgr->AddTrimTask([] {}, "daily", 12, 0, 0, 1), nullptr);  // same id refused

    DeviceClock::SetFixedSeconds(DeviceClock::FromLocal(2026, 12, 17, 10, 30, 0));
    FixedStep();
    EXPECT_EQ(fired, 0);
    DeviceClock::SetFixedSeconds(DeviceClock::FromLocal(2026, 12, 18, 10, 30, 0));
    FixedStep();
    FixedStep();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(daily->nextUpdateTime, DateTime::Make(2026, 12, 19, 10, 30, 0, DateTimeKind::Local));
    EXPECT_NEAR(daily->spacingTime(), 86400.0, 1e-6);

    // Days missed while away fire once, not once per missed day.
    DeviceClock::SetFixedSeconds(DeviceClock::FromLocal(2026, 12, 22, 11, 0, 0));
    FixedStep();
    FixedStep();
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(daily->nextUpdateTime, DateTime::Make(2026, 12, 23, 10, 30, 0, DateTimeKind::Local));

    // Before the trigger hour it is scheduled for today.
    DeviceClock::SetFixedSeconds(DeviceClock::FromLocal(2026, 12, 18, 10, 59, 0));
    auto early = mgr->AddTrimTask([] {}, "early", DateTime::Make(1, 1, 1, 11, 0, 0), 1);
    EXPECT_EQ(early->nextUpdateTime, DateTime::Make(2026, 12, 18, 11, 0, 0, DateTimeKind::Local));
}
