/*
 * Creates panels by name, keeps one living instance of each and runs their order on screen. OpenUI
 * finds the panel in mUIDic or builds it from its template and factory, then StackStepAndEnter
 * pauses the panel in front and enters the new one. CloseUI reverses this: it resumes the panel
 * before, exits the closing one and lets ShowNextQueued open a waiting pop-up. mUIDic, uIBases and
 * popUpQueue hold handles, so a destroyed panel reads as null and is dropped or rebuilt.
 * CanvasTrans renews the canvas and its layers after a scene change, so code that uses the layers
 * calls it first.
 */
#include "ui/UIManager.h"

#include <exception>

#include "services/GameObjectPool.h"
#include "base/Log.h"
#include "engine/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

using engine::GameObject;

namespace {
// A static inside the function is built on first use, so a panel can register during static
// initialisation whatever the order of the source files.
std::map<std::string, UIManager::Factory>& Factories() {
    static std::map<std::string, UIManager::Factory> f;
    return f;
}

// A layer already in the scene is used as it is; a new one is stretched over its parent.
GameObject* ChildOrNew(GameObject* parent, const char* name) {
    if (GameObject* g = parent->Find(name)) return g;
    GameObject* g = GameObject::Create(name, parent);
    g->transform()->StretchToParent();
    return g;
}

UIBase* Alive(const engine::Handle<UIBase>& h) {
    return h.get();
}
}  // namespace

void UIManager::RegisterPanel(const std::string& name, Factory factory) {
    // Registering a name again replaces the earlier factory; panels already built are not
    // affected.
    Factories()[name] = std::move(factory);
}
std::vector<std::string> UIManager::PanelNames() {
    std::vector<std::string> names;
    for (const auto& [name, factory] : Factories()) names.push_back(name);
    return names;
}
bool UIManager::HasFactory(const std::string& name) {
    return Factories().contains(name);
}

void UIManager::Awake() {
    MonoSingleton<UIManager>::Awake();
    es = &engine::EventSystem::Current();
    CanvasTrans();
    // The reference size stands in when no engine or renderer is running.
    int w = 750, h = 1334;
    if (engine::Engine* e = engine::Engine::Current(); e && e->renderer()) e->renderer()->OutputSize(w, h);
    ApplyMatchRule(w, h);
    engine::Handle<UIManager> self(this);
    backListener_ = es->onBack.AddListener([self] {
        if (UIManager* m = self.get()) m->HandleBack();
    });
}

void UIManager::OnDestroy() {
    // es is null if Awake never ran, and then there is no listener to remove.
    if (es) es->onBack.RemoveListener(backListener_);
}

float UIManager::MatchFor(int screenW, int screenH) {
    return engine::Canvas::MatchFor(screenW, screenH);
}

void UIManager::ApplyMatchRule(int screenW, int screenH) {
    // Renews cavasRoot first, so the match is set on the present scene's canvas.
    CanvasTrans();
    if (cavasRoot) cavasRoot->matchWidthOrHeight = MatchFor(screenW, screenH);
}

