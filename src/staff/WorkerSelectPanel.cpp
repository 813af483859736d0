/*
 * Lets the player pick a worker for one place. SetData stores the place, shows the pair of tabs
 * that suits its type and selects the first tab; each tab sets benefitType and rebuilds the pooled
 * rows from WorkerMgr's sorted list. A pressed row calls Choose, which dispatches the worker and
 * closes the panel. SetData has to run for each opening, because the place, the caller and the tab
 * pair come from it.
 */
#include "staff/WorkerSelectPanel.h"

#include "core/GameRoot.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "staff/StaffViews.h"
#include "staff/WorkerMgr.h"
#include "staff/WorkerPanel.h"
#include "staff/WorkerSelectItem.h"
#include "tasks/GuideMgr.h"
#include "ui/UIManager.h"

void WorkerSelectPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    content = bind.Object("Window/List/Viewport/Content");
    emptyTip = bind.Object("Window/Empty");
    shengchanTabs = bind.Object("Window/ShengchanTabs");
    zaotangTabs = bind.Object("Window/ZaotangTabs");
    shengchan1 = bind.Get<engine::Image>("Window/ShengchanTabs/Tab1");
    shengchan2 = bind.Get<engine::Image>("Window/ShengchanTabs/Tab2");
    zaotang1 = bind.Get<engine::Image>("Window/ZaotangTabs/Tab1");
    zaotang2 = bind.Get<engine::Image>("Window/ZaotangTabs/Tab2");
    OnClick(bind.Get<engine::Button>("Window/ShengchanTabs/Tab1"), [this] { BenefitShengchan1Click(); });
    OnClick(bind.Get<engine::Button>("Window/ShengchanTabs/Tab2"), [this] { BenefitShengchan2Click(); });
    OnClick(bind.Get<engine::Button>("Window/ZaotangTabs/Tab1"), [this] { BenefitZaotang1Click(); });
    OnClick(bind.Get<engine::Button>("Window/ZaotangTabs/Tab2"), [this] { BenefitZaotang2Click(); });
    OnClick(bind.Get<engine::Button>("Window/CloseBtn"), [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        UIManager::Instance()->CloseUI(this);
    });
}

bool WorkerSelectPanel::OnBack() {
    UIManager::Instance()->CloseUI(this);
    return true;
}

void WorkerSelectPanel::SetData(int32_t place, int32_t from) {
    // SelectTab only repaints the two tabs of one pair, so all four start from the off state here.
    for (engine::Image* tab : {shengchan1, shengchan2, zaotang1, zaotang2})
        StaffViews::SetSprite(tab, "ui_tab_off");
    placeId = place;
    fromType = from;
    const WorkPlace* row = WorkerMgr::Instance()->GetPlace(place);
    // A place id that is not found counts as not being a production line and gets the zaotang
    // tabs.
    const bool line = row && row->type == static_cast<int32_t>(WorkerPlace::creatLine);
    shengchanTabs->SetActive(line);
    zaotangTabs->SetActive(!line);
    if (line)
        BenefitShengchan1Click();
    else
        BenefitZaotang1Click();
    // The tab click above has already run RefreshData, so emptyTip tells whether the first tab
    // came up empty when this check fires.
    Invoke("GuideCheck", 0.1f, [this] {
        if (GameRoot::Instance()->localData().guideStep != 39) return;
        // The tutorial's first worker shortens production: open on the tab that lists them.
        if (emptyTip->activeSelf() && shengchanTabs->activeSelf()) BenefitShengchan2Click();
        GuideMgr::Instance()->GuideStep40();
    });
}

// Shared by the four tab handlers. benefitType must be set before RefreshData, which sorts by it
// and whose rows read it back through the panel pointer. SetData opens its first tab this way too,
// so opening the panel also plays the click sound.
void WorkerSelectPanel::SelectTab(engine::Image* on, engine::Image* off, int32_t type) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    StaffViews::SetSprite(on, "ui_tab_on");
    StaffViews::SetSprite(off, "ui_tab_off");
    benefitType = type;
    RefreshData();
}

void WorkerSelectPanel::BenefitShengchan1Click() {
    SelectTab(shengchan1, shengchan2, 2);
}
void WorkerSelectPanel::BenefitShengchan2Click() {
    SelectTab(shengchan2, shengchan1, 3);
}
void WorkerSelectPanel::BenefitZaotang1Click() {
    SelectTab(zaotang1, zaotang2, 4);
}
void WorkerSelectPanel::BenefitZaotang2Click() {
    SelectTab(zaotang2, zaotang1, 1);
}

// Grows the pool to the number of enabled workers, then walks the whole pool: a row with a sorted
// id and known data is filled, any other row is hidden.
void WorkerSelectPanel::RefreshData() {
    WorkerMgr& mgr = *WorkerMgr::Instance();
    const size_t roster = mgr.GetAllEnableWorkers().size();
    while (items.size() < roster) {
        engine::GameObject* go = ResourcesManager::Instance()->GetObjInstance("worker_selectItem", content);
        items.push_back(go->AddComponent<WorkerSelectItem>());
    }
    // The sort fills the list read on the next line, so it has to come first.
    mgr.SortWorksByBenefitNum(benefitType);
    const auto& ids = mgr.sortWorksByBenefitList;
    size_t shown = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const WorkerUseData* use = i < ids.size() ? mgr.GetUseData(ids[i]) : nullptr;
        if (!use) {
            items[i]->gameObject()->SetActive(false);
            continue;
        }
        // Activation comes before SetData because SetData may hide the row again; the other order
        // would undo that choice.
        items[i]->gameObject()->SetActive(true);
        items[i]->SetData(*use, this, placeId);
        // Counts what is really visible. If three rows are filled and all three hide themselves,
        // shown stays 0 and the empty tip appears.
        if (items[i]->gameObject()->activeSelf()) ++shown;
    }
    emptyTip->SetActive(shown == 0);
}

// The dispatch is done first, so the staff panel redraws its places with the new worker. That
// redraw happens only when fromType is 1 and the panel is there to be found.
void WorkerSelectPanel::Choose(int32_t id) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    WorkerMgr::Instance()->DispatchWorker(placeId, id);
    if (GameRoot::Instance()->localData().guideStep == 40) GuideMgr::Instance()->GuideStep41();
    if (fromType == 1)
        if (auto* panel = UIManager::Instance()->GetUI<WorkerPanel>()) panel->DispatchBtnClick();
    UIManager::Instance()->CloseUI(this);
}

std::vector<std::string> WorkerSelectPanel::SampleNames() const {
    return {""};
}

// Puts four sample workers into the live save data, overwriting records with the same ids, and
// opens place 1 as if from the staff panel.
bool WorkerSelectPanel::ShowSample(const std::string& name) {
    if (!name.empty()) return false;
    LocalData& r = GameRoot::Instance()->localData();
    for (auto [id, level] : {std::pair{1009, 20}, std::pair{6, 8}, std::pair{101, 8}, std::pair{4, 5}})
        r.workerList.insert_or_assign(id, WorkerSaveData{id, 0, level, 0});
    // Worker 6 was inserted just above, so at() finds it. Working at place 2 gives its row a
    // chance to show the place badge.
    r.workerList.at(6).wokerPlaceId = 2;
    WorkerMgr::Instance()->RefreshWorkPlaceList();
    SetData(1, 1);
    return true;
}
