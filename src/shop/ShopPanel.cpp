/*
 * Shows the shop's three tabs (free pick-ups, tool shelf, daily draws) and the points exchange
 * laid over the third, passing clicks to ShopMgr and redrawing from the record afterwards. Awake
 * binds the template once; OnEnter settles waiting prizes, opens the first tab and starts a
 * one-second tick, which Leave stops. A draw is decided by StartDraw before anything moves:
 * BeginDraw raises isOnClickPlaying, Update walks the highlight to the winning cell and EndDraw
 * pays. While that flag is up, tab switches, the close and back buttons and further draws are
 * ignored.
 */
#include "shop/ShopPanel.h"

#include <algorithm>

#include "base/Log.h"
#include "core/GameRoot.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "core/Rewards.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/GameControl.h"
#include "rewards/ComGetRewardPanel.h"
#include "sdk/NativeAD.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "shop/RewardLook.h"
#include "tasks/GuideMgr.h"
#include "ui/ButtonLook.h"
#include "ui/PopTips.h"
#include "ui/TipsPanel.h"
#include "ui/TopBarPanel.h"
#include "ui/UIManager.h"

namespace {
// The shown and the clicked report must carry the same pair, or the two cannot be matched for this
// button.
constexpr const char* kDrawAdPos = "商城抽奖";
constexpr const char* kDrawAdPosType = "道具";
constexpr const char* kReadyLook = "ui_btn_confirm";
constexpr const char* kDisabledLook = "ui_btn_disabled";
// The draw button's caption, clear of the play sign of the video look.
constexpr float kAdCaptionLeft = 60, kCaptionBottom = 4;
constexpr int kDiamondAnim = 1, kGoldAnim = 2;

GameRoot& Root() {
    return *GameRoot::Instance();
}

ResourcesManager& Res() {
    return *ResourcesManager::Instance();
}

// Gold in the tables is written as seconds of income; the coins shown are worked out at the
// current goldSpeed, so the same good shows more as income grows.
std::string GoldText(int64_t seconds) {
    return NumberUtil::Numdispose(Rewards::GoldForSeconds(Root().localData().goldSpeed, seconds), 1);
}

std::string MmSs(int64_t seconds) {
    // Bounded before the cast, so an expired, negative time reads as zero and a huge one does not
    // wrap.
    return NumberUtil::UpdateTime(static_cast<int32_t>(std::clamp<int64_t>(seconds, 0, INT32_MAX)));
}

// The picture of a shop reward: the dish's own for a dish, the staff member's for staff, a pack by its size
// for gold and diamonds, else its Drop row's.
void SetGoodSprite(engine::Image* icon, int32_t rewardType, int32_t rewardId) {
    // Each branch returns only when its picture was really set. A dish missing from the table, or
    // a sprite that fails to load, falls through to the general picture at the end. Staff 7 looks
    // for "7_whole".
    if (rewardType == Rewards::kDish) {
        auto food = Root().foodBaseDic.find(rewardId);
        if (food != Root().foodBaseDic.end() && Res().SetSprite(icon, food->second.resName)) return;
    } else if (rewardType == Rewards::kStaff) {
        if (Res().SetSprite(icon, std::to_string(rewardId) + "_whole")) return;
    } else if (const std::string pack = RewardLook::PackSprite(rewardType, rewardId); !pack.empty()) {
        if (Res().SetSprite(icon, pack)) return;
    }
    Res().SetSprite(icon, RewardLook::DropSprite(rewardType));
}

// An empty grant opens no pop-up, so callers need not test what they were paid.
void ShowPaid(const RewardGrant& paid) {
    if (!paid) return;
    if (ComGetRewardPanel* pop = ComGetRewardPanel::Open()) pop->ShowGrant(paid);
}

void DiamondShortage() {
    UIManager& ui = *UIManager::Instance();
    if (auto* pop = ui.OpenUI<PopTips>("", ui.popTrans)) pop->SetData(PopTipsType::Diamond, nullptr);
}

// Row `index` of a list built from template `name` under `parent`, made (and bound) on first need.
template <class Item, class Bind>
Item* RowAt(std::vector<Item>& rows, size_t index, const char* name, engine::GameObject* parent, Bind bind) {
    // The returned pointer leads into the vector and is good only until the next row is added.
    // Click handlers therefore keep the row's index, not its address.
    while (rows.size() <= index) {
        Item item;
        item.obj = Res().GetObjInstance(name, parent);
        // The failed row is not stored, so the next call tries again; callers must expect null.
        if (!item.obj) return nullptr;
        // Called before the push, so the current size is exactly the index the new row will have.
        bind(item, rows.size());
        rows.push_back(item);
    }
    return &rows[index];
}

// Only plays the effect on the top bar, if one is open; the diamonds were already taken by
// ShopMgr.
void ShowDiamondsSpent(int32_t n) {
    if (auto* bar = UIManager::Instance()->GetUI<TopBarPanel>()) bar->ShowDiamondReduce(n);
}
}  // namespace

