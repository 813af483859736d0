// What a player waits on when a panel opens: building its object tree from the template.
#include <benchmark/benchmark.h>

#include "TestPaths.h"
#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/TemplateLibrary.h"

using namespace engine;

namespace {
struct Templates {
    AssetStore store;
    TemplateLibrary library{store};
    Templates() {
        store.Index(testpaths::SourceDir() / "assets");
        library.CheckAll();  // read every file once: the benchmarks measure building, not parsing
        World::Get().Reset();
    }
};
Templates& Shared() {
    static Templates t;
    return t;
}
}  // namespace

// Every template once, then gone again (destruction runs at the end of the frame).
static void BM_InstantiateEveryTemplate(benchmark::State& state) {
    Templates& t = Shared();
    auto entries = t.store.All(AssetKind::Template);
    for (auto _ : state) {
        for (const AssetEntry* e : entries) {
            GameObject* go = t.library.Instantiate(e->name);
            benchmark::DoNotOptimize(go);
            GameObject::Destroy(go);
        }
        World::Get().Step(0.016f);
    }
    state.counters["templates"] = static_cast<double>(entries.size());
}
BENCHMARK(BM_InstantiateEveryTemplate);

// Opening a list pop-up with 40 rows, laying it out for one frame, and closing it.
static void BM_OpenAndCloseFortyItemList(benchmark::State& state) {
    Templates& t = Shared();
    GameObject* canvas = GameObject::Create("Canvas");
    for (auto _ : state) {
        GameObject* panel = t.library.Instantiate("ExampleList", canvas);
        GameObject* content = panel->Find("Window/Scroll/Viewport/Content");
        for (int i = 0; i < 40; ++i) t.library.Instantiate("ExampleListItem", content);
        World::Get().Step(0.016f);
        GameObject::Destroy(panel);
        World::Get().Step(0.016f);
    }
}
BENCHMARK(BM_OpenAndCloseFortyItemList);

BENCHMARK_MAIN();
