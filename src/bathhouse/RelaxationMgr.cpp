#include "bathhouse/RelaxationMgr.h"

#include <algorithm>
#include <limits>

#include "base/Log.h"
#include "bathhouse/RelaxaFlow.h"
#include "bathhouse/RelaxationMap.h"
#include "bathhouse/RelaxationObjItem.h"
#include "core/GameRoot.h"
#include "core/GameRules.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Text.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "sdk/SDKMgr.h"
#include "services/ResourcesManager.h"
#include "staff/WorkerMgr.h"
#include "ui/UIManager.h"

namespace {
// The bathhouse's world object of the game scene, once the scene has made it.
engine::GameObject* RelaxWorldObject() {
    return GameControl::Exists() ? GameControl::Instance()->relax.get() : nullptr;
}

constexpr const char* kNoUpgradeTip = "当前地图没有可以升级的建筑了,请移步下一个澡堂";
constexpr const char* kMapLockedTip = "还没解锁，确认下状态！！！";
constexpr const char* kNewMapTip = "解锁了新的澡堂，点击地图查看";
}  // namespace

RelaxationMgr::Screens& RelaxationMgr::screens() {
    static Screens requests;
    return requests;
}

void RelaxationMgr::Awake() {
    MonoSingleton::Awake();
    if (engine::GameObject* parent = MapParent()) gameObject()->SetParent(parent, false);
    engine::GameObject* finger = ResourcesManager::Instance()->GetObjInstance("relaxFinger", gameObject());
    if (finger) {
        fingerAni = finger;
        engine::TemplateBinder bind(finger);
        fingerRelaxText = bind.Get<engine::Text>("Caption/Text");
        DriveByIdleClock(finger->GetComponent<engine::ClipAnimator>());
        finger->SetActive(false);
    }
    // The doubled-income period ends by the clock even while the bathhouse panel is hidden.
    InvokeRepeating("superAddSpeed", 1, 1, [this] { CheckSuperAddSpeed(); });

    engine::Handle<RelaxationMgr> self(this);
    shownListener_ = SceneRoot::Instance()->relaxationShown.AddListener([self] {
        if (!self) return;
        // The bathhouse screen lives in the scene's bathhouse object, hidden with it.
        if (engine::GameObject* relax = RelaxWorldObject();
            relax && self->gameObject()->parent() != relax)
            self->gameObject()->SetParent(relax, false);
        const int32_t highest = GameRoot::Instance()->localData().maxRelationMapID;
        if (self->ShownMapId() != highest) self->InitItems(highest);
    });
}

void RelaxationMgr::OpenUpgradeableDecoration() {
    RelaxationObjItem* item = GetCanUpLevelRelax(curMap.get());
    if (item) screens().openUpgradeDialog(item->useData);
}

void RelaxationMgr::OpenDecorationUpgrade(int32_t mapId, int32_t decorationId) {
    if (mapId != ShownMapId()) ChangeMap(mapId);
    if (mapId != ShownMapId()) return;  // locked: ChangeMap said so
    if (const std::vector<Bath>* rows = MapRows(mapId))
        for (const Bath& row : *rows)
            if (row.id == decorationId) return screens().openUpgradeDialog(RelaxationData::FromRow(row));
    Log::PrintErr("澡堂装饰不存在: map " + std::to_string(mapId) + " id " + std::to_string(decorationId));
}

void RelaxationMgr::CollectPool(int32_t multiplier) {
    GameRoot& root = *GameRoot::Instance();
    const int64_t amount = int64_t{root.localData().tempDiamond} * multiplier;
    root.localData().tempDiamond = 0;
    root.AddGold(amount);
    root.SaveData();
    Notices::Get().rewardAnim.Invoke(2);
    poolCollected.Invoke(amount);
}

void RelaxationMgr::Start() {
    if (!curMap && GameRoot::Instance()->data) InitItems(GameRoot::Instance()->localData().maxRelationMapID);
}

void RelaxationMgr::Update() {
    idleClock_ += engine::Time::deltaTime;
    if (idleClock_ < 1.0f / kIdleFps) return;
    const float dt = idleClock_ * GameControl::Instance()->relaxAniFpsRate;
    idleClock_ = 0;
    if (gameObject()->activeInHierarchy()) StepIdle(dt);
    ShowFingerUnlessGuided();
}

void RelaxationMgr::ShowFingerUnlessGuided() {
    if (!fingerAni) return;
    const bool guided = UIManager::Exists() && UIManager::Instance()->GetUIState("GuidePanel") == UIState::Show;
    const bool show = fingerWanted_ && !guided;
    if (fingerAni->activeSelf() != show) fingerAni->SetActive(show);
}

void RelaxationMgr::DriveByIdleClock(engine::ClipAnimator* anim) {
    if (!anim) return;
    if (anim->AnimationName().empty() && !anim->startClip.empty())
        anim->SetAnimation(0, anim->startClip, anim->startLoop);
    anim->SetEnabled(false);
}