// ---- items ----

void Shop_changeItem::SetData(const ShopMgr::ShelfGood& good) {
    // The copy is what BuyTool reads back when the row is pressed, so it must match what the row
    // shows.
    data = good.item;
    nameText->SetText(data.name);
    priceText->SetText(std::to_string(data.price));
    leftText->SetText("剩余数量：" + std::to_string(good.left));
    // rewardId means something different by type: seconds of income for gold, an id for a dish
    // (hence the fixed ×1), an amount for the rest.
    if (data.rewardType == Rewards::kGold)
        numText->SetText("×" + GoldText(data.rewardId));
    else if (data.rewardType == Rewards::kDish)
        numText->SetText("×1");
    else
        numText->SetText(NumberUtil::Times(data.rewardId));
    SetGoodSprite(icon, data.rewardType, data.rewardId);
    // Sold out changes only the picture. The button still takes presses, and BuyTool then explains
    // why nothing is bought.
    Res().SetSprite(btnImg, good.left > 0 ? kReadyLook : kDisabledLook);
}

void Shop_gradeItem::SetData(const Shop_ItemData& item) {
    data = item;
    nameText->SetText(item.name);
    descText->SetText(item.desc);
    priceText->SetText("积分：" + std::to_string(item.price));
    // For staff and dishes rewardId is an id, so printing it as a count would be wrong; they show
    // ×1.
    switch (item.rewardType) {
        case Rewards::kStaff:
        case Rewards::kDish:
            numText->SetText("×1");
            break;
        case Rewards::kGold:
            numText->SetText("×" + GoldText(item.rewardId));
            break;
        default:
            numText->SetText(NumberUtil::Times(item.rewardId));
            break;
    }
    SetGoodSprite(icon, item.rewardType, item.rewardId);
    // Follows ExchangeItem, which limits only staff to one exchange; other goods keep their normal
    // caption after being taken.
    const bool done = item.rewardType == Rewards::kStaff && ShopMgr::IsExchanged(item.id);
    btnText->SetText(done ? "已兑换" : "兑换");
    Res().SetSprite(btnImg, kReadyLook);
    // Exchanged, or too few points: a press still says why, but the button must not look ready.
    btn->SetLooksDisabled(done || GameRoot::Instance()->localData().shop_Grade < item.price);
}

// ---- the panel ----

void ShopPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    currencyNode = bind.Object("Window/CurrencyView");
    toolNode = bind.Object("Window/ToolView");
    businessNode = bind.Object("Window/BusinessView");
    gradeExchangeNode = bind.Object("Window/GradeExchange");
    tvImg = bind.Object("Window/tvImg");
    // The order matters: index 0, 1, 2 stands for tab 1, 2, 3 in ShowTab and in the click handlers
    // below.
    tabBtns = {bind.Get<engine::Button>("Window/CurrencyBtn"), bind.Get<engine::Button>("Window/ToolBtn"),
               bind.Get<engine::Button>("Window/BusinessBtn")};

    goldNumText = bind.Get<engine::Text>("Window/CurrencyView/Gold/Num");
    goldBtn = bind.Get<engine::Button>("Window/CurrencyView/Gold/Btn");
    goldBtnText = bind.Get<engine::Text>("Window/CurrencyView/Gold/Btn/Text");
    diamondNumText = bind.Get<engine::Text>("Window/CurrencyView/Diamond/Num");
    diamondBtn = bind.Get<engine::Button>("Window/CurrencyView/Diamond/Btn");
    diamondBtnText = bind.Get<engine::Text>("Window/CurrencyView/Diamond/Btn/Text");

    toolCdText = bind.Get<engine::Text>("Window/ToolView/CdText");
    toolRefreshBtn = bind.Get<engine::Button>("Window/ToolView/RefreshBtn");
    toolGrid = bind.Object("Window/ToolView/Grid");

    // Cells are numbered from 1 in the template and from 0 in the array, where the index is also
    // the row of the prize table.
    for (size_t i = 0; i < kCells; ++i) {
        const std::string path = "Window/BusinessView/Cell" + std::to_string(i + 1);
        cells[i] = {bind.Object(path), bind.Object(path + "/Select"), bind.Get<engine::Image>(path + "/Icon"),
                    bind.Get<engine::Text>(path + "/Tips"), bind.Get<engine::Text>(path + "/Num")};
    }
    choujiangBtn = bind.Get<engine::Button>("Window/BusinessView/DrawBtn");
    drawBtnImg = choujiangBtn->gameObject()->GetComponent<engine::Image>();
    drawBtnText = bind.Get<engine::Text>("Window/BusinessView/DrawBtn/Text");
    remainText = bind.Get<engine::Text>("Window/BusinessView/RemainText");
    gradeText = bind.Get<engine::Text>("Window/BusinessView/GradeText");
    bonusText = bind.Get<engine::Text>("Window/BusinessView/BonusText");
    exchangeBtn = bind.Get<engine::Button>("Window/BusinessView/ExchangeBtn");

    exchangeGradeText = bind.Get<engine::Text>("Window/GradeExchange/Box/GradeText");
    exchangeContent = bind.Object("Window/GradeExchange/Box/Scroll/Viewport/Content");

    OnClick(tabBtns[0], [this] { CurrencyBtnClick(); });
    OnClick(tabBtns[1], [this] { ToolBtnClick(); });
    OnClick(tabBtns[2], [this] { OpenBusinessBtnClick(); });
    OnClick(goldBtn, [this] { OnCurrencyGoldBtnClick(); });
    OnClick(diamondBtn, [this] { OnCurrencyDiamondBtnClick(); });
    OnClick(toolRefreshBtn, [this] { OnToolRefreshBtnClick(); });
    OnClick(choujiangBtn, [this] { OnChoujiangBtnClick(); });
    OnClick(exchangeBtn, [this] { OpenGradeExchangePanel(); });
    OnClick(bind.Get<engine::Button>("Window/GradeExchange/Box/CloseBtn"),
            [this] { CloseGradeExchangePanel(); });
    // Closing is refused during a draw, so the animation can reach EndDraw and pay in the normal
    // way.
    OnClick(bind.Get<engine::Button>("Window/CloseBtn"), [this] {
        if (isOnClickPlaying) return;
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        Close();
    });
}

void ShopPanel::OnEnter() {
    UIBase::OnEnter();
    // A draw cut off (the panel closed by force, the game killed) pays its prize now.
    isOnClickPlaying = false;
    ShopMgr::PayWaitingPrizes();
    gradeExchangeNode->SetActive(false);
    // SwitchTab does nothing while a draw is playing, so it works here only because the flag was
    // cleared above.
    SwitchTab(1);
    Select(0);
    // Cancelled first, so entering again without a Leave in between cannot leave two ticks
    // running.
    CancelInvoke("OverCd");
    InvokeRepeating("OverCd", 1, 1, [this] { OverCd(); });
    // The tutorial's free-gold prompt points at the pick-ups.
    Invoke("GuideCheck", 0.1f, [] { GuideMgr::Instance()->GuideGetGold(); });
    SDKMgr::Instance()->FuncBtnClick("Shop");
    ShowNativeAd();
}

void ShopPanel::ShowNativeAd() {
    // The frame holds the native advertisement; without one it would stand empty.
    tvImg->SetActive(Root().configMgr.nativeAd);
    // Returns only after the frame was hidden, so no empty frame stays on the screen.
    if (!Root().configMgr.nativeAd) return;
    const engine::Engine* e = engine::Engine::Current();
    if (!e) return;
    // The frame's bottom-left corner on the screen, in pixels with y down.
    const engine::Vector3 corner = tvImg->transform()->GetWorldCorners()[0];
    // The advertisement is placed in screen pixels, outside the canvas, so the corner has to be
    // converted from canvas units first.
    const engine::Vector2 px = e->layout().CanvasToScreen({corner.x, corner.y});
    NativeAD::Instance()->ShowNativeAd(static_cast<int>(px.x), static_cast<int>(px.y));
}

