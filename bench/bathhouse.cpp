// The bathhouse screen of a mid game with its animations running (guests walking, steam and
// twinkles on the built decorations, the pointing finger, the ducks), on the software renderer.
// cpu_per_second is the share of one core the screen takes at 60 frames a second.
#include <benchmark/benchmark.h>

#include "GameHarness.h"
#include "bathhouse/RelaxationMgr.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"
#include "game/GameControl.h"
#include "game/SceneRoot.h"

namespace {
GameHarness& Harness() {
    static GameHarness h{[] {
        HarnessOptions o;
        o.width = 750;
        o.height = 1334;
        return o;
    }()};
    static bool ready = [] {
        h.data().relaxationData.levelData[1] = {6, 5, 4, 3, 2, 1, 0, 0, 0, 0};
        h.data().soft = 21;
        h.data().goldSpeed = 87;
        SceneRoot::Instance();
        GameControl::Instance();
        RelaxationMgr::Instance();
        h.Advance(3);  // the procession is under way
        return true;
    }();
    (void)ready;
    return h;
}

void RunFrames(benchmark::State& state) {
    engine::Engine* e = engine::Engine::Current();
    const uint64_t drawnBefore = e->framesDrawn();
    for (auto _ : state) e->Frame(1.0f / 60);
    state.counters["drawn_share"] =
        static_cast<double>(e->framesDrawn() - drawnBefore) / static_cast<double>(state.iterations());
    state.counters["cpu_per_second"] =
        benchmark::Counter(static_cast<double>(state.iterations()) / 60.0,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
}  // namespace

static void BM_BathhouseAnimatedFrame(benchmark::State& state) {
    Harness();
    if (!engine::Engine::Current()) return state.SkipWithError("no engine");
    RunFrames(state);
}
BENCHMARK(BM_BathhouseAnimatedFrame)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same screen drawn whole at every change, as before only changed regions were redrawn.
static void BM_BathhouseAnimatedFrameWholeRedraws(benchmark::State& state) {
    Harness();
    if (!engine::Engine::Current()) return state.SkipWithError("no engine");
    engine::render::Renderer* r = engine::Engine::Current()->renderer();
    r->SetRetained(false);
    RunFrames(state);
    r->SetRetained(true);
}
BENCHMARK(BM_BathhouseAnimatedFrameWholeRedraws)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_MAIN();
