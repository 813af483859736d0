#pragma once
// Components and behaviours: the per-object scripts of the scene tree.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/Object.h"

namespace engine {

class GameObject;
class RectTransform;
using Transform = RectTransform;

// Old → new objects of one Instantiate call, so clones can point into their own copy of the tree.
class CloneMap {
public:
    void Add(const Object* from, Object* to) { map_[from] = to; }
    // The copy of `p` if it belongs to the cloned tree, else `p` itself.
    template <class T>
    T* Remap(T* p) const {
        if (!p) return nullptr;
        auto it = map_.find(static_cast<const Object*>(p));
        return it == map_.end() ? p : static_cast<T*>(it->second);
    }
    template <class T>
    void Fix(T*& p) const {
        p = Remap(p);
    }

private:
    std::unordered_map<const Object*, Object*> map_;
};

class Component : public Object {
public:
    Component() = default;
    Component(const Component& other) : Object(other) {}
    ~Component() override = default;

    GameObject* gameObject() const { return gameObject_; }
    RectTransform* transform() const;
    const std::string& name() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    // Called on each component of a fresh copy after the whole tree exists; fix pointers with map.Fix.
    virtual void OnCloned(const CloneMap& map) {}

private:
    friend class GameObject;
    friend class World;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
};

// A component with an enabled flag and the per-frame callbacks.
class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& other);
    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const { return live_; }

    // Delayed and repeating calls on the main loop, in scaled time. They keep running while the
    // behaviour is disabled, end when it is destroyed, and wait while the app is paused.
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void Invoke(std::function<void()> fn, float delay) { Invoke(std::string(), delay, std::move(fn)); }
    void InvokeRepeating(std::string name, float delay, float repeatRate, std::function<void()> fn);
    void CancelInvoke();  // all of this behaviour's
    void CancelInvoke(const std::string& name);
    bool IsInvoking() const;
    bool IsInvoking(const std::string& name) const;

protected:
    friend class World;
    friend class GameObject;
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

private:
    bool enabled_ = true;
    bool awoken_ = false;
    bool live_ = false;  // OnEnable has run and OnDisable has not
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyCalled_ = false;
    size_t liveSlot_ = 0;
};

}  // namespace engine