void ShopPanel::Close() {
    Leave();
    UIBase::Close();
}

void ShopPanel::OnExit() {
    Leave();
    UIBase::OnExit();
}

// Reached from both Close and OnExit, so it can run twice for one closing; whatever is added here
// must bear being repeated.
void ShopPanel::Leave() {
    CancelInvoke("OverCd");
    CancelInvoke("GuideCheck");
    // Existence is asked before Instance is used, so leaving does not count on the advertisement
    // object still being there.
    if (Root().configMgr.nativeAd && NativeAD::Exists()) NativeAD::Instance()->DisPose();
}

// Every path returns true, so the back press goes no further. It is swallowed during a draw,
// closes just the exchange if that is open, and otherwise closes the panel.
bool ShopPanel::OnBack() {
    if (isOnClickPlaying) return true;
    if (gradeExchangeNode->activeSelf()) {
        CloseGradeExchangePanel();
        return true;
    }
    Close();
    return true;
}

// The guarded way to a tab; RefreshCurShow does the work without looking at the draw flag.
void ShopPanel::SwitchTab(int tab) {
    if (isOnClickPlaying) return;
    RefreshCurShow(tab);
}

// Changes only the tab pictures and the visible node, and reads nothing from the record, which
// lets ShowSample use it before filling in its own values.
void ShopPanel::ShowTab(int tab) {
    curShow = tab;
    for (size_t i = 0; i < tabBtns.size(); ++i)
        Res().SetSprite(tabBtns[i]->gameObject()->GetComponent<engine::Image>(),
                        static_cast<int>(i) + 1 == tab ? "ui_tab_on" : "ui_tab_off");
    currencyNode->SetActive(tab == 1);
    toolNode->SetActive(tab == 2);
    businessNode->SetActive(tab == 3);
}

void ShopPanel::RefreshCurShow(int tab) {
    ShowTab(tab);
    switch (tab) {
        case 1:
            ShowCurrency(ShopMgr::FreeGoldLeft(), ShopMgr::FreeDiamondLeft());
            break;
        case 2:
            // Renewed before the two reads below, so the list and the countdown both belong to the
            // same shelf.
            ShopMgr::CheckToolShelf(toolRefreshCdTime);
            ShowTools(ShopMgr::ToolShelf(), ShopMgr::ToolShelfLeft(toolRefreshCdTime));
            break;
        case 3:
            ShowPrizes();
            // Comes with every visit to the tab, as the tick in OverCd does not refresh the third
            // tab.
            ShowBusinessTexts();
            ReportDrawAdShown();
            break;
        default:
            break;
    }
}

// Runs once a second. The cool-downs are worked out from saved stamps each time, so a late or
// missed tick causes no drift.
void ShopPanel::OverCd() {
    if (curShow == 1) {
        ShowCurrency(ShopMgr::FreeGoldLeft(), ShopMgr::FreeDiamondLeft());
    } else if (curShow == 2) {
        // The shelf renews itself, free, when its time runs out while the panel is open.
        if (ShopMgr::CheckToolShelf(toolRefreshCdTime)) {
            ShowTools(ShopMgr::ToolShelf(), ShopMgr::ToolShelfLeft(toolRefreshCdTime));
        } else {
            // As long as the shelf stays the same only the countdown changes, and the rows are
            // left alone.
            toolCdText->SetText("刷新倒计时：" + MmSs(ShopMgr::ToolShelfLeft(toolRefreshCdTime)));
        }
    }
}

// ---- currency tab ----

void ShopPanel::ShowCurrency(int64_t goldLeft, int64_t diamondLeft) {
    // The remaining times are passed in rather than read here, so ShowSample can show a cool-down
    // that the record does not have.
    goldNumText->SetText("×" + GoldText(ShopMgr::kFreeGoldSeconds));
    diamondNumText->SetText(NumberUtil::Times(ShopMgr::kFreeDiamonds));
    // At 0 seconds the button looks ready, matching ShopMgr, which refuses only while the time
    // left is above zero.
    auto show = [](engine::Button* btn, engine::Text* label, int64_t left) {
        Res().SetSprite(btn->gameObject()->GetComponent<engine::Image>(),
                        left > 0 ? kDisabledLook : kReadyLook);
        label->SetText(left > 0 ? MmSs(left) : "免费领取");
    };
    show(goldBtn, goldBtnText, goldLeft);
    show(diamondBtn, diamondBtnText, diamondLeft);
}

