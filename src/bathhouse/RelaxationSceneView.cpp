/*
 * Draws the shown bathhouse map and what moves over it. Signals caught in Awake build maps, place
 * the finger and play upgrades, while income ticks start the rising gains and the flying coins.
 * Update keeps two paces: coins move every frame, and the idle clock saves up frame time to step
 * animations, gains and the finger's visibility at most eight times a second. The objects in
 * gains_ and coins_ are children of the current map and are reused from tick to tick, so both
 * lists must be emptied whenever curMap is replaced.
 */
#include "bathhouse/RelaxationSceneView.h"

#include <algorithm>

#include "base/Log.h"
#include "bathhouse/RelaxaFlow.h"
#include "bathhouse/RelaxationMap.h"
#include "bathhouse/RelaxationMgr.h"
#include "bathhouse/RelaxationObjItem.h"
#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "services/ResourcesManager.h"
#include "tasks/GuidePanel.h"
#include "ui/TopBarPanel.h"
#include "ui/UIManager.h"

namespace {
// The bathhouse's world object of the game scene, once the scene has made it.
engine::GameObject* RelaxWorldObject() {
    return GameControl::Exists() ? GameControl::Instance()->relax.get() : nullptr;
}
}  // namespace

RelaxationSceneView* RelaxationSceneView::Get() {
    return RelaxationMgr::Exists() ? RelaxationMgr::Instance()->gameObject()->GetComponent<RelaxationSceneView>() : nullptr;
}

// Looked up on this view's own object, so the manager must already sit there when Awake runs.
RelaxationMgr* RelaxationSceneView::Mgr() const {
    return gameObject()->GetComponent<RelaxationMgr>();
}

void RelaxationSceneView::Awake() {
    if (engine::GameObject* parent = MapParent()) gameObject()->SetParent(parent, false);
    engine::GameObject* finger = ResourcesManager::Instance()->GetObjInstance("relaxFinger", gameObject());
    if (finger) {
        fingerAni = finger;
        engine::TemplateBinder bind(finger);
        fingerRelaxText = bind.Get<engine::Text>("Caption/Text");
        DriveByIdleClock(finger->GetComponent<engine::ClipAnimator>());
        finger->SetActive(false);
    }
    // The listeners hold a handle and test it before use, so a signal that arrives after the view
    // is gone does nothing.
    engine::Handle<RelaxationSceneView> self(this);
    // The bathhouse screen lives in the scene's bathhouse object, hidden with it.
    shownListener_ = SceneRoot::Instance()->relaxationShown.AddListener([self] {
        if (!self) return;
        // Awake may have run before the scene made its bathhouse object and parked the view under
        // the UI base; the next showing moves it over. Once the parent is right, nothing is done.
        if (engine::GameObject* relax = RelaxWorldObject(); relax && self->gameObject()->parent() != relax)
            self->gameObject()->SetParent(relax, false);
    });
    RelaxationMgr& mgr = *Mgr();
    mapListener_ = mgr.mapShown.AddListener([self](int32_t mapId) {
        if (self) self->BuildMap(mapId);
    });
    fingerListener_ = mgr.fingerDue.AddListener([self] {
        // GetCanUpLevelRelax also writes the caption; when it returns null, PlaceFinger hides the
        // finger.
        if (self) self->PlaceFinger(self->GetCanUpLevelRelax());
    });
    upgradeListener_ = mgr.decorationUpgraded.AddListener([self](const RelaxationData& data, int64_t price) {
        if (!self) return;
        if (auto* bar = UIManager::Instance()->GetUI<TopBarPanel>()) bar->ShowGoldReduce(price);
        // The price is shown on the top bar in any case, but the effect needs the decoration to be
        // on the map now shown.
        if (RelaxationObjItem* item = self->curMap ? self->curMap->Item(data.id) : nullptr) item->UpLevel();
    });
    // Happiness decides which build buttons look ready.
    currencyListener_ = GameRoot::Instance()->currencyChanged.AddListener([self] {
        if (!self || !self->curMap) return;
        for (RelaxationObjItem* item : self->curMap->relaxationItems) item->ShowBuildable();
    });
}

