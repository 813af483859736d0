/*
 * Shows the advertisement pass as ten fixed cells, with one progress bar for the gift in focus.
 * Awake binds the cells once; RefreshState fills them from the table by position and then points
 * the bar at HuodongMgr::PassFocus. A tap runs ClickFunc, which checks the state and passes a
 * ready row to SelectGetClick for the claim. That ends in RefreshState again, so the cells and the
 * bar follow the new claim.
 */
#include "shop/PassPanel.h"

#include <algorithm>

#include "core/GameRoot.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "core/Rewards.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "shop/HuodongMgr.h"
#include "shop/RewardLook.h"
#include "ui/TipsPanel.h"

namespace {
// Gives a pointer into the loaded table, or null past its end, so callers can ask for each cell
// even when the table is short.
const AdvCollect* Row(size_t index) {
    const auto& rows = GameRoot::Instance()->ExcelData().advCollectBaseDatas;
    return index < rows.size() ? &rows[index] : nullptr;
}
}  // namespace

void PassItem::SetData(const AdvCollect& row) {
    data = row;
    obj->SetActive(true);
    title->SetText("礼物" + std::to_string(row.id));
    need->SetText(std::to_string(row.adv_num) + "次视频");
    const bool taken = HuodongMgr::PassState(row) == HuodongMgr::ClaimState::Claimed;
    // Each cell has two claimed markers and shows at most one, chosen by the side fixed in Awake.
    claimedLeft->SetActive(taken && left);
    claimedRight->SetActive(taken && !left);
    ResourcesManager& res = *ResourcesManager::Instance();
    // Hidden first because only a staff gift whose rank picture loads turns it back on.
    rank->SetActive(false);
    if (row.benefitType == Rewards::kStaff) {
        num->SetText("");
        // For staff, benefitNum is the staff id: 12 asks for the sprite 12_whole. If that cannot
        // be set, the general staff picture stands in.
        if (!res.SetSprite(icon, std::to_string(row.benefitNum) + "_whole"))
            res.SetSprite(icon, RewardLook::DropSprite(Rewards::kStaff));
        const auto& staff = GameRoot::Instance()->ExcelData().staffBaseDatas;
        auto it = std::find_if(staff.begin(), staff.end(), [&](const auto& s) { return s.id == row.benefitNum; });
        if (it != staff.end() && res.SetSprite(rankImg, it->rank.str() + "ic")) rank->SetActive(true);
        return;
    }
    num->SetText(NumberUtil::Times(row.benefitNum));
    if (row.benefitType == Rewards::kDish) {
        const auto& foods = GameRoot::Instance()->ExcelData().foodBaseDatas;
        auto it = std::find_if(foods.begin(), foods.end(), [&](const auto& f) { return f.fid == row.benefitNum; });
        // For a dish, benefitNum is the food id, so the number set above is replaced by a count of
        // one.
        num->SetText("×1");
        // When the food is not in the table or its picture cannot be set, control falls through to
        // the general drop picture below.
        if (it != foods.end() && res.SetSprite(icon, it->sw_res.str())) return;
    }
    res.SetSprite(icon, RewardLook::DropSprite(row.benefitType));
}

void PassPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    targetText = bind.Get<engine::Text>("Window/Target");
    proImg = bind.Get<engine::Image>("Window/Progress/Fill");
    proText = bind.Get<engine::Text>("Window/Progress/Text");
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    for (size_t i = 0; i < kCells; ++i) {
        const std::string cell = "Window/Cell" + std::to_string(i + 1);
        PassItem& item = items[i];
        // Cells alternate sides: index 0 is Cell1 on the left, index 1 is Cell2 on the right.
        item.left = i % 2 == 0;
        item.obj = bind.Object(cell);
        item.title = bind.Get<engine::Text>(cell + "/Title");
        item.icon = bind.Get<engine::Image>(cell + "/Icon");
        item.rank = bind.Object(cell + "/Rank");
        item.rankImg = bind.Get<engine::Image>(cell + "/Rank");
        item.num = bind.Get<engine::Text>(cell + "/Num");
        item.need = bind.Get<engine::Text>(cell + "/Need");
        item.claimedLeft = bind.Object(cell + "/ClaimedLeft");
        item.claimedRight = bind.Object(cell + "/ClaimedRight");
        OnClick(bind.Get<engine::Button>(cell), [this, i] { ClickFunc(i); });
    }
    OnClick(closeBtn, [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        Close();
    });
}

void PassPanel::OnEnter() {
    UIBase::OnEnter();
    RefreshState();
    SDKMgr::Instance()->FuncBtnClick("Advcollect");
}

void PassPanel::RefreshState() {
    for (size_t i = 0; i < kCells; ++i) {
        if (const AdvCollect* row = Row(i))
            items[i].SetData(*row);
        else
            items[i].obj->SetActive(false);  // a short table shows what there is
    }
    SelectShowPro(HuodongMgr::PassFocus());
}

void PassPanel::SelectShowPro(int32_t index) {
    // The sign is tested before the cast, since a negative index would become a huge size_t. A
    // missing row clears the bar and both texts.
    const AdvCollect* row = index >= 0 ? Row(static_cast<size_t>(index)) : nullptr;
    if (!row) {
        targetText->SetText("");
        proText->SetText("");
        proImg->SetFillAmount(0);
        return;
    }
    const int32_t adTimes = GameRoot::Instance()->localData().adTimes;
    targetText->SetText("礼物" + std::to_string(index + 1) + "目标");
    proImg->SetFillAmount(HuodongMgr::PassProgress(*row));
    // The count is printed uncapped while the fill stays within 0 to 1: 12 videos against a need
    // of 10 reads 12/10 on a full bar.
    proText->SetText(std::to_string(adTimes) + "/" + std::to_string(row->adv_num));
}

void PassPanel::ClickFunc(size_t index) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    const AdvCollect* row = Row(index);
    if (!row) return;
    switch (HuodongMgr::PassState(*row)) {
        case HuodongMgr::ClaimState::Claimed: TipsPanel::Show("这个宝藏已经收取过了，去瞅瞅下一个吧"); return;
        case HuodongMgr::ClaimState::NotYet: TipsPanel::Show("条件不太复合唉，再努力下吧"); return;
        case HuodongMgr::ClaimState::Ready: SelectGetClick(*row); return;
    }
}

// Expects a row ClickFunc found ready. An empty grant means the gift paid nothing now and stays
// claimable, so only a tip appears.
void PassPanel::SelectGetClick(const AdvCollect& row) {
    const RewardGrant paid = HuodongMgr::ClaimPass(row);
    if (paid) {
        // Diamonds and gold play a currency animation; other gifts are announced with the grant
        // itself.
        if (row.benefitType == Rewards::kDiamond)
            Notices::Get().rewardAnim.Invoke(1);
        else if (row.benefitType == Rewards::kGold)
            Notices::Get().rewardAnim.Invoke(2);
        else
            Notices::Get().reward(paid, {});
        GameRoot::Instance()->NotifyCurrencyChanged();
    } else {
        TipsPanel::Show(HuodongMgr::kNothingPaidYet);
    }
    RefreshState();
}

bool PassPanel::OnBack() {
    Close();
    return true;
}
