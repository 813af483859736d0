/*
 * Shows one random event and passes the player's answer to GameEventMgr. SetData fills the dialog
 * from the event's row and keeps the offer as it stood at that moment; the buttons act on that
 * kept offer, not on whatever the slot holds later. A reward offer leads to an advertisement and
 * the full reward, or to the consolation for giving up. Any other event is a mouse chase, whose
 * button closes this dialog and opens the chase panel with the same offer.
 */
#include "events/GameEventPanel.h"

#include "core/GameRoot.h"
#include "core/NumberUtil.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "events/LaoshuEventPopPanel.h"
#include "game/GameControl.h"
#include "sdk/SDKMgr.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"
#include "ui/ButtonLook.h"
#include "ui/UIManager.h"

namespace {
constexpr float kButtonX = 140;
constexpr float kAdCaptionX = 28;  // the caption beside the play sign of the video look

void PlaceX(engine::GameObject* go, float x) {
    engine::RectTransform* t = go->transform();
    t->SetAnchoredPosition({x, t->anchoredPosition().y});
}
}  // namespace

// The paths must match the objects in the panel's template. The close button shares the give-up
// handler, so closing the dialog also answers the offer.
void GameEventPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    titleText = bind.Get<engine::Text>("Window/TitleBar/Title");
    descText = bind.Get<engine::Text>("Window/DescText");
    picImg = bind.Get<engine::Image>("Window/Pic");
    giveUpReward = bind.Object("Window/GiveUpReward");
    fullReward = bind.Object("Window/FullReward");
    giveUpIcon = bind.Get<engine::Image>("Window/GiveUpReward/Icon");
    fullIcon = bind.Get<engine::Image>("Window/FullReward/Icon");
    giveUpNumText = bind.Get<engine::Text>("Window/GiveUpReward/NumText");
    fullNumText = bind.Get<engine::Text>("Window/FullReward/NumText");
    adTipText = bind.Get<engine::Text>("Window/AdTipText");
    adBtn = bind.Get<engine::Button>("Window/AdBtn");
    adBtnText = bind.Get<engine::Text>("Window/AdBtn/Text");
    giveUpBtn = bind.Get<engine::Button>("Window/GiveUpBtn");
    giveUpBtnText = bind.Get<engine::Text>("Window/GiveUpBtn/Text");
    OnClick(adBtn, [this] { AdBtnClick(); });
    OnClick(giveUpBtn, [this] { GiveUpBtnClick(); });
    OnClick(bind.Get<engine::Button>("Window/CloseBtn"), [this] { GiveUpBtnClick(); });
}

// The event code is the event's id; the second argument is not used.
void GameEventPanel::Execute(int eventCode, const std::any&) {
    SetData(eventCode);
}

// The name carries the event's id, so event 3 reports as 随机事件3. Showing and clicking the
// advertisement button both use it.
std::string GameEventPanel::AdPos() const {
    return "随机事件" + std::to_string(eventData.id);
}

