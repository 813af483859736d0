// How often a busy minute of play writes the save file. The same actions run once on the frame loop
// (a frame's changes are written once, at its end) and once with every save written at once, as
// each call did before saves were batched per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "GameHarness.h"
#include "core/GameRoot.h"
#include "core/Rewards.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "save/Save.h"

namespace {
// The saving actions of a busy minute, each as the game makes it: a currency change saves, and the
// caller saves again once its own fields have changed.
struct BusyPlay : engine::Behaviour {
    void Start() override {
        GameRoot& root = *GameRoot::Instance();
        // The 10-second income tick.
        InvokeRepeating("income", 10, 10, [&root] {
            root.AddGold(static_cast<int64_t>(root.localData().goldSpeed * 10));
            root.SaveData();
        });
        // Three production lines, each finishing a batch every 3 s, a second apart.
        for (int line = 0; line < 3; ++line)
            InvokeRepeating("line", 1.0f + line, 3, [&root] {
                root.localData().wareHouseData[1001] += 1;
                root.SaveData();
            });
        // The player: an order paid out every 2 s (gold, then the order's own save), a boost item
        // used every 5 s, a decoration upgrade every 7 s.
        InvokeRepeating("order", 0.5f, 2, [&root] {
            Rewards::Grant(Rewards::kGold, 30);
            root.SaveData();
        });
        InvokeRepeating("boost", 2.5f, 5, [] { Rewards::Grant(Rewards::kDiamond, 1); });
        InvokeRepeating("upgrade", 3.5f, 7, [&root] {
            root.ReduceGold(100);
            root.localData().relaxationData.levelData[1][0] += 1;
            root.SaveData();
        });
    }
};

void BM_BusyMinuteSaves(benchmark::State& state) {
    const bool perFrame = state.range(0) == 1;
    double writes = 0;
    for (auto _ : state) {
        GameHarness game;
        game.data().goldSpeed = 12.5f;
        game.data().gold = 1000000;
        const uint64_t before = Save::WriteCount();
        if (perFrame) {
            engine::GameObject::Create("BusyPlay")->AddComponent<BusyPlay>();
            game.Advance(60);
        } else {
            // The same calls in the same order, each written at once.
            std::vector<std::pair<double, std::function<void()>>> calls;
            GameRoot& root = game.root();
            for (double t = 10; t <= 60; t += 10)
                calls.emplace_back(t, [&root] {
                    root.AddGold(static_cast<int64_t>(root.localData().goldSpeed * 10));
                    root.SaveData();
                });
            for (int line = 0; line < 3; ++line)
                for (double t = 1.0 + line; t <= 60; t += 3)
                    calls.emplace_back(t, [&root] {
                        root.localData().wareHouseData[1001] += 1;
                        root.SaveData();
                    });
            for (double t = 0.5; t <= 60; t += 2)
                calls.emplace_back(t, [&root] {
                    Rewards::Grant(Rewards::kGold, 30);
                    root.SaveData();
                });
            for (double t = 2.5; t <= 60; t += 5) calls.emplace_back(t, [] { Rewards::Grant(Rewards::kDiamond, 1); });
            for (double t = 3.5; t <= 60; t += 7)
                calls.emplace_back(t, [&root] {
                    root.ReduceGold(100);
                    root.localData().relaxationData.levelData[1][0] += 1;
                    root.SaveData();
                });
            std::stable_sort(calls.begin(), calls.end(), [](auto& a, auto& b) { return a.first < b.first; });
            for (auto& c : calls) c.second();
        }
        writes = static_cast<double>(Save::WriteCount() - before);
    }
    state.counters["writes"] = writes;
    state.counters["writes_per_s"] = writes / 60.0;
}
BENCHMARK(BM_BusyMinuteSaves)->ArgName("per_frame")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
