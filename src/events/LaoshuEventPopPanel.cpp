/*
 * Plays the mouse chase in two phases split by dying_: running or being hit while it is false,
 * then the death clip and the reward. Taps lower realBlood while a tween moves the figure.
 * Whichever finishes first calls Die(), and the animator's Complete signal leads from there to
 * OfferReward(). The offer is only passed through; GameEventMgr answers it once the reward is
 * taken or given up.
 */
#include "events/LaoshuEventPopPanel.h"

#include "core/Rewards.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "rewards/ComGetRewardPanel.h"
#include "services/AudioMgr.h"

void LaoshuEventPopPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    laoshu = bind.Object("Field/Laoshu");
    laoshuSpin = bind.Get<engine::ClipAnimator>("Field/Laoshu");
    bloodFill = bind.Get<engine::Image>("Field/BloodBar/Fill");
    OnClick(bind.Get<engine::Button>("Field/Laoshu"), [this] { LaoshuClick(); });
    engine::Handle<LaoshuEventPopPanel> self(this);
    laoshuSpin->Complete.AddListener([self](const engine::TrackEntry& entry) {
        LaoshuEventPopPanel* p = self.get();
        if (!p) return;
        // A finished hit goes back to running. The loop test leaves the looping hit sample alone,
        // and the dying_ test keeps a hit from replacing the death clip.
        if (entry.animation == kHitClip && !entry.loop && !p->dying_)
            p->laoshuSpin->SetAnimation(0, kRunClip, true);
        else if (entry.animation == kDeathClip && p->dying_)
            p->OfferReward();
    });
}

void LaoshuEventPopPanel::OnEnter() {
    UIBase::OnEnter();
    // Drops the last chase's offer, so SetOffer() has to come after OnEnter().
    offer_ = {};
    preview_ = false;
    // A sample leaves the time scale at 0.
    laoshuSpin->timeScale = 1;
    StartRun();
}

void LaoshuEventPopPanel::StartRun() {
    realBlood = initBlood;
    dying_ = false;
    engine::RectTransform* t = laoshu->transform();
    engine::tween::Kill(t);
    t->SetAnchoredPosition({kRunFromX, kRunY});
    laoshuSpin->SetAnimation(0, kRunClip, true);
    engine::Handle<LaoshuEventPopPanel> self(this);
    // The tween is tagged with t so that Kill(t) finds it. It covers 510 units in 5 seconds, and a
    // mouse that gets across dies and is rewarded like one knocked out.
    engine::tween::LocalMoveX(t, kRunToX, kRunSeconds)->SetTarget(t).OnComplete([self] {
        if (self) self->Die();
    });
    ShowBlood();
}

void LaoshuEventPopPanel::ShowBlood() {
    bloodFill->SetFillAmount(initBlood > 0 ? static_cast<float>(realBlood) / static_cast<float>(initBlood)
                                           : 0.f);
}

void LaoshuEventPopPanel::LaoshuClick() {
    if (dying_ || realBlood <= 0) return;
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    laoshuSpin->SetAnimation(0, kHitClip, false);
    realBlood -= kHitDamage;
    ShowBlood();
    // With 100 blood and 20 a tap the bar goes 0.8, 0.6, 0.4, 0.2, 0. The fifth tap gets here, and
    // the death clip replaces the hit clip just set.
    if (realBlood <= 0) Die();
}

void LaoshuEventPopPanel::Die() {
    if (dying_) return;
    // Set before the clip starts, since the Complete listener tests it.
    dying_ = true;
    engine::tween::Kill(laoshu->transform());
    laoshuSpin->SetAnimation(0, kDeathClip, false);
}

void LaoshuEventPopPanel::OfferReward() {
    if (preview_) return;
    Close();
    // Handed over before the pop-up opens, so that its answer finds the offer waiting.
    GameEventMgr::Instance()->ChaseRewardOffered(offer_);
    if (ComGetRewardPanel* reward = ComGetRewardPanel::Open())
        reward->SetData(Rewards::kGold, 0, true, 0, {});
}

bool LaoshuEventPopPanel::ShowSample(const std::string& name) {
    if (name != "" && name != "Run" && name != "Hit" && name != "Dead") return false;
    // Stays set until the next OnEnter(). The unnamed sample keeps running, and its death then
    // ends without a reward.
    preview_ = true;
    if (name.empty()) return true;
    engine::RectTransform* t = laoshu->transform();
    engine::tween::Kill(t);
    // A still of the moment: the figure stops there.
    if (name == "Dead") {
        t->SetAnchoredPosition({60, kRunY});
        dying_ = true;
        realBlood = 0;
        laoshuSpin->SetAnimation(0, kDeathClip, false);
        laoshuSpin->Advance(0.35f);
    } else {
        t->SetAnchoredPosition({0, kRunY});
        if (name == "Hit") realBlood = initBlood - 2 * kHitDamage;
        laoshuSpin->SetAnimation(0, name == "Hit" ? kHitClip : kRunClip, true);
        laoshuSpin->Advance(0.05f);
    }
    // Frozen only after Advance() has moved the clip to the wanted moment.
    laoshuSpin->timeScale = 0;
    ShowBlood();
    return true;
}
