// Peak memory of the game with every asset loaded: the game scene of a game well under way, every
// sprite fetched from the sprite store (decoded within its budget), every sound decoded, every panel
// opened with each of its samples and drawn. peak_rss_MB is the process's high-water mark
// (getrusage), which includes the benchmark program and the software renderer's frame.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

#include "GameHarness.h"
#include "app/ScreenTour.h"
#include "engine/Engine.h"
#include "engine/World.h"
#include "engine/assets/AssetStore.h"
#include "engine/audio/AudioSystem.h"
#include "engine/render/Renderer.h"
#include "services/AudioMgr.h"

namespace {
double PeakRssMb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

// Argument 0: the panels one after another, each closed after its samples, as a player meets them
// (run it first: the figure is the process's high-water mark). Argument 1: every panel left open,
// all 41 stacked and drawn in one frame, a load no play reaches.
void BM_PeakMemoryEveryAssetLoaded(benchmark::State& state) {
    const bool stacked = state.range(0) != 0;
    const double before = PeakRssMb();
    int sprites = 0, sounds = 0, panels = 0;
    double decodedMb = 0, scaledMb = 0, textMb = 0;
    int fontsOpen = 0;
    for (auto _ : state) {
        HarnessOptions o;
        o.width = 750;
        o.height = 1334;
        GameHarness h(o);
        ScreenTour::PlayedGame(h.data());
        h.root().SaveNow();
        h.Relaunch();
        h.EnterGame();
        h.Advance(1);
        engine::Engine& e = *engine::Engine::Current();
        engine::AssetStore& store = engine::AssetStore::Main();
        for (const engine::AssetEntry* a : store.All(engine::AssetKind::Sprite)) {
            e.renderer()->Sprites().Get(a->name);
            ++sprites;
        }
        // Each clip as the game plays it: the two music loops stream, effects are decoded whole.
        for (const engine::AssetEntry* a : store.All(engine::AssetKind::Audio)) {
            if (a->name == AudioMgr::RelaxBgm || a->name == AudioMgr::CreatingBgm)
                engine::AudioSystem::Main().PlayMusic(a->name);
            else
                engine::AudioSystem::Main().PlayEffect(a->name, 0);
            ++sounds;
        }
        for (const std::string& name : UIManager::PanelNames()) {
            UIBase* panel = h.ui().OpenUI(name, h.ui().popTrans);
            if (!panel) continue;
            for (const std::string& sample : panel->SampleNames()) {
                panel->ShowSample(sample);
                h.Advance(0.1);
                e.Draw(true);
            }
            ++panels;
            if (!stacked) {
                h.ui().CloseUI(panel);
                h.Advance(0.5);
            }
        }
        // What the caches hold at the end, counted (bounded by their budgets).
        engine::render::Renderer& r = *e.renderer();
        const double mb = 1024.0 * 1024.0;
        decodedMb = static_cast<double>(r.Sprites().DecodedBytes()) / mb;
        scaledMb = static_cast<double>(r.PrescaledBytes()) / mb;
        textMb = static_cast<double>(r.Texts().PixelsHeld()) * 4 / mb;
        fontsOpen = r.Fonts().OpenCount();
    }
    state.counters["decoded_MB"] = decodedMb;
    state.counters["scaled_MB"] = scaledMb;
    state.counters["text_MB"] = textMb;
    state.counters["fonts_open"] = fontsOpen;
    state.counters["peak_rss_MB"] = PeakRssMb();
    state.counters["rss_before_MB"] = before;
    state.counters["sprites"] = sprites;
    state.counters["sounds"] = sounds;
    state.counters["panels"] = panels;
}
BENCHMARK(BM_PeakMemoryEveryAssetLoaded)->ArgName("stacked")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);
}  // namespace

BENCHMARK_MAIN();
