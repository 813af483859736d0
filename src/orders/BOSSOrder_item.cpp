/*
 * Shows one boss-order slot either as a countdown or as an open order. Bind must run first;
 * SetData then chooses the view by the save's slot list and can be called again on the same row.
 * The countdown is only a display, ticked by OverCd, and the row turns into an order when SetData
 * is called anew. A press goes through OrderClick to OrderMgr, which handles the submission.
 */
#include "orders/BOSSOrder_item.h"

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "orders/OrderMgr.h"
#include "services/AudioMgr.h"
#include "tasks/GuideMgr.h"

namespace {
constexpr int kFoodPlaces = 3;
const engine::Color kShortColor{0xd0 / 255.0f, 0x30 / 255.0f, 0x30 / 255.0f, 1};
}  // namespace

void BOSSOrder_item::Bind() {
    engine::TemplateBinder bind(gameObject());
    waitNode = bind.Object("waitNode");
    enableNode = bind.Object("enableNode");
    headImg = bind.Get<engine::Image>("enableNode/HeadBg/headImg");
    orderNameText = bind.Get<engine::Text>("enableNode/orderNameText");
    goldText = bind.Get<engine::Text>("enableNode/goldText");
    waitTimeText = bind.Get<engine::Text>("waitNode/waitTimeText");
    overNode = bind.Object("enableNode/overNode");
    engine::Handle<BOSSOrder_item> self(this);
    // overNode is both the shown marker and the button; hiding it takes the button away too.
    bind.Get<engine::Button>("enableNode/overNode")->onClick.AddListener([self] {
        if (self) self->OrderClick();
    });
}

void BOSSOrder_item::SetData(int32_t slot, const BossOrderUseData& data) {
    index = slot;
    useData = data;
    // Drops a countdown left from an earlier call; two repeating ticks would count down twice a
    // second.
    CancelInvoke();
    const LocalData& r = GameRoot::Instance()->localData();
    // The save decides, not data: id 0 or a slot outside the list means waiting.
    const bool waiting = slot < 0 || static_cast<size_t>(slot) >= r.bossOrderIdList.size() ||
                         r.bossOrderIdList[static_cast<size_t>(slot)] == 0;
    waitNode->SetActive(waiting);
    enableNode->SetActive(!waiting);
    if (waiting) {
        // A slot outside the stamp list uses 0 instead of reading past its end.
        const int64_t stamp = static_cast<size_t>(slot) < r.bossOrderOverTime.size() && slot >= 0
                                  ? r.bossOrderOverTime[static_cast<size_t>(slot)]
                                  : 0;
        refreshCdTime = NumberUtil::SecondsLeft(stamp, OrderMgr::kBossRefillSeconds);
        waitTimeText->SetText("剩余完成时间:" + NumberUtil::UpdateTime(static_cast<int32_t>(refreshCdTime)));
        InvokeRepeating("OverCd", 0, 1, [this] { OverCd(); });
        return;
    }
    headImg->SetSprite(std::to_string(useData.workerId) + "_half");
    const auto& staff = GameRoot::Instance()->staffDicData;
    auto who = staff.find(useData.workerId);
    orderNameText->SetText((who != staff.end() ? who->second.name.str() : std::string()) + "的大订单");
    goldText->SetText(NumberUtil::Numdispose(useData.benefit, 1));
    engine::TemplateBinder bind(enableNode);
    const auto& foods = GameRoot::Instance()->foodBaseDic;
    for (int i = 0; i < kFoodPlaces; ++i) {
        engine::GameObject* place = bind.Object("Food" + std::to_string(i));
        if (static_cast<size_t>(i) >= useData.foodList.size()) {
            place->SetActive(false);
            continue;
        }
        // Undoes the hiding left by an earlier, shorter order.
        place->SetActive(true);
        const KeyValue& p = useData.foodList[static_cast<size_t>(i)];
        engine::TemplateBinder placeBind(place);
        auto food = foods.find(p.key);
        if (food != foods.end()) placeBind.Get<engine::Image>("foodImg")->SetSprite(food->second.resName);
        auto have = r.wareHouseData.find(p.key);
        // A dish with no warehouse entry counts as 0. Holding 2 of 5 shows 2/5 in the short
        // colour, 5 of 5 the normal one.
        const int32_t held = have == r.wareHouseData.end() ? 0 : have->second;
        auto* num = placeBind.Get<engine::Text>("numText");
        num->SetText(std::to_string(held) + "/" + std::to_string(p.value));
        num->SetColor(held < p.value ? kShortColor : textColor);
    }
    // Decides whether a press is possible: OrderClick does nothing while this node is hidden.
    overNode->SetActive(OrderMgr::Instance()->CheckCanSubmmitBossOrder(useData));
}

void BOSSOrder_item::OverCd() {
    // Ticks at 0 change nothing; the repeat runs on until the next SetData cancels it.
    if (refreshCdTime <= 0) return;
    refreshCdTime -= 1;
    waitTimeText->SetText("剩余完成时间:" + NumberUtil::UpdateTime(static_cast<int32_t>(refreshCdTime)));
}

void BOSSOrder_item::OrderClick() {
    if (!overNode->activeSelf()) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    OrderMgr::Instance()->BossOrder_Submit(index);
    // Read after the submission, so a step it changes is taken into account.
    if (GameRoot::Instance()->localData().guideStep == 45) GuideMgr::Instance()->GuideStep46();
}
