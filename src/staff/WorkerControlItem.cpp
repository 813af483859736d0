/*
 * Shows one roster worker and turns its two buttons into purchases made through WorkerMgr. SetData
 * keeps a copy of the save entry, fills in the parts that come from the staff table, then calls
 * Refresh for whatever changes with level or star. Refresh and the click handlers fetch the live
 * entry by id, because WorkerMgr changes the record and not the copy held here. Each click handler
 * ends a purchase with another Refresh, so prices, stars and button states follow the new values.
 */
#include "staff/WorkerControlItem.h"

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AudioMgr.h"
#include "staff/StaffViews.h"
#include "staff/WorkerMgr.h"
#include "tasks/GuideMgr.h"
#include "ui/PopTips.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"

namespace {
constexpr const char* kFull = "满级";
constexpr int32_t kGuideLevelStep = 36;  // up to this tutorial step the level button stays on
constexpr const char* kUpgradeAnim = "tixing";

// True while the tutorial is switched on and has not gone past kGuideLevelStep. Refresh uses it to
// keep the level button pressable even when a star is due.
bool GuideForcesLevel() {
    GameRoot& root = *GameRoot::Instance();
    return root.configMgr.guide && root.localData().guideStep <= kGuideLevelStep;
}
}  // namespace

void WorkerControlItem::Bind() {
    if (bound_) return;
    bound_ = true;
    engine::TemplateBinder bind(gameObject());
    nameText = bind.Get<engine::Text>("Name");
    skillText = bind.Get<engine::Text>("Skill");
    benefitText = bind.Get<engine::Text>("Benefit");
    levelText = bind.Get<engine::Text>("Level");
    benefitImg = bind.Get<engine::Image>("BenefitIc");
    head = bind.Object("Head");
    starsArea = bind.Object("Stars");
    for (int i = 0; i < kMaxStars; ++i) stars[i] = bind.Object("Stars/Star" + std::to_string(i) + "/On");
    starCtrl = bind.Object("StarCtrl");
    upLevelBtn = bind.Get<engine::Button>("UpLevelBtn");
    upLevelPrice = bind.Get<engine::Text>("UpLevelBtn/Price");
    upStarBtn = bind.Get<engine::Button>("StarCtrl/UpStarBtn");
    upStarPrice = bind.Get<engine::Text>("StarCtrl/UpStarBtn/Price");
    bookText = bind.Get<engine::Text>("StarCtrl/Books");
    needText = bind.Get<engine::Text>("StarCtrl/Need");
    upgradeAniNode = bind.Object("UpgradeAni");
    upgradeAni = bind.Get<engine::ClipAnimator>("UpgradeAni");
    // The listeners hold a handle instead of a raw this, so a click or an animation end that
    // arrives after the item is gone finds null and does nothing.
    engine::Handle<WorkerControlItem> self(this);
    upLevelBtn->onClick.AddListener([self] {
        if (WorkerControlItem* item = self.get()) {
            // The tutorial is moved on before the purchase, so step 42 counts as done even if the
            // level-up is then refused.
            if (GameRoot::Instance()->localData().guideStep == 42) GuideMgr::Instance()->GuideStep43();
            item->UpLevelBtnClick();
        }
    });
    upStarBtn->onClick.AddListener([self] {
        if (WorkerControlItem* item = self.get()) item->UpStarBtnClick();
    });
    upgradeAni->Complete.AddListener([self](const engine::TrackEntry&) {
        if (WorkerControlItem* item = self.get()) item->upgradeAniNode->SetActive(false);
    });
}

// Null when the worker is not in the roster. The pointer leads into the save record itself, so
// writing through it changes the save.
WorkerSaveData* WorkerControlItem::Live() {
    return WorkerMgr::Instance()->GetSaveData(workerSaveData.id);
}

void WorkerControlItem::SetData(const WorkerSaveData& saveData) {
    Bind();
    workerSaveData = saveData;
    const WorkerUseData* use = WorkerMgr::Instance()->GetUseData(saveData.id);
    if (!use) return;
    nameText->SetText(use->name);
    StaffViews::SetHead(head, *use);
    skillText->SetText(use->skillDesc);
    StaffViews::SetSprite(benefitImg, "benefit" + std::to_string(use->benefitType));
    Refresh();
}

