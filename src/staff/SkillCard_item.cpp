/*
 * Shows one tech card in the list, either locked or offered with its picture, name and bonus.
 * SetData works out the state from the save and the card table and keeps it in first_ and
 * offered_. BtnClick relies on those two to open the panel's pop-up or say what unlocks the card,
 * so the state is as fresh as the last SetData.
 */
#include "staff/SkillCard_item.h"

#include <algorithm>
#include <cstdio>

#include "core/GameRoot.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameControl.h"
#include "staff/SkillCardPanel.h"
#include "staff/StaffViews.h"
#include "ui/TipsPanel.h"

void SkillCard_item::Bind() {
    // SetData may bind before any other caller does; the flag keeps a later call from adding a
    // second click listener.
    if (bound_) return;
    bound_ = true;
    engine::TemplateBinder bind(gameObject());
    picImg = bind.Get<engine::Image>("Pic");
    benefitImg = bind.Get<engine::Image>("BenefitIc");
    nameText = bind.Get<engine::Text>("Name");
    valueText = bind.Get<engine::Text>("Value");
    lockNode = bind.Object("Lock");
    redDot = bind.Object("RedDot");
    activeMark = bind.Object("Active");
    engine::Handle<SkillCard_item> self(this);
    bind.Get<engine::Button>("")->onClick.AddListener([self] {
        if (SkillCard_item* item = self.get()) item->BtnClick();
    });
}

void SkillCard_item::SetData(const GameCards& card, int lastCardIndex) {
    Bind();
    cardData = card;
    GameRoot& root = *GameRoot::Instance();
    const auto& owned = root.localData().skillGetIdList;
    const auto& cards = root.ExcelData().gameCardsBaseDatas;
    auto isActive = [&owned](int32_t id) { return std::find(owned.begin(), owned.end(), id) != owned.end(); };
    // A negative index marks the head of the chain, which is offered on its own condition. Any
    // other card needs the one before it active: index 2 offers this card once cards[2] is in the
    // list. Its own condition is left to the pop-up.
    first_ = lastCardIndex < 0;
    if (first_)
        offered_ = GameControl::Instance()->CheckCondi(card);
    else
        offered_ =
            static_cast<size_t>(lastCardIndex) < cards.size() && isActive(cards[lastCardIndex].card_id);
    lockNode->SetActive(!offered_);
    picImg->gameObject()->SetActive(offered_);
    nameText->gameObject()->SetActive(offered_);
    valueText->gameObject()->SetActive(offered_);
    benefitImg->gameObject()->SetActive(offered_);
    // The mark and the dot exclude each other, and a locked card shows neither.
    const bool active = isActive(card.card_id);
    activeMark->SetActive(offered_ && active);
    redDot->SetActive(offered_ && !active);
    // A locked card keeps its old picture and texts, which are hidden by now.
    if (!offered_) return;
    StaffViews::SetSprite(picImg, card.res.str());
    nameText->SetText(card.name.str());
    StaffViews::SetSprite(benefitImg, "benefit" + std::to_string(card.reward));
    valueText->SetText(SkillCardPanel::CardValueText(card.reward, card.value));
}

void SkillCard_item::BtnClick() {
    if (!panel) return;
    if (offered_) {
        panel->ShowPopNode(cardData);
        return;
    }
    // A locked card says what opens it: its own condition for the first, the card before for the rest.
    TipsPanel::Show(first_ ? "激活条件：" + cardData.unlock.str() : "激活前一张科技卡后解锁");
}
