/*
 * Plays a timed promotion card and reports whether it was watched. Play resets the countdown,
 * Update lowers remaining_, ShowRemaining turns it into the bar, the text and the done button, and
 * Finish closes the panel and reports. playing_ is true from Play to Finish. A Play without a
 * callback is a preview that neither pauses the sound nor reports.
 */
#include "ui/LocalAdPanel.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AudioMgr.h"
#include "services/ResourcesManager.h"

const std::vector<LocalAdPanel::Promotion>& LocalAdPanel::Promotions() {
    static const std::vector<Promotion> promotions = {
        {"help_line1", "三条生产线，美食做不停",
         "选好菜品、等它出锅、收进仓库，\n升级生产线解锁更多座位和新菜品。"},
        {"guide_pic2", "升级澡堂，愉悦度节节高",
         "每升一级装饰，澡堂收入和愉悦度都会上涨，\n解锁更多生产线、澡堂和玩法。"},
        {"help_line3", "零食小铺香喷喷", "爆米花、小零食一锅接一锅，\n订单客人排着队来买！"},
    };
    return promotions;
}

void LocalAdPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    countdownText = bind.Get<engine::Text>("Top/Countdown/Text");
    closeBtn = bind.Get<engine::Button>("Top/CloseBtn");
    artImg = bind.Get<engine::Image>("Card/Art");
    titleText = bind.Get<engine::Text>("Card/Title");
    bodyText = bind.Get<engine::Text>("Card/Body");
    progressFill = bind.Get<engine::Image>("Bottom/Progress/Fill");
    hintText = bind.Get<engine::Text>("Bottom/Hint");
    doneBtn = bind.Get<engine::Button>("Bottom/DoneBtn");
    OnClick(closeBtn, [this] { Finish(); });
    OnClick(doneBtn, [this] { Finish(); });
}

void LocalAdPanel::OnEnter() {
    UIBase::OnEnter();
    // Opened on its own (a preview): a sample advertisement that pays nobody.
    if (!playing_) Play(0, nullptr);
}

void LocalAdPanel::Play(size_t promotion, std::function<void(bool watched)> finished) {
    finished_ = std::move(finished);
    playing_ = true;
    remaining_ = kSeconds;
    // No count of seconds equals -1, so ShowRemaining writes the text even if the last run stopped
    // on the same number.
    shownSeconds_ = -1;
    // Callers may count upwards without end: with three promotions, 3 shows the first again.
    ShowPromotion(promotion % Promotions().size());
    doneBtn->gameObject()->SetActive(false);
    hintText->SetText("看完即可获得奖励，提前关闭将没有奖励");
    // A real request has the speakers to itself until it closes; a preview leaves the sound alone.
    if (finished_) AudioMgr::Instance()->SetPaused(true);
    ShowRemaining();
}

void LocalAdPanel::ShowPromotion(size_t index) {
    const Promotion& p = Promotions()[index];
    ResourcesManager::Instance()->SetSprite(artImg, p.sprite);
    titleText->SetText(p.title);
    bodyText->SetText(p.body);
}

void LocalAdPanel::Update() {
    if (!playing_ || remaining_ <= 0) return;
    remaining_ -= engine::Time::unscaledDeltaTime;
    ShowRemaining();
}

void LocalAdPanel::ShowRemaining() {
    const float left = std::max(remaining_, 0.0f);
    // With 4.2 of 5 seconds left the bar stands at 0.16 and the text, rounded up, says 5. It gets
    // to 0 when the time is really over.
    progressFill->SetFillAmount(1 - left / kSeconds);
    const int seconds = static_cast<int>(std::ceil(left));
    if (seconds == shownSeconds_) return;
    shownSeconds_ = seconds;
    if (seconds > 0) {
        countdownText->SetText(std::to_string(seconds) + " 秒后获得奖励");
        return;
    }
    countdownText->SetText("奖励已获得");
    hintText->SetText("点击领取，回到游戏");
    doneBtn->gameObject()->SetActive(true);
}

void LocalAdPanel::Finish() {
    if (!playing_) {
        Close();
        return;
    }
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    // Cleared first, so a further Finish just closes, without a second report.
    playing_ = false;
    const bool complete = remaining_ <= 0;
    // Taken out before Close, so that nothing after it reads the panel's members.
    auto finished = std::move(finished_);
    finished_ = nullptr;
    Close();
    if (finished) {
        AudioMgr::Instance()->SetPaused(false);
        finished(complete);
    }
}

bool LocalAdPanel::ShowSample(const std::string& name) {
    if (name == "Done") {
        Play(1, nullptr);
        // Has to follow Play, which sets the full time and hides the done button.
        remaining_ = 0;
        ShowRemaining();
    }
    return name.empty() || name == "Done";
}

bool LocalAdPanel::OnBack() {
    Finish();
    return true;
}
