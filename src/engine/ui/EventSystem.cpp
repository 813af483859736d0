/*
 * Turns pointer calls into handler calls on game objects. A press raycasts down the drawn
 * graphics, finds the nearest press and drag handlers up the hierarchy and remembers them per
 * pointer id; moves and the release then go to those remembered objects, not to whatever lies
 * under the pointer. The remembered targets live as handles in a table beside the event data, and
 * the event's raw pointers are refilled from it around handler calls. Text input takes a separate
 * path to the one focused handler.
 */
#include "engine/ui/EventSystem.h"

#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {

// Lists a parent before its children and siblings in index order, and prunes inactive subtrees.
// RaycastAll depends on this order: it reads the list backwards to get the topmost graphic first.
void CollectGraphics(GameObject* g, std::vector<Graphic*>& out) {
    if (!g->activeSelf() || g->IsDestroyed()) return;
    for (auto& c : g->components())
        if (auto* gr = dynamic_cast<Graphic*>(c.get())) out.push_back(gr);
    for (int i = 0; i < g->childCount(); ++i) CollectGraphics(g->GetChild(i), out);
}

// Canvas groups and raycast filters on the object and above may refuse the point.
bool PassesAncestors(const GameObject* obj, Vector2 p) {
    if (!CanvasGroup::BlocksRaycastsFor(obj)) return false;
    for (const GameObject* g = obj; g; g = g->parent()) {
        for (auto& c : g->components()) {
            auto* f = dynamic_cast<const RaycastFilter*>(c.get());
            if (!f) continue;
            auto* b = dynamic_cast<const Behaviour*>(c.get());
            // A disabled filter has no veto.
            if (b && !b->isActiveAndEnabled()) continue;
            if (!f->IsRaycastLocationValid(p)) return false;
        }
    }
    return true;
}

// Handles are gathered before the first call because a handler may change or destroy components of
// the target. Each one is checked again just before its own turn.
template <class H, class F>
void Execute(GameObject* target, F&& f) {
    if (!target) return;
    std::vector<Handle<Component>> hs;
    for (auto& c : target->components())
        if (dynamic_cast<H*>(c.get())) hs.emplace_back(c.get());
    for (auto& h : hs) {
        Component* c = h.get();
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!c || (b && !b->isActiveAndEnabled())) continue;
        f(dynamic_cast<H*>(c));
    }
}

struct PointerState {
    Handle<GameObject> press, drag, pressRaycast;
};
std::map<int, PointerState>& States() {
    static std::map<int, PointerState> s;
    return s;
}

// Must run again after handlers have been called and before the event's press or drag pointer is
// used, since a handler may have destroyed that object.
void Sync(PointerEventData& e) {
    auto& s = States()[e.pointerId];
    e.pointerPress = s.press.get();
    e.pointerDrag = s.drag.get();
    e.pointerPressRaycast = s.pressRaycast.get();
}

}  // namespace

EventSystem& EventSystem::Current() {
    static EventSystem es;
    static bool hooked = false;
    // The reset hook is registered once, on the first call.
    if (!hooked) {
        hooked = true;
        World::Get().AddResetHook([] { es.Reset(); });
    }
    return es;
}

void EventSystem::Reset() {
    pointers_.clear();
    States().clear();
    enabled_ = true;
    // Far off the canvas, so hover queries before the first pointer event should find nothing.
    lastPos_ = {-1e9f, -1e9f};
    focus_ = nullptr;
    focusOwner_.reset();
    onBack.RemoveAllListeners();
}

std::vector<GameObject*> EventSystem::RaycastAll(Vector2 p) const {
    std::vector<Graphic*> graphics;
    for (GameObject* r : Canvas::RootsInDrawOrder()) CollectGraphics(r, graphics);
    std::vector<GameObject*> hits;
    for (auto it = graphics.rbegin(); it != graphics.rend(); ++it) {
        Graphic* g = *it;
        if (!g->raycastTarget || !g->isActiveAndEnabled()) continue;
        if (!g->Raycast(p)) continue;
        if (!PassesAncestors(g->gameObject(), p)) continue;
        hits.push_back(g->gameObject());
    }
    return hits;
}

GameObject* EventSystem::RaycastTop(Vector2 p) const {
    auto hits = RaycastAll(p);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // A pointer that is not pressed has no entry, so the last position seen from any pointer
    // stands in.
    Vector2 p = it != pointers_.end() ? it->second.position : lastPos_;
    return RaycastTop(p) != nullptr;
}

PointerEventData& EventSystem::Pointer(int id) {
    auto& e = pointers_[id];
    e.pointerId = id;
    return e;
}

void EventSystem::SetInputEnabled(bool on) {
    if (enabled_ == on) return;
    if (!on) {
        // Pressed objects get their up and end-drag calls before the state is dropped, but no
        // click. The flag changes only after that.
        for (auto& [id, e] : pointers_) {
            Sync(e);
            Release(e, false);
        }
        pointers_.clear();
        States().clear();
    }
    enabled_ = on;
}

