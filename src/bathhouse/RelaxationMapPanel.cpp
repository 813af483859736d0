/*
 * Lists the bathhouse maps and lets the player move to an unlocked one. Awake binds one entry per
 * map with its button, OnEnter refreshes the locks and labels, and a click on an open map ends in
 * RelaxationMgr::ChangeMap, after which the panel closes. An entry's position plus one is its map
 * number.
 */
#include "bathhouse/RelaxationMapPanel.h"

#include "bathhouse/RelaxationMgr.h"
#include "core/GameRoot.h"
#include "engine/GameObject.h"
#include "engine/assets/TemplateBinder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "services/AudioMgr.h"
#include "ui/TipsPanel.h"
#include "ui/UIManager.h"

void RelaxationMapPanel::Awake() {
    UIBase::Awake();
    engine::TemplateBinder bind(gameObject());
    closeBtn = bind.Get<engine::Button>("Window/CloseBtn");
    OnClick(closeBtn, [this] {
        AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
        UIManager::Instance()->CloseUI(this);
    });
    for (int32_t i = 1; i <= RelaxationMgr::kMapCount; ++i) {
        const std::string path = "Window/List/Map" + std::to_string(i);
        Entry e;
        e.root = bind.Object(path);
        e.pic = bind.Get<engine::Image>(path + "/Pic");
        e.condiText = bind.Get<engine::Text>(path + "/CondiText");
        e.lockObj = bind.Object(path + "/Lock");
        e.button = bind.Get<engine::Button>(path + "/Btn");
        e.buttonText = bind.Get<engine::Text>(path + "/Btn/Text");
        // i is captured by value, so each button keeps its own map number after the loop.
        OnClick(e.button, [this, i] { OperateBtnClick(i); });
        entries.push_back(e);
    }
}

bool RelaxationMapPanel::OnBack() {
    UIManager::Instance()->CloseUI(this);
    return true;
}

void RelaxationMapPanel::OnEnter() {
    UIBase::OnEnter();
    Refresh();
}

void RelaxationMapPanel::Refresh() {
    const int32_t M = GameRoot::Instance()->localData().maxRelationMapID;
    // 0 when no map is shown, in which case no entry is marked as current.
    const int32_t shown = RelaxationMgr::Instance()->ShownMapId();
    for (size_t i = 0; i < entries.size(); ++i) {
        const int32_t mapId = static_cast<int32_t>(i) + 1;
        Entry& e = entries[i];
        // With M at 2, maps 1 and 2 are open and the later ones locked. A map without table rows
        // stays locked whatever M is.
        const bool locked = mapId > M || !RelaxationMgr::MapRows(mapId);
        e.pic->SetSprite("relax_bg" + std::to_string(mapId));
        e.lockObj->SetActive(locked);
        e.condiText->gameObject()->SetActive(locked);
        e.button->gameObject()->SetActive(!locked);
        if (locked) {
            // For a map without rows this is the largest int, but then the text below announces
            // the map for later instead of showing the number.
            const int32_t need = RelaxationMgr::MapUnlockSoft(mapId);
            e.condiText->SetText(RelaxationMgr::MapRows(mapId) ? "愉悦度达到" + std::to_string(need) + "解锁"
                                                               : "敬请期待");
        } else {
            e.buttonText->SetText(mapId == shown ? "当前" : "转移");
            if (auto* look = e.button->GetComponent<engine::Image>())
                look->SetSprite(mapId == shown ? "ui_btn_disabled" : "ui_btn_cancel");
        }
    }
}

void RelaxationMapPanel::OperateBtnClick(int32_t mapId) {
    AudioMgr::Instance()->PlaySfx(AudioMgr::BtnClick);
    const int32_t M = GameRoot::Instance()->localData().maxRelationMapID;
    RelaxationMgr& mgr = *RelaxationMgr::Instance();
    // The record is tested again here, since this method is public and does not rely on the button
    // being hidden.
    if (mapId > M || !RelaxationMgr::MapRows(mapId)) {
        TipsPanel::Show("尚未解锁");
        return;
    }
    if (mapId == mgr.ShownMapId()) {
        TipsPanel::Show("你已经在这个澡堂了");
        return;
    }
    mgr.ChangeMap(mapId);
    UIManager::Instance()->CloseUI(this);
}
