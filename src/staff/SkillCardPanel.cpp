/*
 * Shows the tech cards, the total of each bonus kind and a pop-up for buying one card.
 * RefreshCards fills the list, and a click on an offered card comes back through ShowPopNode,
 * which keeps the card in popCard for the operate button. That button either activates the card
 * through SkillCardMgr or, when the condition does not hold, leads to the current main task. After
 * an activation the cards and totals are read again, as one active card can open the next.
 */
#include "staff/SkillCardPanel.h"

#include <algorithm>
#include <cstdio>

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameControl.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "staff/SkillCard_item.h"
#include "staff/StaffViews.h"
#include "staff/SkillCardMgr.h"
#include "staff/WorkerMgr.h"
#include "tasks/GameTaskMgr.h"
#include "tasks/GuideMgr.h"
#include "ui/BottomPanel.h"
#include "ui/PopTips.h"
#include "ui/UIManager.h"

namespace {
constexpr const char* kTixing = "tixing";

bool IsActive(int32_t cardId) {
    return SkillCardMgr::IsActive(cardId);
}
}  // namespace

// Kind 3 is worded as a reduction, kind 5 is a plain number and the rest are percentages. For kind
// 5, %g drops trailing zeros, so 1.0 gives "+1" and 1.5 gives "+1.5".
std::string SkillCardPanel::CardValueText(int32_t kind, double value) {
    if (kind == 3) return "缩短" + NumberUtil::Percent(value);
    if (kind != 5) return "+" + NumberUtil::Percent(value);
    char buf[48];
    std::snprintf(buf, sizeof buf, "+%g", value);
    return buf;
}

void SkillCardPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    cardContent = bind.Object("Window/Cards/Viewport/Content");
    // Kinds count from 1 and the array from 0: Total1 goes to slot 0 and Total5 to slot 4.
    for (int k = 0; k < kKinds; ++k)
        totalTexts[k] = bind.Get<engine::Text>("Window/Totals/Total" + std::to_string(k + 1) + "/Text");
    popNode = bind.Object("PopNode");
    popPic = bind.Get<engine::Image>("PopNode/Box/Pic");
    popName = bind.Get<engine::Text>("PopNode/Box/Name");
    popPrice = bind.Get<engine::Text>("PopNode/Box/Price/Text");
    popTips = bind.Get<engine::Text>("PopNode/Box/Tips");
    popUnlock = bind.Get<engine::Text>("PopNode/Box/Unlock");
    operateBtn = bind.Get<engine::Button>("PopNode/Box/OperateBtn");
    operateImg = bind.Get<engine::Image>("PopNode/Box/OperateBtn");
    operateText = bind.Get<engine::Text>("PopNode/Box/OperateBtn/Text");
    tixingNode = bind.Object("Tixing");
    tixingAni = bind.Get<engine::ClipAnimator>("Tixing");
    OnClick(operateBtn, [this] { PopNodeOperateBtnClick(); });
    OnClick(bind.Get<engine::Button>("PopNode/Box/CloseBtn"), [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        popNode->SetActive(false);
    });
    OnClick(bind.Get<engine::Button>("Window/CloseBtn"), [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        UIManager::Instance()->CloseUI(this);
    });
    // The activation effect hides itself when its clip ends; PopNodeOperateBtnClick only starts
    // it.
    tixingAni->Complete.AddListener([this](const engine::TrackEntry& e) {
        if (e.animation == kTixing) tixingNode->SetActive(false);
    });
    // Called for its effect, not its result: the roster has to exist before OnEnter checks the
    // card conditions.
    WorkerMgr::Instance();
}

void SkillCardPanel::OnEnter() {
    UIBase::OnEnter();
    popNode->SetActive(false);
    RefreshCards();
    RefreshTotals();
    Invoke("GuideCheck", 0.1f, [] {
        if (GameRoot::Instance()->localData().guideStep == 50) GuideMgr::Instance()->GuideStep51();
    });
}

bool SkillCardPanel::OnBack() {
    // Back closes the pop-up first and leaves the panel open; a second press closes the panel.
    // Both count as handled.
    if (popNode->activeSelf()) {
        popNode->SetActive(false);
        return true;
    }
    UIManager::Instance()->CloseUI(this);
    return true;
}

void SkillCardPanel::RefreshCards() {
    const auto& cards = GameRoot::Instance()->ExcelData().gameCardsBaseDatas;
    // Items are made once per table row and reused by later refreshes. The panel pointer must be
    // set, as an item without it ignores clicks.
    while (cardItems.size() < cards.size()) {
        engine::GameObject* go = ResourcesManager::Instance()->GetObjInstance("skillCard_item", cardContent);
        auto* item = go->AddComponent<SkillCard_item>();
        item->panel = this;
        cardItems.push_back(item);
    }
    // Each item gets the index of the card before it: row 0 gets -1, meaning none, and row 3 gets
    // 2.
    for (size_t i = 0; i < cards.size(); ++i) cardItems[i]->SetData(cards[i], static_cast<int>(i) - 1);
}

