/*
 * Fills one handbook entry from a dish record and works out from the saved line levels whether the
 * cover stays on.
 */
#include "staff/BookItemObj.h"

#include "core/GameRoot.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "staff/StaffViews.h"

void BookItemObj::Bind() {
    if (bound_) return;
    bound_ = true;
    engine::TemplateBinder bind(gameObject());
    picImg = bind.Get<engine::Image>("Pic");
    nameText = bind.Get<engine::Text>("Name");
    lockCover = bind.Object("Lock");
}

bool BookItemObj::SetData(const Food& food) {
    Bind();
    foodData = food;
    StaffViews::SetSprite(picImg, food.sw_res.str());
    nameText->SetText(food.name.str());
    const auto& lines = GameRoot::Instance()->localData().creatingStateList;
    bool locked = false;
    // flow counts lines from 1, and 0 means no line is required. With flow 3 and unlock 5, entry 2
    // of the list is read and level 4 stays locked; a line outside the list counts as level 0.
    if (food.flow != 0) {
        const size_t line = static_cast<size_t>(food.flow - 1);
        const int32_t level = line < lines.size() ? lines[line].level : 0;
        locked = level < food.unlock;
    }
    lockCover->SetActive(locked);
    if (!locked) gameObject()->SetAsFirstSibling();
    return !locked;
}
