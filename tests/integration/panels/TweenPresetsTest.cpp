/*
 * Checks the ready-made tweens of TweenMgr by running them on bare nodes and sampling scale or
 * position as the harness clock advances. The sequences that loop are held by their handles, so
 * the tests can tell whether they still run.
 */
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "services/TweenMgr.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"

namespace {
engine::Transform* Node(GameHarness& h, const char* name) {
    return engine::GameObject::Create(name, h.ui().popTrans->gameObject())->transform();
}
}  // namespace

TEST(TweenPresets, PopInOvershootsAndSettlesAtOne) {
    GameHarness h;
    engine::Transform* t = Node(h, "Panel");
    t->SetLocalScale({0.5f, 0.5f, 1});
    TweenMgr::Instance()->UIPanelDoScale(t);
    h.Advance(0.15);
    // The scale peaks at 1.05 after 0.15 s, dips to 0.95 at 0.3 s and rests at 1 from 0.4 s.
    EXPECT_NEAR(t->localScale().x, 1.05f, 0.01f);
    h.Advance(0.15);
    EXPECT_NEAR(t->localScale().x, 0.95f, 0.01f);
    h.Advance(0.1);
    EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
}

TEST(TweenPresets, BoxPulseRunsUntilItsSequenceIsKilled) {
    GameHarness h;
    engine::Transform* box = Node(h, "Box");
    auto seq = TweenMgr::Instance()->DoScallByBox(box);
    h.Advance(3.0);
    EXPECT_TRUE(seq->IsActive());
    TweenMgr::Instance()->DoKillSequence(seq);
    EXPECT_FALSE(seq->IsActive());
}

TEST(TweenPresets, GuideFingerSwaysAroundItsPlaceAndANewOneStopsTheOld) {
    GameHarness h;
    engine::Transform* a = Node(h, "HandA");
    engine::Transform* b = Node(h, "HandB");
    a->SetAnchoredPosition({100, 0});
    auto first = TweenMgr::Instance()->GuideFinger(a);
    float lo = 1e9f, hi = -1e9f;
    // Samples 1.5 s frame by frame, since larger steps could miss the turning points at 90 and
    // 110.
    for (int i = 0; i < 90; ++i) {
        h.Advance(1.0 / 60);
        lo = std::min(lo, a->anchoredPosition().x);
        hi = std::max(hi, a->anchoredPosition().x);
    }
    EXPECT_NEAR(lo, 90, 0.5f);
    EXPECT_NEAR(hi, 110, 0.5f);
    // The new finger is on another node, yet it must stop the first.
    TweenMgr::Instance()->GuideFinger(b);
    EXPECT_FALSE(first->IsActive());
}
