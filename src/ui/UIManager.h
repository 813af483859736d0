#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/MonoSingleton.h"
#include "ui/MoveList.h"
#include "ui/UIBase.h"
#include "ui/UIState.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/RectTransform.h"
#include "engine/TypeName.h"

namespace engine {
class Canvas;
class EventSystem;
}  // namespace engine

// The panel manager: creates panels by name on first use (one instance per class for the run), brings
// them to the front of one of three layers, keeps the order they were opened in, shows queued
// pop-ups one after another, and finds open panels by class.
class UIManager : public MonoSingleton<UIManager> {
public:
    engine::Transform* creatBase = nullptr;
    engine::Transform* relaxBase = nullptr;
    engine::Transform* baseTrans = nullptr;  // full screens
    engine::Transform* topTrans = nullptr;   // panels over a screen
    engine::Transform* popTrans = nullptr;   // dialogs and messages
    engine::EventSystem* es = nullptr;
    engine::Canvas* cavasRoot = nullptr;
    std::map<std::string, engine::Handle<UIBase>> mUIDic;
    MoveList<engine::Handle<UIBase>> uIBases;
    std::deque<engine::Handle<UIBase>> popUpQueue;
    bool BolckMouse = false;
    std::string openError;

    // Panel classes by name, so a panel opened by name gets its component. A panel is registered
    // under its class name (RegisterPanel<TipsPanel>() registers "TipsPanel", the name of its
    // template too); the app's GamePanels::RegisterAll lists every panel of the game and runs
    // before the first panel opens. OpenUI<T> registers T itself.
    using Factory = std::function<UIBase*(engine::GameObject*)>;
    template <class T>
    static void RegisterPanel() {
        RegisterPanelAs<T>(ClassNameOf<T>());
    }
    // T under another name: a class built on another template (tests, plain panels of UIBase).
    template <class T>
    static void RegisterPanelAs(const std::string& name) {
        RegisterPanel(name, &AddPanel<T>);
    }
    static void RegisterPanel(const std::string& name, Factory factory);
    // Every registered panel name, in alphabetical order.
    static std::vector<std::string> PanelNames();

    template <class T>
    T* OpenUI(const std::string& name = "", engine::Transform* layer = nullptr) {
        const std::string n = name.empty() ? ClassNameOf<T>() : name;
        if (!HasFactory(n)) RegisterPanelAs<T>(n);
        return dynamic_cast<T*>(OpenUI(n, layer));
    }
    // Open by name under layer (null: the canvas itself). Null when the panel cannot be built;
    // openError then says why (also logged).
    UIBase* OpenUI(const std::string& name, engine::Transform* layer = nullptr);

    template <class T>
    T* GetUI() const {
        auto it = mUIDic.find(ClassNameOf<T>());
        return it == mUIDic.end() ? nullptr : dynamic_cast<T*>(it->second.get());
    }
    // The registered panel; one never created is opened and hidden at once.
    UIBase* GetUI(const std::string& name);

    UIState GetUIState(const std::string& name) const;
    template <class T>
    UIState GetUIState() const {
        return GetUIState(ClassNameOf<T>());
    }

    void CloseUI(const std::string& name);
    template <class T>
    void CloseUI() {
        CloseUI(ClassNameOf<T>());
    }
    void CloseUI(UIBase* panel);
    void CloseAllUI();

    void AddPopUPUI(UIBase* panel);
    void AddPopUPUI(const std::string& name);
    template <class T>
    void AddPopUPUI() {
        AddPopUPUI(ClassNameOf<T>());
    }

    void Dispatch(const std::string& name, int eventCode, const std::any& message = {});
    template <class T>
    void Dispatch(int eventCode, const std::any& message = {}) {
        Dispatch(ClassNameOf<T>(), eventCode, message);
    }

    void AddUI(UIBase* panel);
    void RemoveUI(UIBase* panel);
    void RemoveAllUI();
    void FroceCloseAll();
    void FroceRay();
    bool CheckGuiRaycastObjects() const;

    engine::Transform* CanvasTrans();
    engine::Rect CanvasRect();

    // The width-or-height match for a screen: 1 (height) when screenH / screenW < 1334 / 750, else 0.
    static float MatchFor(int screenW, int screenH);
    void ApplyMatchRule(int screenW, int screenH);

    // Esc / back: closes the topmost panel that has a close action, pop-ups before the panels
    // under them. True if one did; one press closes one panel.
    bool HandleBack();

    template <class T>
    static std::string ClassNameOf() {
        return engine::TypeName<T>();
    }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static bool HasFactory(const std::string& name);
    template <class T>
    static UIBase* AddPanel(engine::GameObject* go) {
        return go->AddComponent<T>();
    }
    UIBase* Find(const std::string& name) const;
    void StackStepAndEnter(UIBase* panel);
    void RefreshBlockMouse();
    void ShowNextQueued(UIBase* closing);
    engine::GameObject* LayerObject(engine::Transform* layer);
    int backListener_ = 0;
    engine::Handle<engine::Canvas> canvasAlive_;
};
