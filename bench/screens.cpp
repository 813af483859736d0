// The main screens of a game well under way on the software renderer (headless, 750 × 1334): the
// busiest frame of each (everything on it drawn again, as when something moves on every layer) and
// what the screen costs while the player only looks at it (a second of frames, each drawn only when
// something changed). core_share is the share of one core that second takes.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <functional>
#include <memory>
#include <string>

#include "GameHarness.h"
#include "app/ScreenTour.h"
#include "bathhouse/RelaxationMgr.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/render/Renderer.h"
#include "game/SceneRoot.h"

namespace {
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

struct Screen {
    const char* name;
    std::function<void(GameHarness&)> show;  // from the bathhouse screen just entered
};

void ShowPanel(GameHarness& h, const char* panel) {
    h.ui().OpenUI(panel, h.ui().popTrans);
}

const Screen kScreens[] = {
    {"bathhouse", [](GameHarness&) {}},
    {"bathhouse_map4", [](GameHarness&) { RelaxationMgr::Instance()->ChangeMap(4); }},
    {"production", [](GameHarness&) { SceneRoot::Instance()->ShowCreat(); }},
    {"orders", [](GameHarness& h) { ShowPanel(h, "OrderPanel"); }},
    {"staff", [](GameHarness& h) { ShowPanel(h, "WorkerPanel"); }},
    {"tasks", [](GameHarness& h) { ShowPanel(h, "GameTaskPanel"); }},
};

// A fresh harness on the screen, settled (entry pop-ups closed, fades done).
std::unique_ptr<GameHarness> Open(const Screen& screen) {
    HarnessOptions o;
    o.width = 750;
    o.height = 1334;
    auto h = std::make_unique<GameHarness>(o);
    ScreenTour::PlayedGame(h->data());
    h->root().SaveNow();
    h->Relaunch();
    h->EnterGame();
    h->Advance(1.5);
    for (int i = 0; i < 8 && h->ui().popTrans->childCount() > 0 && h->ui().HandleBack(); ++i) h->Advance(0.6);
    screen.show(*h);
    h->Advance(2);
    return h;
}

void BM_BusiestFrame(benchmark::State& state) {
    const Screen& screen = kScreens[state.range(0)];
    state.SetLabel(screen.name);
    auto h = Open(screen);
    engine::Engine& e = *engine::Engine::Current();
    for (auto _ : state) {
        h->Advance(1.0 / 60);
        e.Draw(true);
    }
    // What one frame of the screen holds: the decoded sprites it drew and their scaled copies.
    engine::render::Renderer& r = *e.renderer();
    state.counters["sprites_MB"] = static_cast<double>(r.Sprites().FrameBytes()) / (1024.0 * 1024.0);
    state.counters["scaled_MB"] = static_cast<double>(r.PrescaledFrameBytes()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_BusiestFrame)->DenseRange(0, std::size(kScreens) - 1)->Unit(benchmark::kMillisecond);

void BM_StillScreenSecond(benchmark::State& state) {
    const Screen& screen = kScreens[state.range(0)];
    state.SetLabel(screen.name);
    auto h = Open(screen);
    engine::Engine& e = *engine::Engine::Current();
    e.Draw(true);
    const uint64_t drawnBefore = e.framesDrawn();
    const double cpu0 = CpuSeconds();
    int64_t seconds = 0;
    for (auto _ : state) {
        for (int i = 0; i < 60; ++i) {
            h->Advance(1.0 / 60);
            e.Draw();
        }
        ++seconds;
    }
    const double n = static_cast<double>(seconds);
    state.counters["core_share"] = (CpuSeconds() - cpu0) / n;
    state.counters["drawn_per_s"] = static_cast<double>(e.framesDrawn() - drawnBefore) / n;
}
BENCHMARK(BM_StillScreenSecond)->DenseRange(0, std::size(kScreens) - 1)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