// Returns the canvas in use: an object "Canvas" that carries the component, else one named
// "Cnavas", else a new one. The layer pointers are replaced only when the canvas has changed, so
// calling this often costs little more than the lookup.
engine::Transform* UIManager::CanvasTrans() {
    GameObject* canvasObj = GameObject::FindGlobal("Canvas");
    if (!canvasObj || !canvasObj->GetComponent<engine::Canvas>()) {
        canvasObj = GameObject::FindGlobal("Cnavas");
        if (!canvasObj) {
            canvasObj = GameObject::Create("Cnavas");
            auto* c = canvasObj->AddComponent<engine::Canvas>();
            c->referenceResolution = {750, 1334};
        }
    }
    // After a scene change the old canvas is gone: compare through a handle, never the stale pointer.
    if (!canvasAlive_ || canvasAlive_.get() != canvasObj->GetComponent<engine::Canvas>()) {
        cavasRoot = canvasObj->GetComponent<engine::Canvas>();
        canvasAlive_ = cavasRoot;
        // Created in this order because later siblings are drawn on top: base, then top, then
        // pop-ups.
        baseTrans = ChildOrNew(canvasObj, "BaseLayer")->transform();
        topTrans = ChildOrNew(canvasObj, "TopLayer")->transform();
        popTrans = ChildOrNew(canvasObj, "PopLayer")->transform();
        GameObject* world = GameObject::FindGlobal("World");
        if (!world) world = engine::Canvas::CreateWorldLayer("World");
        // These two hang under the world layer, apart from the canvas layers.
        creatBase = ChildOrNew(world, "creatBase")->transform();
        relaxBase = ChildOrNew(world, "relaxBase")->transform();
    }
    return canvasObj->transform();
}

engine::Rect UIManager::CanvasRect() {
    return CanvasTrans()->rect();
}

GameObject* UIManager::LayerObject(engine::Transform* layer) {
    engine::Transform* canvas = CanvasTrans();  // also renews the layers after a scene change
    return layer ? layer->gameObject() : canvas->gameObject();
}

UIBase* UIManager::Find(const std::string& name) const {
    auto it = mUIDic.find(name);
    return it == mUIDic.end() ? nullptr : Alive(it->second);
}

// A living panel is moved to `layer`, put in front and entered again, with its state kept.
// Otherwise it is built, and it is recorded only once that has succeeded, so a failed attempt
// leaves no entry and the next call tries afresh.
UIBase* UIManager::OpenUI(const std::string& name, engine::Transform* layer) {
    GameObject* parent = LayerObject(layer);
    if (auto it = mUIDic.find(name); it != mUIDic.end()) {
        if (UIBase* panel = Alive(it->second)) {
            panel->gameObject()->SetParent(parent, false);
            panel->gameObject()->SetAsLastSibling();
            StackStepAndEnter(panel);
            return panel;
        }
        // The panel was destroyed, for example with its scene; the stale entry makes way for a new
        // instance.
        mUIDic.erase(it);
    }
    openError.clear();
    GameObject* go = GameObjectPool::Instance().GetInstance(name, parent);
    if (!go) {
        openError = "panel template " + name + " is missing or does not build";
        return nullptr;
    }
    // An instance that already carries a panel component keeps it; the factory runs only when
    // there is none.
    UIBase* panel = go->GetComponent<UIBase>();
    if (!panel) {
        auto f = Factories().find(name);
        try {
            if (f != Factories().end()) {
                panel = f->second(go);
            } else {
                // An unregistered name still opens, as a plain UIBase without behaviour of its
                // own, and leaves an error line.
                Log::PrintErr("面板没有对应的类:" + name);
                panel = go->AddComponent<UIBase>();
            }
        } catch (const std::exception& e) {
            // A template that lacks a part the panel binds: no half-built panel on screen.
            openError = e.what();
            Log::PrintErr("打开面板失败:" + name + " " + openError);
            GameObject::Destroy(go);
            return nullptr;
        }
    }
    // Has to come before AddUI, which files the panel under uiName; CloseUI(UIBase*) finds it by
    // the same name later.
    panel->uiName = name;
    go->SetAsLastSibling();
    AddUI(panel);
    StackStepAndEnter(panel);
    return panel;
}

void UIManager::StackStepAndEnter(UIBase* panel) {
    engine::Handle<UIBase> h(panel);
    // Entries whose panel is gone would otherwise stand in for "the last opened".
    MoveList<engine::Handle<UIBase>> live;
    for (const auto& e : uIBases)
        if (e) live.Add(e);
    uIBases = live;
    if (uIBases.Contains(h)) {
        if (uIBases.Count() > 1) uIBases.Last()->OnPasue();
    } else {
        // The panel in front is paused before the new one joins the list, while Last() still means
        // the old one.
        if (!uIBases.Empty()) uIBases.Last()->OnPasue();
        uIBases.Add(h);
    }
    panel->OnEnter();
    // Comes after OnEnter so that it judges the active state the panel has then.
    RefreshBlockMouse();
}

