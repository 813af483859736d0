// The production screen, the busiest screen of the game: a frame with all three lines at work (status
// bubbles, steam, the patrolling mouse) and a frame of the same screen with nothing moving.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <memory>

#include "GameHarness.h"
#include "app/GameScene.h"
#include "core/NumberUtil.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"
#include "game/SceneRoot.h"
#include "production/CreatMgr.h"
#include "save/LocalData.h"

namespace {
// The reference resolution, the size the aims are stated at.
std::unique_ptr<GameHarness>& HarnessSlot() {
    static std::unique_ptr<GameHarness> h;
    return h;
}
GameHarness& Harness() {
    std::unique_ptr<GameHarness>& h = HarnessSlot();
    if (!h) {
        HarnessOptions o;
        o.width = 750;
        o.height = 1334;
        h = std::make_unique<GameHarness>(o);
    }
    return *h;
}

double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// A fresh game scene on the production screen with every line unlocked; `working` fills two seats
// of each line with long batches.
void OpenScreen(bool working) {
    GameHarness& h = Harness();
    LocalData& d = h.data();
    d.soft = 20;
    const int64_t now = NumberUtil::GetCurTimeSeconds();
    for (int line = 0; line < 3; ++line) {
        d.creatingStateList[static_cast<size_t>(line)].level = 3;
        for (auto& [k, seat] : d.creatingStateList[static_cast<size_t>(line)].seatsDic)
            seat = working && k <= 2 ? CreatingSeatState{line == 0   ? 1
                                                         : line == 1 ? 101
                                                                     : 201,
                                                         now, 3, 100000}
                                     : CreatingSeatState{};
    }
    GameScene::Register();
    engine::World::Get().LoadScene("game");
    h.Advance(0.5);
    SceneRoot::Instance()->ShowCreat();
    h.Advance(1.5);
    if (!working) CreatMgr::Instance()->LaoshuClick();  // the mouse runs off: nothing moves
    h.ui().CloseUI("GameEventPanel");
    h.Advance(1.0);
}

void RunFrames(benchmark::State& state) {
    engine::Engine* engine = engine::Engine::Current();
    const double cpu0 = CpuSeconds();
    int64_t drawn = 0, frames = 0;
    double redrawn = 0;
    for (auto _ : state) {
        Harness().Advance(1.0 / 60);
        if (engine->Draw()) {
            ++drawn;
            if (engine->renderer()->Retained())
                redrawn += static_cast<double>(engine->renderer()->LastRedrawnPixels());
        }
        ++frames;
    }
    // Share of the screen's pixels a frame redraws, on average.
    state.counters["redrawn_share"] = frames ? redrawn / static_cast<double>(frames) / (750.0 * 1334.0) : 0;
    const double cpu = CpuSeconds() - cpu0;
    state.counters["drawn_share"] = frames ? static_cast<double>(drawn) / static_cast<double>(frames) : 0;
    // Share of one core the screen takes at 60 frames a second.
    state.counters["core_share_at_60fps"] = frames ? cpu / static_cast<double>(frames) * 60 : 0;
}
}  // namespace

static void BM_ProductionScreenAllLinesAnimating(benchmark::State& state) {
    OpenScreen(true);
    RunFrames(state);
}
BENCHMARK(BM_ProductionScreenAllLinesAnimating)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same screen drawn whole at every change, as before only changed regions were redrawn.
static void BM_ProductionScreenAllLinesAnimatingWholeRedraws(benchmark::State& state) {
    OpenScreen(true);
    engine::render::Renderer* r = engine::Engine::Current()->renderer();
    r->SetRetained(false);
    RunFrames(state);
    r->SetRetained(true);
}
BENCHMARK(BM_ProductionScreenAllLinesAnimatingWholeRedraws)->Unit(benchmark::kMillisecond)->MinTime(3.0);

static void BM_ProductionScreenStill(benchmark::State& state) {
    OpenScreen(false);
    RunFrames(state);
}
BENCHMARK(BM_ProductionScreenStill)->Unit(benchmark::kMillisecond)->MinTime(3.0);
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The game goes before the engine's own statics do (a static harness outlived the tweens).
    HarnessSlot().reset();
    return 0;
}
