#pragma once
// Scene singleton: found in the scene or created on demand, survives scene loads, forgotten when the
// world is reset. T derives from MonoSingleton<T>.
#include "engine/GameObject.h"
#include "engine/TypeName.h"
#include "engine/World.h"

namespace engine {

template <class T>
class MonoSingleton : public Behaviour {
public:
    static T* Instance() {
        if (T* t = cached_.get()) return t;
        T* found = World::Get().FindObjectOfType<T>(true);
        if (!found) {
            GameObject* go = GameObject::Create(TypeName<T>());
            found = go->AddComponent<T>();
        }
        cached_ = found;
        GameObject::DontDestroyOnLoad(found->gameObject());
        return found;
    }
    static bool Exists() { return static_cast<bool>(cached_) || World::Get().FindObjectOfType<T>(true); }

protected:
    void Awake() override {
        if (T* t = cached_.get(); t && t != static_cast<T*>(this)) return;
        cached_ = static_cast<T*>(this);
    }

private:
    static inline Handle<T> cached_;
};

}  // namespace engine
