/*
 * Declares the views for one production line's panel: an item for a dish, an item for a seat, and
 * the panel that keeps both kinds in pointer lists. A dish item holds its own copy of the dish
 * data, while a seat item points at a state object kept elsewhere. The panel holds the line's
 * FlowUseData by value beside the widgets that present it. Widget pointers start null, so none may
 * be used before it has been assigned.
 */
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/FoodUseData.h"
#include "production/FlowUseData.h"
#include "save/CreatingSeatState.h"
#include "ui/UIBase.h"

namespace engine {
// Declarations are enough here because the members are only pointers to these types. Code that
// calls through them must include the engine headers.
class Button;
class ClipAnimator;
class GameObject;
class Image;
class Text;
}  // namespace engine

// One dish of the line in the selection panel: locked below its level, else its warehouse count
// against what the orders ask, and the order and takeaway recommendation marks.
class Creat_SelectPanelItem : public engine::Behaviour {
public:
    // Held by value, so a later change to the source record does not reach this item until the
    // copy is assigned again.
    FoodUseData foodData;
    engine::GameObject* enableNode = nullptr;
    engine::GameObject* lockNode = nullptr;
    engine::Text* lockLevelText = nullptr;
    engine::GameObject* selectNode = nullptr;
    engine::Text* nameText = nullptr;
    engine::Image* showImg = nullptr;
    engine::Text* showProNumText = nullptr;
    engine::GameObject* tuijianObj = nullptr;
    engine::GameObject* outFoodTuijianObj = nullptr;
    int32_t lineLevel = 0;

    void Bind();
    void SetData(bool ac, const FoodUseData& food, bool isTuijian, int32_t level);
    void SelectBtnClick();
    // The unlock level itself counts as open: with unlock 5, line level 4 gives locked and 5 does
    // not. Before a level is set, lineLevel is 0, so a dish with unlock 1 or more reads as locked.
    bool locked() const { return lineLevel < foodData.unlock; }
};

// One seat of the line: locked, empty, producing with its countdown and the price to finish, or
// finished with the collect button.
class CreatSelect_seatItem : public engine::Behaviour {
public:
    int seatIndex = 0;
    int flowId = 0;
    // A plain pointer that keeps nothing alive: it may be null, and the state it points at must
    // outlive its use here.
    CreatingSeatState* state = nullptr;
    int32_t distanceTime = 0;
    engine::GameObject* lockNode = nullptr;
    engine::GameObject* selectNode = nullptr;
    engine::GameObject* creatingNode = nullptr;
    engine::Image* creating_showImg = nullptr;
    engine::Text* creating_numText = nullptr;
    engine::Text* creating_timeText = nullptr;
    engine::GameObject* clearCdNode = nullptr;
    engine::Text* clearDiamondNumText = nullptr;
    engine::GameObject* overNode = nullptr;

    void Bind();
    void SetData(int seatIndex, int flowId);
    void OverCd();
    void OverBtnClick();
    void ClearCdBtnClick();

protected:
    void OnDisable() override;

private:
    void ShowTime();
};

// The panel of one production line: its dishes, its five seats, its level and upgrade, its staff.
class Creat_SelectPanel : public UIBase {
public:
    int selectLineType = 3;
    // Until a row is loaded its lists are empty, so SeatNum and CreatNum give 0 while Consume and
    // UnlockSoft give -1.
    FlowUseData flowData;
    // As wide as the result of FlowUseData::Consume; a 32-bit field would cut prices above
    // 2147483647.
    int64_t upLevelConsume = 0;
    int32_t upLevelCondiSoft = 0;
    // Destroying or clearing these vectors drops only the pointers, not the items behind them.
    std::vector<CreatSelect_seatItem*> seatItemsObjList;
    std::vector<Creat_SelectPanelItem*> normalSelectItemObjList;

    engine::Text* titleText1 = nullptr;
    engine::Text* levelText = nullptr;
    engine::Text* creatNumText = nullptr;
    engine::Text* nextCreatNumText = nullptr;
    engine::Text* nextCreatTimeReduceText = nullptr;
    engine::Text* goldText = nullptr;
    engine::Text* upCondiText = nullptr;
    engine::Text* descTipsText = nullptr;
    engine::GameObject* upLevelTipSpin = nullptr;
    engine::GameObject* handSpin = nullptr;
    engine::GameObject* handUpLevelSpin = nullptr;
    struct WorkerSlot {
        engine::GameObject* enableWorkerNode = nullptr;
        engine::GameObject* noWorkerNode = nullptr;
        engine::GameObject* lockWorkerNode = nullptr;
        engine::Image* workerImg = nullptr;
        engine::Image* workerRankImg = nullptr;
        engine::Image* workerBg = nullptr;
        engine::Text* workerLevelText = nullptr;
    };
    // Fixed at two slots, so the valid indices are 0 and 1.
    WorkerSlot workerSlots[2];
    engine::GameObject* lastBtnObj = nullptr;
    engine::GameObject* nextBtnObj = nullptr;
    engine::GameObject* helpNode = nullptr;
    engine::Text* helpNode_titleText = nullptr;
    engine::Image* helpImg = nullptr;
    // Valid indices are 0 to 2, so the starting selectLineType of 3 cannot serve directly as an
    // index.
    std::vector<std::string> helpShowSpList = {"help_line1", "help_line2", "help_line3"};

    void SetType(int type, bool showGuideHand, bool showUplevelGuideHand);
    void RefreshItems();
    void RefreshSeats();
    void RefreshChangeState();
    void ChooseItemClick(int32_t foodId);
    void UpLevelClick();
    void LastBtnClick();
    void NextBtnClick();
    void CloseBtnClick();
    void HelpBtnClick();
    void CloseHelpBtnClick();
    void WorkerBtnClick();
    void ConfirmBtnClick();
    float GetRealCreatTime(float foodTime) const;
    float ReduceCreatTimeByWoker() const;
    int32_t AddCreatNumByWoker() const;

    void OnEnter() override;
    void OnExit() override;
    bool OnBack() override;
    // The first line, as the production screen opens it.
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;

private:
    void FillWorkerSlots();
};
