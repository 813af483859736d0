#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "Scripts/Game/Model/GameCards.h"
#include "Scripts/Game/Model/GameEvent.h"
#include "base/MonoSingleton.h"
#include "engine/GameObject.h"
#include "engine/Request.h"
#include "engine/Signal.h"
#include "game/SceneObjType.h"
#include "game/Shop_ItemData.h"
#include "game/Shop_TurnData.h"
#include "save/OrderedMap.h"
#include "ui/PopTipsType.h"

// The game scene's clock and cross-cutting rules: what happens when the scene starts, the check
// every second (online time, red dots, order timers, random events), the piggy bank every minute,
// going to the background and returning, tech-card sums and which world object is shown.
//
// Nothing here draws: the screens listen to the signals below and answer the requests in
// app/GameWiringScreens.cpp.
class GameControl : public MonoSingleton<GameControl> {
public:
    // Scene references. `creat` is the production world object (the production screen registers
    // it), `relax` the bathhouse world object made from the resource "relax" on first show.
    engine::Handle<engine::GameObject> relaxObj, flyNodeParent, SceneRoot, creat, relax, curSelectObj;

    int64_t lastEventTime = 0;       // last bathhouse event trigger or completion
    int64_t lastRelaxEventTime = 0;  // the same for production-screen events
    int32_t eventDisTime = 60;       // seconds between an event's end and the next trigger
    int32_t curEventId = 0;          // bathhouse event on offer, 0 = none
    int32_t curRelaxEventId = 0;     // production-screen event on offer, 0 = none
    int32_t diamondPopTimes = 0, goldPopTimes = 0;
    int32_t bossOrderOverTimes = 0;
    bool isQuickCreat = false;
    float creatAniFpsRate = 1, relaxAniFpsRate = 1;
    int32_t saveBankLimit = 100;
    OrderedMap<int32_t, Shop_ItemData> shop_toolBuy_dataList;
    OrderedMap<int32_t, Shop_ItemData> shop_exchange_dataList;
    std::vector<Shop_TurnData> shop_turn_dataList;

    // Offline income to offer: the seconds away passed to "OfflineBenefitPanel" as it opens
    // (the panel reads it in OnEnter).
    int32_t offlineSeconds = 0;
    static constexpr int32_t kOfflineMinSeconds = 600;
    static constexpr int32_t kOfflineGuideStep = 38;  // offline income once the tutorial is past this

    // ---- joining points for features above ----
    // The scene starts, before the bars open: normal orders are built here.
    engine::Signal<> sceneStarting;
    // Every second, after online time, red dots and the daily-task check: order timers and the like.
    engine::Signal<> onSecond;
    // A random event was drawn for a slot: the bathhouse panel (if active) or the production panel
    // presents it.
    engine::Signal<int32_t> bathEventTriggered;
    engine::Signal<int32_t> creatEventTriggered;
    // The piggy bank's fill changed (the production panel's red dot).
    engine::Signal<> saveBankChanged;
    // A new local date was found on return and the daily reset ran (the task manager starts again).
    engine::Signal<> dailyResetDone;
    // The app went to the background (after `lastOfflineTime` was stamped) or came back.
    engine::Signal<> paused, resumed;
    // The bars' red dots are due for their check (each second, before onSecond).
    engine::Signal<> redDotsDue;
    // The staff handbook has (or no longer has) a staff member not yet looked at.
    engine::Signal<bool> handBookRedHotChanged;

    // ---- what the screens answer (once for the process, app/GameWiringScreens.cpp) ----
    struct Screens {
        // The top and bottom bars are opened as the scene starts.
        engine::Request<void()> openBars{"GameControl.openBars"};
        // The offline income dialog (it reads `offlineSeconds`).
        engine::Request<void()> openOfflineIncome{"GameControl.openOfflineIncome"};
        // The staff panel, past its happiness gate.
        engine::Request<void()> openStaff{"GameControl.openStaff"};
        // The bathhouse's world object, made on its first showing (null when it cannot be made).
        engine::Request<engine::GameObject*()> buildRelaxWorld{"GameControl.buildRelaxWorld"};
    };
    static Screens& screens();


    // ---- operations ----
    void CheckOrder();
    void CheckAddSaveBank();
    void AddSaveBankExp(int32_t amount);
    void CheckTriggerEvent();
    // Ends the event on offer in a slot (the bathhouse's or the production screen's): reported as
    // over, the slot's time is now, the spacing between events steps (30, 35, 40, 30 …), the slot
    // empties and that is saved.
    void OverEvent(bool bathSlot);
    // The offer in a slot ran out unanswered: the slot empties; its time and the spacing stay.
    void ExpireEvent(bool bathSlot);
    // Seconds left of the offer in a slot: its time + 90 - now (0 or less once run out).
    int64_t EventSecondsLeft(bool bathSlot) const;
    static constexpr int32_t kEventOfferSeconds = 90;
    // The event row of an id (row k is the k-th row), null for an id without one.
    static const GameEvent* EventRow(int32_t id);
    // A slot's button came up with event `id`: its two analytics reports.
    static void ReportEventShown(int32_t id);
    double GetCardBenefitByRewardId(int32_t kind) const;
    bool CheckCondi(const GameCards& card) const;
    void RefreshShopToolBuyList();
    void SetCurScene(SceneObjType type);
    void CheckHandBookRedHot();
    // The next tech card's condition is met (the bottom bar's tech-card red dot).
    bool SkillCardReady() const;
    bool CheckMaxHandBookRedHot() const;
    void WorkerBtnClick();
    // A shortage pop-up was shown: this run's gold and diamond counts (the shop's tutorial prompt).
    void CountShortagePopUp(PopTipsType type);
    // The start of the game scene (runs from Start; public for tools that build the scene by hand).
    void StartGameScene();

protected:
    void Awake() override;
    void Start() override;
    // Going to the background and returning.
    void OnApplicationPause(bool pause) override;

private:
    void BuildShopLists();
    void OfferOfflineIncome();
    // The slots' offers are kept in the key-value store: an offer outlives a restart until it runs
    // out, and one that was answered never comes back.
    void SaveEventSlots() const;
    void RestoreEventSlots();
    bool started_ = false;
};