void SkillCardPanel::RefreshTotals() {
    GameControl& gc = *GameControl::Instance();
    for (int k = 1; k <= kKinds; ++k)
        totalTexts[k - 1]->SetText(CardValueText(k, gc.GetCardBenefitByRewardId(k)));
}

void SkillCardPanel::ShowPopNode(const GameCards& cardData) {
    popCard = cardData;
    popNode->SetActive(true);
    if (GameRoot::Instance()->localData().guideStep == 51) GuideMgr::Instance()->GuideStep52();
    StaffViews::SetSprite(popPic, cardData.res.str());
    popName->SetText(cardData.name.str());
    popPrice->SetText(NumberUtil::Numdispose(SkillCardMgr::Price(cardData), 1));
    popTips->SetText(cardData.tips.str());
    popUnlock->SetText("激活条件：" + cardData.unlock.str());
    // An active card's button is disabled. The other two states stay clickable, and the same
    // condition is tested again on the click to choose between buying and leading to a task. The
    // chain is not tested here but in SkillCardMgr::Activate.
    if (IsActive(cardData.card_id)) {
        operateText->SetText("已激活");
        StaffViews::SetSprite(operateImg, "btn_queding");
        operateBtn->SetInteractable(false);
    } else if (GameControl::Instance()->CheckCondi(cardData)) {
        operateText->SetText("激活");
        StaffViews::SetSprite(operateImg, "btn_queding");
        operateBtn->SetInteractable(true);
    } else {
        operateText->SetText("去完成");
        StaffViews::SetSprite(operateImg, "btn_shiping");
        operateBtn->SetInteractable(true);
    }
}

void SkillCardPanel::PopNodeOperateBtnClick() {
    GameRoot& root = *GameRoot::Instance();
    if (root.localData().guideStep == 52) GuideMgr::Instance()->GuideStep53();
    if (IsActive(popCard.card_id)) return;
    if (GameControl::Instance()->CheckCondi(popCard)) {
        // Checked again now: the chain and the condition as they stand at this moment.
        switch (SkillCardMgr::Activate(popCard)) {
            case SkillCardMgr::Activation::NotAllowed:
                // Reached when the condition holds but the chain refuses, for instance with the
                // card before still inactive. The pop-up is redrawn and stays open.
                ShowPopNode(popCard);
                return;
            case SkillCardMgr::Activation::TooLittleGold: {
                UIManager& ui = *UIManager::Instance();
                // The card's pop-up stays open under the gold tip, and nothing has been spent or
                // activated.
                if (auto* pop = ui.OpenUI<PopTips>("", ui.popTrans)) pop->SetData(PopTipsType::Gold, this);
                return;
            }
            case SkillCardMgr::Activation::Activated:
                break;
        }
        AudioMgr::Instance()->PlaySfx(AudioMgr::UnlockSkill);
        // Refreshed after the id is in the save, so this card swaps its red dot for the active
        // mark and the next card unlocks.
        RefreshCards();
        operateText->SetText("已激活");
        operateBtn->SetInteractable(false);
        tixingNode->SetActive(true);
        tixingAni->ClearTracks();
        tixingAni->SetAnimation(0, kTixing, false);
    } else {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        LeadToMainTask();
    }
    // Shared end of a purchase and of the lead to a task; the refusals above returned early to
    // keep the pop-up.
    popNode->SetActive(false);
    RefreshTotals();
    GameTaskMgr::Instance()->RefreshMainTask();
}

void SkillCardPanel::LeadToMainTask() {
    const MainTaskUseData& task = GameTaskMgr::Instance()->mainTaskData;
    // The target is the current main task, whichever card was open. Task types not listed here
    // lead nowhere, and the click then just closes the pop-up.
    switch (task.type) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 15:
        case 16:
            BottomPanel::GoToMainTask(task.type, task.aimId, task.aimNum);
            break;
        default:
            break;
    }
}

std::vector<std::string> SkillCardPanel::SampleNames() const {
    return {"", "Active"};
}

bool SkillCardPanel::ShowSample(const std::string& name) {
    // Unknown names are turned away before the save data is touched. The empty name keeps the
    // active list as it is, while "Active" replaces it with ids 1 to 3.
    if (name != "" && name != "Active") return false;
    LocalData& r = GameRoot::Instance()->localData();
    r.soft = 90;
    if (name == "Active") r.skillGetIdList = {1, 2, 3};
    OnEnter();
    return true;
}
