/*
 * Checks how the panel manager creates, stacks, queues, fades and closes panels, and how it
 * answers Back and taps. Each test builds its own GameHarness, opens panels by type or by name,
 * and reads the outcome from the panel state, the scene objects and the log. A panel is created on
 * its first opening and stays registered after closing, so later openings reuse it. Its state
 * changes to Hide as soon as it is closed, while a fading object stays active until the test has
 * advanced time far enough. Panel registrations are made through static calls and are not tied to
 * one harness.
 */
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "ui/GuanzhuPanel.h"
#include "ui/HelpPanel.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace {
int CountLines(const GameHarness& h, const std::string& line) {
    int n = 0;
    // Adds 1 for each log line that equals the text as a whole; a line that merely contains it is
    // not counted.
    for (const auto& l : h.LogLines()) n += l == line;
    return n;
}
}  // namespace

TEST(PanelManager, OpeningTipsTwiceCreatesOnceAndBringsItToTheFront) {
    GameHarness h;
    UIManager& ui = h.ui();
    TipsPanel* first = h.Open<TipsPanel>();
    ASSERT_NE(first, nullptr);
    h.Open<GuanzhuPanel>();
    // Later siblings are drawn in front, so index 0 of two means the tips panel is now behind.
    // Opening it again must move the same object to index 1.
    EXPECT_EQ(first->gameObject()->GetSiblingIndex(), 0);

    TipsPanel* second = h.Open<TipsPanel>();
    EXPECT_EQ(second, first);
    EXPECT_EQ(ui.popTrans->childCount(), 2);  // one tips panel, one follow panel
    EXPECT_EQ(first->gameObject()->GetSiblingIndex(), 1);
    EXPECT_EQ(CountLines(h, "进入UI面板:TipsPanel(Clone)"), 2);  // activation ran again
}

TEST(PanelManager, GetUiFindsOnlyCreatedPanelsAndReportsTheirState) {
    GameHarness h;
    UIManager& ui = h.ui();
    // Asking by type does not create anything, while asking by name does, as the end of this test
    // shows. GetUIState is the way to look a panel up by name without creating it.
    EXPECT_EQ(ui.GetUI<HelpPanel>(), nullptr);
    EXPECT_EQ(ui.GetUIState<HelpPanel>(), UIState::Null);

    HelpPanel* help = h.Open<HelpPanel>();
    EXPECT_EQ(ui.GetUIState("HelpPanel"), UIState::Show);
    help->Close();
    EXPECT_EQ(ui.GetUI<HelpPanel>(), help);  // still registered, though hidden
    // Inactive with no time advanced, unlike the fade after CloseUI in the next test.
    EXPECT_FALSE(help->gameObject()->activeSelf());
    EXPECT_EQ(ui.GetUIState<HelpPanel>(), UIState::Hide);

    // By name, a panel never opened is created and hidden at once.
    UIBase* follow = ui.GetUI("GuanzhuPanel");
    ASSERT_NE(follow, nullptr);
    EXPECT_EQ(ui.GetUIState("GuanzhuPanel"), UIState::Hide);
}

TEST(PanelManager, StackPausesResumesAndFadesOut) {
    GameHarness h;
    UIManager& ui = h.ui();
    h.Open<GuanzhuPanel>();
    HelpPanel* help = h.Open<HelpPanel>();
    // Opening a second panel pauses the one below it, and closing the upper one resumes it at
    // once, before the fade is over.
    EXPECT_TRUE(h.Logged("暂停UI面板:GuanzhuPanel(Clone)"));

    ui.CloseUI<HelpPanel>();
    EXPECT_TRUE(h.Logged("继续UI面板:GuanzhuPanel(Clone)"));
    EXPECT_TRUE(h.Logged("退出UI面板:HelpPanel(Clone)"));
    EXPECT_TRUE(help->isRuning);
    EXPECT_FALSE(help->mCanvasGroup->blocksRaycasts);  // no taps while it fades
    // The two steps bracket the length of the fade: the object is still active after 0.4 s and
    // gone after 0.6 s in total.
    h.Advance(0.4);
    EXPECT_TRUE(help->gameObject()->activeSelf());
    h.Advance(0.2);
    EXPECT_FALSE(help->gameObject()->activeSelf());
    // Taps are switched back on once the panel is hidden; otherwise its next opening would show
    // buttons that do not react.
    EXPECT_TRUE(help->mCanvasGroup->blocksRaycasts);
    EXPECT_EQ(help->RuningState, UIRuningState::DisRuning);

    // Opened again, it fades back in from nothing.
    h.Open<HelpPanel>();
    EXPECT_NEAR(help->mCanvasGroup->alpha(), 0.0f, 0.05f);
    h.Advance(0.6);
    EXPECT_NEAR(help->mCanvasGroup->alpha(), 1.0f, 1e-4f);
    EXPECT_FALSE(help->isRuning);
}

