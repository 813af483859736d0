/*
 * Shows one decoration and plays its upgrade effect. SetData takes a table row and ShowLevel draws
 * the level found in the save record, which is never copied here. A tap runs ClickFunc, which
 * opens the upgrade dialog. UpLevel starts the effect, and ClearTx ends it by redrawing the new
 * level. upLevelTx ties these together: while it is set, the idle animations stay off.
 */
#include "bathhouse/RelaxationObjItem.h"

#include "bathhouse/RelaxationMgr.h"
#include "bathhouse/RelaxationSceneView.h"
#include "bathhouse/RelaxationUpLevelPanel.h"
#include "core/GameRoot.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameControl.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "tasks/GuideMgr.h"
#include "ui/PopTips.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"

void RelaxationObjItem::Awake() {
    engine::GameObject* go = gameObject();
    // A missing node gives null; the methods below test these pointers before use, so a map object
    // may lack some of them.
    auto node = [go](const char* path) { return go->Find(path); };
    auto text = [go](const char* path) -> engine::Text* {
        engine::GameObject* n = go->Find(path);
        return n ? n->GetComponent<engine::Text>() : nullptr;
    };
    if (auto* p = node("Pic")) pic = p->GetComponent<engine::Image>();
    if (auto* p = node("ShowUplevelPos")) showUplevelPos = p->transform();
    if (auto* p = node("PlayAniPos")) playAniPos = p->transform();
    unlockObj = node("UnlockObj");
    benefitObj = node("BenefitObj");
    unlockText = text("UnlockObj/Text");
    benefitText = text("BenefitObj/BenefitText");
    nameText = text("BenefitObj/NameText");
    levelText = text("BenefitObj/LevelText");
    ani = node("Ani");
    ani2 = node("Ani2");
    // Idle animations step with the bathhouse's idle clock, not every frame.
    for (engine::GameObject* a : {ani, ani2})
        if (a) RelaxationSceneView::DriveByIdleClock(a->GetComponent<engine::ClipAnimator>());
    engine::Handle<RelaxationObjItem> self(this);
    // ShowLevel keeps only one of the two signs active, so both can lead to the same handler.
    for (engine::GameObject* tap : {unlockObj, benefitObj})
        if (auto* button = tap ? tap->GetComponent<engine::Button>() : nullptr)
            button->onClick.AddListener([self] {
                if (self) self->ClickFunc();
            });
}

int32_t RelaxationObjItem::Level() const {
    return RelaxationMgr::Level(GameRoot::Instance()->localData(), useData.mapId, useData.id);
}

void RelaxationObjItem::SetData(const Bath& bath) {
    data = bath;
    useData = RelaxationData::FromRow(bath);
    // Set after FromRow, whose result replaces the whole of useData.
    useData.obj = gameObject();
    const int32_t level = Level();
    useData.realBenefitGold = useData.GetBenefitGold(level);
    // Items are reused from map to map, so an effect still playing belongs to the earlier
    // decoration. It is dropped without ClearTx, hence without its reward animation, and before
    // ShowLevel, which would otherwise keep the idle animations off.
    if (upLevelTx) {
        engine::GameObject::Destroy(upLevelTx.get());
        upLevelTx = nullptr;
    }
    if (unlockText) unlockText->SetText(NumberUtil::Times(bath.unlock1));
    ShowLevel();
}

void RelaxationObjItem::ShowLevel() {
    const int32_t level = Level();
    // Map 2, resName "pool" and level 3 give "2_pool_3"; an unbuilt decoration uses the picture
    // ending in "_0".
    if (pic)
        pic->SetSprite(std::to_string(useData.mapId) + "_" + useData.resName + "_" + std::to_string(level));
    const bool built = level >= 1;
    if (unlockObj) unlockObj->SetActive(!built);
    if (benefitObj) benefitObj->SetActive(built);
    if (built) {
        useData.realBenefitGold = useData.GetBenefitGold(level);
        if (benefitText) benefitText->SetText(NumberUtil::Numdispose(useData.realBenefitGold, 1) + "/秒");
        if (nameText) nameText->SetText(useData.name);
        if (levelText) levelText->SetText(NumberUtil::Level(level));
    }
    ShowIdle(built && !upLevelTx);
    ShowBuildable();
}

