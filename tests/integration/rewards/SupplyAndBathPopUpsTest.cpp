/*
 * Checks the supply offers, the two bath pop-ups and the tappable gold figure by pressing their
 * buttons or calling their handlers, then reading the record. The supply offers count against a
 * daily limit that applies only while advertisements are on. Tests that compare several settings
 * build a new harness for each, so nothing carries over between them. Time moves only through
 * Advance, which the tests use both to let panels open and to wait out the pause between taps.
 */
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "rewards/AddSpeedDiamondPanel.h"
#include "rewards/DoubleGetDiamondPanel.h"
#include "rewards/GameToolsMgr.h"
#include "rewards/SupplyPanel.h"
#include "rewards/ToolAniItem.h"

TEST(Supply, OffersShowTheirAmountsAndPayWhenWatched) {
    GameHarness h;
    h.Open<SupplyPanel>();
    h.Advance(0.5);
    // The same amount serves for the label and the payment, so what is shown and what is paid
    // cannot drift apart unnoticed.
    const int32_t gold = h.root().GetSupplyByType(2, 4);
    EXPECT_EQ(h.Text("SupplyPanel/Window/GoldCard/NumText"), "+" + NumberUtil::Numdispose(gold, 1));
    EXPECT_EQ(h.Text("SupplyPanel/Window/DiamondCard/NumText"), "+100");
    EXPECT_EQ(h.Text("SupplyPanel/Window/GoldCard/RemainText"), "今日剩余次数：10");

    const int64_t before = h.data().gold;
    EXPECT_TRUE(h.Click("SupplyPanel/Window/GoldCard/GoldOperateBtn"));
    EXPECT_EQ(h.data().gold, before + gold);
    EXPECT_EQ(h.data().adGoldLimit, 1);
    EXPECT_FALSE(h.Active("SupplyPanel"));

    const int32_t diamonds = h.data().rareDiamond;
    // Calls the handler right after opening, without waiting or going through the button.
    h.Open<SupplyPanel>()->DiamondOperateBtnClick();
    EXPECT_EQ(h.data().rareDiamond, diamonds + 100);
    EXPECT_EQ(h.data().adDiamondLimit, 1);
}

TEST(Supply, TheEleventhOfADayIsRefusedOnlyWhileAdvertisementsAreOn) {
    for (bool ads : {true, false}) {
        SCOPED_TRACE(ads ? "advertisements on" : "advertisements off");
        HarnessOptions o;
        // The setting is handed over when the harness is built, so each pass needs its own
        // harness.
        o.config.needAd = ads;
        GameHarness h(o);
        h.data().adGoldLimit = 10;
        SupplyPanel* panel = h.Open<SupplyPanel>();
        h.Advance(0.5);
        EXPECT_EQ(h.Text("SupplyPanel/Window/GoldCard/RemainText"), "今日剩余次数：0");
        const int64_t gold = h.data().gold;
        panel->GoldOperateBtnClick();
        if (ads) {
            EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "今日次数已达上限");
            EXPECT_EQ(h.data().adGoldLimit, 10);
            EXPECT_EQ(h.data().gold, gold);
        } else {
            // With advertisements off, the count still goes up past the limit, to 11, and the gold
            // is paid although the label shows 0 left.
            EXPECT_EQ(h.data().adGoldLimit, 11);
            EXPECT_GT(h.data().gold, gold);
        }
    }
}

TEST(BathPopUps, SuperSpeedUpStartsAndIsStamped) {
    GameHarness h;
    int started = 0;
    const int listener = GameToolsMgr::Instance()->superSpeedUpStarted.AddListener([&] { ++started; });
    h.Open<AddSpeedDiamondPanel>();
    h.Advance(0.5);
    EXPECT_TRUE(h.Click("AddSpeedDiamondPanel/Window/OprateBtn"));
    // No time is advanced after the click, so the stamp must equal the current game time.
    EXPECT_EQ(h.data().lastSuperAddSpeedStarTime, NumberUtil::GetCurTimeSeconds());
    EXPECT_TRUE(SceneRoot::Instance()->superAddSpeed);
    EXPECT_FLOAT_EQ(GameControl::Instance()->relaxAniFpsRate, 2.0f);
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(h.Active("AddSpeedDiamondPanel"));
    // The listener refers to a local counter, so it is removed before that counter goes out of
    // scope.
    GameToolsMgr::Instance()->superSpeedUpStarted.RemoveListener(listener);
}

TEST(BathPopUps, DoubleCollectionPaysThePoolOnceOrTwice) {
    struct Case {
        const char* button;
        int64_t paid;  // of a pool of 120
    };
    for (const Case c : {Case{"DoubleGetDiamondPanel/Window/SingleBtn", 120},
                         Case{"DoubleGetDiamondPanel/Window/AdBtn", 240}}) {
        SCOPED_TRACE(c.button);
        GameHarness h;
        h.EnterGame();
        h.data().tempDiamond = 120;
        const int64_t before = h.data().gold;
        DoubleGetDiamondPanel* panel = h.Open<DoubleGetDiamondPanel>();
        // This text is for display: the single button still pays 120, so the payment comes from
        // the pool and not from the 240 shown.
        panel->SetData("240");
        h.Advance(0.5);
        EXPECT_EQ(h.Text("DoubleGetDiamondPanel/Window/NumText"), "×240");
        EXPECT_TRUE(h.Click(c.button));
        h.Advance(0.5);
        // The pool is paid out as gold, once or twice over, and is emptied in both cases.
        EXPECT_EQ(h.data().gold, before + c.paid);
        EXPECT_EQ(h.data().tempDiamond, 0);
        EXPECT_FALSE(h.Active("DoubleGetDiamondPanel"));
    }
}

TEST(TappableGold, PaysAFifthOfASecondOfIncomeOnceASecond) {
    GameHarness h;
    h.data().goldSpeed = 53.0f;
    auto* go = engine::GameObject::Create("GoldFigure");
    go->AddComponent<engine::Button>();
    auto* item = go->AddComponent<ToolAniItem>();
    const int64_t gold = h.data().gold;
    item->AniClick();
    EXPECT_EQ(h.data().gold, gold + 10);  // 10.6 truncated
    item->AniClick();
    // Taps at 0 and 0.5 seconds after the paid one are ignored. The tap at 1.1 seconds pays again,
    // so ignored taps do not restart the wait; counted from the one at 0.5, only 0.6 seconds would
    // have passed.
    h.Advance(0.5);
    item->AniClick();
    EXPECT_EQ(h.data().gold, gold + 10);
    h.Advance(0.6);
    item->AniClick();
    EXPECT_EQ(h.data().gold, gold + 20);
}
