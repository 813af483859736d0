/*
 * Shows the master-chef kitchen, its warehouse shelf, the finished dish and the handbook, and
 * turns taps into calls on MaxOrderMgr. The manager owns the bowls and the sale; its `changed`
 * signal leads to RefreshShow, which redraws from the manager's values. A craft runs from
 * OperateBtnClick through the merge clip to StartCooking and, after kCookSeconds, to CreatOver,
 * which reveals the reward. isCreat is set for that whole stretch and makes many handlers return
 * early, while cooking_ lets the chef start only once per craft. Several handlers also move the
 * tutorial on when the record's guideStep matches theirs.
 */
#include "masterchef/MaxOrderPanel.h"

#include <algorithm>

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "core/Rewards.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "masterchef/MaxOrderMgr.h"
#include "masterchef/MaxOrderStyle.h"
#include "masterchef/Max_foodItem.h"
#include "masterchef/Max_handBookGroup.h"
#include "masterchef/Max_wanItem.h"
#include "orders/OrderMgr.h"
#include "rewards/RewardFlyView.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "tasks/GuideMgr.h"
#include "ui/TipsPanel.h"

namespace {
constexpr int kWarehousePlaces = 10;  // a production line has ten dishes
constexpr int kGroups = 7;
// Tutorial moments of the master-chef chapter.
constexpr int32_t kGuideOpenA = 23, kGuideOpenB = 24, kGuideOpened = 25;
// The names follow the moment, not the numeric order: opening a bowl at 26 asks for 27, choosing a
// dish at 27 asks for 28, the second bowl at 28 asks for 29, a resulting dish at 29 asks for 30,
// and the end of cooking at 30 asks for 31.
constexpr int32_t kGuideBowl = 26, kGuideSecondBowl = 28, kGuideDish = 27, kGuideCraft = 29,
                  kGuideCooked = 30;
constexpr int32_t kGuideSell = 31, kGuideHandBook = 32, kGuideLockAfterCraft = 39;
const std::string kAdPos = "名厨制作", kAdType = "双倍获取";

LocalData& Record() {
    return GameRoot::Instance()->localData();
}
MaxOrderMgr& Mgr() {
    return *MaxOrderMgr::Instance();
}
}  // namespace

