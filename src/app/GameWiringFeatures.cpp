/*
 * Connects the requests of the tutorial, the staff manager and the event manager to the panels
 * that carry them out. The lambdas capture nothing and look up their panel on each call, so none
 * holds a pointer to a panel that may since have gone. Most tutorial answers act on an overlay
 * that is already there and do nothing without one; only the open request creates it. The managers
 * must exist or be creatable when this runs, as each is fetched through its Instance.
 */
#include "app/GameWiring.h"


#include "bathhouse/RelaxationPanel.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "events/GameEventMgr.h"
#include "production/CreatPanel.h"
#include "staff/WorkerMgr.h"
#include "staff/WorkerPanel.h"
#include "tasks/GuideMgr.h"
#include "tasks/GuidePanel.h"
#include "ui/PopTips.h"
#include "ui/UIManager.h"

namespace {

UIManager& Ui() {
    return *UIManager::Instance();
}

// The overlay as it stands (a step opens it before it fills it); null when it was never opened.
GuidePanel* Overlay() {
    return Ui().GetUI<GuidePanel>();
}

// The tutorial's overlay shows what the tutorial's steps ask.
void ConnectGuide() {
    GuideMgr& guide = *GuideMgr::Instance();
    GuideMgr::Overlay& o = guide.overlay;
    o.open.Answer([] { Ui().OpenUI<GuidePanel>("", Ui().popTrans); });
    o.close.Answer([] {
        if (GuidePanel* p = Overlay()) p->Close();
    });
    o.shown.Answer([] { return Ui().GetUIState<GuidePanel>() == UIState::Show; });
    // The request passes top before next, while ShowContent takes next before top. Both are bool,
    // so a swap would compile unnoticed. Without an overlay the text is dropped and onNext is not
    // called.
    o.line.Answer([](const std::string& text, bool top, bool next, std::function<void()> onNext) {
        if (GuidePanel* p = Overlay()) p->ShowContent(text, std::move(onNext), next, top);
    });
    o.picture.Answer([](int picture, bool top, bool next, std::function<void()> onNext) {
        if (GuidePanel* p = Overlay()) p->ShowContent(picture, std::move(onNext), next, top);
    });
    // A null target is passed on as a null transform rather than dereferenced.
    o.highlight.Answer([](engine::GameObject* target) {
        if (GuidePanel* p = Overlay()) p->ShowForces(target ? target->transform() : nullptr);
    });
    o.highlightArea.Answer([](engine::GameObject* target, float width, float height) {
        if (GuidePanel* p = Overlay()) p->ShowForces(target, width, height);
    });
    o.hand.Answer([](engine::GameObject* target) {
        if (GuidePanel* p = Overlay()) p->ShowHandByObj(target);
    });
    o.pointHand.Answer([](engine::GameObject* target, const std::string& text) {
        if (GuidePanel* p = Overlay())
            p->ShowPointHand(target ? target->transform() : nullptr, text, false, GuidePanel::kPointDistance, true);
    });
    o.lockNode.Answer([](bool on) {
        GuidePanel* p = Overlay();
        if (!p) return;
        if (on)
            p->ShowLockNode();
        else
            p->HideLockNode();
    });
    // The explicit return type lets both the panel's pointer and nullptr convert to the same
    // pointer type.
    o.highlighted.Answer([]() -> const engine::RectTransform* {
        GuidePanel* p = Overlay();
        return p ? p->HighlightTarget() : nullptr;
    });
    o.panel.Answer([](const std::string& name) -> engine::GameObject* {
        // Looks the panel up without opening it. An unknown name, an empty entry and a panel whose
        // object is switched off all give null, so a step can tell that the panel is not showing.
        auto it = Ui().mUIDic.find(name);
        if (it == Ui().mUIDic.end() || !it->second) return nullptr;
        engine::GameObject* go = it->second->gameObject();
        return go->activeSelf() ? go : nullptr;
    });
}

void ConnectStaff() {
    WorkerMgr& staff = *WorkerMgr::Instance();
    staff.shortage.Answer([](WorkerMgr::Shortage what) {
        // Any shortage other than Gold is shown as Diamond, so a new kind would need its own case
        // here.
        if (auto* pop = Ui().OpenUI<PopTips>("", Ui().popTrans))
            pop->SetData(what == WorkerMgr::Shortage::Gold ? PopTipsType::Gold : PopTipsType::Diamond, nullptr);
    });
    staff.openManage.Answer([] {
        // Opened by name, so the result is a base pointer and needs the cast before the panel's
        // own button handler can be called.
        if (auto* panel = dynamic_cast<WorkerPanel*>(Ui().OpenUI("WorkerPanel", Ui().popTrans)))
            panel->MgrBtnClick();
    });
}

void ConnectEvents() {
    // Returns true only when a panel was found and told to end the event. With bathSlot set and no
    // RelaxationPanel, CreatPanel is not tried instead; the answer is false, which tells the
    // caller that no screen handled it.
    GameEventMgr::Instance()->endOnScreen.Answer([](bool bathSlot) {
        if (bathSlot) {
            if (auto* panel = Ui().GetUI<RelaxationPanel>()) {
                panel->OverTriggerEvent();
                return true;
            }
        } else if (auto* panel = Ui().GetUI<CreatPanel>()) {
            panel->OverRelaxTriggerEvent();
            return true;
        }
        return false;
    });
}

}  // namespace

void GameWiring::ConnectFeatures() {
    ConnectGuide();
    ConnectStaff();
    ConnectEvents();
}
