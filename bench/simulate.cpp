// The progression simulator: simulated game days per second of one core, for each kind of player.
#include <benchmark/benchmark.h>

#include <sstream>

#include "BuildAssets.h"
#include "app/GamePanels.h"
#include "app/Simulator.h"
#include "engine/Application.h"
#include "engine/World.h"

namespace {

void BM_SimulatedDays(benchmark::State& state) {
    testpaths::UseBuildAssets();
    GamePanels::RegisterAll();
    // The argument from the registration below (0, 1 or 2) picks the kind of player.
    const auto player = static_cast<Simulator::Player>(state.range(0));
    constexpr int kDays = 2;
    int64_t days = 0;
    for (auto _ : state) {
        Simulator::Options options;
        options.days = kDays;
        options.player = player;
        options.config.guide = false;
        options.config.needAd = false;
        options.config.nativeAd = false;
        options.config.log = false;
        Simulator sim(options);
        // Collects the simulator's message, which becomes the benchmark's error text if Run fails.
        std::ostringstream err;
        if (!sim.Run(err)) state.SkipWithError(err.str().c_str());
        days += kDays;
        // The world is shared by the whole process, so it is emptied here before another run
        // starts in it.
        engine::World::Get().Reset();
    }
    state.SetLabel(Simulator::PlayerName(player));
    // kIsRate divides the total by elapsed time, wall time here because of UseRealTime: 2 days in
    // 4 seconds reads 0.5.
    state.counters["daysPerSecond"] =
        benchmark::Counter(static_cast<double>(days), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SimulatedDays)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
