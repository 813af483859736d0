/*
 * Keeps the figures, the doubled-income tag and the currency animations of the bar in step with
 * the game's data. Awake binds the template's parts and subscribes to the notices: a currency or
 * rate change leads to RefreshUI, a reward notice to PlayRewardAnim, and OnDestroy gives the
 * subscriptions back. RefreshUI writes the texts and ends in RefreshDoubleTag, which LateUpdate
 * also calls while the countdown runs. ShowGoldReduce and ShowDiamondReduce share FloatMinus and
 * refresh the figures once their label has floated up.
 */
#include "ui/TopBarPanel.h"

#include <cstdlib>
#include <string>

#include "bathhouse/RelaxationMgr.h"
#include "core/GameRoot.h"
#include "core/GameRules.h"
#include "core/Notices.h"
#include "core/NumberUtil.h"
#include "engine/World.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/tween/TransformTweens.h"
#include "game/SceneRoot.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AudioMgr.h"
#include "ui/BottomPanel.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"

namespace {
constexpr int32_t kHelpSoft = GameRules::Gate::kHelp;
// Supply is shut on exactly this guide step; earlier and later steps leave it open.
constexpr int32_t kSupplyLockedGuideStep = 24;
constexpr float kDoubleTagGap = 8;

// Sets the text only when it differs, so a refresh that changes nothing draws nothing.
void SetIfChanged(engine::Text* text, const std::string& value) {
    if (text && text->text() != value) text->SetText(value);
}
}  // namespace

void TopBarPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    goldText = bind.Get<engine::Text>("Gold/goldText");
    goldSpeedText = bind.Get<engine::Text>("Gold/goldSpeedText");
    doubleTag = bind.Object("Gold/doubleTag");
    doubleTagText = bind.Get<engine::Text>("Gold/doubleTag/Text");
    // Read before the first RefreshDoubleTag, which shifts the rate sideways: a later reading
    // would take the shifted place for home.
    rateHomeX_ = goldSpeedText->transform()->anchoredPosition().x;
    goldImg = bind.Get<engine::Image>("Gold/goldImg");
    // The label's object and its text share one node, so moving or hiding goldAni carries
    // goldAni_text with it; the diamond label is built the same way.
    goldAni = bind.Object("Gold/goldAni");
    goldAni_text = bind.Get<engine::Text>("Gold/goldAni");
    diamondText = bind.Get<engine::Text>("Diamond/diamondText");
    diamondImg = bind.Get<engine::Image>("Diamond/diamondImg");
    diamondAni = bind.Object("Diamond/diamondAni");
    diamondAni_text = bind.Get<engine::Text>("Diamond/diamondAni");
    diamondMaxTips = bind.Object("Diamond/diamondMaxTips");
    shushiduText = bind.Get<engine::Text>("Soft/shushiduText");
    softImg = bind.Get<engine::Image>("Soft/softImg");
    goldSpinAni = bind.Get<engine::ClipAnimator>("goldSpinAni");
    softSpinAni = bind.Get<engine::ClipAnimator>("Soft/softSpinAni");
    helpBtn = bind.Get<engine::Button>("helpBtn");
    supplyBtn = bind.Get<engine::Button>("supplyBtn");

    // Both labels start parked at kAniHiddenY and inactive; x and z stay as the template has them.
    for (engine::GameObject* ani : {goldAni, diamondAni}) {
        engine::Vector3 p = ani->transform()->localPosition();
        ani->transform()->SetLocalPosition({p.x, kAniHiddenY, p.z});
        ani->SetActive(false);
    }
    // The listeners below hold a handle instead of `this`, so a notice that comes after the bar is
    // destroyed does nothing.
    engine::Handle<TopBarPanel> self(this);
    goldSpinAni->Complete.AddListener([self](const engine::TrackEntry&) {
        if (self) self->goldSpinAni->gameObject()->SetActive(false);
    });
    softSpinAni->Complete.AddListener([self](const engine::TrackEntry&) {
        if (self) self->softSpinAni->gameObject()->SetActive(false);
    });
    // An event of the clip sends the coin off: the bone "coin" travels to the icon in 0.3 seconds.
    // The icon is picked by rewardType at that moment, so PlayRewardAnim has to set it before the
    // clip starts.
    goldSpinAni->Event.AddListener([self](const engine::TrackEntry&, const std::string&) {
        if (!self) return;
        engine::Image* icon = self->rewardType == 2 ? self->goldImg : self->diamondImg;
        if (engine::RectTransform* coin = self->goldSpinAni->Bone("coin"))
            engine::tween::Move(coin, icon->transform()->position(), 0.3f);
    });
    OnClick(helpBtn, [this] { OnHelp(); });
    OnClick(supplyBtn, [this] { OnSupply(); });
    // The pills' plus signs lead where gold and diamonds come from: the shop, as its bar button does.
    goldAddBtn = bind.Get<engine::Button>("Gold/addBtn");
    diamondAddBtn = bind.Get<engine::Button>("Diamond/addBtn");
    for (engine::Button* plus : {goldAddBtn, diamondAddBtn})
        OnClick(plus, [] {
            // GetUI<BottomPanel> looks the panel up without creating it, so the plus signs do
            // nothing until the bottom bar has been opened.
            if (BottomPanel* bottom = UIManager::Instance()->GetUI<BottomPanel>()) bottom->OnShopBtn();
        });
    // The returned ids are kept because OnDestroy needs them to remove exactly these listeners.
    currencyListener_ = GameRoot::Instance()->currencyChanged.AddListener([self] {
        if (self) self->RefreshUI();
    });
    // A speed-up starting or ending changes the rate at once, between two income ticks.
    if (SceneRoot::Exists())
        rateListener_ = SceneRoot::Instance()->incomeRateChanged.AddListener([self] {
            if (self) self->RefreshUI();
        });
    rewardAnimListener_ = Notices::Get().rewardAnim.AddListener([self](int kind) {
        if (self) self->PlayRewardAnim(kind);
    });
}

