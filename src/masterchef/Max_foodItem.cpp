/*
 * Shows one warehouse dish as a choice and forwards its click to whoever set onChoose. Bind has to
 * run before SetData, which may then be called again to reuse the entry for another dish.
 */
#include "masterchef/Max_foodItem.h"

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void Max_foodItem::Bind() {
    engine::TemplateBinder bind(gameObject());
    foodImg = bind.Get<engine::Image>("foodImg");
    numText = bind.Get<engine::Text>("numText");
    nameText = bind.Get<engine::Text>("nameText");
    engine::Handle<Max_foodItem> self(this);
    gameObject()->GetComponent<engine::Button>()->onClick.AddListener([self] {
        // onChoose may be unset, and calling an empty std::function throws.
        if (self && self->onChoose) self->onChoose();
    });
}

void Max_foodItem::SetData(int32_t id, int32_t count) {
    const auto& foods = GameRoot::Instance()->foodBaseDic;
    auto it = foods.find(id);
    foodId = id;
    // A count of 0 or an unknown id hides the entry, though foodId is already updated.
    const bool shown = count > 0 && it != foods.end();
    gameObject()->SetActive(shown);
    if (!shown) return;
    foodImg->SetSprite(it->second.resName);
    numText->SetText(NumberUtil::Times(count));
    nameText->SetText(it->second.name);
}
