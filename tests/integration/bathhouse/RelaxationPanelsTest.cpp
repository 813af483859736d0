/*
 * Plays the bathhouse's panels as a player would: clicks go to node paths, and the results are
 * read from label texts, active states, the panel manager and the game record. A test either seeds
 * the record before `bath::Show` or writes to it afterwards. When levels change with the scene
 * already up, `InitItems` follows, so that the shown decorations take them over. Pop-ups close
 * over time, so a closing is checked only after `Advance`. `OpenDialog` picks what to tap from the
 * level list, which therefore has to agree with what the map shows.
 */
#include <gtest/gtest.h>

#include "Bathhouse.h"
#include "bathhouse/RelaxationMap.h"
#include "bathhouse/RelaxationMapPanel.h"
#include "bathhouse/RelaxationObjItem.h"
#include "bathhouse/RelaxationUpLevelPanel.h"
#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "ui/PopTips.h"

namespace {
// Ids start at 1 and the level list at 0, hence `id - 1`. A decoration at level 0 is tapped on its
// build button, a built one on its income badge. A failed tap is recorded but does not stop the
// caller, so a test that uses the returned pointer has to check it first.
RelaxationUpLevelPanel* OpenDialog(GameHarness& h, int id) {
    EXPECT_TRUE(h.Click(bath::Deco(
        RelaxationMgr::Instance()->ShownMapId(), id,
        bath::Levels(h, RelaxationMgr::Instance()->ShownMapId())[id - 1] == 0 ? "UnlockObj" : "BenefitObj")));
    return h.ui().GetUI<RelaxationUpLevelPanel>();
}
bool Showing(GameHarness& h, const char* panel) {
    return h.ui().GetUIState(panel) == UIState::Show;
}
}  // namespace

// Decoration 1 is the simplest case: from level 0 it needs no happiness and costs its bare 331
// gold, which a new game can pay. Its income is 2 a second per level, so the two columns read 0
// and 2.
TEST(RelaxationUpLevelPanel, ShowsBothLevelsAndUpgradesWhenBothConditionsHold) {
    GameHarness h;
    bath::Show(h);
    RelaxationUpLevelPanel* dlg = OpenDialog(h, 1);
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(h.Text("RelaxationUpLevelPanel/Window/TitleBar/Title"), "大浴池");
    EXPECT_EQ(h.Text("RelaxationUpLevelPanel/Window/Cur/LevelText"), "0级");
    EXPECT_EQ(h.Text("RelaxationUpLevelPanel/Window/Next/LevelText"), "1级");
    EXPECT_EQ(h.Text("RelaxationUpLevelPanel/Window/Stats/Soft/Cur"), "0");
    EXPECT_EQ(h.Text("RelaxationUpLevelPanel/Window/Stats/Soft/Next"), "1");
    EXPECT_EQ(h.Text("RelaxationUpLevelPanel/Window/Stats/Gold/Cur"), "0");
    EXPECT_EQ(h.Text("RelaxationUpLevelPanel/Window/Stats/Gold/Next"), "2/秒");
    EXPECT_EQ(dlg->condiSoft, 0);
    EXPECT_EQ(dlg->condiGold, 331);
    EXPECT_NE(h.Text("RelaxationUpLevelPanel/Window/Condi/Gold/Text").find("×331"), std::string::npos);
    ASSERT_TRUE(h.Click("RelaxationUpLevelPanel/Window/UpLevelBtn"));
    // The level is in the record as soon as the click returns; only the dialog's closing takes the
    // time that follows.
    EXPECT_EQ(bath::Levels(h, 1)[0], 1);
    h.Advance(0.6);
    EXPECT_FALSE(h.Active("RelaxationUpLevelPanel"));
}

// This decoration gives 1 happiness and 2 gold a second per level. At level 3 that makes 3 and 6,
// and the next column is worked out from level 4: 4 and 8.
TEST(RelaxationUpLevelPanel, NextLevelHappinessIsTheNextLevelTimesCheerful) {
    GameHarness h;
    bath::Show(h);
    bath::Levels(h, 1)[0] = 3;
    // Happiness is kept as a total of its own, so it is set to match the level written above: 3 x
    // 1.
    h.data().soft = 3;
    RelaxationMgr::Instance()->InitItems(1);
    OpenDialog(h, 1);
    EXPECT_EQ(h.Text("RelaxationUpLevelPanel/Window/Stats/Soft/Cur"), "3");
    EXPECT_EQ(h.Text("RelaxationUpLevelPanel/Window/Stats/Soft/Next"), "4");
    EXPECT_EQ(h.Text("RelaxationUpLevelPanel/Window/Stats/Gold/Cur"), "6/秒");
    EXPECT_EQ(h.Text("RelaxationUpLevelPanel/Window/Stats/Gold/Next"), "8/秒");
}

