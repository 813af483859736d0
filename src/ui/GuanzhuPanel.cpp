/*
 * A card with nothing to do but close: both buttons and the back action go through OnClose, so all
 * three give the click sound before the card goes.
 */
#include "ui/GuanzhuPanel.h"

#include "services/AudioMgr.h"
#include "ui/UIManager.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"

void GuanzhuPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    okBtn = bind.Get<engine::Button>("Window/OkBtn");
    OnClick(closeBtn, [this] { OnClose(); });
    OnClick(okBtn, [this] { OnClose(); });
}

void GuanzhuPanel::OnClose() {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    Close();
}

bool GuanzhuPanel::OnBack() {
    OnClose();
    return true;
}
