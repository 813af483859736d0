/*
 * Fills the pop-up for one of three shortages and acts on the player's choice. SetData must follow
 * Awake, which binds the widgets, and it sets m_type, on which both action buttons branch. The
 * operate button leads to a place in the game and closes the pop-up; the ad button goes through
 * OfferAd, which pays after the video and raises the daily counter that SetData shows as remaining
 * times. Both first close the panel kept in fromUI.
 */
#include "ui/PopTips.h"

#include <utility>

#include "bathhouse/RelaxationMgr.h"
#include "core/Notices.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"
#include "tasks/GuideMgr.h"
#include "ui/BottomPanel.h"
#include "services/AudioMgr.h"
#include "save/DataObject.h"
#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "services/ResourcesManager.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "sdk/SDKMgr.h"

namespace {
// An index past the end of the table gives an empty name instead of a read out of bounds. SetData
// uses 0 for diamonds, 1 for gold and 2 for the Soft kind.
std::string DropRes(size_t index) {
    const auto& drops = GameRoot::Instance()->ExcelData().dropBaseDatas;
    return index < drops.size() ? drops[index].res.str() : std::string();
}
}  // namespace

void PopTips::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    m_titleText = bind.Get<engine::Text>("Window/TitleBar/Title");
    m_tipsText = bind.Get<engine::Text>("Window/TipsText");
    m_moneyIcImg = bind.Get<engine::Image>("Window/Money/Icon");
    moneyText = bind.Get<engine::Text>("Window/Money/MoneyText");
    showGold = bind.Object("Window/Money/ShowGold");
    showDiamond = bind.Object("Window/Money/ShowDiamond");
    remainTimesText = bind.Get<engine::Text>("Window/RemainTimes");
    operateBtn = bind.Get<engine::Button>("Window/OperateBtn");
    operateBtn_text = bind.Get<engine::Text>("Window/OperateBtn/Text");
    adBtn = bind.Get<engine::Button>("Window/AdBtn");
    adText = bind.Get<engine::Text>("Window/AdBtn/Text");
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    OnClick(operateBtn, [this] { OnOperate(); });
    OnClick(adBtn, [this] { OnAd(); });
    OnClick(closeBtn, [this] { OnClose(); });
}

// Sets everything that differs between the kinds, so an open pop-up can be switched from one to
// another. from may be null when no panel should close along with the actions.
void PopTips::SetData(PopTipsType type, UIBase* from) {
    showGold->SetActive(false);
    showDiamond->SetActive(false);
    m_type = type;
    GameRoot& root = *GameRoot::Instance();
    const LocalData& d = root.localData();
    std::string icon;
    switch (type) {
        case PopTipsType::Gold:
            m_titleText->SetText("金币补充");
            m_tipsText->SetText("金币不够了?\n兔基金发起了一笔高额投资款!!");
            // OnAd calls GetSupplyByType with the same arguments when it pays. Change both places
            // together, or the amount shown differs from the amount paid.
            moneyText->SetText(NumberUtil::Times(root.GetSupplyByType(2, 4)));
            // With 3 videos counted today this shows 7. The ten here belongs to the limit check in
            // OfferAd.
            remainTimesText->SetText("今日剩余次数：" + std::to_string(10 - d.adGoldLimit));
            operateBtn_text->SetText("继续奋斗");
            adText->SetText("接受投资");
            icon = DropRes(1);
            SDKMgr::Instance()->adBtnShow(kGoldAdPos, kAdPosType);
            break;
        case PopTipsType::Diamond:
            m_titleText->SetText("钻石不足");
            m_tipsText->SetText("钻石不足了？\n别慌，兔子带了一大包钻石来帮你了！");
            moneyText->SetText(NumberUtil::Times(root.GetSupplyByType(1, 100)));
            remainTimesText->SetText("今日剩余次数：" + std::to_string(10 - d.adDiamondLimit));
            operateBtn_text->SetText("去获取");
            adText->SetText("快乐躺平");
            icon = DropRes(0);
            SDKMgr::Instance()->adBtnShow(kDiamondAdPos, kAdPosType);
            break;
        // Has no rewarded offer: the amount and the remaining times are blanked, and adText may
        // keep an older text because its button is hidden below.
        case PopTipsType::Soft:
            m_titleText->SetText("愉悦度不足");
            m_tipsText->SetText("您可以通过升级其他已满足条件的装饰物，提升愉悦度。");
            moneyText->SetText("");
            remainTimesText->SetText("");
            operateBtn_text->SetText("去升级");
            icon = "big_" + DropRes(2);
            break;
    }
    const bool withAd = type != PopTipsType::Soft;
    adBtn->gameObject()->SetActive(withAd);
    // One button sits in the middle; two share the row.
    operateBtn->transform()->SetAnchoredPosition(
        {withAd ? -140.0f : 0.0f, operateBtn->transform()->anchoredPosition().y});
    // Without an amount the picture takes the middle of its card.
    m_moneyIcImg->transform()->SetAnchoredPosition({withAd ? -120.0f : 0.0f, 0});
    ResourcesManager::Instance()->SetSprite(m_moneyIcImg, icon);
    fromUI = from;
    GameControl::Instance()->CountShortagePopUp(type);

    // The pop-up can be gone before the delay ends, so the callback holds a handle and not this.
    // It also checks m_type again, as another SetData may have changed the kind meanwhile.
    engine::Handle<PopTips> self(this);
    Invoke(
        [self] {
            PopTips* p = self.get();
            if (p && p->m_type == PopTipsType::Gold &&
                engine::PlayerPrefs::GetInt(DataObject::GuideGetDiamond, 0) == 0)
                GuideMgr::Instance()->PointAt(p->operateBtn->gameObject());
        },
        0.1f);
}

