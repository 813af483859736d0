/*
 * Drives a two-tab staff window over pooled list rows. Awake looks up the nodes and wires the
 * buttons, and OnEnter starts on the dispatch tab. A tab handler switches the highlight, reads the
 * matching list from WorkerMgr and pushes one entry into each row, so calling the handler again is
 * also how a visible list is brought up to date. Rows are created on demand, kept for the life of
 * the panel and hidden when a shorter list needs fewer.
 */
#include "staff/WorkerPanel.h"

#include "core/GameRoot.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "staff/StaffViews.h"
#include "staff/WorkerControlItem.h"
#include "staff/WorkerDispatchItem.h"
#include "staff/WorkerMgr.h"
#include "tasks/GuideMgr.h"
#include "ui/UIManager.h"

namespace {
// Returns row i ready for use, creating rows under the parent until that index exists. With one
// row in the pool, asking for index 3 creates three more. The parent and template matter only at
// creation; an existing row is reused as it stands.
template <class T>
T* Item(std::vector<T*>& items, size_t i, engine::GameObject* parent, const char* templateName) {
    while (items.size() <= i) {
        engine::GameObject* go = ResourcesManager::Instance()->GetObjInstance(templateName, parent);
        items.push_back(go->AddComponent<T>());
    }
    // A reused row may have been hidden by HideFrom after an earlier, shorter list.
    items[i]->gameObject()->SetActive(true);
    return items[i];
}
// Hides the rows left over from a longer list: with five rows and n = 3, rows 3 and 4 go dark. An
// n at or past the pool size does nothing.
template <class T>
void HideFrom(std::vector<T*>& items, size_t n) {
    for (size_t i = n; i < items.size(); ++i) items[i]->gameObject()->SetActive(false);
}
}  // namespace

void WorkerPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    dispatchView = bind.Object("Window/DispatchView");
    mgrView = bind.Object("Window/MgrView");
    dispatchContent = bind.Object("Window/DispatchView/Viewport/Content");
    mgrContent = bind.Object("Window/MgrView/Viewport/Content");
    emptyTip = bind.Object("Window/MgrView/Empty");
    helpNode = bind.Object("HelpNode");
    dispatchTab = bind.Get<engine::Image>("Window/DispatchTab");
    mgrTab = bind.Get<engine::Image>("Window/MgrTab");
    OnClick(bind.Get<engine::Button>("Window/DispatchTab"), [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        DispatchBtnClick();
    });
    OnClick(bind.Get<engine::Button>("Window/MgrTab"), [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        MgrBtnClick();
        // The guide step is read when the delay ends, not at the press, and by then MgrBtnClick
        // has filled the tab.
        Invoke("GuideCheck", 0.2f, [] {
            if (GameRoot::Instance()->localData().guideStep == 41) GuideMgr::Instance()->GuideStep42();
        });
    });
    OnClick(bind.Get<engine::Button>("Window/HelpBtn"), [this] { helpNode->SetActive(true); });
    OnClick(bind.Get<engine::Button>("HelpNode/CloseBtn"), [this] { helpNode->SetActive(false); });
    OnClick(bind.Get<engine::Button>("Window/CloseBtn"), [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        UIManager::Instance()->CloseUI(this);
    });
}

void WorkerPanel::OnEnter() {
    UIBase::OnEnter();
    DispatchBtnClick();
    Invoke("GuideCheck", 0.1f, [] {
        if (GameRoot::Instance()->localData().guideStep == 38) GuideMgr::Instance()->GuideStep39();
    });
}

bool WorkerPanel::OnBack() {
    UIManager::Instance()->CloseUI(this);
    return true;
}

void WorkerPanel::Highlight(bool dispatch) {
    StaffViews::SetSprite(dispatchTab, dispatch ? "ui_tab_on" : "ui_tab_off");
    StaffViews::SetSprite(mgrTab, dispatch ? "ui_tab_off" : "ui_tab_on");
    dispatchView->SetActive(dispatch);
    mgrView->SetActive(!dispatch);
}

void WorkerPanel::DispatchBtnClick() {
    Highlight(true);
    WorkerMgr& mgr = *WorkerMgr::Instance();
    const auto& places = mgr.workerPlaceList;
    for (size_t i = 0; i < places.size(); ++i)
        Item(dispatchItems, i, dispatchContent, "worker_dispatch_item")->SetData(places[i]);
    HideFrom(dispatchItems, places.size());
}

// The sort must come before the read, since the rows follow the order of sortWorkerList. The tip
// for an empty roster depends on the ids alone.
void WorkerPanel::MgrBtnClick() {
    Highlight(false);
    WorkerMgr& mgr = *WorkerMgr::Instance();
    mgr.SortSaveList();
    const auto& ids = mgr.sortWorkerList;
    for (size_t i = 0; i < ids.size(); ++i)
        if (const WorkerSaveData* w = mgr.GetSaveData(ids[i]))
            Item(controlItems, i, mgrContent, "worker_control_item")->SetData(*w);
    HideFrom(controlItems, ids.size());
    emptyTip->SetActive(ids.empty());
}

std::vector<std::string> WorkerPanel::SampleNames() const {
    return {"", "Manage"};
}

// Writes sample staff straight into the live save data, replacing records with the same ids and
// leaving the others there. An unknown name returns before anything is changed.
bool WorkerPanel::ShowSample(const std::string& name) {
    if (name != "" && name != "Manage") return false;
    WorkerMgr& mgr = *WorkerMgr::Instance();
    LocalData& r = GameRoot::Instance()->localData();
    struct Sample {
        int32_t id, level, star, place;
    };
    // A few staff of every rank, two of them at work.
    for (const Sample& s : {Sample{1008, 24, 2, 1}, Sample{1001, 12, 1, 7}, Sample{1005, 10, 0, 2},
                            Sample{6, 7, 0, 0}, Sample{1, 10, 0, 0}, Sample{3, 4, 0, 0}}) {
        // Sample and WorkerSaveData order their fields differently: {1008, 24, 2, 1} is level 24
        // with 2 stars at place 1, and is stored as id, star, level, place.
        r.workerList.insert_or_assign(s.id, WorkerSaveData{s.id, s.star, s.level, s.place});
    }
    r.gameToolsData[WorkerMgr::kExpBookToolId].num = 35;
    // The roster was changed without going through WorkerMgr, so its place list is refreshed
    // before a tab reads it.
    mgr.RefreshWorkPlaceList();
    if (name == "Manage")
        MgrBtnClick();
    else
        DispatchBtnClick();
    return true;
}
