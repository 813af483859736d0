#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/Shop_ItemData.h"
#include "shop/ShopMgr.h"
#include "ui/UIBase.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

// A good of the tool shelf.
struct Shop_changeItem {
    Shop_ItemData data;
    engine::GameObject* obj = nullptr;
    engine::Text *nameText = nullptr, *numText = nullptr, *leftText = nullptr, *priceText = nullptr;
    engine::Image *icon = nullptr, *btnImg = nullptr;
    engine::Button* buyBtn = nullptr;
    void SetData(const ShopMgr::ShelfGood& good);
};

// A row of the points exchange.
struct Shop_gradeItem {
    Shop_ItemData data;
    engine::GameObject* obj = nullptr;
    engine::Text *nameText = nullptr, *descText = nullptr, *numText = nullptr, *priceText = nullptr,
                 *btnText = nullptr;
    engine::Image *icon = nullptr, *btnImg = nullptr;
    engine::Button* btn = nullptr;
    void SetData(const Shop_ItemData& item);
};

// The shop: free gold and diamonds on their cool-downs, the tool shelf, the daily draws with the
// highlight stepping round the prizes, the points and their exchange, and a native advertisement in
// its frame.
class ShopPanel : public UIBase {
public:
    int64_t toolRefreshCdTime = ShopMgr::kToolRefreshCd;
    static constexpr size_t kCells = 8;

    engine::GameObject *currencyNode = nullptr, *toolNode = nullptr, *businessNode = nullptr,
                       *gradeExchangeNode = nullptr, *tvImg = nullptr;
    std::array<engine::Button*, 3> tabBtns{};
    // Currency tab.
    engine::Text *goldNumText = nullptr, *diamondNumText = nullptr, *goldBtnText = nullptr,
                 *diamondBtnText = nullptr;
    engine::Button *goldBtn = nullptr, *diamondBtn = nullptr;
    // Tool tab.
    engine::Text* toolCdText = nullptr;
    engine::Button* toolRefreshBtn = nullptr;
    engine::GameObject* toolGrid = nullptr;
    std::vector<Shop_changeItem> toolItems;
    // Business tab.
    struct PrizeCell {
        engine::GameObject *obj = nullptr, *select = nullptr;
        engine::Image* icon = nullptr;
        engine::Text *tips = nullptr, *num = nullptr;
    };
    std::array<PrizeCell, kCells> cells;
    engine::Button *choujiangBtn = nullptr, *exchangeBtn = nullptr;
    engine::Image* drawBtnImg = nullptr;
    engine::Text* drawBtnText = nullptr;
    engine::Text *remainText = nullptr, *gradeText = nullptr, *bonusText = nullptr;
    // Points exchange.
    engine::Text* exchangeGradeText = nullptr;
    engine::GameObject* exchangeContent = nullptr;
    std::vector<Shop_gradeItem> gradeItems;

    // The draw under way (lives only while the panel does).
    bool isOnClickPlaying = false;
    bool drawEnd = false;
    size_t drawWinning = 0;
    float rewardTiming = 0;  // frame time since the last step
    float drawTime = 0;      // since the draw started
    size_t curSelectBusinessItemIndex = 0;
    int curShow = 1;

    void OnEnter() override;
    void Close() override;
    void OnExit() override;
    bool OnBack() override;

    void CurrencyBtnClick() { SwitchTab(1); }
    void ToolBtnClick() { SwitchTab(2); }
    void OpenBusinessBtnClick() { SwitchTab(3); }
    void RefreshCurShow(int tab);
    void OnCurrencyGoldBtnClick();
    void OnCurrencyDiamondBtnClick();
    void TakeFreePickUp(int64_t secondsLeft, void (*take)(), int anim);
    void OnToolRefreshBtnClick();
    void OnChoujiangBtnClick();
    void OpenGradeExchangePanel();
    void CloseGradeExchangePanel();
    void BuyTool(size_t index);
    void ExchangeItem(size_t index);

    // The step interval of the highlight `seconds` into a draw, and whether it may stop by then.
    static float StepInterval(float seconds);
    static bool MayStop(float seconds) { return seconds >= kStopAfter; }
    static constexpr float kStopAfter = 4.2f;

    // "" the currency tab as it opens, "Cooling" both pick-ups cooling down, "Tools" the shelf,
    // "Drawing" a draw under way, "Exchange" the points exchange.
    std::vector<std::string> SampleNames() const override;
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;
    void Update() override;

private:
    void SwitchTab(int tab);
    void ShowTab(int tab);
    void OverCd();
    void ShowCurrency(int64_t goldLeft, int64_t diamondLeft);
    void ShowTools(const std::vector<ShopMgr::ShelfGood>& goods, int64_t left);
    void ShowPrizes();
    void ShowBusinessTexts();
    void ShowExchange();
    void Select(size_t index);
    void BeginDraw(const ShopMgr::DrawStart& start);
    // The draw button in the look of what the next draw asks: green when free, the video look when
    // it needs one, greyed when none is left.
    void ShowDrawButton(ShopMgr::DrawCost cost);
    void ReportDrawAdShown();
    void EndDraw();
    void ShowNativeAd();
    // Leaving, by closing or by the panel manager: the countdown stops, the advertisement goes.
    void Leave();
    Shop_changeItem* ToolItem(size_t index);
    Shop_gradeItem* GradeItem(size_t index);
};