// Sets the flag if any recorded panel but "MainMenuPanel" is active; screens and bars count as
// well as pop-ups.
void UIManager::RefreshBlockMouse() {
    BolckMouse = false;
    for (const auto& [key, h] : mUIDic) {
        UIBase* p = Alive(h);
        if (key != "MainMenuPanel" && p && p->gameObject()->activeSelf()) {
            BolckMouse = true;
            return;
        }
    }
}

// Unlike GetUI<T>, which only looks up, this builds a missing panel through OpenUI, so its OnEnter
// runs before Close hides it. Null if it cannot be built.
UIBase* UIManager::GetUI(const std::string& name) {
    if (UIBase* p = Find(name)) return p;
    UIBase* p = OpenUI(name, nullptr);
    if (p) p->Close();
    return p;
}

// Null covers both a panel never created and one since destroyed.
UIState UIManager::GetUIState(const std::string& name) const {
    UIBase* p = Find(name);
    if (!p) return UIState::Null;
    return p->gameObject()->activeSelf() ? UIState::Show : UIState::Hide;
}

void UIManager::CloseUI(const std::string& name) {
    UIBase* panel = Find(name);
    if (!panel) return;
    // The closing panel leaves the order of opening wherever it stands; the one opened before it
    // resumes only when the closing one was in front and that one is still on screen (a screen
    // closed earlier, such as the production screen under the bathhouse, stays closed).
    const engine::Handle<UIBase> closing(panel);
    // Worked out before Remove, which changes what Last() returns. With A and then B open, closing
    // B resumes A if A is active; closing A leaves B alone.
    const bool inFront = !uIBases.Empty() && uIBases.Last() == closing;
    uIBases.Remove(closing);
    if (inFront && !uIBases.Empty() && uIBases.Last() && uIBases.Last()->gameObject()->activeSelf())
        uIBases.Last()->OnResume();
    panel->OnExit();
    ShowNextQueued(panel);
    RefreshBlockMouse();
}

void UIManager::CloseUI(UIBase* panel) {
    if (panel) CloseUI(panel->uiName);
}

// Exits the panels from the last opened to the first. Unlike CloseUI it resumes none on the way
// and opens nothing from popUpQueue.
void UIManager::CloseAllUI() {
    while (!uIBases.Empty()) {
        if (UIBase* p = uIBases.Last().get()) p->OnExit();
        uIBases.RemoveLast();
    }
}

// A pop-up opened by AddPopUPUI stays at the head of the queue while it shows. With A showing and
// B waiting, closing A drops A here and then takes and opens B.
void UIManager::ShowNextQueued(UIBase* closing) {
    std::erase_if(popUpQueue, [](const auto& h) { return !h; });
    if (popUpQueue.empty()) return;
    UIBase* take = popUpQueue.front().get();
    popUpQueue.pop_front();
    if (take == closing) {
        if (popUpQueue.empty()) return;
        take = popUpQueue.front().get();
        popUpQueue.pop_front();
    }
    // Opens the pop-up under the parent it already has; one without a parent goes on the canvas.
    if (take)
        OpenUI(take->uiName,
               take->gameObject()->parent() ? take->gameObject()->parent()->transform() : nullptr);
}

void UIManager::AddPopUPUI(UIBase* panel) {
    if (!panel) return;
    // A panel waits in the queue at most once; adding it again changes nothing.
    for (const auto& h : popUpQueue)
        if (h.get() == panel) return;
    popUpQueue.emplace_back(panel);
    // If the head is on screen, the new panel waits for a CloseUI. In an empty queue the new panel
    // is its own head and, being hidden, opens at once.
    UIBase* head = popUpQueue.front().get();
    if (head && Find(head->uiName) == head && !head->gameObject()->activeSelf()) {
        GameObject* parent = panel->gameObject()->parent();
        OpenUI(panel->uiName, parent ? parent->transform() : nullptr);
    }
}