// Looks up the widgets by path, attaches the item components and connects the callbacks. The paths
// must match the template's object names, and the numbered ones must exist for each bowl,
// warehouse place and group.
void MaxOrderPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    handBookBtn = bind.Get<engine::Button>("Window/handBookBtn");
    handBookRedHot = bind.Object("Window/handBookBtn/RedHot");
    aimText = bind.Get<engine::Text>("Window/aimText");
    aimRewardText = bind.Get<engine::Text>("Window/aimRewardText");
    chefIdle = bind.Object("Window/Kitchen/chefIdle");
    chefWorking = bind.Object("Window/Kitchen/chefWorking");
    resultImg = bind.Get<engine::Image>("Window/Kitchen/resultImg");
    resultName = bind.Get<engine::Text>("Window/Kitchen/resultName");
    rewardGoldText = bind.Get<engine::Text>("Window/Kitchen/goldRow/rewardGoldText");
    mergeAni = bind.Get<engine::ClipAnimator>("Window/Kitchen/mergeAni");
    cangkuNode = bind.Object("Window/cangkuNode");
    cangkuHint = bind.Object("Window/cangkuNode/hint");
    operateBtn = bind.Get<engine::Button>("Window/operateBtn");
    operateBtnImg = bind.Get<engine::Image>("Window/operateBtn");
    operateBtnOutline = bind.Get<engine::Outline>("Window/operateBtn/Text");
    lastBtn = bind.Get<engine::Button>("Window/lastBtn");
    nextBtn = bind.Get<engine::Button>("Window/nextBtn");
    rewardNode = bind.Object("Window/rewardNode");
    rewardImg = bind.Get<engine::Image>("Window/rewardNode/rewardImg");
    rewardName = bind.Get<engine::Text>("Window/rewardNode/rewardName");
    rewardNumText = bind.Get<engine::Text>("Window/rewardNode/goldRow/rewardNumText");
    newMark = bind.Object("Window/rewardNode/newMark");
    singleSaleBtn = bind.Get<engine::Button>("Window/rewardNode/singleSaleBtn");
    rewardAdBtn = bind.Get<engine::Button>("Window/rewardNode/rewardAdBtn");
    handBookNode = bind.Object("Window/handBookNode");
    closeHandBookBtn = bind.Get<engine::Button>("Window/handBookNode/closeHandBookBtn");
    handBookList = bind.Get<engine::ScrollRect>("Window/handBookNode/List");

    for (int i = 0; i < MaxOrderMgr::kBowls; ++i) {
        auto* wan = bind.Object("Window/Bowls/Wan" + std::to_string(i))->AddComponent<Max_wanItem>();
        wan->Bind();
        wan->onSelect = [this, i] { SelectItemClick(i); };
        // The steppers only call the manager; its signal brings the new amount back to the screen.
        wan->onAdd = [this, i] {
            AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
            Mgr().AddNum(i);
        };
        wan->onReduce = [this, i] {
            AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
            Mgr().ReduceNum(i);
        };
        wan->onMax = [this, i] {
            AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
            Mgr().MaxNum(i);
        };
        memberFoodList.push_back(wan);
    }
    for (int i = 0; i < kWarehousePlaces; ++i) {
        auto* food =
            bind.Object("Window/cangkuNode/Foods/Food" + std::to_string(i))->AddComponent<Max_foodItem>();
        food->Bind();
        // The id is read at the moment of the tap, because the same ten places are refilled for
        // whichever line is open.
        food->onChoose = [this, food] { FoodSelectItemClick(food->foodId); };
        cangkuFoodList.push_back(food);
    }
    for (int g = 1; g <= kGroups; ++g) {
        auto* group = bind.Object("Window/handBookNode/List/Viewport/content/Group" + std::to_string(g))
                          ->AddComponent<Max_handBookGroup>();
        group->Bind();
        // Collecting one group can matter to the others, so all of them are redrawn, along with
        // the red dot.
        group->onCollected = [this] {
            for (Max_handBookGroup* other : handBookGroups) other->SetData(other->groupId);
            CheckHandBookRedHot();
        };
        handBookGroups.push_back(group);
    }

    // The listeners hold a handle instead of a plain pointer, so a callback arriving after the
    // panel is destroyed finds it empty and does nothing.
    engine::Handle<MaxOrderPanel> self(this);
    // An event in the clip starts the chef while the clip is still playing; when Complete follows,
    // cooking_ keeps the chef from starting twice.
    mergeAni->Event.AddListener([self](const engine::TrackEntry&, const std::string&) {
        if (self) self->StartCooking();
    });
    // A clip that cannot play completes without its event; the chef still cooks.
    mergeAni->Complete.AddListener([self](const engine::TrackEntry&) {
        if (!self) return;
        self->mergeAni->gameObject()->SetActive(false);
        self->StartCooking();
    });
    // A hidden panel skips the redraw, as OnEnter brings it up to date when it opens.
    changedListener_ = Mgr().changed.AddListener([self] {
        if (self && self->gameObject()->activeSelf()) self->RefreshShow();
    });

    OnClick(closeBtn, [this] { OnBack(); });
    OnClick(handBookBtn, [this] { OpenHandBookClick(); });
    OnClick(closeHandBookBtn, [this] { CloseHandBookClick(); });
    OnClick(operateBtn, [this] { OperateBtnClick(); });
    OnClick(singleSaleBtn, [this] { SingleSaleBtnClick(); });
    OnClick(rewardAdBtn, [this] { DoubleSaleBtnClick(); });
    OnClick(lastBtn, [this] { ClearBowlsClick(); });
    OnClick(nextBtn, [this] { ClearBowlsClick(); });
}

