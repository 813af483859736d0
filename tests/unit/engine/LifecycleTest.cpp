/*
 * Checks when the engine calls component callbacks and how objects, scenes, delayed calls,
 * singletons and signals behave around them. A probe component writes each callback to one shared
 * log and can run a hook at that moment, which lets a test change the world from inside a
 * callback. The fixture empties the world and the log before each test. Time moves only when a
 * test steps the world, so the expected orders and counts are exact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;

namespace {

// One log for all probes, so that the order between different objects can be compared as well.
std::vector<std::string> g_log;

// Each callback is logged before its hook runs, so whatever the hook sets off appears after it in
// the log.
struct Probe : Behaviour {
    std::string tag;
    std::function<void(Probe*)> onAwake, onEnable, onUpdate;
    void Awake() override {
        g_log.push_back(tag + ".Awake");
        if (onAwake) onAwake(this);
    }
    void OnEnable() override {
        g_log.push_back(tag + ".OnEnable");
        if (onEnable) onEnable(this);
    }
    void Start() override { g_log.push_back(tag + ".Start"); }
    void Update() override {
        g_log.push_back(tag + ".Update");
        if (onUpdate) onUpdate(this);
    }
    void OnDisable() override { g_log.push_back(tag + ".OnDisable"); }
    void OnDestroy() override { g_log.push_back(tag + ".OnDestroy"); }
};

class EngineWorld : public ::testing::Test {
protected:
    void SetUp() override {
        // The world is reset before the log is cleared, so callbacks set off by removing old
        // objects do not end up in the new test's log.
        World::Get().Reset();
        g_log.clear();
    }
    void TearDown() override { World::Get().Reset(); }
    static Probe* MakeProbe(const char* tag, GameObject* parent = nullptr) {
        auto* go = GameObject::Create(tag, parent);
        auto* p = go->AddComponent<Probe>();
        // The tag is set only once AddComponent has returned, so a callback run inside that call
        // is logged without it. Tests that compare the log therefore clear it after a first step,
        // or add the probe to an inactive object.
        p->tag = tag;
        return p;
    }
};

using Log = std::vector<std::string>;

TEST_F(EngineWorld, CallbacksRunInEngineOrder) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->tag = "a";
    EXPECT_TRUE(g_log.empty()) << "an inactive object wakes nothing";
    go->SetActive(true);
    World::Get().Step(0.1f);
    World::Get().Step(0.1f);
    go->SetActive(false);
    // The object is already inactive, so destroying it adds OnDestroy but no second OnDisable.
    GameObject::Destroy(go);
    World::Get().Step(0.1f);
    EXPECT_EQ(g_log, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update", "a.OnDisable",
                          "a.OnDestroy"}));
}

TEST_F(EngineWorld, DeactivatingDuringAwakeSkipsEnable) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    auto* p = go->AddComponent<Probe>();
    p->tag = "a";
    // Switching the object off inside its own Awake must stop OnEnable and Start from following.
    // The later activation runs both, without repeating Awake.
    p->onAwake = [](Probe* self) { self->gameObject()->SetActive(false); };
    go->SetActive(true);
    World::Get().Step(0.1f);
    EXPECT_EQ(g_log, (Log{"a.Awake"}));
    p->onAwake = nullptr;
    go->SetActive(true);
    World::Get().Step(0.1f);
    EXPECT_EQ(g_log, (Log{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(EngineWorld, DestroyDuringUpdateTakesEffectAtFrameEnd) {
    Probe* a = MakeProbe("a");
    Probe* b = MakeProbe("b");
    // The handle turns false once its probe is destroyed, so the hook can test it where a plain
    // pointer would dangle.
    Handle<Probe> hb = b;
    World::Get().Step(0.1f);
    g_log.clear();
    a->onUpdate = [hb](Probe*) {
        if (hb) GameObject::Destroy(hb->gameObject());
    };
    World::Get().Step(0.1f);
    // b would update after a, but has no Update entry: an object marked for destruction is skipped
    // for the rest of the frame, and its closing callbacks run at the end.
    EXPECT_EQ(g_log, (Log{"a.Update", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_FALSE(hb);
    EXPECT_EQ(World::Get().roots().size(), 1u);
}

TEST_F(EngineWorld, ParentDeactivationReachesChildren) {
    Probe* parent = MakeProbe("p");
    Probe* child = MakeProbe("c", parent->gameObject());
    World::Get().Step(0.1f);
    g_log.clear();
    parent->gameObject()->SetActive(false);
    // Switching off the parent changes only the child's effective state; its own flag stays set,
    // so it can come back with the parent.
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    EXPECT_TRUE(child->gameObject()->activeSelf());
    EXPECT_EQ(g_log, (Log{"p.OnDisable", "c.OnDisable"}));
    // The child is disabled while its parent is off. Had it still been enabled on reactivation,
    // its OnEnable would follow the parent's and be the last entry.
    child->SetEnabled(false);
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(g_log.back(), "p.OnEnable");
}

TEST_F(EngineWorld, InstantiateCopiesTreeAndRemapsReferences) {
    struct Holder : Behaviour {
        GameObject* target = nullptr;
        int value = 0;
        // A clone starts with the template's pointer value. Fix swaps it for the matching object
        // in the copy; without this the clone would still point into the template.
        void OnCloned(const CloneMap& m) override { m.Fix(target); }
    };
    auto* root = GameObject::Create("Tpl");
    auto* child = GameObject::Create("Child", root);
    GameObject::Create("Leaf", child)->SetActive(false);
    auto* h = root->AddComponent<Holder>();
    h->target = child;
    h->value = 7;
    child->transform()->SetAnchoredPosition({10, 20});

    // The copy keeps plain values, positions and the inactive state of the nested leaf. Only the
    // root's name gains "(Clone)", so paths below it still work.
    GameObject* copy = GameObject::Instantiate(root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name, "Tpl(Clone)");
    auto* hc = copy->GetComponent<Holder>();
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->value, 7);
    EXPECT_EQ(hc->target, copy->Find("Child"));
    EXPECT_EQ(copy->Find("Child")->transform()->anchoredPosition(), (Vector2{10, 20}));
    EXPECT_FALSE(copy->Find("Child/Leaf")->activeSelf());
    // Given a component, Instantiate clones its whole object and returns the same component on the
    // copy.
    EXPECT_EQ(GameObject::Instantiate(h)->target->name, "Child");
}

TEST_F(EngineWorld, SiblingOrderAndFind) {
    auto* root = GameObject::Create("root");
    auto* a = GameObject::Create("a", root);
    auto* b = GameObject::Create("b", root);
    auto* c = GameObject::Create("c", root);
    // Moving a last turns a, b, c into b, c, a; putting c at index 0 then gives c, b, a.
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(root->GetChild(2), a);
    c->SetSiblingIndex(0);
    EXPECT_EQ(root->GetChild(0), c);
    GameObject::Create("deep", b);
    EXPECT_EQ(root->Find("b/deep")->name, "deep");
    EXPECT_EQ(root->Find("b/none"), nullptr);
    // The global path starts with the root's own name, whereas Find starts below the object it is
    // called on.
    EXPECT_EQ(GameObject::FindGlobal("root/b/deep"), root->Find("b/deep"));
    b->SetParent(a);
    EXPECT_EQ(root->Find("a/b/deep")->name, "deep");
    a->SetParent(b);  // a cycle is refused
    EXPECT_EQ(a->parent(), root);
}

TEST_F(EngineWorld, SceneLoadKeepsSurvivors) {
    int builds = 0;
    World::Get().RegisterScene("game", [&] {
        ++builds;
        GameObject::Create("GameThing");
    });
    Probe* keep = MakeProbe("keep");
    GameObject::DontDestroyOnLoad(keep->gameObject());
    MakeProbe("gone");
    // Called outside a step, the load is finished when the call returns, so the results can be
    // checked at once.
    World::Get().LoadScene("game");
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(World::Get().activeSceneName(), "game");
    EXPECT_NE(GameObject::FindGlobal("keep"), nullptr);
    EXPECT_EQ(GameObject::FindGlobal("gone"), nullptr);
    EXPECT_NE(GameObject::FindGlobal("GameThing"), nullptr);
    EXPECT_EQ(FindObjectOfType<Probe>(), keep);
}

TEST_F(EngineWorld, InvokeTimingUnderSteppedTimeAndPause) {
    Probe* p = MakeProbe("p");
    int once = 0, repeat = 0;
    p->Invoke("once", 0.5f, [&] { ++once; });
    // First due at 1 s and then every second. The steps reach 1.0 s for the first run, and the 3 s
    // frame to 4.0 s adds the runs due at 2, 3 and 4.
    p->InvokeRepeating("tick", 1.0f, 1.0f, [&] { ++repeat; });
    World::Get().Step(0.4f);
    EXPECT_EQ(once, 0);
    World::Get().Step(0.1f);
    EXPECT_EQ(once, 1);
    EXPECT_TRUE(p->IsInvoking("tick"));
    EXPECT_FALSE(p->IsInvoking("once"));
    World::Get().Step(0.5f);
    EXPECT_EQ(repeat, 1);
    World::Get().Step(3.0f);  // a long frame catches up on every second
    EXPECT_EQ(repeat, 4);
    Application::SetPaused(true);
    // Paused time does not count: these 5 s add no runs, and after resuming one more second gives
    // exactly one.
    World::Get().Step(5.0f);
    EXPECT_EQ(repeat, 4);
    Application::SetPaused(false);
    World::Get().Step(1.0f);
    EXPECT_EQ(repeat, 5);
    p->SetEnabled(false);  // a disabled behaviour keeps its invokes
    World::Get().Step(1.0f);
    EXPECT_EQ(repeat, 6);
    p->CancelInvoke("tick");
    World::Get().Step(1.0f);
    EXPECT_EQ(repeat, 6);
    p->InvokeRepeating("tick", 0, 1, [&] { ++repeat; });
    GameObject::Destroy(p->gameObject());
    // The destroyed probe goes at the end of this empty step. Its repeat had no delay and would
    // have run at once, so the unchanged count shows that destruction cancels it immediately.
    World::Get().Step(0.f);
    World::Get().Step(5.f);
    EXPECT_EQ(repeat, 6) << "invokes end with their behaviour";
}

TEST_F(EngineWorld, FixedStepsAccumulateAndTimeScaleApplies) {
    struct Fixed : Behaviour {
        int n = 0;
        void FixedUpdate() override { ++n; }
    };
    auto* f = GameObject::Create("f")->AddComponent<Fixed>();
    World::Get().Step(0.f);
    // Ten steps of 0.005 s make 0.05 s, enough for two fixed steps of 0.02 with 0.01 carried over.
    // The next step adds 0.2 × 0.5 = 0.1 s, and 0.11 s holds five more, which makes seven.
    for (int i = 0; i < 10; ++i) World::Get().Step(0.005f);
    EXPECT_EQ(f->n, 2);
    Time::timeScale = 0.5f;
    World::Get().Step(0.2f);
    EXPECT_FLOAT_EQ(Time::deltaTime, 0.1f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime, 0.2f);
    EXPECT_EQ(f->n, 7);
}

}  // namespace

#include "engine/MonoSingleton.h"

namespace {

// The object that carries the singleton is named after this class, so renaming the struct changes
// the name checked below.
struct Registry : MonoSingleton<Registry> {
    int value = 0;
};

TEST_F(EngineWorld, SingletonIsCreatedOnceSurvivesLoadsAndGoesWithReset) {
    World::Get().RegisterScene("game", [] {});
    Registry* r = Registry::Instance();
    r->value = 5;
    EXPECT_EQ(Registry::Instance(), r);
    EXPECT_EQ(r->gameObject()->name, "Registry");
    World::Get().LoadScene("game");
    EXPECT_EQ(Registry::Instance()->value, 5);
    // Static because the hook outlives this test: later resets, the fixture's teardown among them,
    // still call it and must find the counter alive.
    static int hooks = 0;  // hooks stay for the whole run
    World::Get().AddResetHook([] { ++hooks; });
    int before = hooks;
    World::Get().Reset();
    EXPECT_EQ(hooks, before + 1);
    // The reset destroyed the old instance, so it is fetched again here; r must not be used past
    // that point.
    EXPECT_EQ(Registry::Instance()->value, 0) << "a fresh world has a fresh singleton";
}

template <class T>
struct Box {};
namespace inner {
struct Lid {};
}  // namespace inner

// Singletons, panels and binding messages are named by the class as written, without namespaces.
TEST(TypeName, IsTheClassNameWithoutItsNamespace) {
    EXPECT_EQ(TypeName<Registry>(), "Registry");
    EXPECT_EQ(TypeName<engine::GameObject>(), "GameObject");
    EXPECT_EQ(TypeName<inner::Lid>(), "Lid");
    // Only the namespace of the outer class is removed. A template argument keeps its full name.
    EXPECT_EQ(TypeName<Box<inner::Lid>>(), "Box<(anonymous namespace)::inner::Lid>");
}

TEST_F(EngineWorld, DestroyingAComponentLeavesTheObject) {
    Probe* p = MakeProbe("p");
    World::Get().Step(0.1f);
    g_log.clear();
    GameObject* go = p->gameObject();
    GameObject::Destroy(p);
    // Lookups stop finding the component as soon as it is marked, although its closing callbacks
    // wait for the next step.
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr) << "gone for lookups at once";
    World::Get().Step(0.1f);
    EXPECT_EQ(g_log, (Log{"p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(GameObject::FindGlobal("p"), go);
    // The one component left belongs to the object itself, which had it before the probe was
    // added.
    EXPECT_EQ(go->components().size(), 1u);
}

}  // namespace

#include "engine/Signal.h"

namespace {

TEST_F(EngineWorld, ListenersAndInvokesKeepTheirOwnState) {
    int seen = 0;
    Signal<> s;
    // The counter n lives inside the stored listener. If each Invoke ran a fresh copy, n would
    // start from 0 again and seen would stay at 1.
    s.AddListener([&seen, n = 0]() mutable { seen = ++n; });
    s.Invoke();
    s.Invoke();
    s.Invoke();
    EXPECT_EQ(seen, 3);
    int removedRuns = 0;
    int self = 0;
    // The listener captures self by reference because its id is known only after AddListener
    // returns. By the time it runs, the variable holds the right id.
    self = s.AddListener([&] {
        ++removedRuns;
        s.RemoveListener(self);
    });  // removes itself while running
    s.Invoke();
    s.Invoke();
    EXPECT_EQ(removedRuns, 1);

    Probe* p = MakeProbe("p");
    int ticks = 0;
    p->InvokeRepeating("tick", 0, 1, [&ticks, n = 0]() mutable { ticks = ++n; });
    World::Get().Step(3.5f);
    // With no delay and a period of 1 s, runs fall at 0, 1, 2 and 3 s within the first 3.5 s.
    EXPECT_EQ(ticks, 4);
    // Frames of 0.02 s add up to a little under each second in float; they still reach it.
    for (int i = 0; i < 24; ++i) World::Get().Step(0.02f);
    EXPECT_EQ(ticks, 4);
    World::Get().Step(0.02f);
    EXPECT_EQ(ticks, 5);
    for (int i = 0; i < 50; ++i) World::Get().Step(0.02f);
    EXPECT_EQ(ticks, 6);
}

}  // namespace

namespace {

TEST_F(EngineWorld, SceneLoadFromAnUpdateWaitsForTheFrameEnd) {
    World::Get().RegisterScene("game", [] { GameObject::Create("GameRoot"); });
    Probe* a = MakeProbe("a");
    MakeProbe("b");
    World::Get().Step(0.1f);
    g_log.clear();
    // Loading at once would destroy both probes while the update loop is still going through them,
    // so the load is put off until the loop is done.
    a->onUpdate = [](Probe*) { World::Get().LoadScene("game"); };
    World::Get().Step(0.1f);
    // Both updates ran in the frame that asked for the load; the old scene went at its end.
    EXPECT_EQ(g_log,
              (Log{"a.Update", "b.Update", "a.OnDisable", "a.OnDestroy", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_NE(GameObject::FindGlobal("GameRoot"), nullptr);
    // An unknown name must be turned down before the current scene is torn down, or GameRoot would
    // be gone with nothing in its place.
    World::Get().LoadScene("nowhere");  // unknown: logged, nothing lost
    EXPECT_NE(GameObject::FindGlobal("GameRoot"), nullptr);
}

}  // namespace
