/*
 * Drives tweens by stepping the World in fixed 10 ms frames and compares transform values,
 * callback counts and active states at known times. A factory such as Scale or AnchorMove starts a
 * tween on a target, its setters are chained on the result, and a Sequence takes such tweens over
 * and plays them as one unit. Tweens live in a shared manager, so the fixture resets the World
 * around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"

using namespace engine;
using namespace engine::tween;

namespace {
class TweenTest : public ::testing::Test {
protected:
    // The reset comes first so that the new box belongs to a fresh world. obj and rt are plain
    // pointers and must not be used after the object is destroyed.
    void SetUp() override {
        World::Get().Reset();
        obj = GameObject::Create("box");
        rt = obj->transform();
    }
    void TearDown() override { World::Get().Reset(); }
    // Frames of 10 ms so times land on exact frames.
    static void Run(float seconds) {
        // Adding 0.5 rounds to the nearest frame. Without it a quotient such as 28.9999 would be
        // cut to 28 and the run would be a frame short.
        int frames = static_cast<int>(seconds / 0.01f + 0.5f);
        for (int i = 0; i < frames; ++i) World::Get().Step(0.01f);
    }
    GameObject* obj = nullptr;
    RectTransform* rt = nullptr;
};
}  // namespace

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndHasItsShape) {
    // The loop relies on Linear and InOutBounce being the first and last curves, with no gaps in
    // the values between them.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 0), 0) << e;
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 1), 1) << e;
    }
    struct Case {
        Ease ease;
        float t, want;
    };
    // The wanted values follow from the formulas: InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625,
    // OutSine at 1/3 is sin(30°) = 0.5, and OutBounce first touches 1 at 1/2.75.
    for (Case c : std::vector<Case>{{Ease::Linear, 0.3f, 0.3f},
                                    {Ease::InQuad, 0.5f, 0.25f},
                                    {Ease::OutQuad, 0.5f, 0.75f},
                                    {Ease::InCubic, 0.5f, 0.125f},
                                    {Ease::InOutCubic, 0.25f, 0.0625f},
                                    {Ease::InOutSine, 0.5f, 0.5f},
                                    {Ease::OutSine, 1.0f / 3, 0.5f},
                                    {Ease::OutBounce, 1 / 2.75f, 1.0f}})
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.want, 1e-5) << static_cast<int>(c.ease) << " at " << c.t;
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1.0f);  // overshoots
    // Back and elastic curves leave the range 0 to 1 on purpose, so clamping the result would
    // flatten them.
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
}

TEST_F(TweenTest, MovesOverItsDurationThenCompletesOnceAndStops) {
    int completed = 0;
    rt->SetAnchoredPosition({0, 0});
    AnchorMove(rt, {100, -50}, 0.5f)->SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    Run(0.2f);
    // 0.2 s of 0.5 s is 40 percent, which gives 100 * 0.4 = 40 and -50 * 0.4 = -20.
    EXPECT_NEAR(rt->anchoredPosition().x, 40, 1e-3);
    EXPECT_NEAR(rt->anchoredPosition().y, -20, 1e-3);
    Run(0.3f);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(100, -50));
    EXPECT_EQ(completed, 1);
    // Moves the box after the end to show that a finished tween no longer writes to its target.
    rt->SetAnchoredPosition({7, 7});
    Run(0.2f);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(7, 7));
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(IsTweening(rt));
}

TEST_F(TweenTest, SingleAxisAndOtherPropertiesLeaveTheRestAlone) {
    rt->SetLocalPosition({5, 6, 0});
    LocalMoveX(rt, 50, 0.1f);
    rt->SetLocalEulerAngles({0, 0, 0});
    LocalRotate(rt, {0, 180, 0}, 0.1f);
    // The delay comes on top of the duration, so this one runs from 0.1 s to 0.2 s.
    Scale(rt, 2.0f, 0.1f)->SetDelay(0.1f);
    Run(0.1f);
    EXPECT_EQ(rt->localPosition(), Vector3(50, 6, 0));
    EXPECT_EQ(rt->localEulerAngles(), Vector3(0, 180, 0));
    EXPECT_EQ(rt->localScale(), Vector3(1, 1, 1));  // still waiting for its delay
    Run(0.05f);
    EXPECT_GT(rt->localScale().x, 1.0f);
    Run(0.05f);
    EXPECT_EQ(rt->localScale(), Vector3(2, 2, 2));
}

TEST_F(TweenTest, SequenceRunsStepsInOrderWithJoinIntervalAndCallbacks) {
    std::vector<std::string> log;
    auto seq = Sequence::Create();
    // The pop-in of a panel: each step starts from where the previous one ended.
    seq->Append(Scale(rt, 1.05f, 0.15f))
        .Append(Scale(rt, 0.95f, 0.15f))
        .Join(AnchorMoveY(rt, 30, 0.15f))
        .AppendCallback([&] { log.push_back("shrunk"); })
        .AppendInterval(0.1f)
        .Append(Scale(rt, 1.0f, 0.05f));
    seq->OnComplete([&] { log.push_back("done"); });
    // 0.15 + 0.15 + 0.1 + 0.05 = 0.45. The joined move runs beside the second scale and the
    // callback takes no time, so neither adds to the length.
    EXPECT_FLOAT_EQ(seq->Duration(), 0.45f);
    Run(0.15f);
    EXPECT_NEAR(rt->localScale().x, 1.05f, 1e-5);
    // The joined move starts with the second step, so y has not moved yet.
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, 0);
    Run(0.15f);
    EXPECT_NEAR(rt->localScale().x, 0.95f, 1e-5);
    EXPECT_NEAR(rt->anchoredPosition().y, 30, 1e-4);
    // The callback sits after the second step and fires when that ends, at 0.3 s.
    EXPECT_EQ(log, std::vector<std::string>{"shrunk"});
    Run(0.1f);
    EXPECT_NEAR(rt->localScale().x, 0.95f, 1e-5);  // the interval
    Run(0.05f);
    EXPECT_NEAR(rt->localScale().x, 1.0f, 1e-5);
    EXPECT_EQ(log, (std::vector<std::string>{"shrunk", "done"}));
    EXPECT_FALSE(seq->IsActive());
}

TEST_F(TweenTest, LoopsRestartYoyoAndEndless) {
    int steps = 0, done = 0;
    AnchorMoveX(rt, 10, 0.1f)
        ->SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Restart)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++done; });
    Run(0.15f);
    EXPECT_NEAR(rt->anchoredPosition().x, 5, 1e-3);  // second loop started again from 0
    Run(0.15f);
    // The step callback counts the last loop too, while the completion callback runs only after
    // all three.
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(done, 1);

    auto* other = GameObject::Create("finger")->transform();
    AnchorMoveY(other, 20, 0.2f)->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Run(0.3f);
    // One leg takes 0.2 s, so 0.3 s is halfway through the return: 20 down to 10.
    EXPECT_NEAR(other->anchoredPosition().y, 10, 1e-3);  // on the way back
    Run(0.1f);
    EXPECT_NEAR(other->anchoredPosition().y, 0, 1e-3);
    // 100 s is 500 more legs; with -1 loops the tween must still be active.
    Run(100.0f);
    EXPECT_TRUE(IsTweening(other));

    // An endless yoyo sequence: out and back, over and over.
    auto* hand = GameObject::Create("hand")->transform();
    auto seq = Sequence::Create();
    seq->Append(AnchorMoveX(hand, 10, 0.2f)->SetEase(Ease::Linear));
    seq->SetLoops(-1, LoopType::Yoyo);
    Run(0.3f);
    // The sequence turns around as a whole: at 0.3 s it is halfway back, at 0.4 s at the start,
    // and at 0.5 s halfway out again.
    EXPECT_NEAR(hand->anchoredPosition().x, 5, 1e-3);
    Run(0.1f);
    EXPECT_NEAR(hand->anchoredPosition().x, 0, 1e-3);
    Run(0.1f);
    EXPECT_NEAR(hand->anchoredPosition().x, 5, 1e-3);

    // Callbacks of an endless restarting sequence fire once per loop.
    int beats = 0;
    auto box = Sequence::Create();
    box->Append(Scale(hand, 1.05f, 0.15f)).Append(Scale(hand, 0.95f, 0.15f)).AppendCallback([&] { ++beats; });
    box->SetLoops(-1);
    Run(0.9f);
    // One loop lasts 0.15 + 0.15 = 0.3 s, so 0.9 s holds three, the last beat falling on the final
    // frame.
    EXPECT_EQ(beats, 3);
}

TEST_F(TweenTest, KillByTargetStopsItsTweensAndTheSequencesUsingIt) {
    auto* other = GameObject::Create("other")->transform();
    bool completed = false;
    Scale(rt, 3.0f, 1.0f)->OnComplete([&] { completed = true; });
    auto seq = Sequence::Create();
    seq->Append(AnchorMoveX(rt, 50, 1.0f)).Join(AnchorMoveX(other, 50, 1.0f));
    auto untouched = AnchorMoveY(other, 50, 1.0f);
    Run(0.1f);
    // The sequence counts once, and its member tweens are not counted separately. It stops as a
    // whole, including the part that moves other.
    EXPECT_EQ(Kill(obj), 2);  // by game object: the transform's tween and the sequence
    EXPECT_FALSE(seq->IsActive());
    EXPECT_TRUE(untouched->IsActive());
    float x = other->anchoredPosition().x;
    Run(0.2f);
    // Only x is compared, because the separate tween on y is still running.
    EXPECT_FLOAT_EQ(other->anchoredPosition().x, x);
    EXPECT_FALSE(completed);

    // With complete: the end state is applied and the callback runs.
    Scale(rt, 2.0f, 1.0f)->OnComplete([&] { completed = true; });
    EXPECT_EQ(Kill(rt, true), 1);
    EXPECT_EQ(rt->localScale(), Vector3(2, 2, 2));
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweensWithoutCallbacks) {
    bool called = false;
    Scale(rt, 2.0f, 0.2f)->OnComplete([&] { called = true; });
    auto* keep = GameObject::Create("keep")->transform();
    auto seq = Sequence::Create();
    // The box is destroyed during the first step, before its own step begins; the whole sequence
    // must still end.
    seq->Append(AnchorMoveX(keep, 5, 0.1f)).Append(AnchorMoveX(rt, 5, 0.1f)).AppendCallback([&] {
        called = true;
    });
    Run(0.05f);
    GameObject::Destroy(obj);
    Run(0.5f);
    EXPECT_FALSE(called);
    EXPECT_FALSE(seq->IsActive());
    // Ended tweens must also leave the manager, not just fall silent.
    EXPECT_EQ(TweenManager::Main().ActiveCount(), 0);
}

TEST_F(TweenTest, TimeScaleStopsScaledTweensButNotUnscaledOnes) {
    auto* other = GameObject::Create("other")->transform();
    AnchorMoveX(rt, 10, 0.1f)->SetEase(Ease::Linear);
    // SetUpdate(true) makes this tween ignore timeScale.
    AnchorMoveX(other, 10, 0.1f)->SetEase(Ease::Linear).SetUpdate(true);
    Time::timeScale = 0;
    Run(0.05f);
    EXPECT_FLOAT_EQ(rt->anchoredPosition().x, 0);
    EXPECT_NEAR(other->anchoredPosition().x, 5, 1e-3);
    Time::timeScale = 2;
    // At double speed 0.05 s counts as 0.1 s, the full duration.
    Run(0.05f);
    EXPECT_NEAR(rt->anchoredPosition().x, 10, 1e-3);
    // timeScale is static and would otherwise carry over into later tests.
    Time::timeScale = 1;
}

TEST_F(TweenTest, DelayRunsItsCallbackOnceAfterItsTimeUnlessItsTargetIsGone) {
    int fired = 0;
    Delay(rt, 0.3f)->OnComplete([&] { ++fired; });
    // 29 frames stop one short of the delay; the next two pass it.
    Run(0.29f);
    EXPECT_EQ(fired, 0);
    Run(0.02f);
    EXPECT_EQ(fired, 1);
    auto* other = GameObject::Create("other");
    Delay(other, 0.1f)->OnComplete([&] { ++fired; });
    GameObject::Destroy(other);
    Run(0.2f);
    EXPECT_EQ(fired, 1);
}

TEST_F(TweenTest, CallbacksMayStartAndKillTweensWhileTheyRun) {
    int chained = 0;
    Scale(rt, 2.0f, 0.05f)->OnComplete([&] {
        // The kill has to come before the new Scale, since it would otherwise take that one as
        // well. Both change the set of tweens from inside a running callback.
        Kill(rt);
        Scale(rt, 1.0f, 0.05f)->OnComplete([&] { ++chained; });
    });
    Run(0.2f);
    EXPECT_EQ(chained, 1);
    EXPECT_NEAR(rt->localScale().x, 1.0f, 1e-5);
}