void MaxOrderPanel::OnDestroy() {
    // The manager may already be gone at shutdown, so its existence is checked before the listener
    // is removed.
    if (MaxOrderMgr::Exists()) MaxOrderMgr::Instance()->changed.RemoveListener(changedListener_);
}

// Puts the panel back to its resting state, whatever it was doing when last closed: timers
// dropped, chef idle, handbook shut, no bowl selected.
void MaxOrderPanel::OnEnter() {
    UIBase::OnEnter();
    SDKMgr::Instance()->FuncBtnClick("Advfood");
    isCreat = false;
    cooking_ = false;
    CancelInvoke();
    mergeAni->gameObject()->SetActive(false);
    chefWorking->SetActive(false);
    chefIdle->SetActive(true);
    handBookNode->SetActive(false);
    closeBtn->gameObject()->SetActive(true);
    newMark->SetActive(false);
    curChooseWan = -1;
    HideWarehouse();
    // A dish made earlier and not yet sold waits on its reward, as it was left.
    SetRewardShown(false);
    // ClearBowls does nothing while a sale waits and would send no signal, so in that case the
    // manager is refreshed directly to redraw the panel.
    if (Mgr().pendingSale)
        Mgr().RefreshShow();
    else
        Mgr().ClearBowls();
    // Returns without effect if no sale waits, so the reward stays hidden as set above.
    ShowRewardNode();
    Invoke("GuideCheck", kGuideCheckDelay, [this] { GuideCheckOnOpen(); });
    CheckHandBookRedHot();
}

// Ingredients are given only at steps 23 and 24, and step 25 is requested right after, which keeps
// a later opening from handing them out again.
void MaxOrderPanel::GuideCheckOnOpen() {
    const int32_t step = Record().guideStep;
    if (step != kGuideOpenA && step != kGuideOpenB) return;
    Mgr().GiveTutorialIngredients();
    GuideMgr::Instance()->GuideStep(kGuideOpened);
}

// Reads the manager's stored results and does not call its RefreshShow: that raises `changed`,
// which leads straight back here.
void MaxOrderPanel::RefreshShow() {
    MaxOrderMgr& m = Mgr();
    for (size_t i = 0; i < memberFoodList.size() && i < m.bowls.size(); ++i) {
        memberFoodList[i]->SetData(m.bowls[i]);
        memberFoodList[i]->SetChosen(static_cast<int>(i) == curChooseWan);
    }
    // The open shelf is refilled too, since the stock may have changed along with the bowls.
    if (curChooseWan >= 0) ShowWarehouse(curChooseWan);
    rewardGoldNum = m.rewardGoldNum;
    tempList = m.tempList;
    const AdvFoodUseData* dish = m.curFoodId ? OrderMgr::Instance()->GetMaxFood(m.curFoodId) : nullptr;
    curFoodData = dish ? *dish : AdvFoodUseData{};
    resultImg->SetSprite(dish ? dish->resName : "max_unknown");
    resultName->SetText(dish ? dish->name : "");
    rewardGoldText->SetText(NumberUtil::Numdispose(rewardGoldNum, 1));
    // The manager refuses while a sale waits; isCreat additionally keeps the button off for as
    // long as the chef is busy.
    const bool can = m.CanCraft() && !isCreat;
    operateBtn->SetInteractable(can);
    operateBtnImg->SetSprite(can ? MaxOrderStyle::kBtnOn : MaxOrderStyle::kBtnOff);
    if (operateBtnOutline) {
        operateBtnOutline->effectColor = can ? MaxOrderStyle::kCaptionOn : MaxOrderStyle::kCaptionOff;
        engine::World::Get().MarkDirty();
    }
    // A resulting dish means at least two bowls are filled, which is what the tutorial waits for
    // at step 29.
    if (dish && Record().guideStep == kGuideCraft) GuideMgr::Instance()->GuideStep(kGuideCooked);

    const int32_t goal = m.GoalGroupId();
    // Both goal lines are left blank when no group is found, as once everything has been
    // collected.
    const AdvFoodGroupData* group = OrderMgr::Instance()->GetAdvFoodGroup(goal);
    aimText->SetText(group ? "目标：解锁" + group->name : "");
    aimRewardText->SetText(group ? "奖励：" + group->tips : "");
}

