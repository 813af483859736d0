// Frame costs of the engine's demo scene on the software renderer (headless).
#include <benchmark/benchmark.h>

#include "TestPaths.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/assets/AssetStore.h"
#include "engine/demo/Demo.h"

namespace {

engine::Engine* SharedEngine() {
    static engine::Engine* e = [] {
        // The build's asset store: benchmarks run from their own folder, not beside the assets.
        engine::AssetStore::Main().Index(testpaths::BinaryDir() / "bin" / "Assets");
        auto* eng = new engine::Engine();
        engine::EngineOptions o;
        o.headless = true;
        o.width = 750;
        o.height = 1334;
        if (!eng->Init(o)) return static_cast<engine::Engine*>(nullptr);
        return eng;
    }();
    return e;
}

void BuildDemo(engine::Engine* e) {
    engine::World::Get().Reset();
    engine::BuildDemoScene();
    e->Frame(1.0f / 60);
}

// Everything drawn again: what a frame costs while something on screen moves.
void BM_DemoFrameDrawn(benchmark::State& state) {
    engine::Engine* e = SharedEngine();
    if (!e) {
        state.SkipWithError("no renderer");
        return;
    }
    BuildDemo(e);
    for (auto _ : state) {
        e->Frame(1.0f / 60);
        e->Draw(true);
    }
    engine::World::Get().Reset();
}
BENCHMARK(BM_DemoFrameDrawn)->Unit(benchmark::kMillisecond);

// A still screen: the world steps but nothing changed, so nothing is drawn.
void BM_StillScreenFrame(benchmark::State& state) {
    engine::Engine* e = SharedEngine();
    if (!e) {
        state.SkipWithError("no renderer");
        return;
    }
    BuildDemo(e);
    // The demo's fading panel is the only thing that moves; stop it for a truly still screen.
    if (auto* fading = engine::GameObject::FindGlobal("FadingPanel")) fading->SetActive(false);
    e->Frame(1.0f / 60);
    uint64_t drawnBefore = e->framesDrawn();
    for (auto _ : state) e->Frame(1.0f / 60);
    state.counters["redraws"] = static_cast<double>(e->framesDrawn() - drawnBefore);
    engine::World::Get().Reset();
}
BENCHMARK(BM_StillScreenFrame)->Unit(benchmark::kMicrosecond);

// From nothing to the first frame on screen: device, fonts, scene, first draw.
void BM_FirstFrameAfterStart(benchmark::State& state) {
    for (auto _ : state) {
        engine::Engine eng;
        engine::EngineOptions o;
        o.headless = true;
        o.width = 750;
        o.height = 1334;
        if (!eng.Init(o)) {
            state.SkipWithError("no renderer");
            return;
        }
        engine::World::Get().Reset();
        engine::BuildDemoScene();
        eng.Frame(1.0f / 60);
        engine::World::Get().Reset();
        eng.Shutdown();
    }
}
BENCHMARK(BM_FirstFrameAfterStart)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
