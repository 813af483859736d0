/*
 * Opens a message box, fits its height to the text, floats it up and hides it again. The static
 * Show goes through UIManager, which builds or reuses the panel, and hands the result to ShowTips.
 * Both ShowTips overloads end in one tween sequence on tipsNode, whose last step is Close.
 */
#include "ui/TipsPanel.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Text.h"
#include "services/AudioMgr.h"
#include "ui/UIManager.h"

namespace tw = engine::tween;

void TipsPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    tipsNode = bind.Rect("TipsBg");
    tips = bind.Get<engine::Text>("TipsBg/Text");
}

namespace {
constexpr float kTipsMinHeight = 84;
constexpr float kTipsPadding = 24;  // the text's insets above and below, and some air
}  // namespace

void TipsPanel::ShowTips(const std::string& text) {
    ShowTips(text, 0);
}

void TipsPanel::ShowTips(const std::string& text, float seconds) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::Tips);
    gameObject()->SetActive(true);
    // The sequence of an earlier message would otherwise close this one too soon. It is found
    // through the target set on the last line.
    tw::Kill(tipsNode);
    tipsNode->SetLocalPosition({0, 450, 0});
    tips->SetText(text);
    // A long tip wraps onto more lines and its background grows to hold them.
    const engine::Vector2 size = tipsNode->sizeDelta();
    // Measured after SetText, since it depends on the new text: a height of 40 gives 64 and is
    // raised to 84, while 100 gives 124.
    const float lines = tips->preferredHeight() + kTipsPadding;
    tipsNode->SetSizeDelta({size.x, std::max(kTipsMinHeight, lines)});
    engine::Handle<TipsPanel> self(this);
    auto seq = tw::Sequence::Create();
    seq->Append(tw::LocalMoveY(tipsNode, 550, 0.5f));
    if (seconds > 0) seq->AppendInterval(seconds);
    seq->AppendCallback([self] {
        if (TipsPanel* p = self.get()) p->Close();
    });
    seq->SetTarget(tipsNode);
}

void TipsPanel::Show(const std::string& text) {
    UIManager& ui = *UIManager::Instance();
    if (auto* tips = ui.OpenUI<TipsPanel>("", ui.popTrans)) tips->ShowTips(text);
}

bool TipsPanel::ShowSample(const std::string& name) {
    ShowTips(name.empty() ? "愉悦度达到5解锁，快去升级澡堂吧！" : name, 60);
    return true;
}