// A free pick-up: before its cool-down is over the tip says so; otherwise it is taken and flies
// to the top bar.
void ShopPanel::TakeFreePickUp(int64_t secondsLeft, void (*take)(), int anim) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // The time was read at the moment of the press, so a label up to a second old does not decide
    // the outcome.
    if (secondsLeft > 0) {
        TipsPanel::Show("领取时间还没到");
    } else {
        take();
        Notices::Get().rewardAnim.Invoke(anim);
    }
    // Redrawn in both cases: after a pick-up the new cool-down shows at once, and after a refusal
    // the label catches up.
    RefreshCurShow(1);
}

void ShopPanel::OnCurrencyGoldBtnClick() {
    // A lambda without captures, because `take` is a plain function pointer. The grant is dropped,
    // as the flying animation takes the place of the reward pop-up.
    TakeFreePickUp(ShopMgr::FreeGoldLeft(), [] { ShopMgr::TakeFreeGold(); }, kGoldAnim);
}

void ShopPanel::OnCurrencyDiamondBtnClick() {
    TakeFreePickUp(ShopMgr::FreeDiamondLeft(), [] { ShopMgr::TakeFreeDiamond(); }, kDiamondAnim);
}

// ---- tool tab ----

Shop_changeItem* ShopPanel::ToolItem(size_t index) {
    return RowAt(toolItems, index, "Shop_changeItem", toolGrid, [this](Shop_changeItem& item, size_t at) {
        engine::TemplateBinder bind(item.obj);
        item.nameText = bind.Get<engine::Text>("Name");
        item.icon = bind.Get<engine::Image>("Icon");
        item.numText = bind.Get<engine::Text>("Num");
        item.leftText = bind.Get<engine::Text>("Left");
        // Button and picture sit on the same node, so both lookups use one path.
        item.buyBtn = bind.Get<engine::Button>("BuyBtn");
        item.btnImg = bind.Get<engine::Image>("BuyBtn");
        item.priceText = bind.Get<engine::Text>("BuyBtn/Price");
        OnClick(item.buyBtn, [this, at] { BuyTool(at); });
    });
}

void ShopPanel::ShowTools(const std::vector<ShopMgr::ShelfGood>& goods, int64_t left) {
    toolCdText->SetText("刷新倒计时：" + MmSs(left));
    // Rows are reused and never destroyed. All are hidden first, so after a shelf of six a shelf
    // of four leaves no old goods showing.
    for (Shop_changeItem& item : toolItems) item.obj->SetActive(false);
    // A shelf of fewer goods shows what there is.
    for (size_t i = 0; i < goods.size(); ++i) {
        Shop_changeItem* item = ToolItem(i);
        // The template could not be made, and the following rows would use the same one.
        if (!item) break;
        item->obj->SetActive(true);
        item->SetData(goods[i]);
    }
}

void ShopPanel::BuyTool(size_t index) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (index >= toolItems.size()) return;
    // A copy, because the price is needed after the purchase and ShowTools writes new data into
    // the rows.
    const Shop_ItemData item = toolItems[index].data;
    RewardGrant paid;
    // Every result but Bought returns early: nothing was charged, so the rows need no redraw.
    switch (ShopMgr::BuyTool(item.id, &paid)) {
        case ShopMgr::Buy::NoneLeft:
            TipsPanel::Show("购买次数用完了，尝试刷新一下把");
            return;
        case ShopMgr::Buy::NoDiamonds:
            DiamondShortage();
            return;
        case ShopMgr::Buy::Refused:
            TipsPanel::Show("这件商品暂时无法购买");
            return;
        case ShopMgr::Buy::Bought:
            break;
    }
    ShowDiamondsSpent(item.price);
    ShowPaid(paid);
    // Read again from the record, so the count left and the sold-out picture follow the purchase.
    ShowTools(ShopMgr::ToolShelf(), ShopMgr::ToolShelfLeft(toolRefreshCdTime));
}

void ShopPanel::OnToolRefreshBtnClick() {
    if (isOnClickPlaying) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // False has a single cause, too few diamonds, so the shortage pop-up fits without asking for a
    // reason.
    if (!ShopMgr::RefreshToolShelfForDiamonds()) {
        DiamondShortage();
        return;
    }
    ShowDiamondsSpent(ShopMgr::kRefreshPrice);
    ShowTools(ShopMgr::ToolShelf(), ShopMgr::ToolShelfLeft(toolRefreshCdTime));
}

