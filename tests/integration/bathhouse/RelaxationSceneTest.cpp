/*
 * Looks at the bathhouse scene through world rectangles and positions: where pictures, signs and
 * buttons lie, where guests walk and where coins fly. `ScreenButtons` and `Slots` take snapshots
 * of the rectangles, and `Overlap` compares them. The snapshots do not follow later changes, so
 * `Slots` has to be called again after `ShowMap`. The tests with movement advance the clock in
 * small steps and look after each one, since a crossing or a flight could be missed between two
 * distant looks.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Bathhouse.h"
#include "bathhouse/RelaxaFlow.h"
#include "bathhouse/RelaxationMap.h"
#include "bathhouse/RelaxationObjItem.h"
#include "bathhouse/RelaxationSceneView.h"
#include "core/GameRoot.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "ui/PopTips.h"
#include "ui/TopBarPanel.h"

// The bathhouse screen as a player looks at it: what lies where, who walks where, what moves.
namespace {
using engine::Rect;

// Rectangles that share an edge, or run into each other by up to half a unit through rounding, do
// not count. The overlap has to be larger than that in both directions.
bool Overlap(const Rect& a, const Rect& b) {
    const Rect r = Rect::Intersect(a, b);
    return r.width > 0.5f && r.height > 0.5f;
}

// For failure messages only: the edges are cut to whole units, so a narrow overlap may read as a
// mere touch.
std::string Describe(const Rect& r) {
    return "[" + std::to_string(static_cast<int>(r.xMin())) + ".." + std::to_string(static_cast<int>(r.xMax())) +
           " × " + std::to_string(static_cast<int>(r.yMin())) + ".." + std::to_string(static_cast<int>(r.yMax())) + "]";
}

struct Named {
    std::string name;
    Rect rect;
};

// Every button of the screens over the bathhouse a tap would reach (a full-screen backdrop aside).
std::vector<Named> ScreenButtons() {
    std::vector<Named> out;
    for (engine::GameObject* root : engine::Canvas::RootsInDrawOrder()) {
        // Roots without a canvas, such as the world with its decorations, have no screen buttons
        // to keep clear of.
        if (!root->GetComponent<engine::Canvas>()) continue;
        const Rect screen = root->transform()->GetWorldBounds();
        for (engine::Button* b : root->GetComponentsInChildren<engine::Button>()) {
            if (!b->isActiveAndEnabled()) continue;
            const Rect r = b->transform()->GetWorldBounds();
            // Both sides must fill the screen, give or take a unit, for a button to count as a
            // backdrop. One that is only as wide as the screen stays in the list.
            if (r.width >= screen.width - 1 && r.height >= screen.height - 1) continue;
            out.push_back({b->gameObject()->PathFromRoot(), r});
        }
    }
    return out;
}

// A decoration as it is laid out: its picture's box and its sign (the income badge once built, the
// build button before).
struct Slot {
    int id = 0;
    Rect box, sign;
    bool built = false;
};

std::vector<Slot> Slots() {
    std::vector<Slot> out;
    for (RelaxationObjItem* item : RelaxationSceneView::Get()->curMap->relaxationItems) {
        // Hidden decorations are left out, so the number of slots also tells the caller how many
        // are on show.
        if (!item->gameObject()->activeSelf()) continue;
        Slot s;
        s.id = item->useData.id;
        s.box = item->pic->transform()->GetWorldBounds();
        s.built = item->Level() >= 1;
        engine::GameObject* sign = s.built ? item->benefitObj : item->unlockObj;
        s.sign = sign->transform()->GetWorldBounds();
        out.push_back(s);
    }
    return out;
}

// The levels go into the record first, because `InitItems` builds the map from them. The short
// wait lets the new layout settle before rectangles are read.
void ShowMap(GameHarness& h, int mapId, const std::vector<int32_t>& levels) {
    bath::Levels(h, mapId) = levels;
    RelaxationMgr::Instance()->InitItems(mapId);
    h.Advance(0.2);
}
}  // namespace

TEST(RelaxationScene, PicturesKeepToTheirBoxesClearOfOtherSignsAndOfTheScreensButtons) {
    GameHarness h;
    // Set before the scene starts, so that no map of the loop is locked.
    h.data().maxRelationMapID = RelaxationMgr::kMapCount;
    bath::Show(h);
    const std::vector<Named> buttons = ScreenButtons();
    // With no buttons found, the checks against them would pass without comparing anything.
    ASSERT_FALSE(buttons.empty());
    // Nothing built, everything at the first level, everything at the top, and a mix in which
    // build buttons and income badges stand side by side.
    const std::vector<std::vector<int32_t>> cases = {
        std::vector<int32_t>(10, 0),
        std::vector<int32_t>(10, 1),
        std::vector<int32_t>(10, 10),
        {10, 0, 10, 1, 0, 10, 5, 10, 0, 10},
    };
    // A width of 0 means not set yet. The first box found is then the measure for the other
    // decorations, levels and maps.
    Rect firstBox;
    for (int map = 1; map <= RelaxationMgr::kMapCount; ++map) {
        for (const std::vector<int32_t>& levels : cases) {
            ShowMap(h, map, levels);
            const std::vector<Slot> slots = Slots();
            ASSERT_EQ(slots.size(), 10u);
            const std::string where = "map " + std::to_string(map) + " at levels " + std::to_string(levels[0]) + "…";
            for (const Slot& a : slots) {
                // One box for every level: a picture is scaled into it, never the box to the picture.
                if (firstBox.width == 0) firstBox = a.box;
                EXPECT_EQ(a.box.size(), firstBox.size()) << where << ": Deco" << a.id;
                // Runs over ordered pairs, so each picture is tested against the other's sign in
                // both directions. A decoration's own sign may lie on its own picture and is
                // skipped.
                for (const Slot& b : slots) {
                    if (a.id == b.id) continue;
                    EXPECT_FALSE(Overlap(a.box, b.box))
                        << where << ": Deco" << a.id << Describe(a.box) << " and Deco" << b.id << Describe(b.box);
                    EXPECT_FALSE(Overlap(a.box, b.sign)) << where << ": Deco" << a.id << "'s picture " << Describe(a.box)
                                                         << " reaches Deco" << b.id << "'s sign " << Describe(b.sign);
                    EXPECT_FALSE(Overlap(a.sign, b.sign)) << where << ": signs of Deco" << a.id << " and Deco" << b.id;
                }
                for (const Named& button : buttons) {
                    EXPECT_FALSE(Overlap(a.box, button.rect)) << where << ": Deco" << a.id << Describe(a.box) << " under " << button.name << Describe(button.rect);
                    EXPECT_FALSE(Overlap(a.sign, button.rect))
                        << where << ": Deco" << a.id << "'s sign " << Describe(a.sign) << " under " << button.name
                        << Describe(button.rect);
                }
            }
        }
    }
}

TEST(RelaxationScene, GuestsWalkTheLanesUseOnlyBuiltDecorationsAndNeverCrossASignOrAButton) {
    GameHarness h;
    // Decorations 1, 3, 4, 6, 8 and 9 are built, with unbuilt ones between them, so a guest has
    // closed places to pass by.
    bath::Levels(h, 1) = {3, 0, 5, 10, 0, 1, 0, 10, 2, 0};
    bath::Show(h);
    auto* flow = RelaxationSceneView::Get()->curMap->gameObject()->GetComponentInChildren<RelaxaFlow>();
    ASSERT_TRUE(flow);
    ASSERT_EQ(flow->guests.size(), static_cast<size_t>(RelaxaFlow::kGuests));
    // Taken once for the whole run, as nothing in this test changes a level or the map.
    const std::vector<Slot> slots = Slots();
    std::vector<Named> blocked = ScreenButtons();
    for (const Slot& s : slots) blocked.push_back({"Deco" + std::to_string(s.id) + "'s sign", s.sign});
    std::set<int> built, used;
    for (const Slot& s : slots)
        if (s.built) built.insert(s.id);
    int walking = 0;
    for (int tick = 0; tick < 4 * 240; ++tick) {  // four minutes, four looks a second
        h.Advance(0.25);
        for (const RelaxaFlow::Guest& g : flow->guests) {
            // A guest that is not shown has a rectangle too, but crosses nothing a player could
            // see.
            if (!g.who->gameObject()->activeInHierarchy()) continue;
            const Rect r = g.who->GetWorldBounds();
            for (const Named& b : blocked)
                ASSERT_FALSE(Overlap(r, b.rect))
                    << g.who->gameObject()->name << " at " << Describe(r) << " crosses " << b.name << " " << Describe(b.rect);
            // The picture's name tells the state: a `_rest` sprite is a sitting guest, anything
            // else counts as walking.
            if (!g.image->sprite().ends_with("_rest")) {
                ++walking;
                continue;
            }
            // Sitting: in the box of the decoration it uses, which is built.
            int in = 0;
            // Ids start at 1, so 0 stands for no decoration. The guest's centre decides, since its
            // picture may reach over the edge of the box.
            for (const Slot& s : slots)
                if (s.box.Contains(r.center())) in = s.id;
            ASSERT_GT(in, 0) << g.who->gameObject()->name << " rests outside every decoration at " << Describe(r);
            EXPECT_TRUE(built.count(in)) << g.who->gameObject()->name << " uses Deco" << in << ", which is not built";
            used.insert(in);
        }
    }
    EXPECT_GT(walking, 0);
    // Equality says two things: no unbuilt decoration was used, and each built one had a guest
    // within the four minutes.
    EXPECT_EQ(used, built);
}

TEST(RelaxationScene, ATickSendsCoinsToTheTopBarsGoldAtMostOneGroupAtATime) {
    GameHarness h;
    bath::Levels(h, 1) = {1, 1, 1, 1};
    h.data().goldSpeed = 2 + 3 + 3 + 4;
    bath::Show(h);
    auto* bar = h.ui().GetUI<TopBarPanel>();
    ASSERT_TRUE(bar && bar->goldImg && bar->goldImg->gameObject()->activeInHierarchy());
    // The flight's target. It is read once, since the top bar stays where it is while the coins
    // move.
    const engine::Vector3 gold = bar->goldImg->transform()->position();
    const std::string coin = "World/relaxBase/relax(Clone)/RelaxationMgr/relaxMap1(Clone)/Coin1";
    auto distance = [&] {
        const engine::Vector3 d = h.Find(coin)->transform()->position() - gold;
        return std::sqrt(d.x * d.x + d.y * d.y);
    };
    bool ticked = false;
    SceneRoot::Instance()->incomeCredited.AddListener([&ticked](int64_t) { ticked = true; });
    // Goes frame by frame and stops in the frame of the tick, so the waits below count from the
    // start of the flight. Twelve seconds are more than one tick needs; the assertion after the
    // loop catches a tick that never came.
    for (int i = 0; i < 12 * 60 && !ticked; ++i) h.Advance(1.0 / 60);  // the first tick
    ASSERT_TRUE(ticked);
    h.Advance(0.1);
    ASSERT_TRUE(h.Active(coin));
    const float early = distance();
    // A second credit while the group flies starts no other: the coin flies on.
    SceneRoot::Instance()->incomeCredited.Invoke(100);
    h.Advance(0.4);
    ASSERT_TRUE(h.Active(coin));
    // A restarted group would have put the coin back near its start, and the distance would not
    // have shrunk.
    EXPECT_LT(distance(), early);
    h.Advance(0.5);  // arrived
    // About one second after the tick. A few units are allowed, as the coin need not stop exactly
    // on the icon's centre.
    EXPECT_LT(distance(), 8.0f);
    h.Advance(0.6);
    EXPECT_FALSE(h.Active(coin));
    // Another credit within the few seconds after a group: still none.
    SceneRoot::Instance()->incomeCredited.Invoke(100);
    h.Advance(0.3);
    EXPECT_FALSE(h.Active(coin));
}

// The look and the tap are separate: a button that looks disabled still takes the click, so the
// player learns what is missing. A new game has 0 happiness, which is enough only for needs of 0.
TEST(RelaxationScene, BuildButtonsLookDisabledUntilHappinessReachesThemAndStillAnswerATap) {
    GameHarness h;
    bath::Show(h);
    auto looksDisabled = [&](int id) {
        return h.Find(bath::Deco(1, id, "UnlockObj"))->GetComponent<engine::Button>()->looksDisabled();
    };
    EXPECT_FALSE(looksDisabled(1));  // 大浴池 needs none
    EXPECT_TRUE(looksDisabled(3));   // 搓澡床 needs 1
    EXPECT_TRUE(looksDisabled(10));
    ASSERT_TRUE(h.Click(bath::Deco(1, 3, "UnlockObj")));
    EXPECT_EQ(h.ui().GetUIState<PopTips>(), UIState::Show);  // the refusal
    h.ui().CloseUI<PopTips>();
    h.data().soft = 1;
    // A direct write to the record reaches no button, so the change has to be announced. Happiness
    // 1 then meets the need of decoration 3 and still falls short of the 3 for decoration 4.
    GameRoot::Instance()->NotifyCurrencyChanged();
    EXPECT_FALSE(looksDisabled(3));
    EXPECT_TRUE(looksDisabled(4));  // 休息躺椅 needs 3
}
