#include "engine/ui/Button.h"

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    if (!on) pressed_ = false;
    ApplyTint();
}

void Selectable::SetLooksDisabled(bool on) {
    if (looksDisabled_ == on) return;
    looksDisabled_ = on;
    ApplyTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && CanvasGroup::InteractableFor(gameObject());
}

void Selectable::ApplyTint() {
    if (!targetGraphic || targetGraphic->IsDestroyed()) return;
    const bool disabled = looksDisabled_ || !IsInteractable();
    targetGraphic->SetTransitionTint(disabled ? colors.disabled : (pressed_ ? colors.pressed : colors.normal));
    targetGraphic->SetGreyed(disabled);
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (targetGraphic && !targetGraphic->IsDestroyed()) {
        targetGraphic->SetTransitionTint(colors.normal);
        targetGraphic->SetGreyed(false);
    }
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable() || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

}  // namespace engine