// The second case is short of both and still expects the gold pop-up, which fixes the order of the
// checks: gold first, then happiness. The price is about 3378, so 100 gold fails and a million
// passes on to the happiness check, where 4 is below 5.
TEST(RelaxationUpLevelPanel, RefusesWithTheMatchingShortagePopUp) {
    struct Case {
        const char* name;
        int64_t gold;
        int32_t soft;
        PopTipsType expected;
    };
    // Decoration 3 at level 1 needs happiness 5 and 1847 x 1.829 gold.
    const Case cases[] = {
        {"too poor", 100, 50, PopTipsType::Gold},
        {"too poor and too little happiness", 100, 0, PopTipsType::Gold},
        {"gated by happiness", 1'000'000, 4, PopTipsType::Soft},
    };
    for (const Case& c : cases) {
        GameHarness h;
        bath::Show(h);
        bath::Levels(h, 1)[2] = 1;
        h.data().gold = c.gold;
        h.data().soft = c.soft;
        RelaxationMgr::Instance()->InitItems(1);
        if (c.soft < 1) h.data().soft = 1;  // the dialog opens from 1 up
        OpenDialog(h, 3);
        // Goes back to the case's own happiness once the dialog is open. The button has to judge
        // by the record at the moment of the click, not by what held when the dialog opened.
        h.data().soft = c.soft;
        ASSERT_TRUE(h.Click("RelaxationUpLevelPanel/Window/UpLevelBtn")) << c.name;
        // A refusal leaves both sides of the trade alone: no level gained and no gold taken.
        EXPECT_EQ(bath::Levels(h, 1)[2], 1) << c.name;
        EXPECT_EQ(h.data().gold, c.gold) << c.name;
        ASSERT_TRUE(Showing(h, "PopTips")) << c.name;
        EXPECT_EQ(h.ui().GetUI<PopTips>()->m_type, c.expected) << c.name;
    }
}

// The pairs 4 and 5 mark the edge: happiness equal to the need is enough, so the colour goes at 5
// and not at 6.
TEST(RelaxationUpLevelPanel, TheHappinessNeededIsRedOnlyWhileItIsShort) {
    // Decoration 3 at level 1 needs happiness 5.
    const struct {
        int32_t soft;
        bool red;
    } cases[] = {{1, true}, {4, true}, {5, false}, {180, false}};
    for (const auto& c : cases) {
        GameHarness h;
        bath::Show(h);
        bath::Levels(h, 1)[2] = 1;
        h.data().soft = c.soft;
        RelaxationMgr::Instance()->InitItems(1);
        OpenDialog(h, 3);
        const std::string need = h.Text("RelaxationUpLevelPanel/Window/Condi/Soft/Text");
        EXPECT_NE(need.find("需要愉悦度5"), std::string::npos) << need;
        // Compares the presence of the colour tag with the expected flag, so a missing red and a
        // needless red both fail.
        EXPECT_EQ(need.find("#e8412c") != std::string::npos, c.red) << c.soft << ": " << need;
    }
}

// A new game has 0 happiness. The build button still takes the tap, but the answer is the shortage
// pop-up in place of the dialog.
TEST(RelaxationUpLevelPanel, BelowTheFirstLevelsHappinessTheDecorationOpensTheHappinessPopUp) {
    GameHarness h;
    bath::Show(h);
    ASSERT_TRUE(h.Click(bath::Deco(1, 4, "UnlockObj")));  // needs 3
    EXPECT_FALSE(Showing(h, "RelaxationUpLevelPanel"));
    ASSERT_TRUE(Showing(h, "PopTips"));
    EXPECT_EQ(h.ui().GetUI<PopTips>()->m_type, PopTipsType::Soft);
}

// Level 10 is the top, so there is no next level to show. The tap is still answered, with a tip,
// and the dialog goes away without a click on it.
TEST(RelaxationUpLevelPanel, AtTheHighestLevelSaysSoAndCloses) {
    GameHarness h;
    bath::Show(h);
    bath::Levels(h, 1)[0] = 10;
    h.data().soft = 100;
    RelaxationMgr::Instance()->InitItems(1);
    OpenDialog(h, 1);
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "已经达到最高级");
    h.Advance(0.6);
    EXPECT_FALSE(h.Active("RelaxationUpLevelPanel"));
}