void RelaxationSceneView::OnDestroy() {
    if (GameRoot::Exists()) GameRoot::Instance()->currencyChanged.RemoveListener(currencyListener_);
    if (SceneRoot::Exists()) {
        SceneRoot::Instance()->relaxationShown.RemoveListener(shownListener_);
        // gainSource_ is empty if Update never met a scene root, and then there is no income
        // listener to remove.
        if (gainSource_) gainSource_->incomeCredited.RemoveListener(gainListener_);
    }
    if (RelaxationMgr* mgr = Mgr()) {
        mgr->mapShown.RemoveListener(mapListener_);
        mgr->fingerDue.RemoveListener(fingerListener_);
        mgr->decorationUpgraded.RemoveListener(upgradeListener_);
    }
}

// Prefers the scene's bathhouse object and falls back to the UI's base while there is none. A null
// result leaves the view under its present parent.
engine::GameObject* RelaxationSceneView::MapParent() {
    if (engine::GameObject* relax = RelaxWorldObject()) return relax;
    UIManager& ui = *UIManager::Instance();
    ui.CanvasTrans();
    return ui.relaxBase ? ui.relaxBase->gameObject() : nullptr;
}

// The old map goes first, together with the lists of its child objects. If the new template cannot
// be made, curMap stays null, and the code that uses the map checks for that.
void RelaxationSceneView::BuildMap(int32_t mapId) {
    if (curMap) {
        engine::GameObject::Destroy(curMap->gameObject());
        curMap = nullptr;
    }
    gains_.clear();  // they were the old map's
    coins_.clear();
    const std::vector<Bath>* rows = RelaxationMgr::MapRows(mapId);
    engine::GameObject* obj =
        ResourcesManager::Instance()->GetObjInstance("relaxMap" + std::to_string(mapId), gameObject());
    if (!obj) {
        Log::PrintErr("澡堂地图不存在: " + std::to_string(mapId));
        return;
    }
    obj->transform()->SetLocalPosition({0, 0, 0});
    obj->transform()->SetLocalScale({1, 1, 1});
    auto* map = obj->GetComponent<RelaxationMap>();
    // Added only when the template does not carry the component already, so a map never ends up
    // with two.
    if (!map) map = obj->AddComponent<RelaxationMap>();
    curMap = map;
    // A map without rows is still built, with an empty list of decorations.
    map->InitData(mapId, rows ? *rows : std::vector<Bath>{});
    // The finger is a sibling of the map, and the newly added map would otherwise be drawn over
    // it.
    if (fingerAni) fingerAni->SetAsLastSibling();
}

void RelaxationSceneView::Update() {
    // The income ticks come from the game scene's root, which may start after this view.
    if (!gainSource_ && SceneRoot::Exists()) {
        gainSource_ = SceneRoot::Instance();
        engine::Handle<RelaxationSceneView> self(this);
        // Subscribed once; the kept handle stops later frames from adding the listener again.
        gainListener_ = gainSource_->incomeCredited.AddListener([self](int64_t amount) {
            if (self) self->ShowGains(amount);
        });
    }
    // This starts at the full interval, so the first group of coins does not have to wait.
    sinceCoins_ += engine::Time::deltaTime;
    StepCoins(engine::Time::deltaTime);
    idleClock_ += engine::Time::deltaTime;
    // A step is due after 0.125 s. At 60 frames a second the eighth frame crosses that, and the
    // whole saved 0.133 s is passed on, so playback keeps its speed although it moves in jumps.
    if (idleClock_ < 1.0f / kIdleFps) return;
    // The rate stretches the time step and not the number of steps. It also scales the rising
    // gains, which StepIdle moves with the same dt.
    const float dt = idleClock_ * (GameControl::Exists() ? GameControl::Instance()->relaxAniFpsRate : 1.0f);
    idleClock_ = 0;
    if (gameObject()->activeInHierarchy()) StepIdle(dt);
    // Checked even while the view is hidden, so the finger follows the tutorial within one idle
    // step.
    ShowFingerUnlessGuided();
}

// fingerWanted_ remembers that the finger is placed while the tutorial hides it, so it comes back
// without a new signal.
void RelaxationSceneView::ShowFingerUnlessGuided() {
    if (!fingerAni) return;
    const bool guided = UIManager::Exists() && UIManager::Instance()->GetUIState<GuidePanel>() == UIState::Show;
    const bool show = fingerWanted_ && !guided;
    if (fingerAni->activeSelf() != show) fingerAni->SetActive(show);
}

