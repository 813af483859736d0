// The screen tour's check of close buttons: one that another layer's button or an element of its
// own panel covers cannot be tapped, and the tour names both.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GameHarness.h"
#include "app/ScreenTour.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "tasks/GameTaskPanel.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {
engine::GameObject* Box(const char* name, engine::Transform* parent, engine::Vector2 pos, engine::Vector2 size,
                        bool button) {
    auto* g = engine::GameObject::Create(name, parent->gameObject());
    g->transform()->SetAnchoredPosition(pos);
    g->transform()->SetSizeDelta(size);
    g->AddComponent<engine::Image>();
    if (button) g->AddComponent<engine::Button>();
    return g;
}
}  // namespace

TEST(ScreenTourCheck, ACoveredCloseButtonIsNamedWithWhatCoversIt) {
    // A window in the base layer with its close button at the top right (the canvas's middle is 0,0).
    struct Case {
        const char* what;
        const char* cover;  // what lies on top, and where it is put
        engine::Transform* UIManager::*layer;
        engine::Vector2 pos, size;
        bool button;
        const char* problem;  // "" when none
    };
    const Case cases[] = {
        {"a button of a later layer over it", "helpBtn", &UIManager::popTrans, {290, 500}, {90, 90}, true,
         "close button covered: Canvas/BaseLayer/Window/CloseBtn is under Canvas/PopLayer/helpBtn"},
        {"a button over a corner of it", "helpBtn", &UIManager::popTrans, {330, 540}, {60, 60}, true,
         "close button covered: Canvas/BaseLayer/Window/CloseBtn is under Canvas/PopLayer/helpBtn"},
        {"a picture of its own panel laid over it", "Ribbon", &UIManager::baseTrans, {290, 500}, {200, 40}, false,
         "close button covered: Canvas/BaseLayer/Window/CloseBtn is under Canvas/BaseLayer/Ribbon"},
        {"a dialog's backdrop over the whole screen", "Backdrop", &UIManager::popTrans, {0, 0}, {2000, 3000}, true,
         ""},
        {"a page's own close button over it", "closePageBtn", &UIManager::baseTrans, {290, 500}, {80, 80}, true,
         ""},
        {"a button beside it", "helpBtn", &UIManager::popTrans, {100, 500}, {80, 80}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameHarness game;
        UIManager& ui = game.ui();
        ui.CanvasTrans();
        Box("Window", ui.baseTrans, {0, 0}, {640, 1100}, false);
        Box("CloseBtn", ui.baseTrans->Find("Window"), {290, 500}, {80, 80}, true);
        Box(c.cover, ui.*c.layer, c.pos, c.size, c.button);
        game.Advance(0);
        if (*c.problem)
            EXPECT_THAT(ScreenTour::CoveredCloseButtons(), ElementsAre(c.problem));
        else
            EXPECT_THAT(ScreenTour::CoveredCloseButtons(), IsEmpty());
    }
}

// The task panel opens under the top bar; the bar's help button, shown over it, takes the taps
// meant for the panel's close button. The bar hides it for such windows; shown anyway, the check
// finds it on the real screens.
TEST(ScreenTourCheck, TheTopBarsHelpButtonOverTheTaskPanelsCloseButtonIsFound) {
    GameHarness game;
    game.EnterGame();
    game.Advance(0.5);
    ASSERT_THAT(ScreenTour::CoveredCloseButtons(), IsEmpty());
    ASSERT_TRUE(game.Open<GameTaskPanel>(game.ui().baseTrans));
    game.Advance(0.6);
    engine::GameObject* help = game.Find("TopBarPanel/helpBtn");
    ASSERT_TRUE(help);
    help->SetActive(true);
    EXPECT_THAT(ScreenTour::CoveredCloseButtons(),
                ElementsAre("close button covered: Canvas/BaseLayer/GameTaskPanel(Clone)/Window/CloseBtn is under "
                            "Canvas/PopLayer/TopBarPanel(Clone)/helpBtn"));
}

// A dialog opened over a panel (a tip over the dish selection) covers the panel's close button
// with its window; its backdrop over the whole screen says the panel waits below it.
TEST(ScreenTourCheck, ACloseButtonBelowADialogsBackdropIsNotCovered) {
    GameHarness game;
    UIManager& ui = game.ui();
    ui.CanvasTrans();
    Box("Window", ui.topTrans, {0, 0}, {640, 1100}, false);
    Box("CloseBtn", ui.topTrans->Find("Window"), {290, 500}, {80, 80}, true);
    engine::GameObject* dialog = Box("Dialog", ui.popTrans, {0, 0}, {0, 0}, false);
    Box("Dim", dialog->transform(), {0, 0}, {4000, 4000}, false);
    Box("Bg", dialog->transform(), {0, 400}, {660, 740}, false);
    game.Advance(0);
    EXPECT_THAT(ScreenTour::CoveredCloseButtons(), IsEmpty());
}

// A button a player can tap that nothing answers is named; one that acts, one made not to act and
// one faded out are not.
TEST(ScreenTourCheck, AButtonNothingAnswersIsNamed) {
    GameHarness game;
    UIManager& ui = game.ui();
    ui.CanvasTrans();
    Box("Silent", ui.baseTrans, {-200, 0}, {80, 80}, true);
    Box("Acts", ui.baseTrans, {0, 0}, {80, 80}, true)->GetComponent<engine::Button>()->onClick.AddListener([] {});
    Box("Resting", ui.baseTrans, {200, 0}, {80, 80}, true)->GetComponent<engine::Button>()->SetInteractable(false);
    engine::GameObject* faded = Box("Faded", ui.baseTrans, {0, 300}, {300, 100}, false);
    faded->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
    Box("Hidden", faded->transform(), {0, 0}, {80, 80}, true);
    game.Advance(0);
    EXPECT_THAT(ScreenTour::ButtonsThatAnswerNothing(),
                ElementsAre("button answers nothing: Canvas/BaseLayer/Silent"));
}

// Any button whose middle another layer's button takes: named with what covers it. A row of a list
// scrolled out of view under the mask, a button of its own layer over it (a row's own parts) and a
// backdrop over the whole screen are not.
TEST(ScreenTourCheck, AButtonUnderAnotherLayersButtonIsNamed) {
    GameHarness game;
    UIManager& ui = game.ui();
    ui.CanvasTrans();
    Box("Shown", ui.baseTrans, {-200, 0}, {100, 100}, true);
    Box("BarBtn", ui.popTrans, {-200, 0}, {60, 60}, true);
    engine::GameObject* list = Box("List", ui.baseTrans, {200, 0}, {200, 200}, false);
    list->AddComponent<engine::RectMask>();
    Box("RowOutOfView", list->transform(), {0, 300}, {100, 100}, true);
    Box("TopBtn", ui.popTrans, {200, 300}, {100, 100}, true);
    Box("Row", list->transform(), {0, 0}, {100, 100}, true);
    Box("RowPart", ui.baseTrans, {200, 0}, {40, 40}, true);
    game.Advance(0);
    EXPECT_THAT(ScreenTour::ButtonsUnderOtherLayers(),
                ElementsAre("button covered: Canvas/BaseLayer/Shown is under Canvas/PopLayer/BarBtn"));
}