void EventSystem::PointerDown(Vector2 p, int id) {
    lastPos_ = p;
    if (!enabled_) return;
    // A second down with the same id first finishes the earlier press, so its handlers still get
    // their up call.
    if (pointers_.count(id)) PointerUp(p, id);
    PointerEventData& e = Pointer(id);
    e = PointerEventData{};
    e.pointerId = id;
    e.position = e.pressPosition = p;
    GameObject* hit = RaycastTop(p);
    e.pointerCurrentRaycast = hit;
    // A press that lands outside the focus owner's object takes the keyboard focus away, before
    // any press handler runs.
    if (focus()) {
        auto* owner = dynamic_cast<Component*>(focusOwner_.get());
        if (!hit || !owner || !hit->IsChildOf(owner->gameObject())) SetFocus(nullptr, nullptr);
    }
    PointerState& s = States()[id];
    s = {};
    s.pressRaycast = hit;
    GameObject* press = GetEventHandler<IPointerDownHandler>(hit);
    if (press) {
        s.press = press;
        Sync(e);
        Execute<IPointerDownHandler>(press, [&](IPointerDownHandler* h) { h->OnPointerDown(e); });
    } else {
        // With no down handler in the chain, the click handler is remembered as the press target;
        // Release needs one to send a click.
        s.press = GetEventHandler<IPointerClickHandler>(hit);
    }
    s.drag = GetEventHandler<IDragHandler>(hit);
    e.eligibleForClick = true;
    Sync(e);
}

void EventSystem::PointerMove(Vector2 p, int id) {
    lastPos_ = p;
    auto it = pointers_.find(id);
    if (!enabled_ || it == pointers_.end()) return;
    PointerEventData& e = it->second;
    Sync(e);
    e.delta = p - e.position;
    e.position = p;
    PointerState& s = States()[id];
    // With the threshold at 10, a press at (0, 0) moved to (6, 8) has gone exactly 10 and starts a
    // drag.
    if (e.pointerDrag && !e.dragging && Vector2::Distance(p, e.pressPosition) >= dragThreshold) {
        e.dragging = true;
        Execute<IBeginDragHandler>(e.pointerDrag, [&](IBeginDragHandler* h) { h->OnBeginDrag(e); });
        Sync(e);
        // A drag taken by something else (a scroll list) cancels the press on the element beneath.
        if (e.pointerPress && e.pointerPress != e.pointerDrag) {
            Execute<IPointerUpHandler>(e.pointerPress, [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
            // Cleared so that Release does not send a second up call.
            s.press.reset();
        }
        // Once a drag has begun there is no click, even when the same object handles both.
        e.eligibleForClick = false;
        Sync(e);
    }
    // The move that starts a drag also delivers its first OnDrag.
    if (e.dragging && e.pointerDrag)
        Execute<IDragHandler>(e.pointerDrag, [&](IDragHandler* h) { h->OnDrag(e); });
}

void EventSystem::PointerUp(Vector2 p, int id) {
    lastPos_ = p;
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    PointerEventData& e = it->second;
    // A release at a new point is played as a move first, so a quick swipe without moves in
    // between can still become a drag. The delta computed next is then zero.
    if (enabled_ && p != e.position) PointerMove(p, id);
    e.delta = p - e.position;
    e.position = p;
    e.pointerCurrentRaycast = RaycastTop(p);
    Sync(e);
    Release(e, enabled_);
    pointers_.erase(id);
    States().erase(id);
}

// The order is up, click, end of drag. A click needs the nearest click handler under the release
// point to be the very object that was pressed, so sliding off a button before letting go cancels
// it.
void EventSystem::Release(PointerEventData& e, bool allowClick) {
    if (e.pointerPress) {
        GameObject* press = e.pointerPress;
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(e); });
        GameObject* clickHandler = GetEventHandler<IPointerClickHandler>(e.pointerCurrentRaycast);
        Sync(e);
        if (allowClick && e.eligibleForClick && e.pointerPress && clickHandler == e.pointerPress)
            Execute<IPointerClickHandler>(clickHandler,
                                          [&](IPointerClickHandler* h) { h->OnPointerClick(e); });
    }
    Sync(e);
    if (e.dragging && e.pointerDrag)
        Execute<IEndDragHandler>(e.pointerDrag, [&](IEndDragHandler* h) { h->OnEndDrag(e); });
    e.dragging = false;
}

void EventSystem::Click(Vector2 p, int id) {
    PointerDown(p, id);
    PointerUp(p, id);
}

void EventSystem::Scroll(Vector2 p, Vector2 delta) {
    lastPos_ = p;
    if (!enabled_) return;
    // Scrolling uses a temporary event and leaves press and drag state untouched.
    PointerEventData e;
    e.position = p;
    e.scrollDelta = delta;
    e.pointerCurrentRaycast = RaycastTop(p);
    GameObject* h = GetEventHandler<IScrollHandler>(e.pointerCurrentRaycast);
    Execute<IScrollHandler>(h, [&](IScrollHandler* s) { s->OnScroll(e); });
}

void EventSystem::SetFocus(ITextInputHandler* handler, Object* owner) {
    ITextInputHandler* old = focus();
    focus_ = handler;
    focusOwner_ = owner;
    // The new focus is stored first, so focus() already gives the new handler while the old one is
    // being told. Focusing the same handler again sends no loss call.
    if (old && old != handler) old->OnFocusLost();
}

ITextInputHandler* EventSystem::focus() const {
    // The handler is a raw pointer, so it is handed out only while the owner's handle is still
    // valid.
    return focusOwner_ ? focus_ : nullptr;
}

void EventSystem::TextInput(const std::string& utf8) {
    // Disabled input drops the text but keeps the focus.
    if (ITextInputHandler* f = focus(); f && enabled_) f->OnTextInput(utf8);
}
void EventSystem::TextEditing(const std::string& composition, int cursor) {
    if (ITextInputHandler* f = focus(); f && enabled_) f->OnTextEditing(composition, cursor);
}
void EventSystem::Key(ITextInputHandler::Key key) {
    if (ITextInputHandler* f = focus(); f && enabled_) f->OnKey(key);
}

}  // namespace engine
