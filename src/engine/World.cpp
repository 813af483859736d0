/*
 * Drives the game's objects one frame at a time. Step moves the clocks on, runs queued Starts,
 * fixed steps, Update, due invokes, frame hooks and LateUpdate, then frees destroyed objects,
 * loads a requested scene and finally calls the end-of-frame functions. Behaviours enter live_
 * through RefreshBehaviour and leave it through Unlive, which puts null in their slot so that
 * index loops over the list stay valid until CompactLive closes the gaps. Destruction has two
 * phases: QueueDestroy only marks, and FlushDestroys later runs the callbacks and frees. Callbacks
 * can change these lists while they are walked, hence the handles, snapshots and moved-out queues.
 */
#include "engine/World.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/RectTransform.h"
#include "engine/Time.h"

namespace engine {

World& World::Get() {
    static World world;
    return world;
}

// At exit objects go without callbacks; the live list goes first so no behaviour reaches into it.
World::~World() {
    for (Behaviour* b : live_)
        if (b) b->live_ = false;
    live_.clear();
    roots_.clear();
}

// ---- roots ----

void World::AdoptRoot(std::unique_ptr<GameObject> obj) {
    obj->parent_ = nullptr;
    roots_.push_back(std::move(obj));
}

// Hands ownership back to the caller, or null when obj is not a root. The pointer is moved out
// before the erase, so erasing the slot does not delete the object.
std::unique_ptr<GameObject> World::ReleaseRoot(GameObject* obj) {
    for (auto it = roots_.begin(); it != roots_.end(); ++it) {
        if (it->get() == obj) {
            auto self = std::move(*it);
            roots_.erase(it);
            return self;
        }
    }
    return nullptr;
}

int World::RootIndex(const GameObject* obj) const {
    for (size_t i = 0; i < roots_.size(); ++i)
        if (roots_[i].get() == obj) return static_cast<int>(i);
    return -1;
}

// The index is the position after the move. With roots A B C D, moving A to 2 leaves B C D after
// the erase and B C A D after the insert. Out-of-range values are clamped to the ends.
void World::MoveRoot(GameObject* obj, int index) {
    int cur = RootIndex(obj);
    if (cur < 0) return;
    index = std::clamp(index, 0, static_cast<int>(roots_.size()) - 1);
    if (cur == index) return;
    auto self = std::move(roots_[static_cast<size_t>(cur)]);
    roots_.erase(roots_.begin() + cur);
    roots_.insert(roots_.begin() + index, std::move(self));
    MarkDirty();
}

// Objects marked destroyed but not yet freed are left out here, while RootIndex still counts them,
// so positions in the two can differ until the next flush.
std::vector<GameObject*> World::roots() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (auto& r : roots_)
        if (!r->IsDestroyed()) out.push_back(r.get());
    return out;
}

// ---- lifecycle ----

void World::RefreshBehaviour(Behaviour* b) {
    GameObject* go = b->gameObject_;
    if (!go) return;
    if (!b->awoken_ && !b->destroyed_ && go->activeInHierarchy()) {
        // Set before the call, so a refresh triggered from inside Awake does not run Awake a
        // second time.
        b->awoken_ = true;
        b->Awake();
    }
    // Worked out after Awake, because Awake may disable the behaviour or deactivate its object; it
    // then does not go live and gets no OnEnable.
    bool want = b->enabled_ && !b->destroyed_ && go->activeInHierarchy() && b->awoken_;
    if (want && !b->live_) {
        // All bookkeeping is finished before OnEnable runs. If OnEnable disables its own
        // behaviour, the nested refresh finds it live and takes it out properly.
        b->live_ = true;
        b->liveSlot_ = live_.size();
        live_.push_back(b);
        // A behaviour switched off and on again before its Start is already queued, so the flag
        // keeps it from being queued twice.
        if (!b->started_ && !b->startQueued_) {
            b->startQueued_ = true;
            startQueue_.emplace_back(b);
        }
        b->OnEnable();
    } else if (!want && b->live_) {
        Unlive(b);
        b->OnDisable();
    }
}

