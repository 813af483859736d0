/*
 * Builds the staff and dish entries once in Awake and refills them from the tables and the save on
 * each OnEnter. The entries order themselves while being filled: SetData moves unlocked dishes to
 * the front and staff not owned to the end. The two tabs merely switch which of the finished lists
 * is visible.
 */
#include "staff/HandBookPanel.h"

#include "core/GameRoot.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/GameControl.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "staff/BookItemObj.h"
#include "staff/HandBook_workerItem.h"
#include "staff/StaffViews.h"
#include "staff/WorkerMgr.h"
#include "ui/UIManager.h"

void HandBookPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    workerView = bind.Object("Window/WorkerView");
    foodView = bind.Object("Window/FoodView");
    workerContent = bind.Object("Window/WorkerView/Viewport/Content");
    foodContent = bind.Object("Window/FoodView/Viewport/Content");
    workerTab = bind.Get<engine::Image>("Window/WorkerTab");
    foodTab = bind.Get<engine::Image>("Window/FoodTab");
    OnClick(bind.Get<engine::Button>("Window/WorkerTab"), [this] { WorkerBtnClick(); });
    OnClick(bind.Get<engine::Button>("Window/FoodTab"), [this] { FoodBtnClick(); });
    OnClick(bind.Get<engine::Button>("Window/CloseBtn"), [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        UIManager::Instance()->CloseUI(this);
    });
    GameRoot& root = *GameRoot::Instance();
    ResourcesManager& res = *ResourcesManager::Instance();
    // One entry is made per table row, so OnEnter can pair entries with rows without creating
    // more.
    for (size_t i = 0; i < root.ExcelData().staffBaseDatas.size(); ++i)
        workerItems.push_back(
            res.GetObjInstance("handBook_worker", workerContent)->AddComponent<HandBook_workerItem>());
    for (size_t i = 0; i < root.ExcelData().foodBaseDatas.size(); ++i)
        foodItems.push_back(res.GetObjInstance("bookItem", foodContent)->AddComponent<BookItemObj>());
}

void HandBookPanel::OnEnter() {
    UIBase::OnEnter();
    // Dishes go by index, whatever their place on screen. Since an unlocked dish jumps to the
    // front, the last unlocked row ends up first.
    const Data& d = GameRoot::Instance()->ExcelData();
    for (size_t i = 0; i < foodItems.size() && i < d.foodBaseDatas.size(); ++i)
        foodItems[i]->SetData(d.foodBaseDatas[i]);
    // The entries in their current display order take the staff rows in table order; the not-owned
    // ones then move to the end, so owned staff come first.
    std::vector<HandBook_workerItem*> shown;
    // The children are copied into a list first because SetData may move an entry to the end,
    // which would shift the indices of a loop running over them. With rows 1, 2, 3 and only 2
    // owned, the display becomes 2, 1, 3, and opening the panel again gives the same order.
    for (int i = 0; i < workerContent->childCount(); ++i)
        if (auto* item = workerContent->GetChild(i)->GetComponent<HandBook_workerItem>())
            shown.push_back(item);
    for (size_t i = 0; i < shown.size() && i < d.staffBaseDatas.size(); ++i)
        shown[i]->SetData(d.staffBaseDatas[i].id);
    ShowTab(true);
}

void HandBookPanel::OnExit() {
    // Gifts may have been taken here, so the red dot is checked again on leaving, provided the
    // game control still exists.
    if (GameControl::Exists()) GameControl::Instance()->CheckHandBookRedHot();
    UIBase::OnExit();
}

bool HandBookPanel::OnBack() {
    UIManager::Instance()->CloseUI(this);
    return true;
}

// Sets both tab sprites and both views together, so exactly one list is active.
void HandBookPanel::ShowTab(bool workers) {
    StaffViews::SetSprite(workerTab, workers ? "ui_tab_on" : "ui_tab_off");
    StaffViews::SetSprite(foodTab, workers ? "ui_tab_off" : "ui_tab_on");
    workerView->SetActive(workers);
    foodView->SetActive(!workers);
}

void HandBookPanel::WorkerBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    ShowTab(true);
}

void HandBookPanel::FoodBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    ShowTab(false);
}

std::vector<std::string> HandBookPanel::SampleNames() const {
    return {"", "Food"};
}

// Writes the sample state into the live save data and preferences, then runs OnEnter to draw it.
// Staff 6 and 2 have their gift flag set and so show no box, and level 3 on the first line
// uncovers its dishes with an unlock level of 3 or less.
bool HandBookPanel::ShowSample(const std::string& name) {
    if (name != "" && name != "Food") return false;
    LocalData& r = GameRoot::Instance()->localData();
    for (int32_t id : {1005, 1008, 6, 1001, 2})
        r.workerList.insert_or_assign(id, WorkerSaveData{id, 0, 1, 0});
    engine::PlayerPrefs::SetInt(HandBook_workerItem::GiftKey(6), 1);
    engine::PlayerPrefs::SetInt(HandBook_workerItem::GiftKey(2), 1);
    r.creatingStateList[0].level = 3;
    OnEnter();
    if (name == "Food") ShowTab(false);
    return true;
}