// The start clip is set by hand because the animator is switched off right after; an animation
// already chosen is kept. Being switched off is also the mark by which StepIdle finds the
// animators it must advance.
void RelaxationSceneView::DriveByIdleClock(engine::ClipAnimator* anim) {
    if (!anim) return;
    if (anim->AnimationName().empty() && !anim->startClip.empty())
        anim->SetAnimation(0, anim->startClip, anim->startLoop);
    anim->SetEnabled(false);
}

void RelaxationSceneView::StepIdle(float dt) {
    // Idle animators are switched off so the engine leaves them alone; effects run every frame.
    for (engine::ClipAnimator* a : gameObject()->GetComponentsInChildren<engine::ClipAnimator>())
        if (!a->enabled()) a->Advance(dt);
    if (curMap)
        if (auto* flow = curMap->gameObject()->GetComponentInChildren<RelaxaFlow>()) flow->Advance(dt);
    StepGains(dt);
}

void RelaxationSceneView::ShowGains(int64_t amount) {
    if (!curMap || amount <= 0 || !gameObject()->activeInHierarchy()) return;
    const std::vector<RelaxationObjItem*>& items = curMap->relaxationItems;
    if (GameRoot::Instance()->localData().goldSpeed <= 0) return;
    // Slot i belongs to decoration i for the life of the map, and resizing keeps the labels made
    // on earlier ticks.
    gains_.resize(items.size());
    std::vector<std::pair<int64_t, engine::Vector3>> sources;
    for (size_t i = 0; i < items.size(); ++i) {
        RelaxationObjItem* item = items[i];
        Gain& g = gains_[i];
        const int64_t share = RelaxationMgr::ShareOfIncome(amount, item->useData.realBenefitGold);
        // Hidden or unbuilt decorations, those without an income badge and those whose share comes
        // to 0 show no gain and send no coin.
        const bool shows = item->gameObject()->activeSelf() && item->Level() >= 1 && item->benefitObj && share > 0;
        if (!shows) continue;
        if (!g.obj) {
            // Made on the map after its decorations: drawn over every picture and sign.
            g.obj = ResourcesManager::Instance()->GetObjInstance("relaxGain", curMap->gameObject());
            // A label that cannot be made ends the whole tick here, coins included.
            if (!g.obj) return;
            g.text = g.obj->GetComponent<engine::Text>();
        }
        if (g.text) g.text->SetText("+" + NumberUtil::Numdispose(share, 1));
        // The map's own coordinates: its decorations lie in Items, which covers the map.
        g.from = item->transform()->localPosition() + item->benefitObj->transform()->localPosition() +
                 engine::Vector3{0, kGainStartY, 0};
        g.obj->transform()->SetLocalPosition(g.from);
        g.obj->SetActive(true);
        // A label still rising from the last tick is put back to its start with the new amount.
        g.t = 0;
        // Coins need the world position, since they leave the map for the top bar; the label above
        // uses the map's local one.
        sources.emplace_back(share, item->transform()->position());
    }
    FlyCoins(sources);
}