void TopBarPanel::Start() {
    RefreshUI();
}

// The help and supply buttons belong to the two main screens: over a panel they would cover its
// close button, so they step aside while one is open under the bar. The plus signs belong to them
// too, as the shop button of the bottom bar does: the shop opens over a screen, not over a window.
void TopBarPanel::LateUpdate() {
    // Polled each frame, as none of the bar's subscriptions tells of a panel opening or closing.
    const bool show = !PanelUnderBar();
    for (engine::Button* b : {helpBtn, supplyBtn, goldAddBtn, diamondAddBtn})
        if (b->gameObject()->activeSelf() != show) b->gameObject()->SetActive(show);
    // The countdown moves once a second: the frames between cost a clock read.
    if (doubleTag->activeSelf() && (!SceneRoot::Exists() || !SceneRoot::Instance()->superAddSpeed ||
                                    RelaxationMgr::SuperAddSpeedSecondsLeft() != tagSecondsLeft_))
        RefreshDoubleTag();
}

// Brings the tag in line with superAddSpeed and can be called at any time: each position and state
// is compared first and written only on a change. LateUpdate calls it only while the tag is
// already active, so the tag first appears through RefreshUI.
void TopBarPanel::RefreshDoubleTag() {
    const bool doubled = SceneRoot::Exists() && SceneRoot::Instance()->superAddSpeed;
    const int32_t left = doubled ? RelaxationMgr::SuperAddSpeedSecondsLeft() : 0;
    if (doubleTag->activeSelf() != doubled) doubleTag->SetActive(doubled);
    if (!doubled) {
        // Without the tag the rate goes back to its place from the template.
        const engine::Vector2 at = goldSpeedText->transform()->anchoredPosition();
        if (at.x != rateHomeX_) goldSpeedText->transform()->SetAnchoredPosition({rateHomeX_, at.y});
        return;
    }
    // Remembered so that LateUpdate can tell when the clock has moved on to another second.
    tagSecondsLeft_ = left;
    // With no seconds left while the doubling still holds, the tag shows the bare factor instead
    // of a zero countdown.
    SetIfChanged(doubleTagText, left > 0 ? "×2 " + NumberUtil::UpdateTime(left) : "×2");
    // The rate's digits and the tag sit side by side, centred together where the rate alone is.
    engine::RectTransform* rate = goldSpeedText->transform();
    engine::RectTransform* tag = doubleTag->transform();
    const float tagWidth = tag->sizeDelta().x;
    // Half of gap plus tag goes to the left. With home 100, a tag 40 wide and digits 60 wide, the
    // rate's centre is 100 - 24 = 76 and the tag's is 76 + 30 + 8 + 20 = 134. Together they span
    // 46 to 154, which is centred on 100 again.
    const float rateX = rateHomeX_ - (kDoubleTagGap + tagWidth) / 2;
    const float y = rate->anchoredPosition().y;
    const float tagX = rateX + goldSpeedText->preferredWidth() / 2 + kDoubleTagGap + tagWidth / 2;
    if (rate->anchoredPosition().x != rateX) rate->SetAnchoredPosition({rateX, y});
    if (tag->anchoredPosition().x != tagX || tag->anchoredPosition().y != y)
        tag->SetAnchoredPosition({tagX, y});
}

