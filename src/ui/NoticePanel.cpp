/*
 * Shows one message and closes on its button or on back. Awake has to bind the text and the button
 * before Show can be used.
 */
#include "ui/NoticePanel.h"

#include <cerrno>

#include "core/GameRoot.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "save/Save.h"
#include "services/AudioMgr.h"

void NoticePanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    msgText = bind.Get<engine::Text>("Window/msgText");
    okBtn = bind.Get<engine::Button>("Window/okBtn");
    OnClick(okBtn, [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        Close();
    });
}

// Leaves the text component untouched when the same message is shown again.
void NoticePanel::Show(const std::string& text) {
    if (msgText->text() != text) msgText->SetText(text);
}

bool NoticePanel::OnBack() {
    Close();
    return true;
}

// The empty name is a sample of its own; an unknown name returns false and keeps the current text.
bool NoticePanel::ShowSample(const std::string& name) {
    if (name.empty()) {
        Show(Save::kRestoredFromBackup);
    } else if (name == "SaveFailed") {
        Show(GameRoot::kSaveFailedText);
    } else if (name == "StartedOver") {
        Show(Save::kStartedOver);
    } else if (name == "PrefsLost") {
        Show(GameRoot::kPrefsStartedEmpty);
    } else if (name == "FolderNotWritable") {
        // Builds the message from a fixed error number and path, so no write has to fail.
        Show(GameRoot::SaveFailedText(EACCES, "/home/player/.local/share/zaotang"));
    } else {
        return false;
    }
    return true;
}