void RelaxationSceneView::FlyCoins(const std::vector<std::pair<int64_t, engine::Vector3>>& sources) {
    if (sources.empty() || sinceCoins_ < kCoinGroupEverySeconds || !curMap) return;
    auto* bar = UIManager::Exists() ? UIManager::Instance()->GetUI<TopBarPanel>() : nullptr;
    if (!bar || !bar->goldImg || !bar->goldImg->gameObject()->activeInHierarchy()) return;
    // Reset only after all the checks have passed, so a tick that finds the top bar hidden does
    // not use up the interval.
    sinceCoins_ = 0;
    // The canvas and the world layer share their units: the gold icon's position is the target.
    const engine::Vector3 to = bar->goldImg->transform()->position();
    std::vector<std::pair<int64_t, engine::Vector3>> best = sources;
    // The stable sort keeps map order between equal shares: 5, 9, 9, 2 becomes 9, 9, 5, 2, and the
    // first three fly.
    std::stable_sort(best.begin(), best.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    if (best.size() > kCoinsPerGroup) best.resize(kCoinsPerGroup);
    // The list never shrinks here: after a group of three, a group of one reuses the first coin
    // and leaves the other two for later. The last of three coins lands after 0.3 + 0.9 = 1.2 s,
    // well inside the five-second interval, so reuse cuts no flight short.
    coins_.resize(std::max(coins_.size(), best.size()));
    for (size_t i = 0; i < best.size(); ++i) {
        Coin& c = coins_[i];
        if (!c.obj) {
            c.obj = engine::GameObject::Create("Coin" + std::to_string(i + 1), curMap->gameObject());
            c.obj->transform()->SetSizeDelta({kCoinSize, kCoinSize});
            auto* img = c.obj->AddComponent<engine::Image>();
            img->SetSprite("fly_gold");
            img->SetPreserveAspect(true);
            img->raycastTarget = false;
        }
        c.obj->SetAsLastSibling();  // over the guests and the signs on its way up
        c.from = best[i].second;
        c.to = to;
        // A negative time is the wait before take-off: the third coin starts at -0.3 and leaves
        // 0.3 s after the first.
        c.t = -kCoinStagger * static_cast<float>(i);
        c.flying = true;
        c.obj->transform()->SetPosition(c.from);
        c.obj->SetActive(false);
    }
}

void RelaxationSceneView::StepCoins(float dt) {
    for (Coin& c : coins_) {
        if (!c.obj || !c.flying) continue;
        c.t += dt;
        // Still waiting its turn, and still hidden.
        if (c.t < 0) continue;
        if (c.t >= kCoinSeconds) {
            c.flying = false;
            c.obj->SetActive(false);
            continue;
        }
        // A curve that rises first, then swings in to the icon.
        const float k = c.t / kCoinSeconds;
        const engine::Vector3 lift = c.from + engine::Vector3{0, 120, 0};
        // Two nested blends give a quadratic Bézier curve that bends towards lift without touching
        // it. Halfway, with the start at height 0 and the icon at 400, a is 60 and b is 260, so
        // the coin is at 160.
        const engine::Vector3 a = c.from + (lift - c.from) * k;
        const engine::Vector3 b = lift + (c.to - lift) * k;
        c.obj->transform()->SetPosition(a + (b - a) * k);
        // Shown only after it has been moved, so it does not flash up at its old place.
        if (!c.obj->activeSelf()) c.obj->SetActive(true);
    }
}

// The rise is linear: at 0.75 of the 1.5 seconds a label stands 35 units above its start. At the
// end t goes back to -1, which makes later steps skip it until the next tick.
void RelaxationSceneView::StepGains(float dt) {
    for (Gain& g : gains_) {
        if (!g.obj || g.t < 0) continue;
        g.t += dt;
        if (g.t >= kGainSeconds) {
            g.t = -1;
            g.obj->SetActive(false);
            continue;
        }
        g.obj->transform()->SetLocalPosition(g.from + engine::Vector3{0, kGainRise * g.t / kGainSeconds, 0});
    }
}

void RelaxationSceneView::PlaceFinger(RelaxationObjItem* item) {
    if (!fingerAni) return;
    // A decoration without a marker position counts as none, so the finger is hidden for it too.
    fingerWanted_ = item && item->showUplevelPos;
    if (!fingerWanted_) {
        fingerAni->SetActive(false);
        return;
    }
    // The caption sits on the decoration itself, just above its own sign: above or beside the hand
    // it would cover the sign of the row above or the picture of the neighbour.
    fingerAni->transform()->SetPosition(item->showUplevelPos->position());
    // Applies the tutorial rule at once instead of waiting for the next idle step.
    ShowFingerUnlessGuided();
    fingerAni->SetAsLastSibling();
}

RelaxationObjItem* RelaxationSceneView::GetCanUpLevelRelax() {
    // An id of 0 or less means no suggestion. The caption names the level to be reached, so an
    // unbuilt decoration at level 0 is announced as level 1; with no item the old caption stays.
    const int32_t id = Mgr()->SuggestedDecoration();
    RelaxationObjItem* item = curMap && id > 0 ? curMap->Item(id) : nullptr;
    if (item && fingerRelaxText)
        fingerRelaxText->SetText(NumberUtil::Level(item->Level() + 1, item->useData.name));
    return item;
}
