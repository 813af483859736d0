#pragma once
// Clickable element: onClick on release inside the same element, a colour tint per state on its
// target graphic, and a disabled look when not interactable (itself or through a canvas group): the
// target graphic turns grey, so a button that cannot act never passes for one of its colour.
#include "engine/Signal.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    struct ColorBlock {
        Color normal = Color::white();
        Color pressed{0.78f, 0.78f, 0.78f, 1};
        // Multiplied over the grey the target graphic turns to while it cannot be pressed.
        Color disabled{0.92f, 0.92f, 0.92f, 1};
    };
    ColorBlock colors;
    // Graphic that shows the state; defaults to a graphic on the same object.
    Graphic* targetGraphic = nullptr;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    // Shown as disabled while still taking presses: a button that cannot act yet answers a press
    // with the reason (a tip) but must not look like one that will act.
    bool looksDisabled() const { return looksDisabled_; }
    void SetLooksDisabled(bool on);
    // Own flag and every canvas group above.
    bool IsInteractable() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnCloned(const CloneMap& map) override { map.Fix(targetGraphic); }

protected:
    void Awake() override;
    void OnEnable() override { ApplyTint(); }
    void OnDisable() override;
    void LateUpdate() override { ApplyTint(); }  // canvas groups may change under us
    void ApplyTint();
    void GreyLabels(bool on);
    bool pressed_ = false;
    bool labelsGreyed_ = false;

private:
    bool interactable_ = true;
    bool looksDisabled_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Signal<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    Button() = default;
    // A copy gets no listeners: they belong to the code that added them.
    Button(const Button& other) : Selectable(other) {}
};

}  // namespace engine
