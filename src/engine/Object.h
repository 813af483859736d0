#pragma once
// Base of everything that lives in the scene, and the weak handle game code keeps to it.
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object {
public:
    Object();
    // A copy is a new object: fresh identity, fresh handle anchor (used by Instantiate).
    Object(const Object& other);
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    uint64_t GetInstanceID() const { return id_; }
    // True once Destroy was called; the object itself goes away at the end of the frame.
    bool IsDestroyed() const { return destroyed_; }

protected:
    friend class World;
    template <class T>
    friend class Handle;
    struct Anchor {
        Object* target;
    };
    void MarkDestroyed() { destroyed_ = true; }
    std::shared_ptr<Anchor> anchor_;
    uint64_t id_;
    bool destroyed_ = false;
};

// Weak reference that turns null when its object is destroyed (marked or deleted).
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* obj) {  // NOLINT: converting from a raw pointer is the common case
        if (obj) anchor_ = static_cast<const Object*>(obj)->anchor_;
    }
    T* get() const {
        if (!anchor_ || !anchor_->target || anchor_->target->IsDestroyed()) return nullptr;
        return static_cast<T*>(anchor_->target);
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    void reset() { anchor_.reset(); }
    // The object even if it is marked for destruction but not yet gone (engine bookkeeping).
    T* raw() const { return anchor_ && anchor_->target ? static_cast<T*>(anchor_->target) : nullptr; }

private:
    std::shared_ptr<Object::Anchor> anchor_;
};

}  // namespace engine