// ---- business tab ----

void ShopPanel::ShowPrizes() {
    const auto& rows = GameControl::Instance()->shop_turn_dataList;
    // Prizes beyond the last cell are logged and not shown, yet they can still be drawn; Update
    // then stops on the last cell.
    if (rows.size() > kCells) Log::PrintErr("商城抽奖格子不足: " + std::to_string(rows.size()));
    for (size_t i = 0; i < kCells; ++i) {
        PrizeCell& cell = cells[i];
        cell.obj->SetActive(i < rows.size());
        // The cell was just hidden, and there is no row to read for it.
        if (i >= rows.size()) continue;
        const Shop_TurnData& row = rows[i];
        SetGoodSprite(cell.icon, row.rewardType, row.rewardNum);
        cell.tips->SetText(row.tips);
        // A gold row holds seconds of income, so it is shown in coins at today's rate; the others
        // show their number as it stands.
        cell.num->SetText("×" + (row.rewardType == Rewards::kGold ? GoldText(row.rewardNum)
                                                                  : std::to_string(row.rewardNum)));
    }
}

void ShopPanel::ShowBusinessTexts() {
    const LocalData& d = Root().localData();
    ShowDrawButton(ShopMgr::NextDrawCost());
    remainText->SetText("剩余次数：" + std::to_string(d.shop_zhuanpanTimes));
    gradeText->SetText("当前积分：" + std::to_string(d.shop_Grade));
    bonusText->SetText("再抽" + std::to_string(ShopMgr::DrawsUntilBonus()) + "次额外获得" +
                       std::to_string(ShopMgr::kBonusPoints) + "积分");
}

// Exactly one cell is lit. The index is kept, since the next draw moves on from it instead of
// starting at the first cell.
void ShopPanel::Select(size_t index) {
    curSelectBusinessItemIndex = index;
    for (size_t i = 0; i < kCells; ++i) cells[i].select->SetActive(i == index);
}

void ShopPanel::OnChoujiangBtnClick() {
    if (isOnClickPlaying) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    const ShopMgr::DrawCost cost = ShopMgr::NextDrawCost();
    if (cost == ShopMgr::DrawCost::NoneLeft) {
        TipsPanel::Show("今日抽奖次数已用完，明天再来哦~");
        return;
    }
    // The video may end after this panel is gone. The handle then gives null, where a captured
    // `this` would dangle.
    engine::Handle<ShopPanel> self(this);
    auto draw = [self] {
        ShopPanel* p = self.get();
        // Tested again because time passes between the press and the end of the video, and a draw
        // may have begun meanwhile.
        if (!p || p->isOnClickPlaying) return;
        // StartDraw can still refuse, for example when no draws are left by then; nothing is
        // animated in that case.
        if (const auto start = ShopMgr::StartDraw()) p->BeginDraw(*start);
    };
    if (cost == ShopMgr::DrawCost::Free) {
        draw();
        return;
    }
    SDKMgr::Instance()->adBtnClick(kDrawAdPos, kDrawAdPosType);
    // The draw is handed over as the callback, so it is spent by the callback and not by the press
    // itself.
    SDKMgr::Instance()->PlayRewardAd(draw);
}

void ShopPanel::BeginDraw(const ShopMgr::DrawStart& start) {
    // Shown at the start because StartDraw has already added these points; they do not wait for
    // the animation.
    if (start.bonus) TipsPanel::Show("获得额外" + std::to_string(ShopMgr::kBonusPoints) + "积分");
    drawWinning = start.target;
    drawEnd = false;
    // Two clocks: drawTime runs through the whole draw and sets the pace, rewardTiming runs from
    // one step to the next.
    drawTime = 0;
    rewardTiming = 0;
    isOnClickPlaying = true;
    // The draw is already spent, so the remaining count and the button change now, while the
    // highlight is still moving.
    ShowBusinessTexts();
    ReportDrawAdShown();
}