// Looks in three places and stops at the first hit: any active child of the top layer, an active
// window in the base layer, and an active sibling that comes before the bar.
bool TopBarPanel::PanelUnderBar() const {
    const UIManager& ui = *UIManager::Instance();
    if (ui.topTrans) {
        engine::GameObject* layer = ui.topTrans->gameObject();
        for (int i = 0; i < layer->childCount(); ++i)
            if (layer->GetChild(i)->activeSelf()) return true;
    }
    // The base layer holds the two screens and the bottom bar, always there; any other panel on it
    // is a window (the task panel, the staff handbook, the warehouse …) whose close button sits
    // under the bar's corners.
    if (ui.baseTrans) {
        engine::GameObject* layer = ui.baseTrans->gameObject();
        for (int i = 0; i < layer->childCount(); ++i) {
            engine::GameObject* child = layer->GetChild(i);
            // Inactive children and objects without a UIBase both give null here and do not count.
            // A new permanent screen or bar in the base layer has to join the names below, or the
            // corner buttons stay hidden while it is active.
            const UIBase* panel = child->activeSelf() ? child->GetComponent<UIBase>() : nullptr;
            if (panel && panel->uiName != "RelaxationPanel" && panel->uiName != "CreatPanel" &&
                panel->uiName != "BottomPanel")
                return true;
        }
    }
    engine::GameObject* own = gameObject();
    engine::GameObject* layer = own->parent();
    if (!layer) return false;
    for (int i = 0; i < layer->childCount(); ++i) {
        engine::GameObject* child = layer->GetChild(i);
        // Later siblings are drawn over the bar, so the search ends at the bar itself. For the
        // order A, bar, B only A can hide the buttons.
        if (child == own) break;
        if (child->activeSelf()) return true;
    }
    return false;
}

void TopBarPanel::OnDestroy() {
    // The Exists checks cover a teardown in which either singleton goes before the bar.
    if (GameRoot::Exists()) GameRoot::Instance()->currencyChanged.RemoveListener(currencyListener_);
    if (SceneRoot::Exists()) SceneRoot::Instance()->incomeRateChanged.RemoveListener(rateListener_);
    Notices::Get().rewardAnim.RemoveListener(rewardAnimListener_);
}

void TopBarPanel::RefreshUI() {
    GameRoot* root = GameRoot::Instance();
    // Nothing to show until the game data is there; the texts keep what they have.
    if (!root->data) return;
    const LocalData& d = root->localData();
    const int64_t rate = SceneRoot::Exists() ? SceneRoot::Instance()->GoldPerSecond() : 0;
    SetIfChanged(goldText, NumberUtil::Numdispose(d.gold, 1));
    SetIfChanged(goldSpeedText, NumberUtil::Numdispose(rate, 1) + "/秒");
    SetIfChanged(diamondText, NumberUtil::Numdispose(d.rareDiamond, 1));
    SetIfChanged(shushiduText, std::to_string(d.soft));
    // Comes after the rate text is set, because the tag's place is worked out from the width of
    // the new digits.
    RefreshDoubleTag();
}

// Happiness equal to kHelpSoft already opens the help; below it a message names the figure to
// reach.
void TopBarPanel::OnHelp() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    if (GameRoot::Instance()->localData().soft >= kHelpSoft) {
        UIManager& ui = *UIManager::Instance();
        ui.OpenUI("HelpPanel", ui.popTrans);
    } else {
        TipsPanel::Show("愉悦度达到" + std::to_string(kHelpSoft) + "解锁，快去升级澡堂吧！");
    }
}

