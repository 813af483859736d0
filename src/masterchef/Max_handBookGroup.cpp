/*
 * Lays out one handbook group in one of three forms, chosen by its id, and pays the group reward.
 * SetData is the single redraw path: it fills the child entries, the legendary part, the height
 * and the button, and runs again after each collection, whether of one dish or of the whole group.
 * Child entries report through a shared callback, which redraws the group and passes the news on
 * through onCollected. Bind must come first, since it creates the child components SetData writes
 * to.
 */
#include "masterchef/Max_handBookGroup.h"

#include "core/GameRoot.h"
#include "core/Rewards.h"
#include "core/Notices.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "masterchef/MaxOrderMgr.h"
#include "masterchef/MaxOrderStyle.h"
#include "masterchef/MaxOrder_handbookItem.h"
#include "masterchef/Max_bookItem.h"
#include "orders/OrderMgr.h"
#include "services/AudioMgr.h"
#include "ui/TipsPanel.h"

namespace {
// 0.549 of 255 is 140, a mid grey for a legendary dish that is not made yet.
const engine::Color kDimmed{0.549f, 0.549f, 0.549f, 1};
const engine::Color kFull{1, 1, 1, 1};
}  // namespace

void Max_handBookGroup::Bind() {
    engine::TemplateBinder bind(gameObject());
    title = bind.Get<engine::Text>("title");
    tipsText = bind.Get<engine::Text>("tipsText");
    getBtn = bind.Get<engine::Button>("getBtn");
    getBtnImg = bind.Get<engine::Image>("getBtn");
    getBtnText = bind.Get<engine::Text>("getBtn/Text");
    smallRow = bind.Object("smallRow");
    bookGrid = bind.Object("bookGrid");
    legendNode = bind.Object("legendNode");
    engine::Handle<Max_handBookGroup> self(this);
    // Shared by the full and the small entries. It redraws from the stored groupId, so the group
    // button is worked out again after a single dish was collected, before the owner hears of it.
    auto changed = [self] {
        if (!self) return;
        self->SetData(self->groupId);
        if (self->onCollected) self->onCollected();
    };
    for (int i = 0; i < kPlaces; ++i) {
        const size_t s = static_cast<size_t>(i);
        // The component is added in code, so it is bound right away; its widget pointers are null
        // until then.
        books[s] = bind.Object("bookGrid/Book" + std::to_string(i))->AddComponent<Max_bookItem>();
        books[s]->Bind();
        books[s]->onCollected = changed;
        smalls[s] = bind.Object("smallRow/Small" + std::to_string(i))->AddComponent<MaxOrder_handbookItem>();
        smalls[s]->Bind();
        smalls[s]->onCollected = changed;
    }
    legendDish = bind.Get<engine::Image>("legendNode/dishImg");
    legendDishName = bind.Get<engine::Text>("legendNode/dishName");
    for (size_t i = 0; i < 2; ++i) {
        staffImgs[i] = bind.Get<engine::Image>("legendNode/staff" + std::to_string(i));
        staffNames[i] = bind.Get<engine::Text>("legendNode/staff" + std::to_string(i) + "Name");
    }
    getBtn->onClick.AddListener([self] {
        if (self) self->GetBtnClick();
    });
}