void ShopPanel::ShowDrawButton(ShopMgr::DrawCost cost) {
    const bool video = cost == ShopMgr::DrawCost::Video;
    ButtonLook::Apply(drawBtnImg, drawBtnText, video ? ButtonLook::Kind::Video : ButtonLook::Kind::Main);
    // It only looks disabled: a press still reaches OnChoujiangBtnClick, which says that the day's
    // draws are used up.
    choujiangBtn->SetLooksDisabled(cost == ShopMgr::DrawCost::NoneLeft);
    // The video look carries its play sign on the left: the caption moves clear of it.
    drawBtnText->transform()->StretchToParent(video ? kAdCaptionLeft : 0, kCaptionBottom, 0, 0);
}

void ShopPanel::ReportDrawAdShown() {
    // Reported as the video's button from the day's second draw on, also once they are spent.
    if (ShopMgr::NextDrawCost() != ShopMgr::DrawCost::Free)
        SDKMgr::Instance()->adBtnShow(kDrawAdPos, kDrawAdPosType);
}

float ShopPanel::StepInterval(float t) {
    // 0.8 s, then 0.1 s shorter every 0.1 s seven times; after two seconds at 0.1 s and a further
    // 0.1 s, 0.1 s longer every 0.1 s five times, up to 0.6 s.
    const int tenths = static_cast<int>(t * 10.0f + 1e-3f);
    // The tiny addition above keeps a time just under a tenth, such as 1.99999 s, from being cut
    // to the earlier one. At 0.3 s this line gives 0.5 s, at 0.6 s it gives 0.2 s.
    if (tenths < 7) return 0.8f - 0.1f * static_cast<float>(tenths);
    if (tenths < 28) return 0.1f;
    // The slowing down: 0.2 s at 2.8 s, 0.5 s at 3.1 s, then 0.6 s from 3.2 s on.
    if (tenths < 32) return 0.1f + 0.1f * static_cast<float>(tenths - 27);
    return 0.6f;
}

void ShopPanel::Update() {
    if (!isOnClickPlaying) return;
    const float dt = engine::Time::deltaTime;
    drawTime += dt;
    rewardTiming += dt;
    // The interval is asked anew each frame, so it shrinks while the wait grows. The first step
    // comes after about 0.4 s, where both meet, and not after the initial 0.8 s.
    if (rewardTiming < StepInterval(drawTime)) return;
    // Set to zero without carrying the excess over, so a long frame gives one step and not a burst
    // of them.
    rewardTiming = 0;
    AudioMgr::Instance()->PlaySfx(AudioMgr::ZhuanpanTick);
    // At least 1, since the remainder below would otherwise divide by zero if the table were
    // empty; at most the number of cells, so the highlight never leaves them.
    const size_t count = std::clamp<size_t>(GameControl::Instance()->shop_turn_dataList.size(), 1, kCells);
    Select((curSelectBusinessItemIndex + 1) % count);
    // Both must hold: enough time has passed and the highlight stands on the winner. A winning row
    // without a cell counts as the last one; otherwise the highlight would circle for ever. With
    // 10 cells and row 11 it stops on cell 9.
    if (MayStop(drawTime) && curSelectBusinessItemIndex == std::min(drawWinning, count - 1)) EndDraw();
}

void ShopPanel::EndDraw() {
    drawEnd = true;
    // Lowered before the pop-up opens, so the panel's buttons answer again from here on.
    isOnClickPlaying = false;
    // Pays what StartDraw saved, not what the highlight shows, so the animation cannot change the
    // prize.
    const RewardGrant paid = ShopMgr::PayDraw();
    GameRoot::Instance()->NotifyCurrencyChanged();
    // After the payment, so the texts show the record with the prize already in it.
    ShowBusinessTexts();
    ShowPaid(paid);
}

// ---- points exchange ----

Shop_gradeItem* ShopPanel::GradeItem(size_t index) {
    return RowAt(gradeItems, index, "Shop_gradeItem", exchangeContent,
                 [this](Shop_gradeItem& item, size_t at) {
                     engine::TemplateBinder bind(item.obj);
                     item.icon = bind.Get<engine::Image>("Icon");
                     item.numText = bind.Get<engine::Text>("Num");
                     item.nameText = bind.Get<engine::Text>("Name");
                     item.descText = bind.Get<engine::Text>("Desc");
                     item.priceText = bind.Get<engine::Text>("Price");
                     item.btn = bind.Get<engine::Button>("Btn");
                     item.btnImg = bind.Get<engine::Image>("Btn");
                     item.btnText = bind.Get<engine::Text>("Btn/Text");
                     // The index is fixed when the row is made; which good it stands for is read
                     // from the row's data at the press.
                     OnClick(item.btn, [this, at] { ExchangeItem(at); });
                 });
}