void World::Unlive(Behaviour* b) {
    if (!b->live_) return;
    b->live_ = false;
    // The slot is set to null rather than erased, since a ForEachLive loop may be running and
    // erasing would shift later entries under its index.
    if (b->liveSlot_ < live_.size() && live_[b->liveSlot_] == b) {
        live_[b->liveSlot_] = nullptr;
        ++liveHoles_;
    }
}

void World::ForgetBehaviour(Behaviour* b) {
    Unlive(b);
}

void World::RefreshSubtree(GameObject* obj) {
    // Snapshot first: callbacks may re-parent, add or deactivate objects while we walk.
    std::vector<Handle<GameObject>> objs;
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        objs.emplace_back(g);
        // Children are pushed in reverse so they pop in sibling order. For A with children B and
        // C, the walk gives A, B, everything under B, then C.
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
    }
    for (auto& h : objs) {
        GameObject* g = h.get();
        if (!g) continue;
        std::vector<Handle<Behaviour>> behs;
        for (auto& c : g->components_)
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behs.emplace_back(b);
        for (auto& hb : behs)
            if (Behaviour* b = hb.get()) RefreshBehaviour(b);
    }
}

template <class F>
void World::ForEachLive(F&& f) {
    // The count is fixed at the start, so behaviours that go live during a pass wait for a later
    // one. Indexing, unlike iterators, survives a push_back that reallocates the list.
    size_t n = live_.size();
    for (size_t i = 0; i < n && i < live_.size(); ++i) {
        Behaviour* b = live_[i];
        if (b && b->live_ && b->started_ && !b->destroyed_) f(b);
    }
}

void World::RunStarts() {
    // A Start may enable more behaviours, which land in the emptied queue and are started in the
    // next round. After 16 rounds the rest wait for the next Step, so a chain that keeps growing
    // cannot hang the frame.
    for (int round = 0; round < 16 && !startQueue_.empty(); ++round) {
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& h : queue) {
            Behaviour* b = h.get();
            if (!b) continue;
            b->startQueued_ = false;
            // A behaviour disabled while waiting is dropped here without Start. With startQueued_
            // cleared, going live again puts it back in the queue.
            if (b->live_ && !b->started_) {
                b->started_ = true;
                b->Start();
            }
        }
    }
}

void World::CompactLive() {
    if (liveHoles_ == 0) return;
    size_t w = 0;
    for (size_t r = 0; r < live_.size(); ++r) {
        if (!live_[r]) continue;
        // The stored slot must follow the move; otherwise Unlive would fail its slot check and
        // leave a pointer to the removed behaviour in the list.
        live_[r]->liveSlot_ = w;
        live_[w++] = live_[r];
    }
    live_.resize(w);
    liveHoles_ = 0;
}

// ---- destruction ----

namespace {
void MarkTree(GameObject* g, auto&& mark) {
    mark(g);
    for (auto& c : g->components()) mark(c.get());
    for (int i = 0; i < g->childCount(); ++i) MarkTree(g->GetChild(i), mark);
}
}  // namespace

void World::QueueDestroy(Object* obj) {
    if (obj->IsDestroyed()) return;
    if (dynamic_cast<RectTransform*>(obj)) {
        spdlog::error("Destroy: a transform cannot be removed from its object");
        return;
    }
    destroyQueue_.emplace_back(obj);
    if (auto* g = dynamic_cast<GameObject*>(obj)) {
        // The whole tree is marked at once, so its behaviours get no more updates this frame, and
        // a later Destroy on a child returns early because its parent already covers it.
        MarkTree(g, [](Object* o) { o->destroyed_ = true; });
    } else {
        obj->destroyed_ = true;
    }
    MarkDirty();
}