void GameEventPanel::SetData(int32_t eventId) {
    const GameEvent* row = GameControl::EventRow(eventId);
    // An id without a row falls back to an empty event, and its offer never counts as open, so its
    // buttons pay nothing.
    eventData = row ? *row : GameEvent{};
    offer_ = GameEventMgr::Instance()->Offer(eventId);
    titleText->SetText(eventData.name.str());
    descText->SetText(eventData.description.str());
    ResourcesManager::Instance()->SetSprite(picImg, eventData.icImgRes.str());
    adBtnText->SetText(eventData.adDesc.str());
    giveUpBtnText->SetText(eventData.giveUpDesc.str());
    adTipText->SetText("");

    const std::string currency = GameEventMgr::IsGold(eventData) ? "big_img_gold" : "big_img_diamond";
    ResourcesManager::Instance()->SetSprite(fullIcon, currency);
    ResourcesManager::Instance()->SetSprite(giveUpIcon, currency);
    fullNumText->SetText(NumberUtil::Numdispose(GameEventMgr::FullAmount(eventData), 1));
    giveUpNumText->SetText(NumberUtil::Numdispose(GameEventMgr::GiveUpAmount(eventData), 1));

    // Everything from here on depends on the kind of event. Both kinds set the positions,
    // visibility and button look, so a panel filled a second time keeps nothing from the event
    // before.
    const bool offer = IsRewardOffer();
    giveUpBtn->gameObject()->SetActive(offer);
    giveUpReward->SetActive(offer);
    // The chase has one way on: its button and its unknown prize sit in the middle.
    PlaceX(adBtn->gameObject(), offer ? kButtonX : 0);
    PlaceX(fullReward, offer ? kButtonX : 0);
    // Without an advertisement the button is a plain one and its caption takes the whole width.
    ButtonLook::Apply(adBtn->GetComponent<engine::Image>(), adBtnText,
                      offer ? ButtonLook::Kind::Video : ButtonLook::Kind::Main);
    PlaceX(adBtnText->gameObject(), offer ? kAdCaptionX : 0);
    if (offer)
        SDKMgr::Instance()->adBtnShow(AdPos(), kAdPosType);
    else
        fullNumText->SetText("???");
}

void GameEventPanel::AdBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    GameEventMgr& mgr = *GameEventMgr::Instance();
    if (!IsRewardOffer()) {
        // Copied before Close so that nothing afterwards reads this panel.
        const EventOffer offer = offer_;
        Close();
        // If the offer was answered in the meantime, the dialog just closes and no chase opens.
        if (mgr.StartChase(offer)) {
            UIManager& ui = *UIManager::Instance();
            if (auto* chase = ui.OpenUI<LaoshuEventPopPanel>("", ui.popTrans)) chase->SetOffer(offer);
        }
        return;
    }
    SDKMgr::Instance()->adBtnClick(AdPos(), kAdPosType);
    // The advertisement may outlast this panel, so the callback holds a handle instead of a bare
    // pointer, and its own copy of the offer. The reward is paid even when the panel is gone.
    engine::Handle<GameEventPanel> self(this);
    const EventOffer offer = offer_;
    SDKMgr::Instance()->PlayRewardAd([self, offer] {
        if (!GameEventMgr::Instance()->TakeFull(offer)) return;
        // The panel may show a newer offer by now; only the one whose stamp was just paid is
        // closed.
        if (GameEventPanel* p = self.get(); p && p->offer_.stamp == offer.stamp) p->Close();
    });
}

// The result of GiveUp is ignored: an offer answered already pays nothing, and the dialog closes
// all the same. For a chase the give-up button is hidden, but the close button and Back still come
// here.
void GameEventPanel::GiveUpBtnClick() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    GameEventMgr::Instance()->GiveUp(offer_);
    Close();
}

// Back counts as giving up, so the dialog cannot be left with its offer unanswered.
bool GameEventPanel::OnBack() {
    GiveUpBtnClick();
    return true;
}

// Fills the panel with a sample chosen by name, and returns false for a name it does not know.
bool GameEventPanel::ShowSample(const std::string& name) {
    if (name != "" && name != "Diamond" && name != "Chase") return false;
    // The first row of the table of each kind: a gold offer, a diamond offer, the mouse chase.
    for (const GameEvent& row : GameRoot::Instance()->ExcelData().gameEventBaseDatas) {
        const bool offer = row.type == GameEventMgr::kRewardOfferType;
        // The empty name asks for gold, so IsGold must equal name.empty(): true for the gold
        // sample, false for "Diamond". "Chase" takes the first row that is not a reward offer.
        const bool fits = name == "Chase" ? !offer : offer && GameEventMgr::IsGold(row) == name.empty();
        if (fits) {
            SetData(row.id);
            return true;
        }
    }
    // With no fitting row in the table, event 0 is asked for and the sample still counts as shown.
    SetData(0);
    return true;
}