void ShopPanel::ShowExchange() {
    const int32_t points = Root().localData().shop_Grade;
    exchangeGradeText->SetText("当前积分：" + std::to_string(points));
    // The tab behind the exchange shows the same points and has to follow, as closing the exchange
    // does not redraw it.
    gradeText->SetText("当前积分：" + std::to_string(points));
    size_t i = 0;
    for (const auto& [id, item] : GameControl::Instance()->shop_exchange_dataList) {
        // Rows follow the table's own order, and the index moves on with each good, so after the
        // loop `i` is the first row not in use.
        Shop_gradeItem* row = GradeItem(i++);
        if (!row) break;
        row->obj->SetActive(true);
        row->SetData(item);
    }
    // Hides rows left from an earlier, longer list; with five goods and seven rows, rows 5 and 6
    // go.
    for (; i < gradeItems.size(); ++i) gradeItems[i].obj->SetActive(false);
}

void ShopPanel::OpenGradeExchangePanel() {
    if (isOnClickPlaying) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    gradeExchangeNode->SetActive(true);
    ShowExchange();
}

void ShopPanel::CloseGradeExchangePanel() {
    if (isOnClickPlaying) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    gradeExchangeNode->SetActive(false);
}

void ShopPanel::ExchangeItem(size_t index) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (index >= gradeItems.size()) return;
    RewardGrant paid;
    // ShopMgr looks the good up again by its id, so the price charged comes from the table and not
    // from the row.
    switch (ShopMgr::ExchangeItem(gradeItems[index].data.id, &paid)) {
        case ShopMgr::Exchange::AlreadyExchanged:
            TipsPanel::Show("已经兑换过了");
            return;
        case ShopMgr::Exchange::NotEnoughPoints:
            TipsPanel::Show("积分不足");
            return;
        case ShopMgr::Exchange::Refused:
            TipsPanel::Show("这件商品暂时无法兑换");
            return;
        case ShopMgr::Exchange::Exchanged:
            break;
    }
    GameRoot::Instance()->NotifyCurrencyChanged();
    ShowPaid(paid);
    // The whole list is redrawn, not just this row: with fewer points other goods may have moved
    // out of reach and must look disabled.
    ShowExchange();
}

// ---- samples ----

std::vector<std::string> ShopPanel::SampleNames() const {
    // Each name here needs its branch in ShowSample, which answers false for a name it does not
    // know.
    return {"", "Cooling", "Tools", "Drawing", "Exchange"};
}

bool ShopPanel::ShowSample(const std::string& name) {
    if (name.empty()) return true;
    // Shown without touching the record: the tabs are filled directly.
    if (name == "Cooling") {
        // 754 s is 12 minutes 34 seconds, and 1199 s is one second into the full 1200 s cool-down,
        // so both buttons show as waiting.
        ShowCurrency(754, 1199);
    } else if (name == "Tools") {
        ShowTab(2);
        std::vector<ShopMgr::ShelfGood> goods;
        int32_t left = ShopMgr::kDrawsADay;
        for (const auto& [id, item] : GameControl::Instance()->shop_toolBuy_dataList) {
            if (goods.size() == 6) break;
            goods.push_back({item, left});
            // Gives the counts 10, 0, 7, 7, 7, 7, so the sample holds an untouched, a sold-out and
            // partly bought goods.
            left = left == 10 ? 0 : 7;
        }
        ShowTools(goods, 183);
    } else if (name == "Drawing") {
        ShowTab(3);
        ShowPrizes();
        // The highlight rests on the fourth cell; isOnClickPlaying is not raised, so Update does
        // not move it.
        Select(3);
        ShowDrawButton(ShopMgr::DrawCost::Video);
        remainText->SetText("剩余次数：7");
        gradeText->SetText("当前积分：130");
        bonusText->SetText("再抽7次额外获得80积分");
    } else if (name == "Exchange") {
        ShowTab(3);
        ShowPrizes();
        // Unlike the other samples, this one shows the points and draws of the real record, though
        // it only reads them.
        ShowBusinessTexts();
        gradeExchangeNode->SetActive(true);
        ShowExchange();
    } else {
        return false;
    }
    return true;
}