// Marks the tree and collects its behaviours before any callback runs, so the walk itself is not
// disturbed by what callbacks do.
void World::CallDestroyCallbacks(GameObject* obj) {
    std::vector<Behaviour*> behs;
    std::vector<GameObject*> stack{obj};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->destroyed_ = true;
        for (auto& c : g->components_) {
            c->destroyed_ = true;
            if (auto* b = dynamic_cast<Behaviour*>(c.get())) behs.push_back(b);
        }
        for (auto& ch : g->children_) stack.push_back(ch.get());
    }
    // Every OnDisable of the tree before any OnDestroy.
    for (Behaviour* b : behs) Retire(b, true, false);
    for (Behaviour* b : behs) Retire(b, false, true);
}

// The two flags let a tree run its disable and destroy passes separately, while a single component
// does both at once. OnDestroy runs at most once, and not for a behaviour that never had Awake.
void World::Retire(Behaviour* b, bool disable, bool destroy) {
    if (disable && b->live_) {
        Unlive(b);
        b->OnDisable();
    }
    if (!destroy) return;
    CancelInvokes(b, nullptr);
    if (b->awoken_ && !b->destroyCalled_) {
        b->destroyCalled_ = true;
        b->OnDestroy();
    }
}

void World::DestroyComponentNow(Component* c) {
    GameObject* g = c->gameObject_;
    // Callbacks come before the erase below, which frees the component.
    if (auto* b = dynamic_cast<Behaviour*>(c)) Retire(b, true, true);
    if (!g) return;
    auto& comps = g->components_;
    for (auto it = comps.begin(); it != comps.end(); ++it) {
        if (it->get() == c) {
            comps.erase(it);
            break;
        }
    }
}

void World::DestroyNow(GameObject* obj) {
    CallDestroyCallbacks(obj);
    auto owned = obj->ReleaseFromParent();
    owned.reset();
    MarkDirty();
}

void World::FlushDestroys() {
    // OnDisable and OnDestroy may queue further destroys; each round takes what the previous one
    // added. Anything left after 64 rounds stays queued for the next flush.
    for (int round = 0; round < 64 && !destroyQueue_.empty(); ++round) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : queue) {
            // The handle reads null for marked objects, so look through the anchor directly.
            Object* o = h.raw();
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o))
                DestroyNow(g);
            else if (auto* c = dynamic_cast<Component*>(o))
                DestroyComponentNow(c);
        }
    }
}

// ---- invokes ----

void World::AddInvoke(Invocation inv) {
    // The caller passes due as a delay; here it becomes a point in scaled time. A delay of 2 added
    // at time 10 is due at 12. The sequence number keeps invokes with equal due times in the order
    // they were added.
    inv.due += scaledTime_;
    inv.seq = ++invokeSeq_;
    invokes_.push_back(std::move(inv));
}

void World::CancelInvokes(const Behaviour* owner, const std::string* name) {
    for (auto& inv : invokes_) {
        if (inv.cancelled) continue;
        // Retire calls this for owners already marked destroyed, for which get() would read null
        // and match nothing, so the raw pointer is compared.
        Behaviour* o = inv.owner.raw() ? static_cast<Behaviour*>(inv.owner.raw()) : nullptr;
        // Flagged only, because this can be called from a callback inside RunInvokes; the entries
        // are erased at the end of that pass.
        if (o == owner && (!name || inv.name == *name)) inv.cancelled = true;
    }
}

bool World::HasInvoke(const Behaviour* owner, const std::string* name) const {
    for (auto& inv : invokes_) {
        if (inv.cancelled) continue;
        if (inv.owner.get() == owner && (!name || inv.name == *name)) return true;
    }
    return false;
}

double World::SecondsToNextInvoke() const {
    double best = 1e9;
    for (auto& inv : invokes_)
        if (!inv.cancelled && inv.owner) best = std::min(best, inv.due - scaledTime_);
    // An overdue invoke gives 0 rather than a negative wait.
    return std::max(0.0, best);
}