void MaxOrderPanel::SelectItemClick(int bowl) {
    if (isCreat || Mgr().pendingSale || bowl < 0 || bowl >= static_cast<int>(memberFoodList.size())) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    curChooseWan = bowl;
    // Selecting a bowl changes nothing in the manager, so no signal comes and the highlight has to
    // be moved here.
    for (size_t i = 0; i < memberFoodList.size(); ++i)
        memberFoodList[i]->SetChosen(static_cast<int>(i) == bowl);
    ShowWarehouse(bowl);
    // The step is read when the delay ends, not at the tap, so the tutorial moves on from wherever
    // it stands by then.
    Invoke("GuideBowl", kGuideCheckDelay, [] {
        const int32_t step = Record().guideStep;
        if (step == kGuideBowl)
            GuideMgr::Instance()->GuideStep(kGuideDish);
        else if (step == kGuideSecondBowl)
            GuideMgr::Instance()->GuideStep(kGuideCraft);
    });
}

void MaxOrderPanel::ShowWarehouse(int bowl) {
    const std::vector<int32_t> line = Mgr().LineFoods(Mgr().bowls[static_cast<size_t>(bowl)].flowId);
    for (size_t i = 0; i < cangkuFoodList.size(); ++i) {
        // Places beyond the end of the line get dish 0: with seven dishes, places 7 to 9 are set
        // as empty.
        const int32_t food = i < line.size() ? line[i] : 0;
        cangkuFoodList[i]->SetData(food, food ? Mgr().WarehouseCount(food) : 0);
    }
    cangkuHint->SetActive(false);
}

// Hides the places themselves and brings back the hint. Callers that drop the selection also set
// curChooseWan to -1, or the next RefreshShow would open the shelf again.
void MaxOrderPanel::HideWarehouse() {
    for (Max_foodItem* item : cangkuFoodList) item->gameObject()->SetActive(false);
    cangkuHint->SetActive(true);
}

void MaxOrderPanel::FoodSelectItemClick(int32_t foodId) {
    if (isCreat || curChooseWan < 0) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // A successful choice needs no redraw here, because ChooseDish raises `changed` itself; only a
    // duplicate gets a message.
    if (Mgr().ChooseDish(curChooseWan, foodId) == MaxOrderMgr::Choice::Duplicate) {
        TipsPanel::Show("请勿重复选择");
        return;
    }
    if (Record().guideStep == kGuideDish) GuideMgr::Instance()->GuideStep(kGuideSecondBowl);
}

void MaxOrderPanel::ClearBowlsClick() {
    if (isCreat || Mgr().pendingSale) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // The selection goes before ClearBowls, whose signal runs RefreshShow at once and would
    // otherwise fill the shelf again for the old bowl.
    curChooseWan = -1;
    HideWarehouse();
    Mgr().ClearBowls();
}

void MaxOrderPanel::OperateBtnClick() {
    if (isCreat) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::MergeFpx);
    bool isNew = false;
    // The dishes are taken and the sale is saved in this call, before any animation. What follows
    // is display only, so a restart during the cooking does not lose the dish.
    if (!Mgr().Craft(&isNew)) return;
    isCreat = true;
    cooking_ = false;
    newMark->SetActive(isNew);
    // Dropped after the craft's own signal may have redrawn the shelf, and before the RefreshShow
    // below, so that the shelf stays hidden.
    curChooseWan = -1;
    HideWarehouse();
    RefreshShow();
    rewardNumText->SetText(NumberUtil::Numdispose(rewardGoldNum, 1));
    mergeAni->gameObject()->SetActive(true);
    mergeAni->SetAnimation(0, "max_merge", false);
    if (Record().guideStep == kGuideLockAfterCraft) {
        GuideMgr::Instance()->CloseGuide();
        GuideMgr::Instance()->ShowLockNode();
    }
    CheckHandBookRedHot();
}

