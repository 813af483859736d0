/*
 * Plays clips on a small figure by stepping the world by hand, and checks poses, events,
 * completion, loops, skins and held bones. The clips come from the asset folder or from JSON
 * written in the test. Listeners add each event and completion to one log, whose order and length
 * the tests compare. Other tests ask how long nothing will change, which decides how long an idle
 * loop may sleep. World and the Main() stores are shared by the whole program, so they are cleared
 * around use.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "TestPaths.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/TemplateLibrary.h"
#include "engine/assets/UiTemplate.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {
// Clips find their parts by object name, so the children's names have to match the tracks. The
// library is built on the store and is therefore declared after it.
class ClipAnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        store.Index(testpaths::SourceDir() / "assets");
        root = GameObject::Create("figure");
        coin = GameObject::Create("coin", root)->AddComponent<Image>();
        glow = GameObject::Create("glow", root)->AddComponent<Image>();
        face = GameObject::Create("face", root)->AddComponent<Image>();
        tear = GameObject::Create("tear", face->gameObject());
        anim = root->AddComponent<ClipAnimator>();
        // Set before a test starts an animation, so clip names are looked up in this fixture's
        // library rather than a shared one.
        anim->SetLibrary(&clips);
        anim->Complete.AddListener([this](const TrackEntry& e) { log.push_back("complete " + e.animation); });
        anim->Event.AddListener(
            [this](const TrackEntry&, const std::string& name) { log.push_back("event " + name); });
    }
    void TearDown() override { World::Get().Reset(); }
    static void Run(float seconds) {
        // Adding 0.5 rounds the number of steps: 0.35 / 0.01 may come out just below 35 in
        // floating point, and plain truncation would then lose a step.
        for (int i = 0, n = static_cast<int>(seconds / 0.01f + 0.5f); i < n; ++i) World::Get().Step(0.01f);
    }
    AssetStore store;
    ClipLibrary clips{store};
    GameObject* root = nullptr;
    Image *coin = nullptr, *glow = nullptr, *face = nullptr;
    GameObject* tear = nullptr;
    ClipAnimator* anim = nullptr;
    std::vector<std::string> log;
};
}  // namespace

TEST_F(ClipAnimatorTest, OneTimeClipPosesPartsFiresItsEventAndCompletesOnce) {
    anim->SetAnimation(0, "example_coin_fly", false);
    EXPECT_EQ(anim->AnimationName(), "example_coin_fly");
    EXPECT_FLOAT_EQ(coin->color().a, 0);  // first frame shown at once
    Run(0.35f);
    EXPECT_NEAR(coin->transform()->anchoredPosition().y, 120, 1e-3);
    EXPECT_NEAR(glow->color().a, 1, 1e-3);
    EXPECT_EQ(log, std::vector<std::string>{"event fly"});
    // Brings the total to 0.6 s, past the clip's end, so the last pose holds and the completion
    // follows the event in the log.
    Run(0.25f);
    EXPECT_NEAR(coin->transform()->localScale().x, 1, 1e-4);
    EXPECT_NEAR(glow->transform()->localEulerAngles().z, 90, 1e-3);
    EXPECT_EQ(log, (std::vector<std::string>{"event fly", "complete example_coin_fly"}));
    EXPECT_TRUE(anim->IsComplete());
    Run(1.0f);
    // Another second adds nothing: a one-time clip completes once and does not fire its event
    // again.
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(anim->AnimationName(), "example_coin_fly");  // stays current on its last frame
    anim->ClearTracks();
    EXPECT_EQ(anim->AnimationName(), "");
}

TEST_F(ClipAnimatorTest, LoopingClipCompletesAndRaisesEventsEveryLoopWithStepKeys) {
    anim->SetAnimation(0, "example_blink", true);
    // The first frame's sprite and visibility are set by SetAnimation itself, before any step.
    EXPECT_EQ(face->sprite(), "ic_soft");
    EXPECT_FALSE(tear->activeSelf());
    Run(0.6f);
    EXPECT_TRUE(tear->activeSelf());
    Run(0.25f);
    EXPECT_EQ(face->sprite(), "ic_gold");
    EXPECT_FALSE(tear->activeSelf());
    // 0.6 + 0.25 + 2.2 = 3.05 s of a one-second clip.
    Run(2.2f);  // three loops in all, a little into the fourth
    EXPECT_EQ(std::count(log.begin(), log.end(), "complete example_blink"), 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "event cry"), 3);
}

// An idle main loop sleeps until the next thing that changes on screen: a stepped key, an event or
// the loop's end, and every frame while a number curve is moving.
TEST_F(ClipAnimatorTest, TellsTheWorldWhenTheFigureNextChanges) {
    anim->SetAnimation(0, "example_blink", true);
    struct Case {
        float runTo;  // clip time reached
        double next;  // seconds until the next key, event or loop end
    };
    // Each row adds up to the moment of the next change: 0.2 + 0.3 = 0.5, then 0.7, 0.9 and the
    // loop's end at 1.
    const Case cases[] = {{0.2f, 0.3}, {0.55f, 0.15}, {0.85f, 0.05}, {0.95f, 0.05}};
    float at = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.runTo);
        // Rows carry on from one another, so only the difference to the last clip time is run.
        Run(c.runTo - at);
        at = c.runTo;
        EXPECT_NEAR(World::Get().SecondsToNextStep(), c.next, 2e-3);
    }
    anim->timeScale = 2;  // a boost halves the wait
    Run(0.1f);            // 0.95 + 0.2 = 0.15 into the second loop
    // The wait is in world seconds: 0.35 s of clip remain until the change at 0.5, which take
    // 0.175 s at double speed.
    EXPECT_NEAR(World::Get().SecondsToNextStep(), (0.5 - 0.15) / 2, 2e-3);

    // The curve moves during the first second, then holds because its last two keys are equal.
    const auto moving = AnimationClip::Parse(
        R"({"duration": 2, "tracks": [{"position": [[0, 0, 0], [1, 50, 0], [1.5, 50, 0]]}]})", "moving.json",
        "moving");
    EXPECT_EQ(moving->TimeToNextChange(0.3f), 0);                   // gliding: every frame
    EXPECT_NEAR(moving->TimeToNextChange(1.1f), 0.4, 1e-3);         // holding until its last key
    EXPECT_NEAR(moving->TimeToNextChange(1.7f), 0.3, 1e-3);         // then until the clip ends
}

TEST_F(ClipAnimatorTest, SteppedClipPosesAtItsStepsAndSleepsBetweenThem) {
    const auto clip = AnimationClip::Parse(
        R"({"duration": 1, "fps": 10, "tracks": [{"position": [[0, 0, 0], [1, 100, 0]]}],
            "events": [{"time": 0.25, "name": "half"}]})",
        "stepped.json", "stepped");
    struct Case {
        float t;
        float pose;  // the clip time drawn
        float next;  // clip time until the pose or an event changes
    };
    // At 10 steps a second the pose time is rounded down to a tenth. At 0.21 the next step is 0.09
    // away, but the event at 0.25 comes first, so the answer is 0.04. At 0.97 the end is nearer
    // than a whole step. At the end the last pose is shown and nothing is left to wait for.
    for (const Case& c : {Case{0, 0, 0.1f}, Case{0.05f, 0, 0.05f}, Case{0.1f, 0.1f, 0.1f},
                          Case{0.21f, 0.2f, 0.04f}, Case{0.97f, 0.9f, 0.03f}, Case{1, 1, 0}}) {
        SCOPED_TRACE(c.t);
        EXPECT_NEAR(clip->PoseTime(c.t), c.pose, 1e-4);
        EXPECT_NEAR(clip->TimeToNextChange(c.t), c.next, 1e-4);
    }

    // The steam of a working line: between two steps nothing moves and nothing is redrawn.
    AssetStore game;
    game.Index(testpaths::SourceDir() / "assets");
    ClipLibrary gameClips{game};
    const AnimationClip* steam = gameClips.Find("creat_working");
    ASSERT_NE(steam, nullptr);
    ASSERT_GT(steam->fps, 0);
    GameObject* line = GameObject::Create("line");
    for (const char* part : {"steam1", "steam2", "sparkle"}) GameObject::Create(part, line)->AddComponent<Image>();
    auto* working = line->AddComponent<ClipAnimator>();
    working->SetLibrary(&gameClips);
    working->SetAnimation(0, "creat_working", true);
    // A tiny step lets the animation take hold, so the position noted next belongs to its start.
    World::Get().Step(0.001f);
    const Vector2 first = line->transform()->Find("steam1")->anchoredPosition();
    int redraws = 0;
    const float step = 1 / steam->fps;
    for (int frame = 0; frame < 60; ++frame) {  // a second at 60 frames a second
        // Cleared before each step, so dirty() tells whether this one step changed something.
        World::Get().ClearDirty();
        World::Get().Step(1.0f / 60);
        redraws += World::Get().dirty() ? 1 : 0;
        EXPECT_LE(World::Get().SecondsToNextStep(), step + 1e-3);
    }
    // Guards the count: the steam must really have moved, not merely caused redraws.
    EXPECT_NE(line->transform()->Find("steam1")->anchoredPosition(), first);
    // About one redraw for each clip step in a second, far fewer than one for each frame. One more
    // or less is allowed for where the steps fall among the frames.
    EXPECT_GE(redraws, static_cast<int>(steam->fps) - 1);
    EXPECT_LE(redraws, static_cast<int>(steam->fps) + 1);
}

TEST_F(ClipAnimatorTest, UnknownClipCompletesAtTheNextFrame) {
    // A missing clip still completes, so code waiting for the end is not left hanging. It does so
    // once even though looping was asked for, and only in the next step, not inside SetAnimation.
    anim->SetAnimation(0, "no_such_clip", true);
    EXPECT_TRUE(log.empty());
    World::Get().Step(0.01f);
    EXPECT_EQ(log, std::vector<std::string>{"complete no_such_clip"});
    Run(0.5f);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ClipAnimatorTest, TimeScaleAndCallbacksThatStartTheNextAnimation) {
    anim->timeScale = 2;
    anim->Complete.AddListener([this](const TrackEntry& e) {
        // Starting an animation from within the callback must work. The name test keeps the
        // looping pulse from restarting itself when it completes in turn.
        if (e.animation == "example_coin_fly") anim->SetAnimation(0, "example_pulse", true);
    });
    anim->SetAnimation(0, "example_coin_fly", false);
    Run(0.3f);  // 0.6 s of clip at double speed
    EXPECT_EQ(anim->AnimationName(), "example_pulse");
    EXPECT_EQ(log.back(), "complete example_coin_fly");
    Run(0.2f);  // 0.4 s into the pulse: its peak
    EXPECT_NEAR(root->transform()->localScale().x, 1.08f, 1e-3);
}

TEST_F(ClipAnimatorTest, SkinsSwapSpritesAndHeldBonesIgnorePositionKeys) {
    anim->SetAnimation(0, "example_coin_fly", false);
    // Changing the skin swaps the sprite at once, in the middle of a running clip.
    anim->SetSkin("JB");
    EXPECT_EQ(coin->sprite(), "fly_gold");
    anim->SetSkin("ZS");
    EXPECT_EQ(coin->sprite(), "fly_diamond");

    Run(0.1f);
    // The held position is a world position and outlasts the steps that follow, though the clip
    // has position keys for the coin.
    anim->SetBonePosition("coin", Vector3{300, -200, 0});
    Run(0.2f);
    EXPECT_NEAR(anim->Bone("coin")->position().x, 300, 1e-3);
    EXPECT_NEAR(anim->Bone("coin")->position().y, -200, 1e-3);
    EXPECT_GT(coin->transform()->localScale().x, 0.4f);  // other keys still play
    anim->SetAnimation(0, "example_coin_fly", false);    // a new animation takes the bone back
    EXPECT_EQ(coin->transform()->anchoredPosition(), Vector2(0, 0));
}

// The message has to name the file and the fault, so that whoever wrote the clip can find it. Keys
// are counted from 1. The last argument is the name the clip must have, which is why "other" is
// refused for "clip".
TEST(AnimationClip, BadClipsNameTheFileAndThePlace) {
    struct Case {
        const char* json;
        const char* expect;
    };
    for (const Case& c : {
             Case{R"({"tracks": []})", "needs a \"duration\""},
             Case{R"({"duration": 1, "speed": 2})", "unknown key \"speed\""},
             Case{R"({"duration": 1, "tracks": [{"part": "a", "position": [[0, 1]]}]})",
                  "track \"a\" position key 1: must be [time, x, y]"},
             Case{R"({"duration": 1, "tracks": [{"part": "a", "alpha": [[0.5, 1], [0.2, 0]]}]})",
                  "keys must be in time order"},
             Case{R"({"duration": 1, "events": [{"time": 2, "name": "x"}]})", "time 2 lies outside 0..1"},
             Case{R"({"duration": 1, "tracks": [{"part": "a", "ease": "wobbly"}]})", "unknown \"ease\""},
             Case{R"({"duration": 1, "name": "other"})", "must be the file's name"},
             Case{R"({"duration": 1, "fps": 0})", "fps"},
         }) {
        try {
            AnimationClip::Parse(c.json, "anim/clip.json", "clip");
            // Reached only when Parse returned without throwing, that is, accepted a bad clip.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.expect), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("anim/clip.json"), std::string::npos) << e.what();
        }
    }
}

TEST_F(ClipAnimatorTest, TemplateAnimatorPlaysItsClipWhenShown) {
    AssetStore::Main().Index(testpaths::SourceDir() / "assets");
    // The template's animator uses the shared library, so it is emptied before the test and again
    // after it.
    ClipLibrary::Main().Clear();
    auto t = UiTemplate::Parse(R"({"name": "Badge", "active": false,
        "animator": {"clip": "example_pulse", "loop": true}})",
                               "ui/Badge.json", "Badge");
    GameObject* badge = t->Instantiate(nullptr, TemplateLibrary::Main());
    auto* a = badge->GetComponent<ClipAnimator>();
    ASSERT_NE(a, nullptr);
    // The badge starts inactive, and this time must not count towards the clip.
    Run(0.2f);
    EXPECT_EQ(a->AnimationName(), "");  // hidden: nothing plays yet
    badge->SetActive(true);
    // Just past 0.4 s, where the pulse peaks at 1.08, so a scale above 1.05 shows that the clip
    // began when the badge appeared.
    Run(0.41f);
    EXPECT_EQ(a->AnimationName(), "example_pulse");
    EXPECT_GT(badge->transform()->localScale().x, 1.05f);
    AssetStore::Main().Clear();
    ClipLibrary::Main().Clear();
}
