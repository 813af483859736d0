/*
 * Draws one compact handbook entry and pays out its reward box. SetData picks what to show from
 * the dish table and the dish's state; a box click collects through MaxOrderMgr, shows the reward,
 * redraws and tells the owner. Bind has to run first, as the widget pointers start out null.
 */
#include "masterchef/MaxOrder_handbookItem.h"

#include "core/Notices.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "masterchef/MaxOrderMgr.h"
#include "orders/OrderMgr.h"
#include "services/AudioMgr.h"

void MaxOrder_handbookItem::Bind() {
    engine::TemplateBinder bind(gameObject());
    pic = bind.Get<engine::Image>("pic");
    lockCover = bind.Object("lockCover");
    nameText = bind.Get<engine::Text>("nameText");
    rewardBox = bind.Object("rewardBox");
    engine::Handle<MaxOrder_handbookItem> self(this);
    bind.Get<engine::Button>("rewardBox")->onClick.AddListener([self] {
        if (self) self->RewardBoxClick();
    });
}

void MaxOrder_handbookItem::SetData(int32_t id, bool withReward) {
    maxFoodId = id;
    showReward = withReward;
    const AdvFoodUseData* dish = OrderMgr::Instance()->GetMaxFood(id);
    // An id with no dish hides the entry, and the widgets keep their old contents.
    gameObject()->SetActive(dish != nullptr);
    if (!dish) return;
    const int32_t state = MaxOrderMgr::DishState(id);
    pic->SetSprite(dish->resName);
    lockCover->SetActive(state <= 0);
    nameText->SetText(state <= 0 ? "" : dish->name);
    // Needs both the caller's flag and state 1: at 0 nothing is earned yet, at 2 it is already
    // taken.
    rewardBox->SetActive(withReward && state == 1);
}

void MaxOrder_handbookItem::RewardBoxClick() {
    RewardGrant paid;
    if (MaxOrderMgr::Instance()->CollectDishBox(maxFoodId, &paid) != MaxOrderMgr::Collect::Ok) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (paid) Notices::Get().reward(paid, {});
    // Passing false drops the box at once, whatever the state says.
    SetData(maxFoodId, false);
    if (onCollected) onCollected();
}
