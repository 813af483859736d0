/*
 * Fills one handbook entry for a staff id and hands out its gift. SetData binds the parts and
 * picks one of two looks: owned, with the name and perhaps a gift box, or grey, with a caption
 * telling where the member comes from. A click on the box runs BoxClick, which leaves the claim to
 * WorkerMgr and shows the reward after it is paid.
 */
#include "staff/HandBook_workerItem.h"

#include "base/Log.h"
#include "core/GameRoot.h"
#include "core/Notices.h"
#include "core/Rewards.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "save/DataObject.h"
#include "services/AudioMgr.h"
#include "staff/StaffViews.h"
#include "staff/WorkerMgr.h"
#include "ui/TipsPanel.h"

using engine::PlayerPrefs;

std::string HandBook_workerItem::GiftKey(int32_t id) {
    return WorkerMgr::HandBookGiftKey(id);
}

const char* HandBook_workerItem::SourceCaption(int32_t sourceFrom) {
    switch (sourceFrom) {
        case 1:
            return "来源：招募";
        case 2:
            return "来源：积分兑换";
        case 3:
            return "来源：七日签到";
        case 4:
            return "来源：名厨奖励";
        default:
            return "";
    }
}

// Both Awake and SetData call this, in either order. The flag keeps the click listener from being
// added twice, which would run BoxClick twice for one click.
void HandBook_workerItem::Bind() {
    if (bound_) return;
    bound_ = true;
    engine::TemplateBinder bind(gameObject());
    bgImg = bind.Get<engine::Image>("Bg");
    rankImg = bind.Get<engine::Image>("RankIc");
    picImg = bind.Get<engine::Image>("Pic");
    nameText = bind.Get<engine::Text>("Name");
    nameOutline = bind.Get<engine::Outline>("Name");
    box = bind.Object("Box");
    grey = bind.Object("Grey");
    engine::Handle<HandBook_workerItem> self(this);
    bind.Get<engine::Button>("Box")->onClick.AddListener([self] {
        if (HandBook_workerItem* item = self.get()) item->BoxClick();
    });
}

bool HandBook_workerItem::Owned() const {
    return GameRoot::Instance()->localData().workerList.contains(workerId);
}

void HandBook_workerItem::SetData(int32_t id) {
    Bind();
    workerId = id;
    const WorkerUseData* use = WorkerMgr::Instance()->GetUseData(id);
    // An id without use data leaves the pictures and texts as they were, though workerId has
    // already changed.
    if (!use) return;
    StaffViews::SetSprite(bgImg, use->rank + "_cardBg");
    StaffViews::SetSprite(rankImg, use->rank + "ic");
    rankImg->SetNativeSize();
    StaffViews::SetSprite(picImg, std::to_string(id) + "_whole");
    if (Owned()) {
        nameText->SetText(use->name);
        // A gift flag that was never written reads as 0, so the box shows until the flag is 1.
        box->SetActive(PlayerPrefs::GetInt(GiftKey(id), 0) != 1);
        grey->SetActive(false);
    } else {
        box->SetActive(false);
        nameText->SetText(SourceCaption(use->sourceFrom));
        grey->SetActive(true);
        // Moving unowned entries to the end keeps them behind the owned ones, in the order they
        // were filled.
        gameObject()->SetAsLastSibling();
    }
    engine::Color c;
    if (ForRank(use->rank, c)) nameOutline->effectColor = c;
}

void HandBook_workerItem::BoxClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // The claim comes first: the notice and the hidden box follow a Paid answer alone, so after a
    // failed save the box stays for another try.
    switch (WorkerMgr::Instance()->ClaimHandBookGift(workerId)) {
        case WorkerMgr::GiftClaim::NotWaiting:
            return;
        case WorkerMgr::GiftClaim::NotSaved:
            TipsPanel::Show("存档写入失败，请稍后再试");
            return;
        case WorkerMgr::GiftClaim::Paid:
            break;
    }
    Notices::Get().reward(RewardGrant{Rewards::kDiamond, kGiftDiamonds}, {});
    box->SetActive(false);
}