TEST(PanelManager, QueuedPopUpsShowOneAfterAnother) {
    GameHarness h;
    UIManager& ui = h.ui();
    ui.AddPopUPUI("HelpPanel");
    EXPECT_EQ(ui.GetUIState("HelpPanel"), UIState::Show);
    ui.AddPopUPUI("GuanzhuPanel");
    ui.AddPopUPUI("GuanzhuPanel");  // already waiting: nothing
    // The count includes the help panel that is already on screen, so 2 means one shown and one
    // waiting. The waiting panel has been created but is hidden, hence Hide below and not Null.
    EXPECT_EQ(ui.popUpQueue.size(), 2u);
    EXPECT_EQ(ui.GetUIState("GuanzhuPanel"), UIState::Hide);

    ui.CloseUI("HelpPanel");
    EXPECT_EQ(ui.GetUIState("GuanzhuPanel"), UIState::Show);
    // The last panel leaves the queue as it is shown, so nothing is left although it is still
    // open.
    EXPECT_TRUE(ui.popUpQueue.empty());
}

TEST(PanelManager, BlockMouseWhileAnyPanelButTheMainMenuIsActive) {
    GameHarness h;
    UIManager& ui = h.ui();
    EXPECT_FALSE(ui.BolckMouse);

    // A stand-alone menu built by hand. Its name has to be set before AddUI, because panels are
    // registered and later opened by name.
    auto* menuObj = engine::GameObject::Create("MainMenu", ui.baseTrans->gameObject());
    auto* menu = menuObj->AddComponent<UIBase>();
    menu->uiName = "MainMenuPanel";
    ui.AddUI(menu);
    ui.OpenUI("MainMenuPanel", ui.baseTrans);
    EXPECT_FALSE(ui.BolckMouse);

    h.Open<GuanzhuPanel>();
    EXPECT_TRUE(ui.BolckMouse);
    ui.CloseUI("GuanzhuPanel");
    h.Advance(0.6);
    // Closing the last panel does not update the flag. Opening the menu again does, and the fade
    // must be over by then or the closing panel would still count as active.
    ui.OpenUI("MainMenuPanel", ui.baseTrans);  // recomputed at the next opening
    EXPECT_FALSE(ui.BolckMouse);
}

TEST(PanelManager, MessagesAndRegistrationsThatMissAreLogged) {
    GameHarness h;
    UIManager& ui = h.ui();
    // A message for a panel that was never opened is logged and dropped; it does not create the
    // panel.
    ui.Dispatch("OrderPanel", 1);
    EXPECT_TRUE(h.Logged("派发消息给OrderPanel失败！"));
    HelpPanel* help = h.Open<HelpPanel>();
    ui.AddUI(help);
    EXPECT_TRUE(h.Logged("已经添加过 HelpPanel"));
    // The second registration under the same name is refused, so the help panel is still the only
    // entry.
    EXPECT_EQ(ui.mUIDic.size(), 1u);
    // A panel without a template cannot be opened, and nothing is registered for it.
    EXPECT_EQ(ui.OpenUI("NoSuchPanel", ui.popTrans), nullptr);
    EXPECT_TRUE(h.Logged("不能实例化空的资源：res:NoSuchPanel"));
    EXPECT_EQ(ui.GetUIState("NoSuchPanel"), UIState::Null);
}

namespace {
// A panel whose template lacks a part it binds.
class MisboundPanel : public UIBase {
protected:
    void Awake() override {
        UIBase::Awake();
        // The binder reports the missing path as an error, which must make the opening fail
        // instead of leaving a half-bound panel on screen.
        engine::TemplateBinder(gameObject()).Get<engine::Text>("Window/Title");
    }
};
}  // namespace

