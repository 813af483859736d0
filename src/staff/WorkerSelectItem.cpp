/*
 * Fills one entry of the worker selection list and passes its click back to the panel. SetData
 * finds the parts if needed, takes level and workplace from the WorkerMgr roster, and hides the
 * entry when the open tab's benefit kind does not count at the place. A click hands the worker's
 * id to the panel's Choose.
 */
#include "staff/WorkerSelectItem.h"

#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "staff/StaffViews.h"
#include "staff/WorkerMgr.h"
#include "staff/WorkerSelectPanel.h"

void WorkerSelectItem::Bind() {
    // A second pass would add a second click listener, and one press would then choose twice.
    if (bound_) return;
    bound_ = true;
    engine::TemplateBinder bind(gameObject());
    head = bind.Object("Head");
    nameText = bind.Get<engine::Text>("Name");
    levelText = bind.Get<engine::Text>("Level");
    benefitText = bind.Get<engine::Text>("Benefit");
    benefitImg = bind.Get<engine::Image>("BenefitIc");
    badge = bind.Object("Badge");
    badgeText = bind.Get<engine::Text>("Badge/Text");
    engine::Handle<WorkerSelectItem> self(this);
    bind.Get<engine::Button>("SelectBtn")->onClick.AddListener([self] {
        if (WorkerSelectItem* item = self.get()) item->BtnClick();
    });
}

void WorkerSelectItem::SetData(const WorkerUseData& data, WorkerSelectPanel* panel, int32_t place) {
    Bind();
    useData = data;
    selectPanel = panel;
    placeId = place;
    WorkerMgr& mgr = *WorkerMgr::Instance();
    StaffViews::SetHead(head, data);
    nameText->SetText(data.name);
    const WorkerSaveData* w = mgr.GetSaveData(data.id);
    levelText->SetText(NumberUtil::Level(w ? w->level : 0));
    StaffViews::SetSprite(benefitImg, "benefit" + std::to_string(data.benefitType));
    benefitText->SetText(WorkerMgr::BenefitText(data.benefitType, mgr.GetBenefitNumById(data.id)));
    // The badge needs a place that is in the open list: an idle worker (place id 0) or one whose
    // place is not listed shows none.
    const WorkPlace* at = nullptr;
    if (w && w->wokerPlaceId != 0)
        for (const WorkPlace& p : mgr.workerPlaceList)
            if (p.id == w->wokerPlaceId) at = &p;
    badge->SetActive(at != nullptr);
    if (at) badgeText->SetText(at->name.str());
    gameObject()->SetActive(mgr.CheckBenefitType(place, panel->benefitType));
}

void WorkerSelectItem::BtnClick() {
    if (selectPanel) selectPanel->Choose(useData.id);
}
