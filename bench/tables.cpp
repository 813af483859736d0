// What checking the shipped table sources costs each build that touches them (reading data.txt at
// start-up is measured by the start-up benchmark).
#include <benchmark/benchmark.h>

#include "TableRules.h"
#include "TestPaths.h"

namespace {

const std::filesystem::path kTables = testpaths::SourceDir() / "data" / "tables";

void BM_TablegenReadAndCheck(benchmark::State& state) {
    if (!tablegen::HasTableSources(kTables)) return state.SkipWithError("data/tables holds no tables");
    for (auto _ : state) {
        tablegen::Diagnostics diag;
        auto tables = tablegen::LoadAndCheck(kTables, diag);
        benchmark::DoNotOptimize(tables);
        if (!diag.Empty()) return state.SkipWithError("the shipped tables do not pass");
    }
}
BENCHMARK(BM_TablegenReadAndCheck)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