void RelaxationMgr::StepIdle(float dt) {
    // Idle animators are switched off so the engine leaves them alone; effects run every frame.
    for (engine::ClipAnimator* a : gameObject()->GetComponentsInChildren<engine::ClipAnimator>())
        if (!a->enabled()) a->Advance(dt);
    if (curMap)
        if (auto* flow = curMap->gameObject()->GetComponentInChildren<RelaxaFlow>()) flow->Advance(dt);
}

void RelaxationMgr::OnDestroy() {
    if (SceneRoot::Exists()) SceneRoot::Instance()->relaxationShown.RemoveListener(shownListener_);
}

engine::GameObject* RelaxationMgr::MapParent() {
    if (engine::GameObject* relax = RelaxWorldObject()) return relax;
    UIManager& ui = *UIManager::Instance();
    ui.CanvasTrans();
    return ui.relaxBase ? ui.relaxBase->gameObject() : nullptr;
}

int32_t RelaxationMgr::ShownMapId() const {
    return curMap ? curMap->mapId : 0;
}

const std::vector<Bath>* RelaxationMgr::MapRows(int32_t mapId) {
    const GameRoot& root = *GameRoot::Instance();
    auto it = root.bathDicData.find(mapId);
    return it == root.bathDicData.end() || it->second.empty() ? nullptr : &it->second;
}

int32_t RelaxationMgr::Level(const LocalData& record, int32_t mapId, int32_t id) {
    auto it = record.relaxationData.levelData.find(mapId);
    if (it == record.relaxationData.levelData.end() || id < 1 || static_cast<size_t>(id) > it->second.size())
        return 0;
    return it->second[static_cast<size_t>(id - 1)];
}

int32_t RelaxationMgr::MapUnlockSoft(int32_t mapId) {
    const std::vector<Bath>* rows = MapRows(mapId);
    return rows ? rows->front().unlock1 : std::numeric_limits<int32_t>::max();
}

int64_t RelaxationMgr::GetUpLevelPrice(const RelaxationData& data, int32_t level) {
    return RelaxationData::DiscountedPrice(
        data.GetUpLevelCost(level), WorkerMgr::Instance()->GetReduceGoldConsumeBenefitByWoker(data.mapId), GameControl::Instance()->GetCardBenefitByRewardId(4));
}

int64_t RelaxationMgr::IncomePerSecond() {
    // The income tick's own formula, one second of it: the text and the tick always agree.
    return SceneRoot::Income(GameRoot::Instance()->localData().goldSpeed, GameControl::Instance()->GetCardBenefitByRewardId(1),
                             SceneRoot::StaffGoldBonus(), 1, SuperAddSpeedSecondsLeft() > 0);
}

int32_t RelaxationMgr::SuperAddSpeedSecondsLeft() {
    const LocalData& d = GameRoot::Instance()->localData();
    const int64_t elapsed = NumberUtil::GetCurTimeSeconds() - d.lastSuperAddSpeedStarTime;
    if (elapsed < 0 || elapsed >= kSuperAddSpeedSeconds) return 0;
    return static_cast<int32_t>(kSuperAddSpeedSeconds - elapsed);
}

void RelaxationMgr::CheckSuperAddSpeed() {
    if (!GameRoot::Instance()->data) return;
    const bool running = SuperAddSpeedSecondsLeft() > 0;
    if (SceneRoot::Instance()->superAddSpeed && !running) SceneRoot::Instance()->SetSuperAddSpeed(false);
}

void RelaxationMgr::InitItems(int32_t mapid) {
    if (curMap) {
        engine::GameObject::Destroy(curMap->gameObject());
        curMap = nullptr;
    }
    const std::vector<Bath>* rows = MapRows(mapid);
    engine::GameObject* obj =
        ResourcesManager::Instance()->GetObjInstance("relaxMap" + std::to_string(mapid), gameObject());
    if (!obj) {
        Log::PrintErr("澡堂地图不存在: " + std::to_string(mapid));
        return;
    }
    obj->transform()->SetLocalPosition({0, 0, 0});
    obj->transform()->SetLocalScale({1, 1, 1});
    auto* map = obj->GetComponent<RelaxationMap>();
    if (!map) map = obj->AddComponent<RelaxationMap>();
    curMap = map;
    map->InitData(mapid, rows ? *rows : std::vector<Bath>{});
    CheckUnlockNewMap();
    if (fingerAni) fingerAni->SetAsLastSibling();
    mapChanged.Invoke(mapid);
}

void RelaxationMgr::ChangeMap(int32_t aimMapId) {
    const LocalData& d = GameRoot::Instance()->localData();
    if (aimMapId > d.maxRelationMapID || !MapRows(aimMapId)) {
        Notices::Get().tip(kMapLockedTip);
        return;
    }
    if (aimMapId == ShownMapId()) return;
    InitItems(aimMapId);
}

