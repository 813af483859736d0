/*
 * Shows one daily task and runs its single button, which either sends the player to the task or
 * claims the reward. SetData copies the task and picks one of three looks: claimed, under way or
 * claimable. A press follows the same split, and a claim goes through GameTaskMgr before the row
 * changes and onClaimed is called.
 */
#include "tasks/DailyTaskItem.h"

#include <algorithm>
#include <string>

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/ResourcesManager.h"
#include "tasks/GameTaskMgr.h"

// Progress may run past the target, so the share is clamped: 3 of 4 gives 0.75, 7 of 5 gives 1.
float DailyTaskItem::BarFill(int32_t pro, int32_t aim) {
    if (aim <= 0) return 0.0f;
    return std::clamp(static_cast<float>(pro) / static_cast<float>(aim), 0.0f, 1.0f);
}

void DailyTaskItem::Awake() {
    Bind();
}

void DailyTaskItem::Bind() {
    // Rows are made under a hidden tab, where Awake waits for the first showing; SetData binds first.
    if (descText) return;
    engine::TemplateBinder bind(gameObject());
    descText = bind.Get<engine::Text>("DescText");
    rewardText = bind.Get<engine::Text>("RewardText");
    proBar = bind.Get<engine::Image>("ProBar/Fill");
    proText = bind.Get<engine::Text>("ProBar/Text");
    operateBtn = bind.Get<engine::Button>("OperateBtn");
    operateImg = bind.Get<engine::Image>("OperateBtn");
    operateText = bind.Get<engine::Text>("OperateBtn/Text");
    engine::Handle<DailyTaskItem> self(this);
    operateBtn->onClick.AddListener([self] {
        if (self) self->OperateBtnClick();
    });
}

void DailyTaskItem::SetData(const DailyTaskUseData& useData) {
    Bind();
    data = useData;
    descText->SetText(data.desc);
    rewardText->SetText(NumberUtil::Times(GameRoot::Instance()->GetSupplyByType(1, data.reward)));
    proText->SetText(std::to_string(data.pro) + "/" + std::to_string(data.aimNum));
    proBar->SetFillAmount(BarFill(data.pro, data.aimNum));
    if (data.state == 2) {
        ShowClaimed();
    } else if (!GameTaskMgr::IsClaimable(data)) {
        operateBtn->SetInteractable(true);
        ResourcesManager::Instance()->SetSprite(operateImg, "btn_quxiao");
        operateText->SetText("去完成");
    } else {
        operateBtn->SetInteractable(true);
        ResourcesManager::Instance()->SetSprite(operateImg, "btn_queding");
        operateText->SetText("领取");
        // Claimable rows move to the top of the list and ShowClaimed sends claimed ones to the
        // bottom; rows under way keep their position.
        transform()->SetAsFirstSibling();
    }
}

void DailyTaskItem::ShowClaimed() {
    operateBtn->SetInteractable(false);
    ResourcesManager::Instance()->SetSprite(operateImg, "btn_bukean");
    operateText->SetText("已完成");
    transform()->SetAsLastSibling();
}

void DailyTaskItem::OperateBtnClick() {
    if (data.state == 2) return;
    if (!GameTaskMgr::IsClaimable(data)) {
        if (onGo) onGo(*this);
        return;
    }
    // The manager checks the task again before paying; when it grants nothing, the row stays as it
    // was and onClaimed is not called.
    if (!GameTaskMgr::Instance()->OverSingleDailyTask(data.id)) return;
    // data is this row's own copy, so the claim made in the manager has to be repeated here, or a
    // second press would get past the first check.
    data.state = 2;
    ShowClaimed();
    if (onClaimed) onClaimed(*this);
}