// The arrows walk the open maps and one step more, to the lock page of the next map. With only map
// 1 open, one step right gives that page, where the right arrow ends. The unlock need grows by 100
// a map: 100 for map 2, 300 for map 4.
TEST(RelaxationPanel, ArrowsAndLockDescribeTheShownMap) {
    GameHarness h;
    bath::Show(h);
    EXPECT_FALSE(h.Active("RelaxationPanel/LastBtn"));
    EXPECT_TRUE(h.Active("RelaxationPanel/NextBtn"));
    ASSERT_TRUE(h.Click("RelaxationPanel/NextBtn"));
    EXPECT_TRUE(h.Active("RelaxationPanel/LockShow"));
    EXPECT_EQ(h.Text("RelaxationPanel/LockShow/Text"), "达到100解锁");
    EXPECT_TRUE(h.Active("RelaxationPanel/LastBtn"));
    EXPECT_FALSE(h.Active("RelaxationPanel/NextBtn"));
    ASSERT_TRUE(h.Click("RelaxationPanel/LastBtn"));
    EXPECT_FALSE(h.Active("RelaxationPanel/LockShow"));
    EXPECT_FALSE(h.Active("RelaxationPanel/LastBtn"));
    // The lock page is only a picture over the scene: after going there and back, map 1 is still
    // the map shown.
    EXPECT_EQ(RelaxationMgr::Instance()->ShownMapId(), 1);

    // Three maps open, map 1 shown: the arrows walk the maps, then the lock of map 4.
    h.data().maxRelationMapID = 3;
    RelaxationPanel* panel = h.ui().GetUI<RelaxationPanel>();
    // The number of open maps was written straight to the record, so the panel is told to work out
    // its arrows again for map 1.
    panel->ResetBtnState(1);
    ASSERT_TRUE(h.Click("RelaxationPanel/NextBtn"));
    EXPECT_EQ(RelaxationMgr::Instance()->ShownMapId(), 2);
    EXPECT_TRUE(h.Active("RelaxationPanel/LastBtn"));
    ASSERT_TRUE(h.Click("RelaxationPanel/NextBtn"));
    // The first of these two clicks shows map 3. The second goes to the lock page of map 4 and
    // leaves map 3 as the shown map.
    ASSERT_TRUE(h.Click("RelaxationPanel/NextBtn"));
    EXPECT_EQ(RelaxationMgr::Instance()->ShownMapId(), 3);
    EXPECT_EQ(h.Text("RelaxationPanel/LockShow/Text"), "达到300解锁");
    // Going back takes two clicks as well: from the lock page to map 3, then to map 2.
    ASSERT_TRUE(h.Click("RelaxationPanel/LastBtn"));
    ASSERT_TRUE(h.Click("RelaxationPanel/LastBtn"));
    EXPECT_EQ(RelaxationMgr::Instance()->ShownMapId(), 2);
    EXPECT_EQ(panel->showIndex, 2);
}

// The period lasts 180 seconds, so a start 100 seconds ago leaves 80, shown as 01:20. The income
// is cut to whole gold before it is doubled: 12.5 becomes 12 and then 24, not 25.
TEST(RelaxationPanel, DoubledPeriodCountsDownFromTheClockAcrossARestartAndWhileHidden) {
    GameHarness h;
    h.data().goldSpeed = 12.5f;
    h.data().lastSuperAddSpeedStarTime = NumberUtil::GetCurTimeSeconds() - 100;
    bath::Show(h);
    EXPECT_EQ(h.Text("RelaxationPanel/SpeedBtn/CdText"), "01:20");
    EXPECT_EQ(h.Text("TopBarPanel/Gold/goldSpeedText"), "24/秒");
    EXPECT_EQ(RelaxationMgr::IncomePerSecond(), 24);
    h.root().SaveData();
    h.Relaunch(30);
    bath::Show(h);
    EXPECT_EQ(h.Text("RelaxationPanel/SpeedBtn/CdText"), "00:49");  // 100 + 30 s and two starts
    // The screen is left: the period still ends on time.
    h.ui().CloseUI("RelaxationPanel");
    // 49 seconds were left, so 51 carry the clock past the end while no panel is there to count.
    // The time left stops at 0 and does not go negative.
    h.Advance(51);
    EXPECT_EQ(RelaxationMgr::SuperAddSpeedSecondsLeft(), 0);
    EXPECT_EQ(RelaxationMgr::IncomePerSecond(), 12);
    h.ui().OpenUI("RelaxationPanel", h.ui().baseTrans);
    // A little over a second lets the reopened panel refresh its countdown and the top bar its
    // income.
    h.Advance(1.1);
    EXPECT_FALSE(h.Active("RelaxationPanel/SpeedBtn/CdText"));
    EXPECT_EQ(h.Text("TopBarPanel/Gold/goldSpeedText"), "12/秒");
}