void RelaxationMgr::UpLevel(const RelaxationData& data) {
    if (!curMap || data.mapId != curMap->mapId) {
        Log::PrintErr("地图信息不匹配");
        return;
    }
    curMap->UpLevel(data);
    CheckUnlockNewMap();
    upgraded.Invoke();
}

void RelaxationMgr::CheckUnlockNewMap() {
    GameRoot& root = *GameRoot::Instance();
    LocalData& d = root.localData();
    if (d.maxRelationMapID < kMapCount && d.soft >= MapUnlockSoft(d.maxRelationMapID + 1)) {
        d.maxRelationMapID += 1;
        SDKMgr::Instance()->unlockNewMap(d.maxRelationMapID);
        Notices::Get().longTip(kNewMapTip, 2);
        WorkerMgr::Instance()->RefreshWorkPlaceList();
        root.SaveData();
        unlockNewMap.Invoke(d.maxRelationMapID);
    }
    if (!curMap) return;
    PlaceFinger(GetCanUpLevelRelax(curMap.get()));
}

void RelaxationMgr::PlaceFinger(RelaxationObjItem* item) {
    if (!fingerAni) return;
    fingerWanted_ = item && item->showUplevelPos;
    if (!fingerWanted_) {
        fingerAni->SetActive(false);
        return;
    }
    const engine::Vector3 at = item->showUplevelPos->position();
    // The caption sits on the decoration itself, just above its own sign: above or beside the hand
    // it would cover the sign of the row above or the picture of the neighbour.
    fingerAni->transform()->SetPosition(at);
    ShowFingerUnlessGuided();
    fingerAni->SetAsLastSibling();
}

RelaxationObjItem* RelaxationMgr::GetCanUpLevelRelax(RelaxationMap* map) {
    if (!map) return nullptr;
    const int32_t soft = GameRoot::Instance()->localData().soft;
    RelaxationObjItem* found = nullptr;
    for (RelaxationObjItem* item : map->relaxationItems) {
        if (!item || item->useData.upLevelNeedSoft.empty()) continue;
        const int32_t l = item->Level();
        if (l > kMaxLevel - 1 || soft < item->useData.NeedSoft(l)) continue;
        if (fingerRelaxText) fingerRelaxText->SetText(item->useData.name + " Lv." + std::to_string(l + 1));
        found = item;
    }
    if (!found) Notices::Get().tip(kNoUpgradeTip);
    return found;
}

bool RelaxationMgr::HasCanUpLevelRelax(int32_t mapId) const {
    const std::vector<Bath>* rows = MapRows(mapId);
    if (!rows) return false;
    const LocalData& d = GameRoot::Instance()->localData();
    for (const Bath& row : *rows) {
        const RelaxationData item = RelaxationData::FromRow(row);
        const int32_t l = Level(d, mapId, row.id);
        if (l <= kMaxLevel - 1 && d.soft >= item.NeedSoft(l) && d.gold >= item.GetUpLevelCost(l)) return true;
    }
    return false;
}

// ---- the record ----

void RelaxationMgr::NewGame(LocalData& r, const Data&) {
    for (int32_t map = 1; map <= 3; ++map)
        r.relaxationData.levelData[map] = std::vector<int32_t>(kItemsPerMap, 0);
    r.maxRelationMapID = 1;
    r.tempDiamond = 0;
    r.lastAutoGetStartTime = NumberUtil::LongAgo();
    r.lastSuperAddSpeedStarTime = NumberUtil::LongAgo();
}

void RelaxationMgr::Repair(LocalData& r, const Data& tables) {
    if (!r.relaxationData.levelData.contains(kMapCount))
        r.relaxationData.levelData[kMapCount] = std::vector<int32_t>(kItemsPerMap, 0);
    if (r.goldSpeed == 0.0f) {
        // Income and happiness again from the decoration levels.
        r.soft = 0;
        for (const auto& [map, levels] : r.relaxationData.levelData) {
            std::vector<const Bath*> rows;
            for (const Bath& row : tables.bathBaseDatas)
                if (row.map == map) rows.push_back(&row);
            for (size_t j = 0; j < levels.size(); ++j) {
                const int32_t level = levels[j];
                if (level <= 0) continue;
                if (j >= rows.size()) {
                    Log::PrintErr("存档的澡堂等级没有对应的装饰: map " + std::to_string(map) + " position " +
                                  std::to_string(j + 1));
                    continue;
                }
                // 64-bit sums: an edited save may hold any level, and a signed overflow is undefined
                r.goldSpeed += rows[j]->output * static_cast<float>(int64_t{map} * GameRules::kLevels -
                                                                    GameRules::kLevels + level);
                r.soft = static_cast<int32_t>(
                    std::min<int64_t>(int64_t{r.soft} + level, std::numeric_limits<int32_t>::max()));
            }
        }
    }
    if (GameRoot::Exists() && GameRoot::Instance()->configMgr.GM) r.soft = GameRules::kGmHappiness;
}
