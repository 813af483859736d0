/*
 * Builds a series of bathhouse states, one per picture, and saves each as a PNG. A table gives
 * each picture its file name, a step that prepares the player's record, a step that acts on the
 * open screen, and a wait. The loop runs these in a fixed order on a new game: prepare, work out
 * the income, open the screen, act, wait, save. The only check is that each picture could be
 * saved.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Bathhouse.h"
#include "bathhouse/RelaxationSceneView.h"
#include "bathhouse/RelaxationMap.h"
#include "bathhouse/RelaxationMapPanel.h"
#include "bathhouse/RelaxationObjItem.h"
#include "bathhouse/RelaxationUpLevelPanel.h"
#include "core/NumberUtil.h"

// The bathhouse as a player sees it, written to <build>/screenshots/bathhouse-*.png.
namespace {
// Short lists are padded with zeros to ten levels, and soft becomes their sum: {3, 2, 1, 1} gives
// 7. The old soft is overwritten, so a shot that wants more must add it after this call.
void BuildSome(GameHarness& h, int mapId, std::vector<int32_t> levels) {
    levels.resize(10, 0);
    bath::Levels(h, mapId) = levels;
    h.data().soft = 0;
    for (int32_t l : levels) h.data().soft += l;
}
// Reads the item from the live scene's current map, so it belongs in a shot's after step, once the
// screen is open.
void OpenDialog(GameHarness& h, int id) {
    RelaxationObjItem* item = RelaxationSceneView::Get()->curMap->Item(id);
    UIManager& ui = h.ui();
    ui.OpenUI<RelaxationUpLevelPanel>("", ui.topTrans)->SetData(item->useData);
}
}  // namespace

TEST(Screenshots, BathhouseScreensAreDrawn) {
    HarnessOptions o;
    o.width = 750;
    o.height = 1334;
    const auto dir = testpaths::BinaryDir() / "screenshots";
    struct Shot {
        const char* file;
        std::function<void(GameHarness&)> before;  // before the screen opens
        std::function<void(GameHarness&)> after;   // on the open screen
        // Seconds the game runs between the after step and the picture; rows that leave it out get
        // 2.5.
        double wait = 2.5;
    };
    const Shot shots[] = {
        {"bathhouse-new-game.png", nullptr, nullptr},
        {"bathhouse-mid-game.png",
         [](GameHarness& h) {
             BuildSome(h, 1, {6, 5, 4, 3, 2, 1, 0, 0, 0, 0});
         },
         nullptr},
        {"bathhouse-map2.png",
         [](GameHarness& h) {
             h.data().maxRelationMapID = 2;
             BuildSome(h, 2, {3, 2, 1, 1});
             h.data().soft += 100;
         },
         nullptr},
        {"bathhouse-map3.png",
         [](GameHarness& h) {
             h.data().maxRelationMapID = 3;
             BuildSome(h, 3, {10, 8, 6, 4, 2});
             h.data().soft += 200;
         },
         nullptr},
        {"bathhouse-map4.png",
         [](GameHarness& h) {
             h.data().maxRelationMapID = 4;
             BuildSome(h, 4, {10, 10, 9, 9, 8, 7, 6, 5, 3, 1});
             // The levels sum to 68, so soft ends at 368.
             h.data().soft += 300;
         },
         nullptr},
        {"bathhouse-next-locked.png", nullptr, [](GameHarness& h) { h.Click("RelaxationPanel/NextBtn"); }},
        {"bathhouse-upgrade-affordable.png", nullptr, [](GameHarness& h) { OpenDialog(h, 1); }, 0.8},
        {"bathhouse-upgrade-too-poor.png",
         [](GameHarness& h) {
             BuildSome(h, 1, {2, 1});
             h.data().gold = 120;
         },
         [](GameHarness& h) { OpenDialog(h, 2); }, 0.8},
        {"bathhouse-upgrade-gated.png",
         [](GameHarness& h) {
             BuildSome(h, 1, {1, 1, 1});
         },
         [](GameHarness& h) { OpenDialog(h, 3); }, 0.8},
        {"bathhouse-upgrade-level10.png",
         [](GameHarness& h) {
             BuildSome(h, 1, {10, 3});
         },
         [](GameHarness& h) { OpenDialog(h, 1); }, 0.3},
        {"bathhouse-map-list.png", [](GameHarness& h) { h.data().maxRelationMapID = 2; },
         [](GameHarness& h) { h.Click("RelaxationPanel/MapBtn"); }, 0.8},
        {"bathhouse-doubled.png",
         [](GameHarness& h) {
             BuildSome(h, 1, {4, 3, 3, 2});
             // Being non-zero, this rate is kept: the loop below skips its own sum.
             h.data().goldSpeed = 30;
             // Puts the start 37 seconds back, so the picture shows a period already under way.
             h.data().lastSuperAddSpeedStarTime = NumberUtil::GetCurTimeSeconds() - 37;
         },
         nullptr},
        {"bathhouse-pool-full.png",
         [](GameHarness& h) {
             BuildSome(h, 1, {3, 2, 1});
             h.data().tempDiamond = 30;
         },
         nullptr},
    };
    for (const Shot& s : shots) {
        // A new harness for each shot, set up again by its own before step.
        GameHarness h(o);
        h.data().goldSpeed = 0;
        if (s.before) s.before(h);
        // Zero means the before step set no rate. The sum then covers the built rows of every map,
        // not just the one shown.
        if (h.data().goldSpeed == 0) {
            // Income as the record's levels give it.
            for (const auto& [map, rows] : h.root().bathDicData)
                for (const Bath& row : rows)
                    if (int32_t l = RelaxationMgr::Level(h.data(), map, row.id); l > 0)
                        h.data().goldSpeed +=
                            static_cast<float>(RelaxationData::FromRow(row).GetBenefitGold(l));
        }
        bath::Show(h);
        if (s.after) s.after(h);
        h.Advance(s.wait);
        // A failed picture is reported by file name and the remaining shots still run.
        EXPECT_TRUE(h.Screenshot(dir / s.file)) << s.file;
    }
}
