#pragma once
// The scene world: root objects, scenes by name, the frame step (fixed steps, Start, Update, invokes,
// LateUpdate, end-of-frame destruction), and the reset tests use to start from nothing.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/GameObject.h"

namespace engine {

class World {
public:
    static World& Get();

    // One frame of game logic with `dt` real seconds. Does nothing while the app is paused.
    void Step(float dt);
    bool insideFrame() const { return inFrame_; }

    // Destroys every object immediately, clears invokes, time, scenes' state and runs the reset hooks.
    void Reset();
    // Called by Reset; singletons' registries and other static state clear themselves here.
    void AddResetHook(std::function<void()> hook);

    // Scenes: a builder per name; loading destroys all objects that do not survive loads, then builds.
    // Inside a frame the load happens at the end of that frame.
    void RegisterScene(const std::string& name, std::function<void()> build);
    void LoadScene(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }
    std::vector<GameObject*> roots() const;

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

    // Runs every frame after Update and the invokes (tweens, animations); scaled and real seconds.
    int AddFrameHook(std::function<void(float dt, float unscaledDt)> hook);
    void RemoveFrameHook(int id);

    // Runs `fn` once after the current frame has ended (after LateUpdate, destruction and any scene
    // load), outside the frame; called outside a frame it runs at once. Work that several calls in
    // one frame would repeat (writing a file) is done once here.
    void AtEndOfFrame(std::function<void()> fn);

    // App state, broadcast to live behaviours as OnApplicationPause / Focus / Quit.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    void SetFocused(bool focused);
    void Quit();
    bool quitRequested() const { return quit_; }

    // Anything visible changed: the next frame has to be drawn.
    void MarkDirty() { dirty_ = true; }
    bool dirty() const { return dirty_; }
    void ClearDirty() { dirty_ = false; }

    // Seconds of scaled time until the next invoke fires (a large number if none); lets an idle loop sleep.
    double SecondsToNextInvoke() const;
    // Animations say during a step when what they show changes next (seconds of scaled time from
    // now; 0: at every frame), so an idle loop wakes for that step instead of sleeping past it.
    void WakeIn(double seconds) { wakeIn_ = std::min(wakeIn_, std::max(0.0, seconds)); }
    // The earlier of the next invoke and the next animation step heard during the last Step.
    double SecondsToNextStep() const { return std::min(SecondsToNextInvoke(), wakeIn_); }

    // Bookkeeping used by GameObject and Behaviour.
    void AdoptRoot(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> ReleaseRoot(GameObject* obj);
    int RootIndex(const GameObject* obj) const;
    void MoveRoot(GameObject* obj, int index);
    void RefreshSubtree(GameObject* obj);
    void RefreshBehaviour(Behaviour* b);
    void ForgetBehaviour(Behaviour* b);
    void QueueDestroy(Object* obj);
    struct Invocation {
        Handle<Behaviour> owner;
        std::string name;
        std::shared_ptr<std::function<void()>> fn;  // shared: stays alive and keeps its state while it runs
        double due = 0;
        double interval = -1;  // < 0: once
        uint64_t seq = 0;
        bool cancelled = false;
    };
    void AddInvoke(Invocation inv);
    void CancelInvokes(const Behaviour* owner, const std::string* name);
    bool HasInvoke(const Behaviour* owner, const std::string* name) const;

private:
    World() = default;
    ~World();
    void RunStarts();
    void RunInvokes();
    void FlushDestroys();
    void DestroyNow(GameObject* obj);
    void DestroyComponentNow(Component* c);
    void CallDestroyCallbacks(GameObject* obj);
    void Unlive(Behaviour* b);
    void Retire(Behaviour* b, bool disable, bool destroy);
    void CompactLive();
    void DoLoadScene(const std::string& name);
    template <class F>
    void ForEachLive(F&& f);

    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<Behaviour*> live_;  // enabled behaviours on active objects; null = removed this frame
    size_t liveHoles_ = 0;
    std::vector<Handle<Behaviour>> startQueue_;
    std::vector<Handle<Object>> destroyQueue_;
    std::vector<Invocation> invokes_;
    uint64_t invokeSeq_ = 0;
    double scaledTime_ = 0, unscaledTime_ = 0, fixedAccum_ = 0;
    std::vector<std::pair<int, std::shared_ptr<std::function<void(float, float)>>>> frameHooks_;
    int nextHookId_ = 1;
    std::vector<std::function<void()>> resetHooks_;
    std::vector<std::function<void()>> endOfFrame_;
    std::vector<std::pair<std::string, std::function<void()>>> scenes_;
    std::string activeScene_;
    std::string pendingScene_;
    bool hasPendingScene_ = false;
    bool inFrame_ = false;
    bool paused_ = false;
    bool quit_ = false;
    bool dirty_ = true;
    double wakeIn_ = 1e9;
};

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (auto& r : roots_) {
        if (r->IsDestroyed()) continue;
        auto part = r->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (auto& r : roots_) {
        if (r->IsDestroyed()) continue;
        if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

// Shorthands in the usual engine's spelling.
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Get().FindObjectOfType<T>(includeInactive);
}
inline void MarkDirty() {
    World::Get().MarkDirty();
}

}  // namespace engine