void WorkerControlItem::Refresh() {
    WorkerMgr& mgr = *WorkerMgr::Instance();
    WorkerSaveData* w = Live();
    const WorkerUseData* use = mgr.GetUseData(workerSaveData.id);
    if (!w || !use) return;
    const LocalData& r = GameRoot::Instance()->localData();
    if (use->rank != "N") {
        starsArea->SetActive(true);
        starCtrl->SetActive(true);
        if (w->starLevel < use->StarSteps()) {
            // The star level doubles as the index of the next step's cost: a worker with 2 stars
            // reads entry 2, the price of the third star. A negative saved value is treated as 0.
            const size_t s = static_cast<size_t>(std::max(0, w->starLevel));
            upStarPrice->SetText(NumberUtil::Numdispose(use->upStarConsumeGoldList[s], 1));
            const int32_t need = s < use->upStarConsumeChipsList.size() ? use->upStarConsumeChipsList[s] : 0;
            auto books = r.gameToolsData.find(WorkerMgr::kExpBookToolId);
            const int32_t have = books == r.gameToolsData.end() ? 0 : books->second.num;
            const std::string haveText =
                have < need ? "<color=#d9432a>" + std::to_string(have) + "</color>" : std::to_string(have);
            bookText->SetText("经验书:" + haveText + "/" + std::to_string(need));
            // Level needed for the next star. With star_up 10 and 2 stars it shows 30, the same
            // threshold ShowUpStar tests.
            needText->SetText("等级:" + std::to_string(use->star_up * (w->starLevel + 1)));
            const bool atCap = mgr.ShowUpStar(*w);
            upStarBtn->SetInteractable(atCap);
            upLevelNum = mgr.GetUpLevelConsumeById(w->id);
            // A due star blocks further levels, so normally just one of the two buttons can be
            // pressed. The tutorial exception keeps both on.
            upLevelBtn->SetInteractable(!atCap || GuideForcesLevel());
            upLevelPrice->SetText(NumberUtil::Numdispose(upLevelNum, 1));
        } else {
            upStarBtn->SetInteractable(false);
            upLevelBtn->SetInteractable(false);
            upStarPrice->SetText(kFull);
            bookText->SetText(kFull);
            needText->SetText(kFull);
            upLevelPrice->SetText(kFull);
        }
        for (int i = 0; i < kMaxStars; ++i) stars[i]->SetActive(i < w->starLevel);
        // The "On" picture is a child of its star slot. With 2 stars out of 4 steps, two pictures
        // are lit, four slots are visible and the fifth slot is hidden.
        for (int i = 0; i < kMaxStars; ++i) stars[i]->parent()->SetActive(i < use->StarSteps());
    } else {
        starsArea->SetActive(false);
        starCtrl->SetActive(false);
        if (w->level > WorkerMgr::kNoStarMaxLevel - 1) {
            // Writes through the live pointer, so a level saved above the limit is pulled back in
            // the record as well as on screen.
            w->level = WorkerMgr::kNoStarMaxLevel;
            upLevelPrice->SetText("已满级");
            upLevelBtn->SetInteractable(false);
        } else {
            upLevelNum = mgr.GetUpLevelConsumeById(w->id);
            upLevelPrice->SetText(NumberUtil::Numdispose(upLevelNum, 1));
            upLevelBtn->SetInteractable(true);
        }
    }
    levelText->SetText(NumberUtil::Level(w->level));
    benefitText->SetText(WorkerMgr::BenefitText(use->benefitType, mgr.GetBenefitNumById(w->id)));
    // Brings the copy level with the record after any purchase or clamp above.
    workerSaveData = *w;
}

void WorkerControlItem::UpLevelBtnClick() {
    WorkerMgr& mgr = *WorkerMgr::Instance();
    WorkerSaveData* w = Live();
    if (!w) return;
    // Needed although Refresh disables the button at the cap, because the tutorial can leave it
    // enabled there.
    if (mgr.ShowUpStar(*w)) {
        TipsPanel::Show("升星后可继续升级");
        return;
    }
    // upLevelNum is the price last shown by Refresh. Gold equal to the price is enough, and one
    // less opens the gold popup instead. UpLevelWorker works the price out again before charging.
    if (GameRoot::Instance()->localData().gold < upLevelNum) {
        UIManager& ui = *UIManager::Instance();
        if (auto* pop = ui.OpenUI<PopTips>("", ui.popTrans)) pop->SetData(PopTipsType::Gold, nullptr);
        return;
    }
    mgr.UpLevelWorker(w->id);
    AudioMgr::Instance()->PlaySfx(AudioMgr::STAFF_UP);
    PlayUpgrade();
    Refresh();
}

void WorkerControlItem::UpStarBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::STAFF_UP);
    WorkerMgr& mgr = *WorkerMgr::Instance();
    WorkerSaveData* w = Live();
    if (w && mgr.ShowUpStar(*w)) {
        // UpStarWorker returns nothing and can refuse for lack of diamonds or books, so the star
        // count before and after is what tells success.
        const int32_t before = w->starLevel;
        mgr.UpStarWorker(w->id);
        // The animation celebrates a star actually gained, not a refusal.
        if (Live() && Live()->starLevel > before) PlayUpgrade();
    }
    Refresh();
}

void WorkerControlItem::PlayUpgrade() {
    upgradeAniNode->SetActive(true);
    // Clearing the tracks lets a quick second purchase restart the effect from the beginning. The
    // Complete listener added in Bind hides the node again.
    upgradeAni->ClearTracks();
    upgradeAni->SetAnimation(0, kUpgradeAnim, false);
}
