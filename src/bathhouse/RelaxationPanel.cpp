/*
 * Drives the bathhouse screen's controls from the saved record and the managers' signals. Awake
 * binds the widgets, subscribes to RelaxationMgr and GameControl and starts a one-second tick;
 * OnEnter then brings the labels, the arrows and a pending event up to date. The remaining
 * doubled-income seconds are read into superAddSpeedtimeCd, and ShowIncome paints from that and
 * the local data. Browsing turns on showIndex, which can stand past the highest unlocked map to
 * show a lock while the manager still shows a real map. Collecting and map changes are asked of
 * the manager, whose signals bring the screen back in step.
 */
#include "bathhouse/RelaxationPanel.h"

#include <algorithm>

#include "bathhouse/RelaxationMapPanel.h"
#include "bathhouse/RelaxationMgr.h"
#include "core/GameRoot.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "game/GameControl.h"
#include "engine/PlayerPrefs.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/SceneRoot.h"
#include "save/DataObject.h"
#include "rewards/DoubleGetDiamondPanel.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "tasks/GameTaskMgr.h"
#include "ui/BottomPanel.h"
#include "ui/UIManager.h"

namespace {
// Both labels go to adBtnClick alone; no text on this screen uses them.
constexpr const char* kDoubleCollectPos = "双倍收取金币";
constexpr const char* kAdPosType = "虚拟币";
}  // namespace

void RelaxationPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    speedBtn = bind.Get<engine::Button>("SpeedBtn");
    speedCdText = bind.Get<engine::Text>("SpeedBtn/CdText");
    speedOn = bind.Object("SpeedBtn/On");
    poolText = bind.Get<engine::Text>("Pool/Count");
    poolFill = bind.Get<engine::Image>("Pool/Bar/Fill");
    poolRedDot = bind.Object("Pool/RedDot");
    getBtn = bind.Get<engine::Button>("Pool/GetBtn");
    getDoubleBtn = bind.Get<engine::Button>("Pool/GetDoubleBtn");
    lastBtn = bind.Get<engine::Button>("LastBtn");
    nextBtn = bind.Get<engine::Button>("NextBtn");
    lockShow = bind.Object("LockShow");
    lockImg = bind.Get<engine::Image>("LockShow/Board");
    lockText = bind.Get<engine::Text>("LockShow/Text");
    mapBtn = bind.Get<engine::Button>("MapBtn");
    eventBtn = bind.Get<engine::Button>("EventBtn");
    eventIcon = bind.Get<engine::Image>("EventBtn/Icon");
    eventNameText = bind.Get<engine::Text>("EventBtn/Text");
    eventCdText = bind.Get<engine::Text>("EventBtn/CdText");
    OnClick(speedBtn, [this] { SpeedBtnClick(); });
    OnClick(getBtn, [this] { GetBtnClick(); });
    OnClick(getDoubleBtn, [this] { GetDoubleBtnClick(); });
    OnClick(lastBtn, [this] { LastBtnClick(); });
    OnClick(nextBtn, [this] { NextBtnClick(); });
    OnClick(mapBtn, [] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        UIManager& ui = *UIManager::Instance();
        ui.OpenUI<RelaxationMapPanel>("", ui.popTrans);
    });
    OnClick(eventBtn, [this] { EventBtnClick(); });
    eventBtn->gameObject()->SetActive(false);

    // A doubled period still running from before is handed to SceneRoot now, since the first
    // PerSecond comes a second later.
    superAddSpeedtimeCd = RelaxationMgr::SuperAddSpeedSecondsLeft();
    SceneRoot::Instance()->SetSuperAddSpeed(superAddSpeedtimeCd > 0);
    RelaxationMgr& mgr = *RelaxationMgr::Instance();
    // The listeners capture a bare this, so the returned ids are kept for OnDestroy to remove them
    // before the panel is gone.
    upgradedListener_ = mgr.upgraded.AddListener([this] { RefreshUI(); });
    mapListener_ = mgr.mapChanged.AddListener([this](int32_t id) { ResetBtnState(id); });
    // RefreshUI sets the pool dot from the fill, so hiding it has to come after. The bottom bar
    // has a dot of its own and is skipped when that panel is not there.
    poolListener_ = mgr.poolCollected.AddListener([this](int64_t) {
        RefreshUI();
        poolRedDot->SetActive(false);
        if (auto* bottom = UIManager::Instance()->GetUI<BottomPanel>()) bottom->ShowRelaxRedHot(false);
    });
    // A bathhouse event drawn while this screen is up is offered at once.
    eventListener_ = GameControl::Instance()->bathEventTriggered.AddListener([this](int32_t id) {
        if (gameObject()->activeInHierarchy()) TriggerEventById(id);
    });
    InvokeRepeating("perSecond", 1, 1, [this] { PerSecond(); });
}

