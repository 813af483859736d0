// The progression simulator: simulated game days per second of one core, for each kind of player.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "BuildAssets.h"
#include "app/GamePanels.h"
#include "app/Simulator.h"
#include "engine/Application.h"
#include "engine/World.h"

namespace {

void BM_SimulatedDays(benchmark::State& state) {
    testpaths::UseBuildAssets();
    GamePanels::RegisterAll();
    const auto player = static_cast<Simulator::Player>(state.range(0));
    const bool durable = state.range(1) != 0;
    const int kDays = static_cast<int>(state.range(2));
    int64_t days = 0;
    for (auto _ : state) {
        Simulator::Options options;
        options.days = kDays;
        options.player = player;
        options.config.guide = false;
        options.config.needAd = false;
        options.config.nativeAd = false;
        options.config.log = false;
        options.durableSaves = durable;
        Simulator sim(options);
        std::ostringstream err;
        if (!sim.Run(err)) state.SkipWithError(err.str().c_str());
        days += kDays;
        engine::World::Get().Reset();
    }
    state.SetLabel(std::string(Simulator::PlayerName(player)) + ", " + std::to_string(kDays) + " days" +
                   (durable ? "" : ", no disk sync"));
    state.counters["daysPerSecond"] =
        benchmark::Counter(static_cast<double>(days), benchmark::Counter::kIsRate);
}
// Second argument: the saves wait for the disk (as the game's) or not (as --no-disk-sync); third:
// the days played. The month of the active player is what a refit of the tables plays many times.
BENCHMARK(BM_SimulatedDays)
    ->ArgNames({"player", "durable", "days"})
    ->Args({0, 1, 2})
    ->Args({0, 0, 2})
    ->Args({1, 1, 2})
    ->Args({2, 1, 2})
    ->Args({3, 1, 2})
    ->Args({0, 0, 30})
    ->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
