// Every request the rules can make has an answer once the game scene runs, however the scene was
// reached: a new game, a relaunch, the scene built a second time in one process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "core/Notices.h"
#include "engine/Request.h"

using ::testing::IsEmpty;

TEST(Wiring, EveryRequestIsAnsweredOnceTheGameSceneRuns) {
    GameHarness game;
    game.EnterGame();
    EXPECT_THAT(engine::RequestBase::Unanswered(), IsEmpty());
    game.Relaunch(60);
    game.EnterGame();
    EXPECT_THAT(engine::RequestBase::Unanswered(), IsEmpty());
}

TEST(Wiring, ARequestWithoutAnAnswerIsCountedAsAFault) {
    engine::RequestBase::ClearFaults();
    engine::Request<int(int)> orphan{"orphan"};
    EXPECT_EQ(orphan(3), 0);
    EXPECT_THAT(engine::RequestBase::Unanswered(), ::testing::Contains("orphan"));
    ASSERT_EQ(engine::RequestBase::Faults().size(), 1u);
    EXPECT_EQ(engine::RequestBase::Faults()[0], "orphan");
    orphan.Answer([](int x) { return x * 2; });
    EXPECT_EQ(orphan(3), 6);
    engine::RequestBase::ClearFaults();
}

TEST(Wiring, ATipAskedByTheRulesFloatsUpOnScreen) {
    GameHarness game;
    game.EnterGame();
    Notices::Get().tip("尚未解锁");
    game.Advance(0.1);
    EXPECT_EQ(game.Text("TipsPanel/TipsBg/Text"), "尚未解锁");
}