void UIManager::AddPopUPUI(const std::string& name) {
    // GetUI hands over a newly built panel hidden, which the check of the head relies on. A name
    // that cannot be built gives null and is ignored.
    AddPopUPUI(GetUI(name));
}

// Reaches only panels that exist: a message to one never created is logged and dropped, and the
// panel is not built for it.
void UIManager::Dispatch(const std::string& name, int eventCode, const std::any& message) {
    UIBase* p = Find(name);
    if (!p) {
        Log::Print("派发消息给" + name + "失败！");
        return;
    }
    p->Execute(eventCode, message);
}

void UIManager::AddUI(UIBase* panel) {
    if (!panel) return;
    const std::string name = panel->uiName.empty() ? panel->ClassName() : panel->uiName;
    // A living panel keeps its name against a newcomer; an entry whose panel is gone counts as
    // free and is overwritten below.
    if (Find(name)) {
        Log::Print("已经添加过 " + name);
        return;
    }
    mUIDic[name] = panel;
}

void UIManager::RemoveUI(UIBase* panel) {
    // Sweeps out entries of destroyed panels along with the one asked for. The panel object itself
    // is not destroyed, and uIBases is left alone.
    std::erase_if(mUIDic, [&](const auto& kv) { return kv.second.get() == panel || !kv.second; });
}

void UIManager::RemoveAllUI() {
    // Forgets the panels without hiding or destroying them, so opening one of these names again
    // builds a second instance.
    mUIDic.clear();
}

// Calls Close on every recorded panel that is alive, not OnExit, and leaves uIBases and popUpQueue
// as they are.
void UIManager::FroceCloseAll() {
    for (const auto& [key, h] : mUIDic)
        if (UIBase* p = Alive(h)) p->Close();
}

// Turns input back on for every living panel on record, hidden ones included.
void UIManager::FroceRay() {
    for (const auto& [key, h] : mUIDic)
        if (UIBase* p = Alive(h)) p->SetTakesInput(true);
}

bool UIManager::CheckGuiRaycastObjects() const {
    return engine::EventSystem::Current().IsPointerOverGameObject();
}

bool UIManager::HandleBack() {
    // CanvasTrans runs first, so the layer pointers compared below belong to the present canvas.
    GameObject* canvas = CanvasTrans()->gameObject();
    auto isLayer = [this](GameObject* g) {
        for (engine::Transform* layer : {baseTrans, topTrans, popTrans})
            if (layer && layer->gameObject() == g) return true;
        return false;
    };
    auto tryPanel = [](GameObject* g) {
        // Hidden panels are passed over, so the key cannot reach one that is closed but still
        // kept.
        if (!g->activeSelf() || g->IsDestroyed()) return false;
        UIBase* p = g->GetComponent<UIBase>();
        return p && p->OnBack();
    };
    // From the top of the drawing order: panels placed on the canvas itself and those of each layer
    // (a window such as the task panel opens in the base layer, over the screen under it). Screens
    // and bars do not handle the key, so the first panel that does is the one the player sees on top.
    for (int i = canvas->childCount() - 1; i >= 0; --i) {
        GameObject* g = canvas->GetChild(i);
        if (isLayer(g)) {
            // An inactive layer hides its children even if they are active themselves, so the
            // whole layer is skipped.
            if (!g->activeSelf()) continue;
            // The search returns as soon as a panel handles the key, so it does not walk on
            // through a child list that OnBack may have changed.
            for (int j = g->childCount() - 1; j >= 0; --j)
                if (tryPanel(g->GetChild(j))) return true;
        } else if (tryPanel(g)) {
            return true;
        }
    }
    return false;
}