TEST(RelaxationPanel, CollectingPaysThePoolIntoGold) {
    GameHarness h;
    h.data().tempDiamond = 40;
    bath::Show(h);
    EXPECT_EQ(h.Text("RelaxationPanel/Pool/Count"), "40");
    // Read after the scene is up, so that only what the two buttons pay is compared.
    const int64_t gold = h.data().gold;
    ASSERT_TRUE(h.Click("RelaxationPanel/Pool/GetBtn"));
    EXPECT_EQ(h.data().gold, gold + 40);
    EXPECT_EQ(h.data().tempDiamond, 0);
    // Refilled by hand after the first collection emptied it. The second button pays twice the
    // pool: 25 becomes 50, which makes 90 in both collections together.
    h.data().tempDiamond = 25;
    ASSERT_TRUE(h.Click("RelaxationPanel/Pool/GetDoubleBtn"));
    EXPECT_EQ(h.data().gold, gold + 40 + 50);
    EXPECT_TRUE(h.Logged("双倍收取金币"));
    EXPECT_FLOAT_EQ(h.Find("RelaxationPanel/Pool/Bar/Fill")->GetComponent<engine::Image>()->fillAmount(), 0);
}

TEST(RelaxationMapPanel, ListsTheMapsWithTheirLockState) {
    GameHarness h;
    h.data().maxRelationMapID = 2;
    bath::Show(h);
    ASSERT_TRUE(h.Click("RelaxationPanel/MapBtn"));
    // The highest unlocked map is the one shown.
    EXPECT_EQ(h.Text("RelaxationMapPanel/Window/List/Map1/Btn/Text"), "转移");
    EXPECT_EQ(h.Text("RelaxationMapPanel/Window/List/Map2/Btn/Text"), "当前");
    EXPECT_FALSE(h.Active("RelaxationMapPanel/Window/List/Map3/Btn"));
    EXPECT_EQ(h.Text("RelaxationMapPanel/Window/List/Map3/CondiText"), "愉悦度达到200解锁");
    auto* list = h.ui().GetUI<RelaxationMapPanel>();
    // A locked map has no active button to click, so the handler is called directly to reach its
    // refusal. The same call with the shown map's id gives the other tip.
    list->OperateBtnClick(3);
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "尚未解锁");
    list->OperateBtnClick(2);
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "你已经在这个澡堂了");
    ASSERT_TRUE(h.Click("RelaxationMapPanel/Window/List/Map1/Btn"));
    EXPECT_EQ(RelaxationMgr::Instance()->ShownMapId(), 1);
    h.Advance(0.6);
    EXPECT_FALSE(h.Active("RelaxationMapPanel"));
    // Moving through the list also resets the arrows of the panel below: map 1 has nothing to its
    // left.
    EXPECT_FALSE(h.Active("RelaxationPanel/LastBtn"));
    EXPECT_TRUE(h.Active("RelaxationPanel/NextBtn"));
}

// The map list and the staff's work places call each bathhouse by one name: the work places' table's.
TEST(RelaxationMapPanel, NamesEachMapAsItsWorkPlacesDo) {
    GameHarness h;
    h.data().maxRelationMapID = 4;
    bath::Show(h);
    ASSERT_TRUE(h.Click("RelaxationPanel/MapBtn"));
    int checked = 0;
    for (const WorkPlace& place : h.root().ExcelData().workPlaceBaseDatas) {
        if (place.type != 2) continue;  // the bathhouse places: "老街汤屋前台", "老街汤屋管事房" …
        const std::string name = h.Text("RelaxationMapPanel/Window/List/Map" + std::to_string(place.pos) + "/Name");
        // An empty name is a prefix of any string, so without this check an unread label would
        // pass the comparison that follows.
        ASSERT_FALSE(name.empty());
        // `rfind` from position 0 matches only at the start: the place's name has to begin with
        // the map's name.
        EXPECT_EQ(place.name.str().rfind(name, 0), 0u) << place.name.str() << " is not at " << name;
        ++checked;
    }
    // Guards against a loop that skipped every row and so compared nothing.
    EXPECT_EQ(checked, 8);
}

TEST(RelaxationScene, SignsLieOverTheRowBelowAndATickLiftsEachBuiltDecorationsShare) {
    GameHarness h;
    bath::Levels(h, 1)[0] = 1;  // 大浴池: 2 a second, the whole income
    // The income is a stored total as well, so it is set to what the one built decoration earns.
    h.data().goldSpeed = 2;
    bath::Show(h);
    // A lower row is drawn first: the pictures reaching up lie under the signs above them.
    engine::GameObject* top = h.Find(bath::Deco(1, 1));
    engine::GameObject* below = h.Find(bath::Deco(1, 3));
    ASSERT_TRUE(top && below);
    EXPECT_GT(top->GetSiblingIndex(), below->GetSiblingIndex());

    const std::string gain = "World/relaxBase/relax(Clone)/RelaxationMgr/relaxMap1(Clone)/relaxGain(Clone)";
    h.Advance(10);  // the next tick: twenty gold, all of it the pool's
    ASSERT_TRUE(h.Active(gain));
    EXPECT_EQ(h.Text(gain), "+20");
    h.Advance(2);  // it has risen and gone
    EXPECT_FALSE(h.Active(gain));
}