void Max_handBookGroup::SetData(int32_t id) {
    groupId = id;
    const AdvFoodGroupData* group = OrderMgr::Instance()->GetAdvFoodGroup(id);
    gameObject()->SetActive(group != nullptr);
    if (!group) return;
    title->SetText(group->name);
    const bool legend = id == MaxOrderMgr::kLegendGroup;
    const bool dark = id == MaxOrderMgr::kFallbackGroup;
    tipsText->SetText(group->tips);
    smallRow->SetActive(!legend);
    bookGrid->SetActive(!legend && !dark);
    legendNode->SetActive(legend);
    for (size_t i = 0; i < kPlaces; ++i) {
        // Places beyond the group's dishes get id 0, and an entry whose id has no dish hides
        // itself. With three members, place 3 gets 0. Both rows are filled in each form; the
        // visibility set above decides which is seen.
        const int32_t member = i < group->members.size() ? group->members[i] : 0;
        books[i]->SetData(member);
        smalls[i]->SetData(member, dark);
    }
    if (legend && !group->members.empty()) {
        const AdvFoodUseData* dish = OrderMgr::Instance()->GetMaxFood(group->members.front());
        // A missing dish counts as not made, so the colours below fall to the dimmed ones.
        const int32_t state = dish ? MaxOrderMgr::DishState(dish->id) : 0;
        if (dish) {
            legendDish->SetSprite(dish->resName);
            legendDishName->SetText(dish->name);
        }
        legendDish->SetColor(state >= 1 ? kFull : kDimmed);
        legendDishName->SetColor(state >= 1 ? engine::Color{0x7a / 255.0f, 0x54 / 255.0f, 0x36 / 255.0f, 1}
                                            : kDimmed);
        const auto& staff = GameRoot::Instance()->staffDicData;
        for (size_t i = 0; i < 2; ++i) {
            const bool has = dish && i < dish->rewardList.size();
            staffImgs[i]->gameObject()->SetActive(has);
            staffNames[i]->gameObject()->SetActive(has);
            if (!has) continue;
            // In this group the value of a reward pair is a staff id, not an amount; it names both
            // the portrait sprite and the row in the staff table.
            const int32_t staffId = dish->rewardList[i].value;
            staffImgs[i]->SetSprite(std::to_string(staffId) + "_half");
            auto it = staff.find(staffId);
            staffNames[i]->SetText(it == staff.end() ? "" : it->second.name.str());
        }
    }
    engine::RectTransform* rt = gameObject()->transform();
    // Only the height depends on the form: 350 for the legendary group, 270 for the small entries,
    // 730 for the full ones. The width stays as it was.
    rt->SetSizeDelta({rt->sizeDelta().x, legend ? kLegendHeight : dark ? kSmallHeight : kFullHeight});

    // Not collectable gives a grey button with the collect caption; collectable and not yet taken,
    // a green one. Once taken, the caption changes and the button turns grey, except in the
    // legendary group, which keeps the green picture.
    const bool can = MaxOrderMgr::Instance()->GroupCollectable(id);
    const bool collected = MaxOrderMgr::GroupState(id) != 0;
    getBtnText->SetText(can && collected ? "已领取" : "领取");
    const bool on = can && (!collected || legend);
    getBtnImg->SetSprite(on ? MaxOrderStyle::kBtnOn : MaxOrderStyle::kBtnOff);
}

void Max_handBookGroup::GetBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    std::vector<RewardGrant> paid;
    switch (MaxOrderMgr::Instance()->CollectGroup(groupId, &paid)) {
        case MaxOrderMgr::Collect::Locked:
            TipsPanel::Show("条件不满足");
            return;
        case MaxOrderMgr::Collect::Already:
            TipsPanel::Show("请勿重复领取");
            return;
        case MaxOrderMgr::Collect::Ok:
            break;
    }
    // The group and its owner are brought up to date before the first dialog opens, so what lies
    // behind it already shows the collection.
    SetData(groupId);
    if (onCollected) onCollected();
    ShowRewards(paid, 0);
}

// One reward dialog after the other: the second staff member shows when the first is dismissed.
void Max_handBookGroup::ShowRewards(const std::vector<RewardGrant>& paid, size_t from) {
    if (from >= paid.size()) return;
    const RewardGrant& g = paid[from];
    // An empty grant is stepped over, as otherwise the chain would wait on a dialog with nothing
    // to show.
    if (!g) return ShowRewards(paid, from + 1);
    engine::Handle<Max_handBookGroup> self(this);
    // The list is captured by value because the caller's vector is gone by the time the dialog is
    // dismissed. With two grants the calls run from 0 to 1 to 2, where the size check ends the
    // chain.
    Notices::Get().reward(g, [self, paid, from] {
        if (self) self->ShowRewards(paid, from + 1);
    });
}
