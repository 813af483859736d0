/*
 * Shows the player's stored dishes and tools on tabs and lets tools be used. Awake builds fixed
 * pools of cells, and OnEnter fills them from the front out of the saved record, so the lists show
 * the state at opening. Switching tabs changes which view is visible but refills nothing. A use
 * goes from the cell to GameToolsMgr, after which the cell rereads its record and CreatMgr checks
 * the tools.
 */
#include "production/WareHousePanel.h"

#include "core/GameRoot.h"
#include "core/GameRules.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "production/CreatMgr.h"
#include "rewards/GameToolsMgr.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "ui/UIManager.h"

namespace {
// Left out of the tool list altogether, even when the player holds some.
constexpr int32_t kHiddenTool = GameRules::Item::kStaff;
// Listed with its count, but without a use button.
constexpr int32_t kBookTool = GameRules::Item::kExpBook;

// Searches the table row by row and returns a pointer into it, or null for an unknown id, which
// the caller has to handle.
const Food* FoodRow(int32_t fid) {
    for (const Food& row : GameRoot::Instance()->ExcelData().foodBaseDatas)
        if (row.fid == fid) return &row;
    return nullptr;
}
}  // namespace

// ---- item ----

void WarehouseItem::Bind() {
    engine::TemplateBinder bind(gameObject());
    showImg = bind.Get<engine::Image>("showImg");
    nameText = bind.Get<engine::Text>("nameText");
    numText = bind.Get<engine::Text>("numText");
    useBtn = bind.Get<engine::Button>("useBtn");
    useBtnText = bind.Get<engine::Text>("useBtn/Text");
    engine::Handle<WarehouseItem> self(this);
    useBtn->onClick.AddListener([self] {
        if (self) self->UseBtnClick();
    });
}

// Fills the cell with a dish. The use button is hidden and the tool data reset, so no tool of an
// earlier fill stays behind it.
void WarehouseItem::SetData(int32_t itemId, int32_t num) {
    useBtn->gameObject()->SetActive(false);
    self_toolData = ToolData{};
    const Food* row = FoodRow(itemId);
    // An id without a row leaves picture and name empty, but the count is still shown.
    ResourcesManager::Instance()->SetSprite(showImg, row ? row->sw_res.str() : std::string());
    nameText->SetText(row ? row->name.str() : std::string());
    numText->SetText(std::to_string(num));
}

// The first argument is ignored, as the id comes with toolData; OnEnter passes 0 for it.
void WarehouseItem::SetData(int32_t, const ToolData& toolData, bool canUse) {
    useBtn->gameObject()->SetActive(canUse);
    self_toolData = toolData;
    ResourcesManager::Instance()->SetSprite(showImg, toolData.dropData.res.str());
    nameText->SetText(toolData.dropData.name.str());
    numText->SetText(std::to_string(toolData.num));
    ShowUseState(toolData.isUsing);
}

// Changes label and tappability but not visibility, which canUse decides: a tool in use keeps its
// button, greyed to taps.
void WarehouseItem::ShowUseState(bool inUse) {
    useBtn->SetInteractable(!inUse);
    useBtnText->SetText(inUse ? "已使用" : "使用");
}

void WarehouseItem::UseBtnClick() {
    const int32_t id = self_toolData.id;
    GameToolsMgr& tools = *GameToolsMgr::Instance();
    // Asks the manager and not the cell's copy, which may be out of date, so a running tool is not
    // used a second time.
    if (tools.IsToolInUse(id)) return;
    tools.UseToolById(id);
    // Label and count as the item stands after the use (an item may be used up at once).
    const auto& held = GameRoot::Instance()->localData().gameToolsData;
    if (auto it = held.find(id); it != held.end()) {
        // Renews the copy made when the cell was filled, so it matches the record after the use.
        self_toolData = it->second;
        numText->SetText(std::to_string(it->second.num));
    }
    // Asked again instead of assumed: if the tool does not count as in use afterwards, the button
    // stays open for another one.
    ShowUseState(tools.IsToolInUse(id));
    CreatMgr::Instance()->CheckToolsUse();
}

// ---- panel ----

void WareHousePanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    foodBtn = bind.Get<engine::Button>("Window/Tabs/foodBtn");
    toolBtn = bind.Get<engine::Button>("Window/Tabs/toolBtn");
    avatarBtn = bind.Get<engine::Button>("Window/Tabs/avatarBtn");
    foodView = bind.Object("Window/foodView");
    toolView = bind.Object("Window/toolView");
    avatarView = bind.Object("Window/avatarView");
    foodViewContent = bind.Object("Window/foodView/Viewport/Content");
    toolViewContent = bind.Object("Window/toolView/Viewport/Content");
    avatarViewContent = bind.Object("Window/avatarView/Viewport/Content");
    auto fill = [](engine::GameObject* content, int count, std::vector<WarehouseItem*>& list) {
        for (int i = 0; i < count; ++i) {
            engine::GameObject* go = ResourcesManager::Instance()->GetObjInstance("WarehouseItem", content);
            // Stops at the first cell that cannot be made; OnEnter goes by the list's size and
            // shows as many entries as there are cells.
            if (!go) return;
            auto* item = go->AddComponent<WarehouseItem>();
            item->Bind();
            list.push_back(item);
        }
    };
    fill(foodViewContent, kDishItems, foodObjList);
    fill(toolViewContent, kToolItems, toolObjList);
    // Leaves the dish view as the starting tab without going through SelectTab, which would also
    // play the click sound.
    toolView->SetActive(false);
    avatarView->SetActive(false);
    OnClick(foodBtn, [this] { foodBtnClick(); });
    OnClick(toolBtn, [this] { toolBtnClick(); });
    OnClick(avatarBtn, [this] { avatarBtnClick(); });
    OnClick(bind.Get<engine::Button>("Window/CloseBtn"), [this] { ClosePanel(); });
}

void WareHousePanel::OnEnter() {
    UIBase::OnEnter();
    // Everything is hidden first, because a shorter list than last time would leave old entries
    // standing behind the new ones.
    for (auto* list : {&foodObjList, &toolObjList, &avatarObjList})
        for (WarehouseItem* item : *list) item->gameObject()->SetActive(false);
    const LocalData& r = GameRoot::Instance()->localData();
    size_t next = 0;
    for (const auto& [fid, count] : r.wareHouseData) {
        // Skipped before a cell is taken, so there are no gaps: counts of 2, 0 and 5 fill cells 0
        // and 1.
        if (count < 1) continue;
        if (next >= foodObjList.size()) break;
        WarehouseItem* item = foodObjList[next++];
        item->SetData(fid, count);
        item->gameObject()->SetActive(true);
    }
    // Tools have their own pool, so counting starts again at its first cell.
    next = 0;
    for (const auto& [id, tool] : r.gameToolsData) {
        if (id == kHiddenTool || tool.num <= 0) continue;
        if (next >= toolObjList.size()) break;
        WarehouseItem* item = toolObjList[next++];
        item->SetData(0, tool, id != kBookTool);
        item->gameObject()->SetActive(true);
    }
}

// The tab number indexes both arrays, so buttons and views must stay in the same order: 0 dishes,
// 1 tools, 2 avatars.
void WareHousePanel::SelectTab(int tab) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    engine::Button* buttons[] = {foodBtn, toolBtn, avatarBtn};
    engine::GameObject* views[] = {foodView, toolView, avatarView};
    for (int i = 0; i < 3; ++i) {
        const bool on = i == tab;
        ResourcesManager::Instance()->SetSprite(buttons[i]->GetComponent<engine::Image>(),
                                                on ? selectSp : unSelectSp);
        if (auto* label = buttons[i]->gameObject()->GetComponentInChildren<engine::Text>(true))
            label->SetColor(on ? selectFontColor : unSelectFontColor);
        views[i]->SetActive(on);
    }
}

void WareHousePanel::foodBtnClick() {
    SelectTab(0);
}
void WareHousePanel::toolBtnClick() {
    SelectTab(1);
}
void WareHousePanel::avatarBtnClick() {
    SelectTab(2);
}

void WareHousePanel::ClosePanel() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    UIManager::Instance()->CloseUI(this);
}

bool WareHousePanel::OnBack() {
    ClosePanel();
    return true;
}