void RelaxationPanel::OnDestroy() {
    // Instance() is reached only behind Exists(), because at shutdown a manager may be gone before
    // this panel.
    if (RelaxationMgr::Exists()) {
        RelaxationMgr& mgr = *RelaxationMgr::Instance();
        mgr.upgraded.RemoveListener(upgradedListener_);
        mgr.mapChanged.RemoveListener(mapListener_);
        mgr.poolCollected.RemoveListener(poolListener_);
    }
    if (GameControl::Exists()) GameControl::Instance()->bathEventTriggered.RemoveListener(eventListener_);
}

void RelaxationPanel::OnEnter() {
    UIBase::OnEnter();
    RefreshUI();
    lockShow->SetActive(false);
    // A shown id of 0 or less means no map is up yet, and the arrows then start from the highest
    // unlocked map. The -1 below redraws them without moving showIndex.
    const int32_t shown = RelaxationMgr::Instance()->ShownMapId();
    showIndex = shown > 0 ? shown : GameRoot::Instance()->localData().maxRelationMapID;
    ResetBtnState(-1);
    // An event that came while another screen was shown is offered now.
    if (const int32_t pending = GameControl::Instance()->curEventId; pending != 0) TriggerEventById(pending);
}

// Unlike PerSecond this also gives notice of a currency change: it runs on entry and after
// upgrades and collections, while the plain tick spares the currency listeners.
void RelaxationPanel::RefreshUI() {
    GameRoot::Instance()->NotifyCurrencyChanged();
    superAddSpeedtimeCd = RelaxationMgr::SuperAddSpeedSecondsLeft();
    ShowIncome();
}

// The seconds left are read afresh instead of counted down here, so a missed or late tick cannot
// make the display drift.
void RelaxationPanel::PerSecond() {
    superAddSpeedtimeCd = RelaxationMgr::SuperAddSpeedSecondsLeft();
    ShowIncome();
}

// The bar shows tempDiamond against SceneRoot's cap: 150 of 200 fills 0.75, and 250 of 200 is
// clamped to 1 and lights the dot. A cap of 0 gives an empty bar and no dot, and avoids dividing
// by zero.
void RelaxationPanel::ShowIncome() {
    const LocalData& d = GameRoot::Instance()->localData();
    const int32_t maxPool = SceneRoot::Instance()->maxTempDiamond;
    poolText->SetText(NumberUtil::Numdispose(d.tempDiamond, 1));
    const float fill =
        maxPool > 0 ? std::clamp(static_cast<float>(d.tempDiamond) / static_cast<float>(maxPool), 0.0f, 1.0f)
                    : 0.0f;
    poolFill->SetFillAmount(fill);
    poolRedDot->SetActive(maxPool > 0 && fill >= 1.0f);

    const bool on = superAddSpeedtimeCd > 0;
    // SceneRoot is told only when the state flips. While this panel ticks, the first read of 0
    // seconds is what switches the doubling off.
    if (SceneRoot::Instance()->superAddSpeed != on) SceneRoot::Instance()->SetSuperAddSpeed(on);
    speedOn->SetActive(on);
    speedCdText->gameObject()->SetActive(on);
    if (on) speedCdText->SetText(NumberUtil::UpdateTime(superAddSpeedtimeCd));
}

void RelaxationPanel::SpeedBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (superAddSpeedtimeCd > 0) return;
    UIManager& ui = *UIManager::Instance();
    ui.OpenUI("AddSpeedDiamondPanel", ui.popTrans);
}

// A positive mapId moves showIndex there; 0 or less only redraws for the present one. With M = 2
// and showIndex = 2, the next arrow shows if map 3 is within kMapCount and has rows. At showIndex
// = 3 the lock appears and the next arrow goes, so browsing stops one map past the unlocked ones.
void RelaxationPanel::ResetBtnState(int32_t mapId) {
    lockShow->SetActive(false);
    if (mapId > 0) showIndex = mapId;
    const int32_t M = GameRoot::Instance()->localData().maxRelationMapID;
    const int32_t s = showIndex;
    // A map past the unlocked ones is shown as its lock; there is a next map while one exists.
    const bool hasNext = s < RelaxationMgr::kMapCount && s <= M && RelaxationMgr::MapRows(s + 1);
    lastBtn->gameObject()->SetActive(s > 1);
    nextBtn->gameObject()->SetActive(hasNext);
    if (s > M) {
        lockShow->SetActive(true);
        // Map 2 has its own lock board; every other locked map shares the second one.
        lockImg->SetSprite(s == 2 ? "relax_lock1" : "relax_lock2");
        lockText->SetText("达到" + std::to_string(RelaxationMgr::MapUnlockSoft(s)) + "解锁");
    }
}

