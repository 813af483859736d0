#pragma once
// Pointer input for the canvas and the world layer: raycasts from the topmost drawn element down,
// press / click / drag / scroll dispatch to handler components, text input to the focused field.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Signal.h"

namespace engine {

class GameObject;
class Graphic;

struct PointerEventData {
    int pointerId = -1;  // -1 mouse, 0.. touch fingers
    Vector2 position;    // canvas units
    Vector2 pressPosition;
    Vector2 delta;
    Vector2 scrollDelta;
    GameObject* pointerCurrentRaycast = nullptr;  // the object hit now
    GameObject* pointerPressRaycast = nullptr;    // the object hit at press
    GameObject* pointerPress = nullptr;           // the press handler, while pressed
    GameObject* pointerDrag = nullptr;            // the drag handler
    bool dragging = false;
    bool eligibleForClick = false;
};

struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
struct IScrollHandler {
    virtual ~IScrollHandler() = default;
    virtual void OnScroll(PointerEventData& e) = 0;
};

// Receives typed text while it has the keyboard focus (InputField).
struct ITextInputHandler {
    virtual ~ITextInputHandler() = default;
    virtual void OnTextInput(const std::string& utf8) = 0;
    virtual void OnTextEditing(const std::string& composition, int cursor) = 0;
    enum class Key { Backspace, Delete, Left, Right, Home, End, Enter };
    virtual void OnKey(Key key) = 0;
    virtual void OnFocusLost() = 0;
};

class EventSystem {
public:
    static EventSystem& Current();

    // The switch that disables all pointer input (releases what is pressed).
    void SetInputEnabled(bool on);
    bool inputEnabled() const { return enabled_; }
    float dragThreshold = 10;  // canvas units a press must move before it becomes a drag

    // Pointer events in canvas units (the engine converts window pixels).
    void PointerDown(Vector2 p, int pointerId = -1);
    void PointerMove(Vector2 p, int pointerId = -1);
    void PointerUp(Vector2 p, int pointerId = -1);
    void Scroll(Vector2 p, Vector2 delta);
    // Down and up at one point, as a tap.
    void Click(Vector2 p, int pointerId = -1);

    // Objects hit at a point, topmost first (the object carrying the hit graphic).
    std::vector<GameObject*> RaycastAll(Vector2 p) const;
    GameObject* RaycastTop(Vector2 p) const;
    // Whether the mouse (or a touch) is over anything that takes raycasts.
    bool IsPointerOverGameObject(int pointerId = -1) const;
    Vector2 lastPointerPosition() const { return lastPos_; }

    // The handler for a kind of event: the nearest object from `obj` up that has one.
    template <class H>
    static GameObject* GetEventHandler(GameObject* obj);

    // Keyboard focus for text entry.
    void SetFocus(ITextInputHandler* handler, Object* owner);
    ITextInputHandler* focus() const;
    Object* focusOwner() const { return focus() ? focusOwner_.get() : nullptr; }
    void TextInput(const std::string& utf8);
    void TextEditing(const std::string& composition, int cursor);
    void Key(ITextInputHandler::Key key);

    // Esc on the desktop, the back key on phones; the panel manager closes the topmost pop-up on it.
    Signal<> onBack;
    void Back() { onBack.Invoke(); }

    void Reset();

private:
    PointerEventData& Pointer(int id);
    void Release(PointerEventData& e, bool allowClick);
    std::map<int, PointerEventData> pointers_;
    std::vector<int> pressed_;
    bool enabled_ = true;
    Vector2 lastPos_{-1e9f, -1e9f};
    ITextInputHandler* focus_ = nullptr;
    Handle<Object> focusOwner_;
};

}  // namespace engine

#include "engine/GameObject.h"

namespace engine {
template <class H>
GameObject* EventSystem::GetEventHandler(GameObject* obj) {
    for (GameObject* g = obj; g; g = g->parent()) {
        for (auto& c : g->components()) {
            if (c->IsDestroyed()) continue;
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (b && !b->isActiveAndEnabled()) continue;
            if (dynamic_cast<H*>(c.get())) return g;
        }
    }
    return nullptr;
}
}  // namespace engine
