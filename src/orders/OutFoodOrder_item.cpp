/*
 * Draws one dish of the takeaway order as the amount held against the amount needed. Bind must run
 * before Refresh, which reads the warehouse but does not change it.
 */
#include "orders/OutFoodOrder_item.h"

#include "core/GameRoot.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace {
const engine::Color kShortColor{1, 0x8a / 255.0f, 0x7a / 255.0f, 1};
}

void OutFoodOrder_item::Bind() {
    engine::TemplateBinder bind(gameObject());
    foodIc = bind.Get<engine::Image>("IcBg/foodIc");
    nameText = bind.Get<engine::Text>("nameText");
    proText = bind.Get<engine::Text>("Bar/proText");
    proImg = bind.Get<engine::Image>("Bar/proImg");
    overObj = bind.Object("overObj");
    noOverObj = bind.Object("noOverObj");
}

void OutFoodOrder_item::Refresh(const KeyValue& p) {
    const auto& foods = GameRoot::Instance()->foodBaseDic;
    auto food = foods.find(p.key);
    // An id absent from the food table leaves the icon and name as they were.
    if (food != foods.end()) {
        foodIc->SetSprite(food->second.resName);
        nameText->SetText(food->second.name);
    }
    const auto& w = GameRoot::Instance()->localData().wareHouseData;
    auto have = w.find(p.key);
    // A dish without a warehouse entry, or with a negative count, counts as zero.
    const int32_t held = have == w.end() ? 0 : std::max(0, have->second);
    proText->SetText(std::to_string(held) + "/" + std::to_string(p.value));
    const bool covered = held >= p.value;
    // A covered dish fills the bar, so 7 held of 5 stays at 1, while 2 of 5 gives 0.4. A need of
    // zero never reaches the division.
    proImg->SetFillAmount(covered || p.value <= 0 ? 1.0f : static_cast<float>(held) / static_cast<float>(p.value));
    proText->SetColor(covered ? engine::Color::white() : kShortColor);
    overObj->SetActive(covered);
    noOverObj->SetActive(!covered);
}
