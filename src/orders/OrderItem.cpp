/*
 * Fills and drives one row of the order panel. SetData takes a slot's order and shows its dishes,
 * the warehouse's progress towards them and the price, and picks which button is visible. A tap
 * ends in GetBtnClick, which asks OrderMgr whether the slot is covered: if not, it hands the index
 * to onGo; if so, it slides the row out and then calls onCompleted. Bind must run before SetData,
 * and the index must be set first, since OrderMgr is asked by that index and not by the one in the
 * order data.
 */
#include "orders/OrderItem.h"

#include <algorithm>

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "orders/OrderMgr.h"

namespace {
constexpr float kSlideX = -600, kSlideSeconds = 0.1f;
}

void OrderItem::Bind() {
    engine::TemplateBinder bind(gameObject());
    moveNode = bind.Rect("moveNode");
    itemShowContant = bind.Object("moveNode/itemShowContant");
    progressText = bind.Get<engine::Text>("moveNode/progressText");
    overBtn = bind.Get<engine::Button>("moveNode/overBtn");
    goBtn = bind.Get<engine::Button>("moveNode/goBtn");
    getBtn = bind.Get<engine::Button>("moveNode/getBtn");
    orderPrice = bind.Get<engine::Text>("moveNode/getBtn/orderPrice");
    goBtn_orderPrice = bind.Get<engine::Text>("moveNode/goBtn/goBtn_orderPrice");
    getBtn_orderPrice = bind.Get<engine::Text>("moveNode/overBtn/getBtn_orderPrice");
    // The handle lets the listener find out that the row is gone; a captured raw pointer could
    // outlive it.
    engine::Handle<OrderItem> self(this);
    for (engine::Button* b : {overBtn, goBtn, getBtn})
        b->onClick.AddListener([self] {
            if (self) self->GetBtnClick();
        });
}

void OrderItem::SetData(const OrderData& d) {
    // The totals restart here because the loop below adds to them; without this a refreshed row
    // would count its dishes twice.
    totlaNum = 0;
    realNum = 0;
    // A done slot hides the row and leaves before the copy, so the data field still holds the
    // previous order.
    if (d.id == 0) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    data = d;
    OrderMgr* mgr = OrderMgr::Instance();
    const bool canComplete = mgr->CheckSingleOrderOver(index);
    overBtn->gameObject()->SetActive(canComplete);
    goBtn->gameObject()->SetActive(!canComplete);
    getBtn->gameObject()->SetActive(false);
    // Rows that can be completed move to the top of the list as they are filled.
    if (canComplete) gameObject()->SetAsFirstSibling();
    const std::string price = NumberUtil::Times(data.benifit);
    orderPrice->SetText(price);
    goBtn_orderPrice->SetText(price);
    getBtn_orderPrice->SetText(price);
    const LocalData& r = GameRoot::Instance()->localData();
    const auto& foods = GameRoot::Instance()->foodBaseDic;
    for (int c = 0; c < itemShowContant->childCount(); ++c) {
        engine::GameObject* place = itemShowContant->GetChild(c);
        if (static_cast<size_t>(c) >= data.aimNum.size()) {
            place->SetActive(false);
            continue;
        }
        place->SetActive(true);
        const KeyValue& p = data.aimNum[static_cast<size_t>(c)];
        engine::TemplateBinder bind(place);
        auto food = foods.find(p.key);
        if (food != foods.end())
            bind.Get<engine::Image>("orderImg")->SetSprite(food->second.resName);
        bind.Get<engine::Text>("num")->SetText(NumberUtil::Times(p.value));
        totlaNum += p.value;
        auto have = r.wareHouseData.find(p.key);
        // Stock counts up to what the order asks, so a surplus of one dish cannot stand in for
        // another: asked 5 and 3 with 9 and 1 in stock gives 5 + 1, shown as 6/8. std::clamp needs
        // a count of at least 0, which holds because the table parser drops pairs that are not
        // positive.
        if (have != r.wareHouseData.end()) realNum += std::clamp(have->second, 0, p.value);
    }
    progressText->SetText("进度:" + std::to_string(realNum) + "/" + std::to_string(totlaNum));
}

void OrderItem::GetBtnClick() {
    if (sliding_) return;  // the reward of a sliding row is booked when the slide ends
    OrderMgr* mgr = OrderMgr::Instance();
    if (!mgr->CheckSingleOrderOver(index)) {
        if (onGo) onGo(index);
        return;
    }
    sliding_ = true;
    engine::Handle<OrderItem> self(this);
    engine::tween::AnchorMoveX(moveNode, kSlideX, kSlideSeconds)->OnComplete([self] {
        if (!self) return;
        // The flag, position and visibility are reset before the callback, so the owner may refill
        // this same row from inside onCompleted.
        self->sliding_ = false;
        self->moveNode->SetAnchoredPosition({0, 0});
        self->gameObject()->SetActive(false);
        if (self->onCompleted) self->onCompleted(self->index);
    });
}