void TopBarPanel::OnSupply() {
    // Returns before the click sound, so a press during this step gives no response at all.
    if (GameRoot::Instance()->localData().guideStep == kSupplyLockedGuideStep) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    UIManager& ui = *UIManager::Instance();
    ui.OpenUI("SupplyPanel", ui.popTrans);
}

namespace {
// Floats `label` up from kAniHiddenY to kAniShownY in 0.8 seconds, then parks and hides it and
// runs `done`, which may be empty. Both labels use it, each with its own transform, so gold and
// diamonds can float at the same time.
void FloatMinus(engine::GameObject* ani, engine::Text* text, const std::string& label,
                std::function<void()> done) {
    text->SetText(label);
    ani->SetActive(true);
    engine::RectTransform* rt = ani->transform();
    // A second spend may come while the label is still rising. The old tween has to go before the
    // position is reset, or it would keep moving the label and hide it partway through the new
    // float.
    engine::tween::TweenManager::Main().Kill(rt);
    const engine::Vector3 p = rt->localPosition();
    rt->SetLocalPosition({p.x, TopBarPanel::kAniHiddenY, p.z});
    engine::Handle<engine::GameObject> handle(ani);
    engine::tween::LocalMoveY(rt, TopBarPanel::kAniShownY, 0.8f)->OnComplete([handle, done] {
        // The label may be destroyed during the float; then `done` is not run either.
        if (!handle) return;
        const engine::Vector3 q = handle->transform()->localPosition();
        handle->transform()->SetLocalPosition({q.x, TopBarPanel::kAniHiddenY, q.z});
        handle->SetActive(false);
        if (done) done();
    });
}
}  // namespace

void TopBarPanel::ShowGoldReduce(int64_t n) {
    engine::Handle<TopBarPanel> self(this);
    // Both signs give the same label: 500 and -500 show "-500". Negating in unsigned arithmetic
    // also covers the lowest int64_t, whose magnitude does not fit the signed type.
    const uint64_t magnitude = n < 0 ? 0 - static_cast<uint64_t>(n) : static_cast<uint64_t>(n);
    FloatMinus(goldAni, goldAni_text, "-" + std::to_string(magnitude), [self] {
        if (self) self->RefreshUI();
    });
}

void TopBarPanel::ShowDiamondReduce(int32_t n) {
    engine::Handle<TopBarPanel> self(this);
    // The tip is put away before the label starts its float.
    diamondMaxTips->SetActive(false);
    FloatMinus(diamondAni, diamondAni_text, "-" + std::to_string(n), [self] {
        if (self) self->RefreshUI();
    });
}

void TopBarPanel::PlayRewardAnim(int32_t kind) {
    // Stored before the clip starts, since the clip's event listener reads it to choose the icon.
    rewardType = kind;
    AudioMgr& audio = *AudioMgr::Instance();
    if (kind == 3) {
        audio.PlaySfx(AudioMgr::Soft);
        softSpinAni->gameObject()->SetActive(true);
        softSpinAni->SetAnimation(0, "tixing", false);
    } else {
        // Gold and diamonds share one animator and differ in sound and skin; any kind other than 2
        // and 3 plays as diamonds. A new reward restarts the shared clip.
        const bool gold = kind == 2;
        audio.PlaySfx(gold ? AudioMgr::Gold : AudioMgr::Diamond);
        goldSpinAni->gameObject()->SetActive(true);
        goldSpinAni->SetSkin(gold ? "JB" : "ZS");
        goldSpinAni->SetAnimation(0, "coin_fly", false);
        // More gold may make an upgrade affordable, so the bottom bar's mark is switched on if the
        // map on show has one. This code does not switch it off.
        if (gold && RelaxationMgr::Exists() &&
            RelaxationMgr::Instance()->HasCanUpLevelRelax(RelaxationMgr::Instance()->ShownMapId()))
            if (BottomPanel* bottom = UIManager::Instance()->GetUI<BottomPanel>())
                bottom->ShowRelaxRedHot(true);
    }
    // The figures change as the animation starts, without waiting for the coin to land.
    RefreshUI();
}