void World::RunInvokes() {
    // A little slack so float frame times that add up to a due time (50 × 0.02) count as reaching it.
    const double now = scaledTime_ + 1e-6;
    // A long frame catches up on every repeat that fell due, in time order; the cap stops runaways.
    for (int fired = 0; fired < 100000; ++fired) {
        Invocation* next = nullptr;
        for (auto& inv : invokes_) {
            if (inv.cancelled || inv.due > now) continue;
            if (!next || inv.due < next->due || (inv.due == next->due && inv.seq < next->seq)) next = &inv;
        }
        if (!next) break;
        if (!next->owner) {
            next->cancelled = true;
            continue;
        }
        // The function is held here and the entry updated before the call, because the callback
        // may add invokes and reallocate the vector, leaving next dangling.
        std::shared_ptr<std::function<void()>> fn = next->fn;
        if (next->interval < 0)
            next->cancelled = true;
        else if (next->interval == 0)
            next->due = scaledTime_ + 2e-6;  // once per frame
        else
            next->due += next->interval;
        if (fn && *fn) (*fn)();
    }
    std::erase_if(invokes_, [](const Invocation& i) { return i.cancelled; });
}

// ---- frame ----

int World::AddFrameHook(std::function<void(float, float)> hook) {
    int id = nextHookId_++;
    frameHooks_.emplace_back(id, std::make_shared<std::function<void(float, float)>>(std::move(hook)));
    return id;
}

void World::RemoveFrameHook(int id) {
    for (auto& h : frameHooks_)
        if (h.first == id) h.second.reset();
}

void World::Step(float dt) {
    if (paused_ || inFrame_) return;
    inFrame_ = true;
    dt = std::max(0.f, dt);
    // Forgets wake requests from the previous step, so only those made from here on count.
    wakeIn_ = 1e9;
    float scaled = dt * std::max(0.f, Time::timeScale);
    scaledTime_ += scaled;
    unscaledTime_ += dt;
    Time::unscaledDeltaTime = dt;
    Time::unscaledTime = static_cast<float>(unscaledTime_);
    Time::time = static_cast<float>(scaledTime_);
    Time::frameCount++;

    RunStarts();
    fixedAccum_ += scaled;
    const float fixed = Time::fixedDeltaTime > 0 ? Time::fixedDeltaTime : 0.02f;
    // FixedUpdate reads the fixed step as deltaTime; the frame's own scaled value is set after the
    // loop.
    Time::deltaTime = fixed;
    // Time short of a full step carries over: 0.05 s with a 0.02 step runs two steps and keeps
    // 0.01. The small tolerance stops rounding from delaying a step that is due.
    for (int n = 0; fixedAccum_ >= fixed - 1e-7 && n < 1000; ++n) {
        fixedAccum_ -= fixed;
        Time::fixedTime += fixed;
        ForEachLive([](Behaviour* b) { b->FixedUpdate(); });
    }
    Time::deltaTime = scaled;

    ForEachLive([](Behaviour* b) { b->Update(); });
    RunInvokes();
    for (size_t i = 0; i < frameHooks_.size(); ++i) {
        auto hook = frameHooks_[i].second;  // a hook may add or remove hooks
        if (hook && *hook) (*hook)(scaled, dt);
    }
    std::erase_if(frameHooks_, [](auto& h) { return !h.second; });
    ForEachLive([](Behaviour* b) { b->LateUpdate(); });
    FlushDestroys();
    if (hasPendingScene_) {
        // Cleared before loading, so a LoadScene call made by the scene's builder is kept and
        // happens at the end of the next frame.
        hasPendingScene_ = false;
        DoLoadScene(pendingScene_);
        FlushDestroys();
    }
    CompactLive();
    inFrame_ = false;
    std::vector<std::function<void()>> endOfFrame;
    // Runs with inFrame_ already false, so an AtEndOfFrame or LoadScene call from one of these
    // functions acts at once instead of being queued.
    endOfFrame.swap(endOfFrame_);
    for (auto& fn : endOfFrame) fn();
}

void World::AtEndOfFrame(std::function<void()> fn) {
    if (!fn) return;
    if (inFrame_)
        endOfFrame_.push_back(std::move(fn));
    else
        fn();
}

