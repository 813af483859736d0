// A bot plays the tutorial as a new player who follows the finger: it taps what the overlay
// highlights (or its next button), waits while a step waits for production, and earns happiness by
// upgrading decorations one level at a time when a chapter waits for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "GameHarness.h"
#include "bathhouse/RelaxationSceneView.h"
#include "TestPaths.h"
#include "bathhouse/RelaxationMap.h"
#include "bathhouse/RelaxationMgr.h"
#include "bathhouse/RelaxationObjItem.h"
#include "core/GameRoot.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "tasks/GuideMgr.h"
#include "tasks/GuidePanel.h"
#include "tasks/RectGuidanceController.h"

namespace {

// Steps at a chapter's end: the next chapter starts at this happiness.
const std::map<int, int> kWaitsForSoft = {{18, 4}, {20, 9}, {23, 19}, {34, 28}, {43, 37}, {46, 47}, {49, 77}};

class TutorialBot : public ::testing::Test {
protected:
    TutorialBot()
        : h([] {
              HarnessOptions o;
              o.config.guide = true;
              return o;
          }()) {}

    LocalData& r() { return h.data(); }
    bool Shown() { return h.ui().GetUIState<GuidePanel>() == UIState::Show; }
    GuidePanel* panel() { return h.ui().GetUI<GuidePanel>(); }

    void Tap(engine::Vector2 p) {
        engine::EventSystem::Current().Click(p);
        h.Advance(0.4);
    }
    void TapObject(const engine::GameObject* go) {
        Tap(RectGuidanceController::GetPointPos(go->transform()));
    }

    // One action on what the overlay shows; false when it shows nothing to act on.
    bool FollowOverlay() {
        if (!Shown()) return false;
        GuidePanel* p = panel();
        if (p->nextBtn->gameObject()->activeInHierarchy()) {
            if (p->IsTyping()) {
                h.Click("GuidePanel/nextBtn");
                h.Advance(0.6);
            }
            h.Click("GuidePanel/nextBtn");
            h.Advance(0.6);
            return true;
        }
        if (const engine::RectTransform* target = p->HighlightTarget()) {
            if (!target->gameObject()->activeInHierarchy()) {
                h.Advance(1);  // the highlighted control is still on its way (an order to come)
                return true;
            }
            // Where the hand taps, else the middle of the hole: input passes there and nowhere else.
            const engine::Vector3 hand = p->spinHand->transform()->position();
            const engine::Vector2 at = p->spinHand->activeInHierarchy() ? engine::Vector2{hand.x, hand.y}
                                                                        : p->rectController->center;
            engine::GameObject* hit = engine::EventSystem::Current().RaycastTop(at);
            lastHit = hit ? hit->name + " under " + (hit->parent() ? hit->parent()->name : "") : "nothing";
            lastHit += " target " + target->gameObject()->name;
            Tap(at);
            return true;
        }
        if (p->lockNode->activeInHierarchy()) {
            h.Advance(1);  // production or an animation the step waits for
            return true;
        }
        return false;
    }

    // One decoration level on the bathhouse screen, tapped as a player does.
    void UpgradeOneDecoration() {
        if (h.Active("Creat_SelectPanel")) h.Click("Creat_SelectPanel/Window/CloseBtn");
        for (int i = 0; i < 3 && h.ui().HandleBack(); ++i) h.Advance(0.6);
        if (!h.Active("RelaxationPanel")) {
            h.Click("BottomPanel/Bar/relaxBtn");
            h.Advance(0.6);
        }
        RelaxationObjItem* item = RelaxationSceneView::Get()->GetCanUpLevelRelax();
        ASSERT_TRUE(item) << "no decoration to upgrade at happiness " << r().soft;
        TapObject(item->benefitObj);
        ASSERT_TRUE(h.Active("RelaxationUpLevelPanel")) << "the decoration's panel at step " << r().guideStep;
        ASSERT_TRUE(h.Click("RelaxationUpLevelPanel/Window/UpLevelBtn"));
        h.Advance(3);  // the upgrade's animation
    }

    // Plays until the tutorial is finished or reaches `stopAt`; the steps entered, in order.
    std::vector<int> Play(int stopAt = GuideMgr::kDone) {
        std::vector<int> entered;
        int last = -1, sameFor = 0;
        for (int i = 0; i < 4000 && r().guideStep != GuideMgr::kDone && r().guideStep != stopAt; ++i) {
            // The bot never runs short: the chapters are under test, not the purse.
            r().gold = 1'000'000'000;
            r().rareDiamond = 100000;
            const int step = r().guideStep;
            if (step != last) {
                entered.push_back(step);
                last = step;
                sameFor = 0;
                h.Advance(0.3);
                h.Screenshot(testpaths::BinaryDir() / "screenshots" /
                             ("guide-step-" + std::to_string(step) + ".png"));
            }
            if (++sameFor > 60) {
                h.Screenshot(testpaths::BinaryDir() / "screenshots" / "guide-stuck.png");
                std::string tail;
                const auto lines = h.LogLines();
                for (size_t k = lines.size() > 12 ? lines.size() - 12 : 0; k < lines.size(); ++k)
                    tail += "\n  " + lines[k];
                ADD_FAILURE() << "stuck at step " << step << ", last tap reached " << lastHit << tail;
                break;
            }
            if (FollowOverlay()) continue;
            auto wait = kWaitsForSoft.find(step);
            if (wait != kWaitsForSoft.end() && r().soft < wait->second) {
                UpgradeOneDecoration();
                if (HasFatalFailure()) break;
                continue;
            }
            h.Advance(0.5);
        }
        if (r().guideStep == GuideMgr::kDone || r().guideStep == stopAt) entered.push_back(r().guideStep);
        return entered;
    }

    static std::vector<int> Range(int from, int to) {
        std::vector<int> v;
        for (int s = from; s <= to; ++s)
            if (s != 37) v.push_back(s);  // the recruitment's close step is never entered
        return v;
    }

    GameHarness h;
    std::string lastHit;
};

TEST_F(TutorialBot, ANewPlayerFollowingTheFingerIsLedThroughEveryChapterToTheEnd) {
    h.EnterGame();
    h.Advance(0.6);
    const std::vector<int> polled = Play();
    EXPECT_EQ(r().guideStep, GuideMgr::kDone);
    ASSERT_FALSE(polled.empty());
    EXPECT_EQ(polled.front(), 1);
    EXPECT_TRUE(std::is_sorted(polled.begin(), polled.end())) << "the step only moves forward";
    std::vector<int> reported;
    for (const auto& e : h.Analytics("kivaro_game_guide"))
        reported.push_back(e["params"]["guideid"].get<int>());
    EXPECT_EQ(reported, Range(1, 53)) << "one guide event per step, every step entered in order";
}

TEST_F(TutorialBot, FromTheMasterChefChapterEndThePlayerIsLedThroughStaffOrdersAndTechCards) {
    // A player who finished the master-chef chapter and restarted: waiting at its last step.
    h.EnterGame();
    h.Advance(0.6);
    panel()->Close();
    r().guideStep = 34;
    h.root().SaveData();
    h.Relaunch();
    h.EnterGame();
    h.Advance(0.6);
    ASSERT_EQ(r().guideStep, 34);
    Play();
    EXPECT_EQ(r().guideStep, GuideMgr::kDone);
    std::vector<int> reported;
    for (const auto& e : h.Analytics("kivaro_game_guide"))
        if (int id = e["params"]["guideid"].get<int>(); id > 34) reported.push_back(id);
    EXPECT_EQ(reported, Range(35, 53)) << "every step of the last chapters entered once, in order";
}

}  // namespace