namespace {
// SampleNames and ShowSample both read this table, so a new kind added here is listed and can be
// shown.
constexpr std::pair<const char*, PopTipsType> kSamples[] = {
    {"Gold", PopTipsType::Gold}, {"Diamond", PopTipsType::Diamond}, {"Soft", PopTipsType::Soft}};
}  // namespace

std::vector<std::string> PopTips::SampleNames() const {
    std::vector<std::string> names;
    for (const auto& [name, type] : kSamples) names.emplace_back(name);
    return names;
}

bool PopTips::ShowSample(const std::string& name) {
    for (const auto& [sample, type] : kSamples)
        if (name == sample) {
            SetData(type, nullptr);
            return true;
        }
    return false;
}

// The handle yields null when SetData got no panel, and then there is nothing to close.
void PopTips::CloseFromUI() {
    if (UIBase* from = fromUI.get()) from->Close();
}

// Closes the calling panel first and the pop-up last, after the switch has opened or pointed at
// the next place. For gold, a GuideGetDiamond value other than 0 opens the order panel; with 0 the
// guide points at the shop button, if the bottom panel exists.
void PopTips::OnOperate() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    CloseFromUI();
    const bool guided = engine::PlayerPrefs::GetInt(DataObject::GuideGetDiamond, 0) != 0;
    switch (m_type) {
        case PopTipsType::Soft:
            SceneRoot::Instance()->ShowRelaxation();
            if (guided) RelaxationMgr::Instance()->OpenUpgradeableDecoration();
            break;
        case PopTipsType::Diamond:
            SceneRoot::Instance()->ShowRelaxation();
            break;
        case PopTipsType::Gold:
            if (guided)
                UIManager::Instance()->OpenUI("OrderPanel", UIManager::Instance()->topTrans);
            else if (auto* bottom = UIManager::Instance()->GetUI<BottomPanel>())
                GuideMgr::Instance()->PointAt(bottom->shopBtn->gameObject());
            break;
    }
    Close();
}

// Does not close the pop-up itself: it stays open when the offer is refused, and otherwise until
// the reward is paid. The Soft kind matches neither branch.
void PopTips::OnAd() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    CloseFromUI();
    if (m_type == PopTipsType::Diamond)
        OfferAd(&LocalData::adDiamondLimit, kDiamondAdPos, 1,
                [](GameRoot& r) { r.AddDiamond(r.GetSupplyByType(1, 100)); });
    else if (m_type == PopTipsType::Gold)
        OfferAd(&LocalData::adGoldLimit, kGoldAdPos, 2,
                [](GameRoot& r) { r.AddGold(r.GetSupplyByType(2, 4)); });
}

// limit points to a member of LocalData, so one routine serves both daily counters, and pay adds
// the matching currency.
void PopTips::OfferAd(int32_t LocalData::*limit, const char* pos, int animKind,
                      std::function<void(GameRoot&)> pay) {
    GameRoot& root = *GameRoot::Instance();
    // A count of 9 still allows the tenth video, a count of 10 is refused. With needAd off the
    // counter does not block the offer.
    if (root.localData().*limit > 9 && root.configMgr.needAd) {
        TipsPanel::Show("今日次数已达上限");
        return;
    }
    SDKMgr::Instance()->adBtnClick(pos, kAdPosType);
    // The pop-up may be closed while the video plays. The reward callback owns copies of limit and
    // pay and fetches GameRoot again, so the player is paid even then; only the closing needs the
    // handle.
    engine::Handle<PopTips> self(this);
    SDKMgr::Instance()->PlayRewardAd([self, limit, animKind, pay] {
        GameRoot& r = *GameRoot::Instance();
        // Payment and counter both change before SaveData, so one save holds the two together. The
        // animation and the currency notice follow once the new amounts are in place.
        pay(r);
        r.localData().*limit += 1;
        r.SaveData();
        Notices::Get().rewardAnim.Invoke(animKind);
        GameRoot::Instance()->NotifyCurrencyChanged();
        if (PopTips* p = self.get()) p->Close();
    });
}

void PopTips::OnClose() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Close();
}

// Takes the same path as the close button, click sound included, and leaves the panel in fromUI
// open.
bool PopTips::OnBack() {
    OnClose();
    return true;
}
