/*
 * Checks the floating tip and the pop-up shown when gold, diamonds or happiness run short. Each
 * test builds its own GameHarness, moves time on with Advance and presses buttons by their path.
 * The tip tests sample position and visibility around the end of the move. The pop-up tests pass a
 * kind to SetData and follow it to the texts, the daily advertisement counts, the payment and the
 * screen the operate button leads to. Counts and balances are written into the saved data before
 * the pop-up is shown, since its texts are read straight afterwards.
 */
#include <gtest/gtest.h>

#include <vector>

#include "save/DataObject.h"
#include "GameHarness.h"
#include "ui/GuanzhuPanel.h"
#include "core/NumberUtil.h"
#include "ui/PopTips.h"
#include "ui/TipsPanel.h"
#include "bathhouse/RelaxationUpLevelPanel.h"
#include "core/Notices.h"
#include "game/SceneRoot.h"
#include "tasks/GuideMgr.h"
#include "tasks/GuidePanel.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameControl.h"

// The move takes about half a second, from y 450 to 550. The first sample at 0.25 s falls inside
// it, the second at 0.55 s just after its end, when the panel has closed itself.
TEST(Tips, FloatsUpAndClosesWhenTheMoveEnds) {
    GameHarness h;
    TipsPanel* tips = h.Open<TipsPanel>();
    tips->ShowTips("金币不足");
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "金币不足");
    EXPECT_FLOAT_EQ(tips->tipsNode->localPosition().y, 450);
    h.Advance(0.25);
    EXPECT_GT(tips->tipsNode->localPosition().y, 450);
    h.Advance(0.3);
    EXPECT_FLOAT_EQ(tips->tipsNode->localPosition().y, 550);
    EXPECT_FALSE(tips->gameObject()->activeSelf());
}

TEST(Tips, SecondTipReplacesTheFirstAndClosesHalfASecondAfterIt) {
    GameHarness h;
    h.Open<TipsPanel>()->ShowTips("第一条");
    // The first tip is on its way up when the second comes. The second must start again at 450
    // with its own time: had the first move gone on, the panel would close 0.2 s later, well
    // before the check at 0.45 s.
    h.Advance(0.3);
    TipsPanel* tips = h.Open<TipsPanel>();
    tips->ShowTips("第二条");
    EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "第二条");
    EXPECT_FLOAT_EQ(tips->tipsNode->localPosition().y, 450);
    h.Advance(0.45);
    EXPECT_TRUE(tips->gameObject()->activeSelf());
    h.Advance(0.1);
    EXPECT_FALSE(tips->gameObject()->activeSelf());
}

TEST(Tips, WithSecondsStaysThatMuchLonger) {
    GameHarness h;
    TipsPanel* tips = h.Open<TipsPanel>();
    // The extra second comes on top of the usual half: still shown at 1.4 s, gone at 1.6 s.
    tips->ShowTips("稍等", 1.0f);
    h.Advance(1.4);
    EXPECT_TRUE(tips->gameObject()->activeSelf());
    h.Advance(0.2);
    EXPECT_FALSE(tips->gameObject()->activeSelf());
}

namespace {
// Opens the pop-up and then gives it its kind, as SetData needs the open panel. Pass from when
// another panel led here; it is closed as well once the advertisement has paid.
PopTips* ShowShortage(GameHarness& h, PopTipsType type, UIBase* from = nullptr) {
    PopTips* pop = h.Open<PopTips>();
    pop->SetData(type, from);
    return pop;
}
}  // namespace