// ---- scenes ----

void World::RegisterScene(const std::string& name, std::function<void()> build) {
    for (auto& s : scenes_) {
        if (s.first == name) {
            s.second = std::move(build);
            return;
        }
    }
    scenes_.emplace_back(name, std::move(build));
}

void World::LoadScene(const std::string& name) {
    if (inFrame_) {
        // Several requests in one frame keep just the last name.
        pendingScene_ = name;
        hasPendingScene_ = true;
        return;
    }
    DoLoadScene(name);
    FlushDestroys();
    CompactLive();
}

void World::DoLoadScene(const std::string& name) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](auto& s) { return s.first == name; });
    // An unknown name is rejected before anything is destroyed, so the current scene stays as it
    // was.
    if (it == scenes_.end()) {
        spdlog::error("LoadScene: no scene named \"{}\"", name);
        return;
    }
    std::vector<Handle<GameObject>> doomed;
    for (auto& r : roots_)
        if (!r->dontDestroyOnLoad_) doomed.emplace_back(r.get());
    // Uses raw() so that roots already marked by QueueDestroy are freed before the new scene is
    // built; get() would skip them.
    for (auto& h : doomed)
        if (GameObject* g = h.raw() ? static_cast<GameObject*>(h.raw()) : nullptr) DestroyNow(g);
    activeScene_ = name;
    // A copy, because the builder may call RegisterScene, which can replace or move the stored
    // function while it runs.
    auto build = it->second;
    if (build) build();
    MarkDirty();
}

// ---- app state ----

void World::SetPaused(bool paused) {
    if (paused_ == paused) return;
    paused_ = paused;
    // Handles, since a callback may destroy or disable other behaviours; those are then skipped by
    // the checks in the loop.
    std::vector<Handle<Behaviour>> snap(live_.begin(), live_.end());
    for (auto& h : snap)
        if (Behaviour* b = h.get(); b && b->live_) b->OnApplicationPause(paused);
    MarkDirty();
}

void World::SetFocused(bool focused) {
    std::vector<Handle<Behaviour>> snap(live_.begin(), live_.end());
    for (auto& h : snap)
        if (Behaviour* b = h.get(); b && b->live_) b->OnApplicationFocus(focused);
}

void World::Quit() {
    if (quit_) return;
    quit_ = true;
    std::vector<Handle<Behaviour>> snap(live_.begin(), live_.end());
    for (auto& h : snap)
        if (Behaviour* b = h.get(); b && b->live_) b->OnApplicationQuit();
}

// ---- reset ----

void World::AddResetHook(std::function<void()> hook) {
    resetHooks_.push_back(std::move(hook));
}

void World::Reset() {
    std::vector<Handle<GameObject>> all;
    for (auto& r : roots_) all.emplace_back(r.get());
    // Callbacks run while all roots still exist. The queues are cleared afterwards, which also
    // drops anything the callbacks added to them.
    for (auto& h : all)
        if (Object* o = h.raw()) CallDestroyCallbacks(static_cast<GameObject*>(o));
    roots_.clear();
    live_.clear();
    liveHoles_ = 0;
    startQueue_.clear();
    destroyQueue_.clear();
    invokes_.clear();
    endOfFrame_.clear();
    scaledTime_ = unscaledTime_ = fixedAccum_ = 0;
    Time::deltaTime = Time::unscaledDeltaTime = Time::time = Time::unscaledTime = Time::fixedTime = 0;
    Time::timeScale = 1;
    Time::fixedDeltaTime = 0.02f;
    Time::frameCount = 0;
    activeScene_.clear();
    hasPendingScene_ = false;
    paused_ = quit_ = false;
    dirty_ = true;
    // Runs last, when the world is already empty and its clocks are at zero. Registered scenes,
    // frame hooks and the reset hooks themselves survive a reset.
    for (auto& hook : resetHooks_)
        if (hook) hook();
}

}  // namespace engine