// With M = 2 and map 1 shown, the manager is asked for map 2. With map 2 shown, only showIndex
// moves to 3 and the lock is drawn, while the manager stays on map 2.
void RelaxationPanel::NextBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    RelaxationMgr& mgr = *RelaxationMgr::Instance();
    const int32_t M = GameRoot::Instance()->localData().maxRelationMapID;
    const int32_t shown = mgr.ShownMapId();
    if (showIndex > M) return;  // already at the lock of the next map
    if (shown < M) {
        // showIndex is not touched here; the mapChanged listener sets it through ResetBtnState.
        mgr.ChangeMap(shown + 1);
    } else if (shown < RelaxationMgr::kMapCount && RelaxationMgr::MapRows(shown + 1)) {
        showIndex = shown + 1;
        ResetBtnState(-1);
    }
}

void RelaxationPanel::LastBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    RelaxationMgr& mgr = *RelaxationMgr::Instance();
    const int32_t M = GameRoot::Instance()->localData().maxRelationMapID;
    const int32_t shown = mgr.ShownMapId();
    if (showIndex > M) {
        // Leaving a lock needs no ChangeMap, since the manager never left its map: with M = 2,
        // showIndex 3 simply falls back to the shown 2.
        showIndex = shown > 0 ? shown : M;
        ResetBtnState(-1);
    } else if (shown <= 1) {
        lastBtn->gameObject()->SetActive(false);
    } else {
        mgr.ChangeMap(shown - 1);
    }
}

void RelaxationPanel::GetBtnClick() {
    GameTaskMgr::Instance()->ProgressMainTask(30, 1);
    const LocalData& d = GameRoot::Instance()->localData();
    const int32_t maxPool = SceneRoot::Instance()->maxTempDiamond;
    // Exactly half counts: 100 of 200 qualifies, 99 does not. The doubling dialog also needs the
    // stored guide flag to be 1; if it cannot be opened, the press falls through to the plain
    // collection.
    const bool halfFull =
        maxPool > 0 && static_cast<float>(d.tempDiamond) / static_cast<float>(maxPool) >= 0.5f;
    if (halfFull && engine::PlayerPrefs::GetInt(DataObject::GuideGetDiamond, 0) == 1) {
        UIManager& ui = *UIManager::Instance();
        if (auto* dialog = ui.OpenUI<DoubleGetDiamondPanel>("", ui.popTrans)) {
            // The pool is widened to 64 bits before doubling, so the product cannot overflow a
            // 32-bit integer.
            dialog->SetData(NumberUtil::Numdispose(int64_t{d.tempDiamond} * 2, 1));
            return;
        }
    }
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    CollectOnce();
}

// The argument is the multiplier: 1 here, 2 after a reward ad. The redraw comes back through
// poolCollected.
void RelaxationPanel::CollectOnce() {
    RelaxationMgr::Instance()->CollectPool(1);
}

void RelaxationPanel::GetDoubleBtnClick() {
    SDKMgr& sdk = *SDKMgr::Instance();
    sdk.adBtnClick(kDoubleCollectPos, kAdPosType);
    engine::Handle<RelaxationPanel> self(this);
    // The reward callback goes straight to the manager and touches nothing of the panel, so the
    // doubled pool is still credited if this screen is gone when the ad ends.
    sdk.PlayRewardAd([] {
        if (RelaxationMgr::Exists()) RelaxationMgr::Instance()->CollectPool(2);
    });
}

// An id without a row still gets its button and icon, with an empty caption.
void RelaxationPanel::TriggerEventById(int32_t id) {
    eventId = id;
    const GameEvent* row = GameControl::EventRow(id);
    eventNameText->SetText(row ? row->name.str() : "");
    eventIcon->SetSprite("eventIcon" + std::to_string(id));
    eventBtn->gameObject()->SetActive(true);
    GameControl::ReportEventShown(id);
    // Any countdown of an earlier event is stopped first, or two would run side by side. The new
    // one starts with no delay, so the button does not keep an old time for a second.
    CancelInvoke("OverCd");
    InvokeRepeating("OverCd", 0, 1, [this] { OverCd(); });
}

void RelaxationPanel::OverCd() {
    GameControl& control = *GameControl::Instance();
    const int64_t r = control.EventSecondsLeft(true);
    // Time past the end is shown as zero, never as a negative countdown.
    eventCdText->SetText(NumberUtil::UpdateTime(static_cast<int32_t>(std::max<int64_t>(r, 0))));
    if (r > 0) return;
    control.ExpireEvent(true);
    eventId = 0;
    eventBtn->gameObject()->SetActive(false);
    CancelInvoke("OverCd");
}

// Closes the offer through OverEvent instead of ExpireEvent. The countdown is cancelled first so
// that it cannot expire the same event later.
void RelaxationPanel::OverTriggerEvent() {
    CancelInvoke("OverCd");
    GameControl::Instance()->OverEvent(true);
    eventId = 0;
    eventBtn->gameObject()->SetActive(false);
}

void RelaxationPanel::EventBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    UIManager& ui = *UIManager::Instance();
    // The event id is sent only once the panel has opened.
    if (ui.OpenUI("GameEventPanel", ui.popTrans)) ui.Dispatch("GameEventPanel", eventId, eventId);
}
