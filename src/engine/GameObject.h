#pragma once
// Scene objects: a name, an active flag, a parent, ordered children (order = draw order) and components.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {

class GameObject final : public Object {
public:
    // New object under `parent`, or a root of the current scene. The parent (or the world) owns it.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);

    std::string name;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    RectTransform* transform() const { return transform_; }

    // Hierarchy. Sibling order is draw order: the last child is drawn on top.
    GameObject* parent() const { return parent_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* GetChild(int index) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Moves the object under newParent (nullptr: a scene root). With worldPositionStays the object
    // keeps its place on screen, otherwise its local values.
    void SetParent(GameObject* newParent, bool worldPositionStays = true);
    bool IsChildOf(const GameObject* ancestor) const;
    // Descendant by path "a/b/c" of child names (inactive ones included); nullptr if absent.
    GameObject* Find(std::string_view path) const;
    // The names from the root down to this object: "Canvas/PopLayer/Panel(Clone)/Window/Title".
    std::string PathFromRoot() const;
    // Active object anywhere by name or path (first match among scene roots), as GameObject.Find.
    static GameObject* FindGlobal(std::string_view path);

    // Components.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Deep copy of `original` with all its components, placed under `parent` (nullptr: scene root).
    // The copy's root is named original.name + "(Clone)".
    static GameObject* Instantiate(const GameObject* original, GameObject* parent = nullptr,
                                   bool worldPositionStays = false);
    template <class T>
    static T* Instantiate(const T* original, GameObject* parent = nullptr, bool worldPositionStays = false);

    // Removes an object (with its children) or a component at the end of the frame.
    static void Destroy(Object* obj);
    // Makes a root object survive scene loads (a child's root is moved instead).
    static void DontDestroyOnLoad(GameObject* obj);
    bool survivesSceneLoad() const;

    ~GameObject() override;

private:
    friend class World;
    friend class Component;
    GameObject(std::string n);
    Component* AttachComponent(std::unique_ptr<Component> c, Component::Cloner cloner);
    void AdoptChild(std::unique_ptr<GameObject> child, int index);
    std::unique_ptr<GameObject> ReleaseFromParent();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;
    GameObject* CloneTree(GameObject* parent, CloneMap& map, std::vector<GameObject*>& made) const;

    bool activeSelf_ = true;
    bool dontDestroyOnLoad_ = false;
    GameObject* parent_ = nullptr;
    RectTransform* transform_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// ---- templates ----

namespace detail {
template <class T>
std::unique_ptr<Component> CloneAs(const Component& c) {
    if constexpr (std::is_copy_constructible_v<T>) {
        return std::make_unique<T>(static_cast<const T&>(c));
    } else if constexpr (std::is_default_constructible_v<T>) {
        return std::make_unique<T>();
    } else {
        return nullptr;
    }
}
}  // namespace detail

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    return static_cast<T*>(AttachComponent(std::move(c), &detail::CloneAs<T>));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) {
            out.push_back(t);
            if (firstOnly) return;
        }
    }
    for (auto& ch : children_) {
        if (ch->IsDestroyed()) continue;
        if (!includeInactive && !ch->activeSelf_) continue;
        ch->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const GameObject* g = this; g; g = g->parent_)
        if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* GameObject::Instantiate(const T* original, GameObject* parent, bool worldPositionStays) {
    if (!original) return nullptr;
    const GameObject* src = original->gameObject();
    GameObject* copy = Instantiate(src, parent, worldPositionStays);
    // Same position in the component list as the original.
    size_t index = 0;
    for (; index < src->components_.size(); ++index)
        if (src->components_[index].get() == original) break;
    if (!copy || index >= copy->components_.size()) return nullptr;
    return dynamic_cast<T*>(copy->components_[index].get());
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
    return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}

}  // namespace engine