TEST(PanelManager, PanelMissingAPartOfItsTemplateIsNotOpened) {
    GameHarness h;
    // Borrows the name of a template that exists but has no Window/Title, so creating the object
    // works and the failure comes from the binding.
    UIManager::RegisterPanelAs<MisboundPanel>("HelpRewardItem");
    EXPECT_EQ(h.ui().OpenUI("HelpRewardItem", h.ui().popTrans), nullptr);
    EXPECT_TRUE(h.Logged("打开面板失败:HelpRewardItem"));
    EXPECT_TRUE(h.Logged("Window/Title"));
    EXPECT_EQ(h.ui().GetUIState("HelpRewardItem"), UIState::Null);
    UIManager::RegisterPanelAs<UIBase>("HelpRewardItem");  // leave the registry as other tests expect
}

TEST(PanelManager, BackClosesTheTopmostPopUpWithACloseAction) {
    GameHarness h;
    h.Open<GuanzhuPanel>();
    h.Open<HelpPanel>();
    h.Open<TipsPanel>()->ShowTips("提示");  // on top, but a tip has nothing to close
    h.Back();
    // Checked without advancing time: the state changes at once, so a second Back already reaches
    // the next panel.
    EXPECT_EQ(h.ui().GetUIState<HelpPanel>(), UIState::Hide);
    EXPECT_EQ(h.ui().GetUIState<GuanzhuPanel>(), UIState::Show);
    h.Back();
    EXPECT_EQ(h.ui().GetUIState<GuanzhuPanel>(), UIState::Hide);
}

TEST(PanelManager, BackClosesAWindowOfTheBaseLayerOnlyOnceThePopUpsAreClosed) {
    GameHarness h;
    h.EnterGame();
    ASSERT_TRUE(h.Click("BottomPanel/Bar/taskBtn"));  // the task panel opens in the base layer
    h.Advance(0.5);
    h.Open<GuanzhuPanel>();
    // Pop-ups come first even though the task panel was opened earlier and is still showing; one
    // Back must not close both.
    h.Back();
    EXPECT_EQ(h.ui().GetUIState<GuanzhuPanel>(), UIState::Hide);
    EXPECT_TRUE(h.Active("GameTaskPanel"));
    h.Back();
    h.Advance(0.5);
    EXPECT_FALSE(h.Active("GameTaskPanel"));
    EXPECT_TRUE(h.Active("BottomPanel"));  // the screen and its bars stay
    EXPECT_TRUE(h.Active("TopBarPanel"));
}

TEST(PanelManager, CoveredOrHiddenButtonsCannotBeTapped) {
    GameHarness h;
    h.Open<GuanzhuPanel>();
    h.Open<HelpPanel>();
    EXPECT_FALSE(h.Click("GuanzhuPanel/Window/OkBtn"));  // under the settings panel's shade
    EXPECT_EQ(h.ui().GetUIState<GuanzhuPanel>(), UIState::Show);
    EXPECT_TRUE(h.Click("HelpPanel/Window/CloseBtn"));
    // No time has passed since the tap that closed it, so it must refuse taps from that moment. It
    // must not block the button underneath either, which the next line presses.
    EXPECT_FALSE(h.Click("HelpPanel/Window/CloseBtn"));  // gone now
    EXPECT_TRUE(h.Click("GuanzhuPanel/Window/OkBtn"));
    EXPECT_EQ(h.ui().GetUIState<GuanzhuPanel>(), UIState::Hide);
}

TEST(PanelManager, CanvasMatchesWidthOnTallScreensAndHeightOnWideOnes) {
    struct Case {
        int w, h;
        float match;
    };
    // 0 fits the canvas to the width and 1 to the height. The switch lies at 9:16: 1080 / 1920 =
    // 0.5625 gives 1, while 750 / 1334 is about 0.5622, slightly narrower, and gives 0.
    for (Case c : {Case{1080, 2340, 0}, Case{1536, 2048, 1}, Case{750, 1334, 0}, Case{1080, 1920, 1}})
        EXPECT_EQ(UIManager::MatchFor(c.w, c.h), c.match) << c.w << "x" << c.h;
    GameHarness h;
    h.ui().ApplyMatchRule(1536, 2048);
    EXPECT_EQ(h.ui().cavasRoot->matchWidthOrHeight, 1.0f);
}
