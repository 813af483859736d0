// Start-up to a ready record (read data.txt, build the lookup maps, read a late-game save, repair it)
// and to the first frames on screen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "save/FileTools.h"
#include "app/GamePanels.h"
#include "app/GameRecordParts.h"
#include "app/GameSession.h"
#include "save/AssetData.h"
#include "core/GameRoot.h"
#include "save/Save.h"
#include "services/ResourcesManager.h"
#include "TestPaths.h"
#include "engine/assets/AssetStore.h"
#include "engine/Application.h"
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"

namespace {
// Builds a GameRoot in an emptied world and runs its start-up before returning. The object belongs
// to the world, so the reference holds only until the next Reset, which includes the next Launch.
GameRoot& Launch() {
    engine::World::Get().Reset();
    engine::PlayerPrefs::Close();
    GameRecordParts::RegisterAll();
    auto* root = engine::GameObject::Create("GameRoot")->AddComponent<GameRoot>();
    // Start-up is left to the explicit RunStartup call, so that the log setting and the preload
    // hook are in place first.
    root->autoStartup = false;
    root->configMgr.log = false;
    root->preload = [] { ResourcesManager::Instance()->EnsureLoaded(); };
    root->RunStartup();
    return *root;
}

// The shipped tables and a save from far into the game: every staff member owned, every map levelled.
struct Install {
    // Holds the save that the benchmarks read, so it must live as long as the static Install that
    // owns it.
    testpaths::TempDir data;
    Install() {
        // Both paths are set before Launch, since start-up reads the tables and the save.
        engine::Application::SetStreamingAssetsPath(testpaths::StreamingAssets().string());
        engine::Application::SetPersistentDataPath(data.Path().string());
        GameRoot& root = Launch();
        // Without a ready record there is nothing to fill in, so no late-game save is written.
        if (root.startState() != GameRoot::StartState::RecordReady) return;
        LocalData& d = root.localData();
        for (const auto& [id, staff] : root.staffDicData) d.workerList[id] = WorkerSaveData{id, 3, 60, 0};
        // Keeps each list's length and replaces only the values: three levels become 10, 10, 10,
        // and an empty list stays empty.
        for (auto& [map, levels] : d.relaxationData.levelData) levels.assign(levels.size(), 10);
        for (auto& [fid, count] : d.wareHouseData) count = 500;
        for (auto& line : d.creatingStateList) line.level = 10;
        // Needs a 64-bit integer; the value is far beyond the 32-bit range.
        d.gold = 123456789012345;
        d.goldSpeed = 98765.5f;
        root.SaveData();
        root.SaveData();
    }
};

// Built on the first call and reused afterwards. Each benchmark calls it ahead of its timed loop,
// so creating the save is never part of a measurement.
Install& TheInstall() {
    static Install install;
    return install;
}
}  // namespace

static void BM_StartupToReadyRecord(benchmark::State& state) {
    TheInstall();
    for (auto _ : state) {
        // Emptying the world left by the previous pass is part of the measured time.
        GameRoot& root = Launch();
        if (root.startState() != GameRoot::StartState::RecordReady) {
            state.SkipWithError(root.startError().c_str());
            break;
        }
        benchmark::DoNotOptimize(root.localData().gold);
    }
}
BENCHMARK(BM_StartupToReadyRecord)->Unit(benchmark::kMillisecond);

static void BM_DecodeTables(benchmark::State& state) {
    TheInstall();
    // Read once outside the loop, so the figure covers decoding and not the file access.
    auto bytes = FileTools::ReadAllBytes(testpaths::StreamingAssets() / "Excel" / "data.txt");
    for (auto _ : state) benchmark::DoNotOptimize(FileTools::Serlize<Data>(bytes));
    // Total bytes over all passes, from which the library reports throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeTables)->Unit(benchmark::kMicrosecond);

static void BM_ReadSave(benchmark::State& state) {
    TheInstall();
    for (auto _ : state) benchmark::DoNotOptimize(Save::ReadData());
}
BENCHMARK(BM_ReadSave)->Unit(benchmark::kMicrosecond);

static void BM_WriteSave(benchmark::State& state) {
    TheInstall();
    // Dereferences the result, so it relies on the save written by TheInstall. Every pass then
    // writes this same record.
    LocalData record = *Save::ReadData();
    for (auto _ : state) Save::SaveData(record);
}
BENCHMARK(BM_WriteSave)->Unit(benchmark::kMicrosecond);

// What the player waits on: from a closed game to the start screen's first frame (renderer and
// fonts, tables, the save, the start screen), and on to the game scene's first frame after the
// start button.
static void StartupToScreen(benchmark::State& state, bool gameScene) {
    TheInstall();
    // The game's art as the built game finds it beside itself (the benchmark runs from bench/).
    engine::AssetStore::Main().Index(testpaths::BinaryDir() / "bin" / "Assets");
    GamePanels::RegisterAll();  // the panels and the shell's answers, as the game starts
    ConfigMgr config;
    config.log = false;
    config.guide = false;
    engine::EngineOptions eo;
    eo.headless = true;
    eo.width = 750;
    eo.height = 1334;
    for (auto _ : state) {
        engine::World::Get().Reset();
        engine::PlayerPrefs::Close();
        engine::PlayerPrefs::Open(AssetData::Instance().PrefsPath());
        GameSession session;
        std::ostringstream err;
        if (!session.OpenEngine(eo, err) || !session.Boot(config, err)) {
            state.SkipWithError(err.str().c_str());
            break;
        }
        session.engine().Frame(1.0f / 60);
        session.engine().Draw(true);
        if (gameScene) {
            GameRoot::Instance()->Init();
            session.engine().Frame(1.0f / 60);
            session.engine().Draw(true);
        }
        state.PauseTiming();
        session.Close();
        state.ResumeTiming();
    }
}
static void BM_StartupToStartScreen(benchmark::State& state) {
    StartupToScreen(state, false);
}
BENCHMARK(BM_StartupToStartScreen)->Unit(benchmark::kMillisecond);
static void BM_StartupToGameScene(benchmark::State& state) {
    StartupToScreen(state, true);
}
BENCHMARK(BM_StartupToGameScene)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