void RelaxationObjItem::ShowBuildable() {
    if (!unlockObj || !unlockObj->activeSelf()) return;
    // Grey while the happiness it needs is not there; a tap still says why.
    if (auto* button = unlockObj->GetComponent<engine::Button>())
        button->SetLooksDisabled(GameRoot::Instance()->localData().soft < useData.NeedSoft(0));
}

void RelaxationObjItem::ShowIdle(bool on) {
    for (engine::GameObject* a : {ani, ani2}) {
        if (!a) continue;
        a->SetActive(on);
        // The speed is copied here, so a changed rate reaches these animations at the next
        // ShowIdle.
        if (auto* anim = a->GetComponent<engine::ClipAnimator>())
            anim->timeScale = GameControl::Instance()->relaxAniFpsRate;
    }
}

const char* RelaxationObjItem::EffectTemplate(int32_t id) {
    switch (id) {
        case 3:
        case 4:
            return "jumutouSpin";
        case 5:
        case 6:
        case 9:
            return "qiaochuizi4";
        // Ids 1, 2, 7, 8 and 10 end up here, as does any other id, so there is always a template
        // name.
        default:
            return "qiaochuiziSpin";
    }
}

void RelaxationObjItem::ClickFunc() {
    const LocalData& d = GameRoot::Instance()->localData();
    if ((d.guideStep == 18 && d.soft == 4) || (d.guideStep == 20 && d.soft == 9)) {
        TipsPanel::Show("新手引导中...");
        return;
    }
    UIManager& ui = *UIManager::Instance();
    // Tests the need of the first level even for a built decoration, not that of its next level.
    // Guide step 38 passes without enough happiness.
    if (d.soft < useData.NeedSoft(0) && d.guideStep != 38) {
        if (auto* pop = ui.OpenUI<PopTips>("", ui.popTrans)) pop->SetData(PopTipsType::Soft, nullptr);
        return;
    }
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (auto* panel = ui.OpenUI<RelaxationUpLevelPanel>("", ui.topTrans)) panel->SetData(useData);
}

// Plays the effect only and leaves the record alone. The picture and level text are not redrawn
// until ClearTx.
void RelaxationObjItem::UpLevel() {
    GuideMgr::Instance()->DecorationUpgradeStarted();
    ShowIdle(false);
    // An upgrade bought during the previous effect replaces it, so effects do not pile up.
    if (upLevelTx) engine::GameObject::Destroy(upLevelTx.get());
    upLevelTx = nullptr;
    AudioMgr::Instance()->PlaySfx(AudioMgr::UpRelax);
    engine::GameObject* parent = playAniPos ? playAniPos->gameObject() : gameObject();
    engine::GameObject* fx = ResourcesManager::Instance()->GetObjInstance(EffectTemplate(useData.id), parent);
    if (!fx) {
        // Without an effect there is no Complete to wait for, so the display and the guide are
        // finished at once.
        ClearTx();
        return;
    }
    fx->transform()->SetLocalPosition({0, 0, 0});
    fx->transform()->SetLocalScale({1, 1, 1});
    // Stored before the animator is checked, so that ClearTx below can destroy an effect that has
    // none.
    upLevelTx = fx;
    auto* anim = fx->GetComponent<engine::ClipAnimator>();
    if (!anim) {
        ClearTx();
        return;
    }
    anim->timeScale = GameControl::Instance()->relaxAniFpsRate;
    engine::Handle<RelaxationObjItem> self(this);
    engine::Handle<engine::GameObject> mine(fx);
    anim->Complete.AddListener([self, mine](const engine::TrackEntry&) {
        // A newer upgrade's effect replaced this one: that one finishes the display.
        if (self && mine && self->upLevelTx.get() == mine.get()) self->ClearTx();
    });
    const LocalData& d = GameRoot::Instance()->localData();
    UIManager& ui = *UIManager::Instance();
    // Exact matches: an upgrade that takes happiness from 6 to 7 opens the panel, one that goes
    // from 6 to 8 does not.
    if (d.soft == 7) ui.OpenUI("SevenSignPanel", ui.popTrans);
    if (d.soft == 10) ui.OpenUI("OnlinePanel", ui.popTrans);
}

void RelaxationObjItem::ClearTx() {
    if (upLevelTx) engine::GameObject::Destroy(upLevelTx.get());
    // Must be null before ShowLevel, which turns the idle animations back on only when no effect
    // is set.
    upLevelTx = nullptr;
    ShowLevel();
    Notices::Get().rewardAnim.Invoke(3);
    GuideMgr::Instance()->DecorationUpgradeFinished();
}
