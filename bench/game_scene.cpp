// The game scene: the first frame after the start button, and what a still scene costs per second
// (the one-second checks must not redraw a screen on which nothing changed).
#include <benchmark/benchmark.h>

#include <memory>

#include "GameHarness.h"
#include "engine/DeviceClock.h"
#include "engine/Engine.h"
#include "engine/World.h"

namespace {

void BM_GameSceneFirstFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto h = std::make_unique<GameHarness>();
        state.ResumeTiming();
        h->EnterGame();
        engine::Engine::Current()->Draw(true);
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_GameSceneFirstFrame)->Unit(benchmark::kMillisecond);

// One second of a game scene left alone: 60 frames, each drawn only if something changed.
void BM_StillGameSceneSecond(benchmark::State& state) {
    GameHarness h;
    h.EnterGame();
    h.Advance(2);  // the scene has settled: bars filled, first checks done
    engine::Engine& e = *engine::Engine::Current();
    e.Draw(true);
    const uint64_t drawnBefore = e.framesDrawn();
    int64_t seconds = 0;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) {
            engine::DeviceClock::Advance(1.0 / 60);
            engine::World::Get().Step(1.0f / 60);
            e.Draw(false);
        }
        ++seconds;
    }
    state.counters["drawnPerSecond"] =
        benchmark::Counter(static_cast<double>(e.framesDrawn() - drawnBefore) / static_cast<double>(seconds));
}
BENCHMARK(BM_StillGameSceneSecond)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