// Reached from the clip's event, its completion and ShowSample. The first call of a craft wins;
// calls outside a craft are ignored.
void MaxOrderPanel::StartCooking() {
    if (!isCreat || cooking_) return;
    cooking_ = true;
    chefIdle->SetActive(false);
    chefWorking->SetActive(true);
    AudioMgr::Instance()->PlaySfx(AudioMgr::Max_caishui);
    Invoke("CreatOver", kCookSeconds, [this] { CreatOver(); });
}

// Ends the craft, normally from the timer. Cancelling that timer first matters when ShowSample
// calls this directly, as it would otherwise fire a second time.
void MaxOrderPanel::CreatOver() {
    CancelInvoke("CreatOver");
    mergeAni->gameObject()->SetActive(false);
    chefWorking->SetActive(false);
    ShowRewardNode();
    AudioMgr::Instance()->PlaySfx(AudioMgr::Get);
    chefIdle->SetActive(true);
    if (Record().guideStep == kGuideCooked) {
        GuideMgr::Instance()->HideLockNode();
        GuideMgr::Instance()->GuideStep(kGuideSell);
    }
    // The flags are cleared before RefreshShow, so that it judges the craft button by the finished
    // state.
    isCreat = false;
    cooking_ = false;
    RefreshShow();
    SDKMgr::Instance()->adBtnShow(kAdPos, kAdType);
}

// Fills the reward from pendingSale instead of the panel's copies, so it works the same after
// cooking and when an earlier dish is found on opening.
void MaxOrderPanel::ShowRewardNode() {
    const MaxOrderMgr& m = Mgr();
    if (!m.pendingSale) return;
    const AdvFoodUseData* dish = OrderMgr::Instance()->GetMaxFood(m.pendingSale->foodId);
    rewardImg->SetSprite(dish ? dish->resName : "max_unknown");
    rewardName->SetText(dish ? dish->name : "");
    rewardNumText->SetText(NumberUtil::Numdispose(m.pendingSale->gold, 1));
    SetRewardShown(true);
}

// The reward and the handbook button are never shown together, so the handbook cannot be opened
// from here until the dish is sold.
void MaxOrderPanel::SetRewardShown(bool shown) {
    rewardNode->SetActive(shown);
    handBookBtn->gameObject()->SetActive(!shown);
}

void MaxOrderPanel::SingleSaleBtnClick() {
    if (isCreat) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // The manager pays and clears the sale first; a second tap gets 0 and stops here, with no
    // coins flying.
    if (Mgr().Sell(1) <= 0) return;
    PlayRewardFly(Rewards::kGold);
    SetRewardShown(false);
    RefreshShow();
}

void MaxOrderPanel::DoubleSaleBtnClick() {
    if (isCreat || !Mgr().pendingSale) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    engine::Handle<MaxOrderPanel> self(this);
    // Holds a handle because the video may outlast the panel. The gold is paid and the coins fly
    // even then; only the panel's own redraw is skipped.
    auto payDouble = [self] {
        // A late video after the dish was sold another way pays nothing.
        if (!MaxOrderMgr::Exists() || MaxOrderMgr::Instance()->Sell(2) <= 0) return;
        PlayRewardFly(Rewards::kGold);
        if (!self) return;
        self->SetRewardShown(false);
        self->RefreshShow();
    };
    // At this step the tutorial pays double directly, with no video, and then points to the
    // handbook.
    if (Record().guideStep == kGuideSell) {
        payDouble();
        GuideMgr::Instance()->GuideStep(kGuideHandBook);
        return;
    }
    SDKMgr::Instance()->adBtnClick(kAdPos, kAdType);
    SDKMgr::Instance()->PlayRewardAd(payDouble);
}

