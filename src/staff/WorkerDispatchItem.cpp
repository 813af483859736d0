/*
 * Fills one dispatch row from a work place and opens the worker picker when its seat is tapped.
 * SetData asks WorkerMgr who sits at the place, then shows either that worker's head and benefit
 * or the empty seat. The place is kept as a copy, so SelectBtnClick can hand its id to the picker
 * later.
 */
#include "staff/WorkerDispatchItem.h"

#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AudioMgr.h"
#include "staff/StaffViews.h"
#include "staff/WorkerMgr.h"
#include "staff/WorkerSelectPanel.h"
#include "ui/UIManager.h"

void WorkerDispatchItem::Bind() {
    if (bound_) return;
    bound_ = true;
    engine::TemplateBinder bind(gameObject());
    nameText = bind.Get<engine::Text>("Name");
    descText = bind.Get<engine::Text>("Desc");
    benefitText = bind.Get<engine::Text>("Benefit");
    placeImg = bind.Get<engine::Image>("Place");
    head = bind.Object("SelectBtn/Head");
    empty = bind.Object("SelectBtn/Empty");
    engine::Handle<WorkerDispatchItem> self(this);
    bind.Get<engine::Button>("SelectBtn")->onClick.AddListener([self] {
        if (WorkerDispatchItem* item = self.get()) item->SelectBtnClick();
    });
}

void WorkerDispatchItem::SetData(const WorkPlace& workPlace) {
    Bind();
    placeData = workPlace;
    nameText->SetText(workPlace.name.str());
    descText->SetText(workPlace.desc.str());
    StaffViews::SetSprite(placeImg,
                          "place_" + std::to_string(workPlace.type) + "_" + std::to_string(workPlace.pos));
    WorkerMgr& mgr = *WorkerMgr::Instance();
    const Staff* worker = mgr.GetWorkerByPlace(workPlace.id);
    // Stays null for an empty seat and also for a worker without use data. Both cases are drawn as
    // empty, so head and empty are never shown together.
    const WorkerUseData* use = worker ? mgr.GetUseData(worker->id) : nullptr;
    head->SetActive(use != nullptr);
    empty->SetActive(use == nullptr);
    // "更换" offers to replace someone: an empty seat already says "派驻员工".
    if (engine::GameObject* change = gameObject()->Find("SelectBtn/Change")) change->SetActive(use != nullptr);
    if (use) {
        StaffViews::SetHead(head, *use);
        // GetBenefitByWorkerId counts the place, so a worker whose benefit type does not suit this
        // seat is shown with a benefit of 0.
        benefitText->SetText(use->name + " " +
                             WorkerMgr::BenefitText(use->benefitType, mgr.GetBenefitByWorkerId(use->id)));
    } else {
        benefitText->SetText("");
    }
}

void WorkerDispatchItem::SelectBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    UIManager& ui = *UIManager::Instance();
    // SetData on the row must have run first, since the picker is told the place through
    // placeData.id.
    if (auto* select = ui.OpenUI<WorkerSelectPanel>("", ui.popTrans)) select->SetData(placeData.id, 1);
}
