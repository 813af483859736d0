#include "engine/ui/Button.h"

#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace engine {

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    // Otherwise the widget could look pressed when it is enabled again.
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
    if (disabled != labelsGreyed_) GreyLabels(disabled);
}

// The button's own texts turn grey with it (their outlines too), so a label keeps its contrast on
// the grey button. Only on a change: the texts of a button rarely come and go.
void Selectable::GreyLabels(bool on) {
    labelsGreyed_ = on;
    std::vector<GameObject*> open{gameObject()};
    while (!open.empty()) {
        GameObject* g = open.back();
        open.pop_back();
        if (g != gameObject() && g->GetComponent<Selectable>()) continue;  // a button of its own
        if (auto* t = g->GetComponent<Text>()) t->SetGreyed(on);
        for (int i = 0; i < g->childCount(); ++i) open.push_back(g->GetChild(i));
    }
}

void Selectable::OnDisable() {
    pressed_ = false;
    if (labelsGreyed_) GreyLabels(false);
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
