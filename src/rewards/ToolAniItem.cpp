/*
 * Turns a tap on a scene figure into a small gold payment. Awake finds the parts, a tap runs
 * AniClick, and a delayed EnableButton makes the figure tappable again; ready_ carries the lock
 * between them.
 */
#include "rewards/ToolAniItem.h"

#include <cmath>

#include "core/GameRoot.h"
#include "core/Rewards.h"
#include "engine/GameObject.h"
#include "engine/anim/ClipAnimator.h"
#include "engine/ui/Button.h"
#include "services/AudioMgr.h"

void ToolAniItem::Awake() {
    button = gameObject()->GetComponent<engine::Button>();
    if (engine::GameObject* frame = gameObject()->Find("Frame")) frameAni = frame->GetComponent<engine::ClipAnimator>();
    // Without an animator on "Frame", the one on the object itself is used, if there is one.
    if (!frameAni) frameAni = gameObject()->GetComponent<engine::ClipAnimator>();
    coinEffect = gameObject()->Find("Coin");
    if (coinEffect) coinEffect->SetActive(false);
    if (!button) return;
    engine::Handle<ToolAniItem> self(this);
    button->onClick.AddListener([self] {
        if (self) self->AniClick();
    });
}

void ToolAniItem::AniClick() {
    // Guards calls that do not come through the button, which is itself disabled during the wait.
    if (!ready_) return;
    ready_ = false;
    if (button) button->SetInteractable(false);
    // The figure's frames play at their drawn pace (15 frames a second) while tapped.
    if (frameAni) frameAni->timeScale = 1.0f;
    const float speed = GameRoot::Instance()->localData().goldSpeed;
    const float gold = speed * kIncomeSeconds;
    // Rounded down to whole coins: a speed of 37 gives 7.4 and pays 7. A speed of 4 gives 0.8 and
    // pays nothing, though the wait and the effect still run.
    if (gold >= 1.0f) Rewards::Grant(Rewards::kGold, static_cast<int64_t>(std::floor(gold)), 0, Rewards::GoldIn::Coins);
    GameRoot::Instance()->NotifyCurrencyChanged();
    engine::Handle<ToolAniItem> self(this);
    Invoke(
        [self] {
            if (self) self->EnableButton();
        },
        kCooldownSeconds);
    if (coinEffect) {
        coinEffect->SetActive(true);
        AudioMgr::Instance()->PlaySfx(AudioMgr::Gold);
        if (auto* ani = coinEffect->GetComponent<engine::ClipAnimator>()) ani->SetAnimation(0, "lgh_jingbitanchu", false);
    }
}

void ToolAniItem::EnableButton() {
    ready_ = true;
    if (button) button->SetInteractable(true);
}
