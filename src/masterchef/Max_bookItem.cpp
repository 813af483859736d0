/*
 * Draws one full handbook dish and handles its collect button. SetData turns the dish's state into
 * the cover, the name, the ingredient slots and the button's look; GetBtnClick asks MaxOrderMgr to
 * collect, then redraws through SetData and notifies the owner. The state is read afresh on each
 * SetData and never cached here, so a change made elsewhere shows only after another call. Bind
 * must come before both.
 */
#include "masterchef/Max_bookItem.h"

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "core/Notices.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "masterchef/MaxOrderMgr.h"
#include "masterchef/MaxOrderStyle.h"
#include "orders/OrderMgr.h"
#include "services/AudioMgr.h"
#include "ui/TipsPanel.h"

void Max_bookItem::Bind() {
    engine::TemplateBinder bind(gameObject());
    pic = bind.Get<engine::Image>("pic");
    lockCover = bind.Object("lockCover");
    nameText = bind.Get<engine::Text>("nameText");
    // Slots are found by number, Ing0 to Ing2, so the template's child names must match the
    // array's size.
    for (size_t i = 0; i < ingredients.size(); ++i) {
        const std::string base = "Ing" + std::to_string(i);
        ingredients[i] = {bind.Object(base), bind.Get<engine::Image>(base + "/img"),
                          bind.Object(base + "/lock"), bind.Get<engine::Text>(base + "/name")};
    }
    rewardIcon = bind.Get<engine::Image>("rewardIcon");
    rewardText = bind.Get<engine::Text>("rewardText");
    getBtn = bind.Get<engine::Button>("getBtn");
    getBtnImg = bind.Get<engine::Image>("getBtn");
    getBtnText = bind.Get<engine::Text>("getBtn/Text");
    engine::Handle<Max_bookItem> self(this);
    getBtn->onClick.AddListener([self] {
        if (self) self->GetBtnClick();
    });
}

void Max_bookItem::SetData(int32_t id) {
    maxFoodId = id;
    const AdvFoodUseData* dish = OrderMgr::Instance()->GetMaxFood(id);
    if (!dish) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    const int32_t state = MaxOrderMgr::DishState(id);
    pic->SetSprite(dish->resName);
    lockCover->SetActive(state == 0);
    nameText->SetText(state == 0 ? "" : dish->name);
    const auto& foods = GameRoot::Instance()->foodBaseDic;
    for (size_t i = 0; i < ingredients.size(); ++i) {
        Ingredient& ing = ingredients[i];
        // A dish with two ingredients fills slots 0 and 1 and hides slot 2; members past the third
        // are not drawn.
        const bool has = i < dish->members.size();
        ing.node->SetActive(has);
        if (!has) continue;
        auto f = foods.find(dish->members[i]);
        ing.img->gameObject()->SetActive(state != 0 && f != foods.end());
        ing.lock->SetActive(state == 0);
        if (f != foods.end()) ing.img->SetSprite(f->second.resName);
        // The placeholder covers two cases: a dish not made yet, and an ingredient id the food
        // table lacks.
        ing.name->SetText(state == 0 || f == foods.end() ? "？？？" : f->second.name);
    }
    // A dish without rewards gets a default pair, because front() on an empty vector is undefined.
    const MaxOrderStyle::RewardLook look =
        MaxOrderStyle::LookOf(dish->rewardList.empty() ? KeyValue{} : dish->rewardList.front());
    rewardIcon->SetSprite(look.sprite);
    rewardText->SetText(look.amount);
    // State 0 gives a grey button with the collect caption, 1 a green one, 2 a grey one with the
    // collected caption. Only the picture changes: the button still takes clicks, and GetBtnClick
    // answers the refused ones with a tip.
    getBtnText->SetText(state == 2 ? "已领取" : "领取");
    getBtnImg->SetSprite(state == 1 ? MaxOrderStyle::kBtnOn : MaxOrderStyle::kBtnOff);
}

void Max_bookItem::GetBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    RewardGrant paid;
    switch (MaxOrderMgr::Instance()->CollectDish(maxFoodId, &paid)) {
        case MaxOrderMgr::Collect::Already:
            TipsPanel::Show("请勿重复领取");
            return;
        case MaxOrderMgr::Collect::Locked:
            TipsPanel::Show("还未解锁");
            return;
        case MaxOrderMgr::Collect::Ok:
            break;
    }
    if (paid) Notices::Get().reward(paid, {});
    // Redrawn before the owner is told, so the entry already shows its new state when the callback
    // runs.
    SetData(maxFoodId);
    if (onCollected) onCollected();
}
