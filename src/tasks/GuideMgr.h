#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/MonoSingleton.h"
#include "engine/Object.h"
#include "engine/Request.h"

namespace engine {
class Button;
class GameObject;
class RectTransform;
}  // namespace engine

// The scripted tutorial: a chain of numbered steps whose number is the save's `guideStep` (0 not
// started, 1 … 53 the step last entered, 100 finished or switched off). A step is entered only by
// its own method; the panel or manager that handles the highlighted action checks the step and
// calls the next one. Chapters after the first wait for a decoration upgrade that brings happiness
// to exactly their value. Targets on screens above this layer are found by their object paths.
// The tutorial keeps the rules; its overlay only shows what `overlay` asks (answered by the screens
// as the game scene starts, app/GameWiringFeatures).
class GuideMgr : public MonoSingleton<GuideMgr> {
public:
    static constexpr int32_t kDone = 100;

    // What the tutorial asks of its overlay (the pop-up layer's topmost window).
    struct Overlay {
        // Brought up and in front / closed / whether it is on screen.
        engine::Request<void()> open{"GuideMgr.overlay.open"};
        engine::Request<void()> close{"GuideMgr.overlay.close"};
        engine::Request<bool()> shown{"GuideMgr.overlay.shown"};
        // A typed line in the top or bottom box; with `next` a tap goes on to onNext.
        engine::Request<void(const std::string& text, bool top, bool next, std::function<void()> onNext)> line{
            "GuideMgr.overlay.line"};
        // One of the tutorial's pictures (1 … 3) instead of a line.
        engine::Request<void(int picture, bool top, bool next, std::function<void()> onNext)> picture{
            "GuideMgr.overlay.picture"};
        // Lets input through only to the target (null: to nothing); with a size, an area of that
        // size centred on the target.
        engine::Request<void(engine::GameObject* target)> highlight{"GuideMgr.overlay.highlight"};
        engine::Request<void(engine::GameObject* target, float width, float height)> highlightArea{
            "GuideMgr.overlay.highlightArea"};
        // The tapping hand on the target; the pointing finger beside it with a speech bubble.
        engine::Request<void(engine::GameObject* target)> hand{"GuideMgr.overlay.hand"};
        engine::Request<void(engine::GameObject* target, const std::string& text)> pointHand{
            "GuideMgr.overlay.pointHand"};
        // The blocker that swallows every tap while an upgrade plays out.
        engine::Request<void(bool on)> lockNode{"GuideMgr.overlay.lockNode"};
        // The highlighted target's rectangle (null when none or the overlay is closed).
        engine::Request<const engine::RectTransform*()> highlighted{"GuideMgr.overlay.highlighted"};
        // The root object of an open panel by its name (null when it is not open).
        engine::Request<engine::GameObject*(const std::string& panel)> panel{"GuideMgr.overlay.panel"};
    };
    Overlay overlay;

    // The chapters' moments on the production view, answered by production's screens.
    engine::Request<void()> showMaxOrderBtn{"GuideMgr.showMaxOrderBtn"};      // the master chef's button appears
    engine::Request<void()> playRecruitUnlock{"GuideMgr.playRecruitUnlock"};  // the recruitment lock opens

    // Start-up: a new game enters step 1; an interrupted chapter waits at the chapter's last step.
    void CheckGuide();
    // Switched off: the tutorial counts as finished.
    void SkipGuide();

    void GuideStep1();
    void GuideStep2();
    void GuideStep3();
    void GuideStep4();
    void GuideStep5();
    void GuideStep6();
    void GuideStep7();
    void GuideStep8();
    void GuideStep9();
    void GuideStep10();
    void GuideStep11();
    void GuideStep12();
    void GuideStep13();
    void GuideStep14();
    void GuideStep15();
    void GuideStep16();
    void GuideStep17();
    void GuideStep18();
    void GuideStep19();
    void GuideStep20();
    void GuideStep21();
    void GuideStep22();
    void GuideStep23();
    void GuideStep24();
    void GuideStep25();
    void GuideStep26();
    void GuideStep27();
    void GuideStep28();
    void GuideStep29();
    void GuideStep30();
    void GuideStep31();
    void GuideStep32();
    void GuideStep33();
    void GuideStep34();
    void GuideStep35();
    void GuideStep36();
    void GuideStep37();
    void GuideStep38();
    void GuideStep39();
    void GuideStep40();
    void GuideStep41();
    void GuideStep42();
    void GuideStep43();
    void GuideStep44();
    void GuideStep45();
    void GuideStep46();
    void GuideStep47();
    void GuideStep48();
    void GuideStep49();
    void GuideStep50();
    void GuideStep51();
    void GuideStep52();
    void GuideStep53();
    // Enters step n (1 … 53) through its method; other numbers log an error and change nothing, and
    // with the tutorial switched off nothing is entered.
    void GuideStep(int32_t n);

    // The doubled order settlement, once, when a cycle's sixth order is collected.
    void GuideOverOrder();
    // Highlights one element only (no text, no analytics).
    void GuideGoGet(engine::GameObject* target);
    // The same while the tutorial is switched on (a shortage pop-up's button, the shop button).
    void PointAt(engine::GameObject* target);
    // The shop's free gold, once, after the first shortage pop-up of the run.
    void GuideGetGold();
    // The bathhouse's collection pool, once per game: when the bathhouse screen shows a pool at
    // least half full whose doubled collection is on (the shop's prompt has run) and no tutorial
    // step is on screen. Either of the pool's buttons ends it.
    void GuideGetDiamond();
    // Key-value entry: 1 once the pool prompt has run.
    static inline const std::string kDiamondPromptKey = "GUIDEGETDIAMONDPOOL";
    void CloseGuide();

    // A decoration upgrade was bought / its animation finished: the chapters' happiness triggers.
    void DecorationUpgradeStarted();
    void DecorationUpgradeFinished();
    // The production view was shown (the bottom bar's production button and every way there).
    void CreatShown();

    int32_t Step() const;
    // The overlay is on screen.
    bool PanelOpen() const;
    // Brings the overlay up in front (an empty overlay, until a step fills it).
    void ShowPanel();
    // The blocker that swallows every tap while a line unlock or an upgrade plays out: shown over
    // an overlay brought up for it / taken away (the overlay stays).
    void ShowLockNode();
    void HideLockNode();

protected:
    void Awake() override;

private:
    // Stores the step, reports it and brings the overlay to the front.
    void Enter(int32_t step, const std::string& analytics);
    void Line(const std::string& text, bool top, bool next = false, std::function<void()> onNext = {});
    void Force(engine::GameObject* target);
    void Say(int32_t step, const std::string& analytics, const std::string& text, bool top,
             engine::GameObject* target);
    // The part of an open panel, or of the world layer, at an object path; logs when it is not
    // on screen, so a step never points at nothing silently.
    engine::GameObject* Part(const std::string& panel, std::string_view path);
    void OpenCreatView();
    void EndPoolPromptListeners();
    int creatShownListener_ = 0, relaxShownListener_ = 0;
    std::vector<std::pair<engine::Handle<engine::Button>, int>> poolListeners_;
    engine::Handle<engine::Button> goGetButton_;
    int goGetListener_ = 0;
};