TEST(ShortagePopUp, ShowsTheTextsOfEachKind) {
    struct Case {
        PopTipsType type;
        const char* title;
        const char* text;
        const char* operate;
        bool ad;
        const char* adLabel;
    };
    // Soft has to stay last, because the checks after the loop read the pop-up as this list leaves
    // it. The kinds follow each other without closing, so a text left over from the one before
    // would show.
    const Case cases[] = {
        {PopTipsType::Gold, "金币补充", "金币不够了?\n兔基金发起了一笔高额投资款!!", "继续奋斗", true,
         "接受投资"},
        {PopTipsType::Diamond, "钻石不足", "钻石不足了？\n别慌，兔子带了一大包钻石来帮你了！", "去获取", true,
         "快乐躺平"},
        {PopTipsType::Soft, "愉悦度不足", "您可以通过升级其他已满足条件的装饰物，提升愉悦度。", "去升级",
         false, ""},
    };
    GameHarness h;
    for (const Case& c : cases) {
        PopTips* pop = ShowShortage(h, c.type);
        EXPECT_EQ(h.Text("PopTips/Window/TitleBar/Title"), c.title);
        EXPECT_EQ(h.Text("PopTips/Window/TipsText"), c.text);
        EXPECT_EQ(h.Text("PopTips/Window/OperateBtn/Text"), c.operate);
        EXPECT_EQ(h.Active("PopTips/Window/AdBtn"), c.ad);
        if (c.ad) {
            EXPECT_EQ(h.Text("PopTips/Window/AdBtn/Text"), c.adLabel);
        }
        EXPECT_FALSE(pop->showGold->activeSelf());
        EXPECT_FALSE(pop->showDiamond->activeSelf());
    }
    // Happiness shows no amount and no count, and its picture is the big one.
    EXPECT_EQ(h.Text("PopTips/Window/Money/MoneyText"), "");
    EXPECT_EQ(h.Text("PopTips/Window/RemainTimes"), "");
    EXPECT_EQ(h.ui().GetUI<PopTips>()->m_moneyIcImg->sprite(), "big_drop_soft");
}

TEST(ShortagePopUp, GameControlCountsTheGoldAndDiamondShowingsOfThisRun) {
    GameHarness h;
    GameControl* control = GameControl::Instance();
    // Gold comes twice, diamonds once, and happiness in between must not count in either number.
    for (PopTipsType type : {PopTipsType::Gold, PopTipsType::Soft, PopTipsType::Diamond, PopTipsType::Gold})
        ShowShortage(h, type);
    EXPECT_EQ(control->goldPopTimes, 2);
    EXPECT_EQ(control->diamondPopTimes, 1);
}

TEST(ShortagePopUp, AmountAndRemainingCountFollowTheDailyLimits) {
    GameHarness h;
    // The remaining count is ten less the number used: 10 used leaves 0, and 3 used for gold
    // leaves 7. The two kinds are counted apart.
    h.data().adDiamondLimit = 10;
    h.data().adGoldLimit = 3;
    ShowShortage(h, PopTipsType::Diamond);
    EXPECT_EQ(h.Text("PopTips/Window/Money/MoneyText"), "×100");
    EXPECT_EQ(h.Text("PopTips/Window/RemainTimes"), "今日剩余次数：0");
    ShowShortage(h, PopTipsType::Gold);
    EXPECT_EQ(h.Text("PopTips/Window/RemainTimes"), "今日剩余次数：7");
    const std::string gold = NumberUtil::Times(h.root().GetSupplyByType(2, 4));
    EXPECT_EQ(h.Text("PopTips/Window/Money/MoneyText"), gold);
    EXPECT_TRUE(h.Logged("kivaro_game_button_show"));
    EXPECT_TRUE(h.Logged("虚拟币_获取金币"));
}

TEST(ShortagePopUp, DiamondAdAtTheDailyLimitIsRefusedOnlyWhenAdsAreOn) {
    for (bool needAd : {true, false}) {
        SCOPED_TRACE(needAd ? "needAd on" : "needAd off");
        HarnessOptions o;
        o.config.needAd = needAd;
        GameHarness h(o);
        // Ten is the full daily number. With advertisements on, the click gives a tip and leaves
        // balance, count and pop-up alone. With them off, the reward is paid at once and the count
        // goes on to 11.
        h.data().adDiamondLimit = 10;
        const int32_t before = h.data().rareDiamond;
        ShowShortage(h, PopTipsType::Diamond);
        EXPECT_TRUE(h.Click("PopTips/Window/AdBtn"));
        if (needAd) {
            EXPECT_EQ(h.Text("TipsPanel/TipsBg/Text"), "今日次数已达上限");
            EXPECT_EQ(h.data().rareDiamond, before);
            EXPECT_EQ(h.data().adDiamondLimit, 10);
            EXPECT_EQ(h.ui().GetUIState<PopTips>(), UIState::Show);
        } else {
            EXPECT_EQ(h.data().rareDiamond, before + 100);
            EXPECT_EQ(h.data().adDiamondLimit, 11);
            EXPECT_EQ(h.data().adTimes, 1);
            EXPECT_EQ(h.data().todayAdTimes, 1);
            EXPECT_EQ(h.ui().GetUIState<PopTips>(), UIState::Hide);
        }
    }
}

