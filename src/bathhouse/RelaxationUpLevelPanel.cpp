/*
 * Shows one decoration's current and next level and sells the step between them. Awake binds the
 * widgets, SetData keeps a copy of the decoration, stores the two conditions and fills the texts
 * and pictures, and a press of the upgrade button checks the record against those stored
 * conditions. SetData therefore has to run before a press counts: the conditions start at 0, which
 * any non-negative balance would meet. The tutorial is advanced from both SetData and the button,
 * according to the guide step in the record.
 */
#include "bathhouse/RelaxationUpLevelPanel.h"

#include "bathhouse/RelaxationMgr.h"
#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AudioMgr.h"
#include "tasks/GameTaskMgr.h"
#include "tasks/GuideMgr.h"
#include "ui/PopTips.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"

namespace {
constexpr const char* kShortColour = "#e8412c";
constexpr const char* kMetColour = "#4a2c17";
std::string Coloured(const std::string& text, bool met) {
    return std::string("<color=") + (met ? kMetColour : kShortColour) + ">" + text + "</color>";
}
}  // namespace

// The node paths are plain strings, so a node renamed in the dialog's template has to be renamed
// here too.
void RelaxationUpLevelPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    titleText = bind.Get<engine::Text>("Window/TitleBar/Title");
    curLevelText = bind.Get<engine::Text>("Window/Cur/LevelText");
    nextLevelText = bind.Get<engine::Text>("Window/Next/LevelText");
    curImg = bind.Get<engine::Image>("Window/Cur/Pic");
    nextImg = bind.Get<engine::Image>("Window/Next/Pic");
    curSoftText = bind.Get<engine::Text>("Window/Stats/Soft/Cur");
    nextSoftText = bind.Get<engine::Text>("Window/Stats/Soft/Next");
    curGoldText = bind.Get<engine::Text>("Window/Stats/Gold/Cur");
    nextGoldText = bind.Get<engine::Text>("Window/Stats/Gold/Next");
    condiSoftText = bind.Get<engine::Text>("Window/Condi/Soft/Text");
    condiGoldText = bind.Get<engine::Text>("Window/Condi/Gold/Text");
    desText = bind.Get<engine::Text>("Window/Des");
    upLevelBtn = bind.Get<engine::Button>("Window/UpLevelBtn");
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    OnClick(upLevelBtn, [this] { UpLevelBtnClick(); });
    OnClick(closeBtn, [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        CloseSelf();
    });
}

void RelaxationUpLevelPanel::CloseSelf() {
    UIManager::Instance()->CloseUI(this);
}

// Takes the same way out as the close button, but without the click sound.
bool RelaxationUpLevelPanel::OnBack() {
    CloseSelf();
    return true;
}

void RelaxationUpLevelPanel::SetData(const RelaxationData& data) {
    selectData = data;
    titleText->SetText(data.name);
    GameTaskMgr::Instance()->RefreshMainTask();
    const LocalData& d = GameRoot::Instance()->localData();
    const int32_t l = RelaxationMgr::Level(d, data.mapId, data.id);
    // At the top level there is no next level to show. The early return leaves the stored
    // conditions, the pictures and the guide step as they were.
    if (l > RelaxationMgr::kMaxLevel - 1) {
        TipsPanel::Show("已经达到最高级");
        CloseSelf();
        return;
    }
    curLevelText->SetText(std::to_string(l) + "级");
    nextLevelText->SetText(std::to_string(l + 1) + "级");
    // The product is widened to 64 bits before multiplying. With 20 happiness per level, level 3
    // shows 60 here and 80 for the next level; level 0 shows 0.
    curSoftText->SetText(l <= 0 ? "0" : std::to_string(int64_t{l} * data.cheerful));
    nextSoftText->SetText(std::to_string(int64_t{l + 1} * data.cheerful));
    curGoldBenefit = l <= 0 ? 0.0f : static_cast<float>(data.GetBenefitGold(l));
    curGoldText->SetText(l <= 0 ? "0" : NumberUtil::Numdispose(data.GetBenefitGold(l), 1) + "/秒");
    nextGoldText->SetText(NumberUtil::Numdispose(data.GetBenefitGold(l + 1), 1) + "/秒");
    // Both conditions are looked up with the current level, not the next one. They are kept in
    // fields so that the button enforces the same figures the player was shown.
    condiSoft = data.NeedSoft(l);
    condiGold = RelaxationMgr::GetUpLevelPrice(data, l);
    const std::string stem = std::to_string(data.mapId) + "_" + data.resName + "_";
    // For map 1, resName "chair" and level 2 the pictures are "ic_1_chair_2" and "ic_1_chair_3".
    curImg->SetSprite("ic_" + stem + std::to_string(l));
    nextImg->SetSprite("ic_" + stem + std::to_string(l + 1));
    condiSoftText->SetText(Coloured("需要愉悦度" + std::to_string(condiSoft), d.soft >= condiSoft));
    condiGoldText->SetText(Coloured(NumberUtil::Times(condiGold), d.gold >= condiGold));
    if (const std::vector<Bath>* rows = RelaxationMgr::MapRows(data.mapId))
        for (const Bath& row : *rows)
            if (row.id == data.id) desText->SetText(row.des.str());
    if (d.guideStep == 2) GuideMgr::Instance()->GuideStep3();
    if (d.guideStep == 5) GuideMgr::Instance()->GuideStep6();
}

void RelaxationUpLevelPanel::UpLevelBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    const LocalData& d = GameRoot::Instance()->localData();
    UIManager& ui = *UIManager::Instance();
    // The tutorial's second press only shows that gold is short: nothing is bought.
    if (d.guideStep == 6) {
        CloseSelf();
        GuideMgr::Instance()->GuideStep7();
        return;
    }
    // Nothing is deducted here; the upgrade is handed to RelaxationMgr with the copy that SetData
    // kept.
    if (d.gold >= condiGold && d.soft >= condiSoft) {
        RelaxationMgr::Instance()->UpLevel(selectData);
        if (d.guideStep == 3) GuideMgr::Instance()->GuideStep4();
    } else if (d.gold < condiGold) {
        // Gold is tested first, so a player short of both gold and happiness gets the gold tip
        // alone.
        if (auto* pop = ui.OpenUI<PopTips>("", ui.popTrans)) pop->SetData(PopTipsType::Gold, nullptr);
    } else if (auto* pop = ui.OpenUI<PopTips>("", ui.popTrans)) {
        pop->SetData(PopTipsType::Soft, nullptr);
    }
    // Reached after an upgrade and after a refusal alike, so another attempt starts from a freshly
    // filled dialog.
    CloseSelf();
}

bool RelaxationUpLevelPanel::ShowSample(const std::string& name) {
    // The first decoration of the first map, or its last one (out of reach in a new game).
    const std::vector<Bath>* rows = RelaxationMgr::MapRows(1);
    // A name that SampleNames does not list is refused before SetData touches the dialog.
    if (!rows || (name != "" && name != "locked")) return false;
    SetData(RelaxationData::FromRow(name.empty() ? rows->front() : rows->back()));
    return true;
}
