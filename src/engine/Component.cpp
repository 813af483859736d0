/*
 * Passes a component's questions on to its game object, and a behaviour's enabling, timers and
 * teardown on to World. Invoke and InvokeRepeating build the same kind of record and differ only
 * in the interval; the cancel and query calls pick records by owner and optional name.
 */
#include "engine/Component.h"
#include <algorithm>

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace engine {

RectTransform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    // The function returns a reference, so the fallback must outlive the call.
    static const std::string empty;
    return gameObject_ ? gameObject_->name : empty;
}

// A copy starts fresh: it has not been woken, enabled or started.
Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

Behaviour::~Behaviour() {
    if (live_) World::Get().ForgetBehaviour(this);  // only when deleted without callbacks
}

void Behaviour::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // The flag changes before World is told, so a refresh that reads it sees the new state.
    enabled_ = on;
    World::Get().MarkDirty();
    World::Get().RefreshBehaviour(this);
}

void Behaviour::Invoke(std::string name, float delay, std::function<void()> fn) {
    World::Invocation inv;
    inv.owner = this;
    inv.name = std::move(name);
    inv.fn = std::make_shared<std::function<void()>>(std::move(fn));
    inv.due = std::max(0.f, delay);  // the world adds the current time
    World::Get().AddInvoke(std::move(inv));
}

void Behaviour::InvokeRepeating(std::string name, float delay, float repeatRate, std::function<void()> fn) {
    World::Invocation inv;
    inv.owner = this;
    inv.name = std::move(name);
    inv.fn = std::make_shared<std::function<void()>>(std::move(fn));
    inv.due = std::max(0.f, delay);  // the world adds the current time
    inv.interval = std::max(0.f, repeatRate);
    World::Get().AddInvoke(std::move(inv));
}

void Behaviour::CancelInvoke() {
    // Null stands for any name. That keeps it apart from the empty string, which is the name given
    // by the Invoke overload that takes none.
    World::Get().CancelInvokes(this, nullptr);
}
void Behaviour::CancelInvoke(const std::string& name) {
    World::Get().CancelInvokes(this, &name);
}
bool Behaviour::IsInvoking() const {
    return World::Get().HasInvoke(this, nullptr);
}
bool Behaviour::IsInvoking(const std::string& name) const {
    return World::Get().HasInvoke(this, &name);
}

}  // namespace engine