TEST(ShortagePopUp, GoldAdPaysTheSupplyAndClosesTheCallerToo) {
    GameHarness h;
    int animKind = 0;
    const int listener = Notices::Get().rewardAnim.AddListener([&](int kind) { animKind = kind; });
    UIBase* caller = h.Open<GuanzhuPanel>();
    const int64_t before = h.data().gold;
    // Worked out before the click, so the expected amount rests on the same state as the payment.
    const int32_t supply = h.root().GetSupplyByType(2, 4);
    ShowShortage(h, PopTipsType::Gold, caller);
    EXPECT_TRUE(h.Click("PopTips/Window/AdBtn"));
    EXPECT_EQ(h.data().gold, before + supply);
    EXPECT_EQ(h.data().adGoldLimit, 1);
    EXPECT_EQ(animKind, 2);
    // The listener holds a reference to the local animKind, so it has to be removed before the
    // test returns; a later notice would write to a variable that no longer exists.
    Notices::Get().rewardAnim.RemoveListener(listener);
    EXPECT_FALSE(caller->gameObject()->activeSelf());
    EXPECT_TRUE(h.Logged("kivaro_game_button_click"));
}

TEST(ShortagePopUp, OperateButtonGoesWhereTheResourceIsEarned) {
    HarnessOptions o;
    o.config.guide = true;
    GameHarness h(o);
    // The guide is switched on in the configuration, but its steps are marked as done, so the
    // highlight seen below belongs to the shortage pop-up.
    h.data().guideStep = GuideMgr::kDone;
    h.EnterGame();
    ASSERT_TRUE(h.Click("BottomPanel/Bar/creatBtn"));
    // Gives the target only while the guide panel is shown. Otherwise it is null, so a hidden
    // panel cannot pass with an old target.
    auto highlighted = [&]() -> const engine::RectTransform* {
        GuidePanel* guide = h.ui().GetUI<GuidePanel>();
        return guide && h.ui().GetUIState<GuidePanel>() == UIState::Show ? guide->HighlightTarget() : nullptr;
    };

    // Before the diamond guide was seen the tutorial points at the operate button, then the shop's.
    PopTips* pop = ShowShortage(h, PopTipsType::Gold);
    h.Advance(0.15);
    EXPECT_EQ(highlighted(), pop->operateBtn->transform());
    EXPECT_TRUE(h.Click("PopTips/Window/OperateBtn"));
    EXPECT_EQ(highlighted(), h.Find("BottomPanel/Bar/shopBtn")->transform());
    EXPECT_EQ(h.ui().GetUIState<PopTips>(), UIState::Hide);
    // The guide is still pointing at the shop button; it is ended here before the happiness case
    // begins.
    GuideMgr::Instance()->CloseGuide();

    // Happiness: the bathhouse, and the upgrade dialog only once the diamond guide has been seen.
    ShowShortage(h, PopTipsType::Soft);
    EXPECT_TRUE(h.Click("PopTips/Window/OperateBtn"));
    EXPECT_EQ(SceneRoot::Instance()->curScreen(), SceneObjType::Relax);
    EXPECT_NE(h.ui().GetUIState<RelaxationUpLevelPanel>(), UIState::Show);
    // Sets the mark that the diamond guide was seen. The same click then also opens the upgrade
    // dialog, which it did not do a moment ago.
    engine::PlayerPrefs::SetInt(DataObject::GuideGetDiamond, 1);
    // Back to production first, so that reaching the bathhouse again is a real change of screen.
    ASSERT_TRUE(h.Click("BottomPanel/Bar/creatBtn"));
    ShowShortage(h, PopTipsType::Soft);
    EXPECT_TRUE(h.Click("PopTips/Window/OperateBtn"));
    EXPECT_EQ(SceneRoot::Instance()->curScreen(), SceneObjType::Relax);
    EXPECT_EQ(h.ui().GetUIState<RelaxationUpLevelPanel>(), UIState::Show);
    h.ui().CloseUI<RelaxationUpLevelPanel>();

    // Diamonds: the bathhouse.
    ASSERT_TRUE(h.Click("BottomPanel/Bar/creatBtn"));
    ShowShortage(h, PopTipsType::Diamond);
    EXPECT_TRUE(h.Click("PopTips/Window/OperateBtn"));
    EXPECT_EQ(SceneRoot::Instance()->curScreen(), SceneObjType::Relax);
}