void MaxOrderPanel::OpenHandBookClick() {
    if (isCreat) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // The page has its own way back; the window's close button would peek out under it, untappable.
    closeBtn->gameObject()->SetActive(false);
    // Groups are numbered from 1, so index 0 shows group 1. They are filled on each opening,
    // because dishes made since the last one change their states.
    for (int g = 0; g < static_cast<int>(handBookGroups.size()); ++g)
        handBookGroups[static_cast<size_t>(g)]->SetData(g + 1);
    handBookNode->SetActive(true);
    if (Record().guideStep == kGuideHandBook) GuideMgr::Instance()->GuideStep(kGuideHandBook + 1);
}

void MaxOrderPanel::CloseHandBookClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    handBookNode->SetActive(false);
    closeBtn->gameObject()->SetActive(true);
    // Rewards may have been collected on the page, so the red dot is checked again on the way out.
    CheckHandBookRedHot();
}

void MaxOrderPanel::CheckHandBookRedHot() {
    handBookRedHot->SetActive(Mgr().HandBookRedHot());
}

void MaxOrderPanel::Close() {
    // The delayed callbacks act on this panel's widgets, so none may be left running once it
    // closes.
    CancelInvoke();
    OrderMgr::CheckMaxOrderRedHot();
    UIBase::Close();
}

// Returns true on each path. An open handbook takes the first back step and the panel itself only
// the next one.
bool MaxOrderPanel::OnBack() {
    // The chef is cooking: the panel stays until the dish is ready.
    if (isCreat) return true;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (handBookNode->activeSelf()) {
        CloseHandBookClick();
        return true;
    }
    Close();
    return true;
}

// Puts the panel into a named display state for samples, returning false for an unknown name. It
// writes states and stock into the live record, so it belongs with throwaway data only.
bool MaxOrderPanel::ShowSample(const std::string& name) {
    const std::vector<std::string> names = SampleNames();
    if (std::find(names.begin(), names.end(), name) == names.end()) return false;
    LocalData& r = Record();
    if (name == "Handbook" || name == "HandbookEnd") {
        for (int32_t id : {1, 2, 3, 4, 21, 22, 24}) (*r.maxFoodHandBookStateDic)[id] = 1;
        (*r.maxFoodHandBookStateDic)[2] = 2;
        if (r.goldSpeed <= 0) r.goldSpeed = 12;  // gold rewards read as seconds of income
        OpenHandBookClick();
        // Scrolled once the list has laid out its groups.
        if (name == "HandbookEnd")
            Invoke("SampleScroll", kGuideCheckDelay,
                   [this] { handBookList->SetVerticalNormalizedPosition(0); });
        return true;
    }
    if (name.empty()) return true;
    const int32_t dishes[] = {1, 101, 201};
    // Added to whatever the warehouse holds, so each bowl below has enough stock for its two
    // units.
    for (int32_t food : dishes) r.wareHouseData[food] += 5;
    r.wareHouseData[2] += 3;
    // Goes through the same handlers as real taps: choosing sets 1 unit and AddNum makes it 2.
    // `dishes` is indexed by bowl, so it needs an entry for each of the kBowls bowls.
    for (int i = 0; i < MaxOrderMgr::kBowls; ++i) {
        SelectItemClick(i);
        FoodSelectItemClick(dishes[i]);
        Mgr().AddNum(i);
    }
    SelectItemClick(0);
    if (name == "Filled") return true;
    OperateBtnClick();
    // Skips the merge clip and starts the chef straight away. If the clip still reports an event,
    // StartCooking ignores it.
    mergeAni->gameObject()->SetActive(false);
    StartCooking();
    // "Ready" also skips the cooking time; the other remaining names leave the chef at work until
    // the timer ends.
    if (name == "Ready") CreatOver();
    return true;
}
