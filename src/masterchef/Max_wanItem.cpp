/*
 * Shows one bowl and passes its button presses on. Bind must run before SetData and SetChosen,
 * which use the widgets it finds. A press changes nothing here: it only calls the matching
 * callback, and a new dish or count appears with the next SetData. The chosen marker is separate
 * and is left alone by SetData.
 */
#include "masterchef/Max_wanItem.h"

#include "core/GameRoot.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "masterchef/MaxOrderMgr.h"

void Max_wanItem::Bind() {
    engine::TemplateBinder bind(gameObject());
    selectBtn = bind.Get<engine::Button>("selectBtn");
    chooseNode = bind.Object("chooseNode");
    emptyNode = bind.Object("selectBtn/emptyNode");
    foodImg = bind.Get<engine::Image>("selectBtn/foodImg");
    lineText = bind.Get<engine::Text>("lineText");
    nameText = bind.Get<engine::Text>("nameText");
    numText = bind.Get<engine::Text>("numText");
    addBtn = bind.Get<engine::Button>("addBtn");
    reduceBtn = bind.Get<engine::Button>("reduceBtn");
    maxBtn = bind.Get<engine::Button>("maxBtn");
    engine::Handle<Max_wanItem> self(this);
    // Takes a pointer to the callback member, not its value, so the function is looked up at each
    // press; callbacks may be set after Bind, and an unset one is ignored.
    auto hook = [self](engine::Button* b, std::function<void()> Max_wanItem::*fn) {
        b->onClick.AddListener([self, fn] {
            if (self && (self.get()->*fn)) (self.get()->*fn)();
        });
    };
    hook(selectBtn, &Max_wanItem::onSelect);
    hook(addBtn, &Max_wanItem::onAdd);
    hook(reduceBtn, &Max_wanItem::onReduce);
    hook(maxBtn, &Max_wanItem::onMax);
}

void Max_wanItem::SetData(const MaxOrderBowl& bowl) {
    flowId = bowl.flowId;
    num = bowl.num;
    const auto& foods = GameRoot::Instance()->foodBaseDic;
    auto it = bowl.Empty() ? foods.end() : foods.find(bowl.foodId);
    // An empty bowl and an unknown dish id both give a default record with id 0, so both are drawn
    // as empty.
    foodData = it == foods.end() ? FoodUseData{} : it->second;
    lineText->SetText("生产线" + std::to_string(flowId));
    const bool empty = foodData.id == 0;
    emptyNode->SetActive(empty);
    foodImg->gameObject()->SetActive(!empty);
    if (!empty) foodImg->SetSprite(foodData.resName);
    nameText->SetText(empty ? "" : foodData.name);
    numText->SetText(std::to_string(num));
    for (engine::Button* b : {addBtn, reduceBtn, maxBtn}) b->SetInteractable(!empty);
}

void Max_wanItem::SetChosen(bool chosen) {
    chooseNode->SetActive(chosen);
}
