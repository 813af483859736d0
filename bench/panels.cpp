// What a player waits on when a pop-up opens: the panel manager bringing a panel up with a list of
// forty entries, and building every template of the game once.
#include <benchmark/benchmark.h>

#include "GameHarness.h"
#include "services/GameObjectPool.h"
#include "services/ResourcesManager.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/assets/AssetStore.h"

namespace {
GameHarness& Harness() {
    // The example list is a plain panel: no class of its own.
    static GameHarness h{[] {
        UIManager::RegisterPanelAs<UIBase>("ExampleList");
        return HarnessOptions{};
    }()};
    return h;
}
constexpr const char* kContent = "Window/Scroll/Viewport/Content";
}  // namespace

// Open, fill with forty rows taken from the pool, lay out one frame, close and hand the rows back.
static void BM_OpenAndCloseFortyItemPanelPooled(benchmark::State& state) {
    GameHarness& h = Harness();
    UIManager& ui = h.ui();
    GameObjectPool& pool = GameObjectPool::Instance();
    for (auto _ : state) {
        UIBase* panel = ui.OpenUI("ExampleList", ui.popTrans);
        if (!panel) return state.SkipWithError("no ExampleList template");
        engine::GameObject* content = panel->gameObject()->Find(kContent);
        for (int i = 0; i < 40; ++i) pool.GetInstance("ExampleListItem", content);
        engine::World::Get().Step(1.0f / 60);
        panel->Close();
        while (content->childCount() > 0) {
            engine::GameObject* row = content->GetChild(content->childCount() - 1);
            pool.ReturnInstance(row);
            row->SetParent(ui.popTrans->gameObject(), false);
        }
    }
}
BENCHMARK(BM_OpenAndCloseFortyItemPanelPooled);

// The same with rows built fresh each time and destroyed on closing.
static void BM_OpenAndCloseFortyItemPanelFresh(benchmark::State& state) {
    GameHarness& h = Harness();
    UIManager& ui = h.ui();
    ResourcesManager& res = *ResourcesManager::Instance();
    for (auto _ : state) {
        UIBase* panel = ui.OpenUI("ExampleList", ui.popTrans);
        if (!panel) return state.SkipWithError("no ExampleList template");
        engine::GameObject* content = panel->gameObject()->Find(kContent);
        for (int i = 0; i < 40; ++i) res.GetObjInstance("ExampleListItem", content);
        engine::World::Get().Step(1.0f / 60);
        panel->Close();
        for (int i = 0; i < content->childCount(); ++i) engine::GameObject::Destroy(content->GetChild(i));
        engine::World::Get().Step(0);
    }
}
BENCHMARK(BM_OpenAndCloseFortyItemPanelFresh);

// Every template of the store instantiated once through the resources manager, then removed.
static void BM_InstantiateEveryTemplateOnce(benchmark::State& state) {
    GameHarness& h = Harness();
    ResourcesManager& res = *ResourcesManager::Instance();
    auto entries = engine::AssetStore::Main().All(engine::AssetKind::Template);
    engine::GameObject* parent = h.ui().popTrans->gameObject();
    for (auto _ : state) {
        for (const engine::AssetEntry* e : entries) {
            engine::GameObject* go = res.GetObjInstance(e->name, parent);
            benchmark::DoNotOptimize(go);
            engine::GameObject::Destroy(go);
        }
        engine::World::Get().Step(0);
    }
    state.counters["templates"] = static_cast<double>(entries.size());
}
BENCHMARK(BM_InstantiateEveryTemplateOnce);

BENCHMARK_MAIN();
