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
    // What drawing does with a component, known without a cast: the draw list is walked every
    // frame over every component on screen.
    enum class DrawRole : unsigned char { None, Graphic, CanvasGroup, Mask };

    Component() = default;
    Component(const Component& other) : Object(other), drawRole_(other.drawRole_) {}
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

    DrawRole drawRole() const { return drawRole_; }

protected:
    explicit Component(DrawRole role) : drawRole_(role) {}

private:
    friend class GameObject;
    friend class World;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);
    GameObject* gameObject_ = nullptr;
    Cloner cloner_ = nullptr;
    DrawRole drawRole_ = DrawRole::None;
};

// A component with an enabled flag and the per-frame callbacks.
class Behaviour : public Component {
public:
    Behaviour() = default;
    explicit Behaviour(DrawRole role) : Component(role) {}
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
