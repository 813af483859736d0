// Save and table codec speed, side by side with the reference BinaryFormatter (Mono) on the same files.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include "../tests/unit/nrbf/NrbfSamples.h"
#include "TestPaths.h"
#include "save/nrbf/NrbfBinding.h"

namespace fs = std::filesystem;

namespace {

// One file to be timed, kept as bytes for our codec and as a path for the Mono program. The Mono
// times stay 0 until a timing succeeds, and the benchmarks take 0 to mean there is no reference
// figure.
struct Subject {
    std::string type;  // C# root type
    fs::path file;
    std::vector<uint8_t> bytes;
    double monoReadUs = 0;
    double monoWriteUs = 0;
};

// Filled by main before the benchmarks run. They look their subject up with at(), which throws on
// a key that main has not stored.
std::map<std::string, Subject>& Subjects() {
    static std::map<std::string, Subject> s;
    return s;
}

// A file that cannot be opened gives an empty vector, not an error.
std::vector<uint8_t> ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement, before
// Mono is given its path.
void WriteFile(const fs::path& p, const std::vector<uint8_t>& b) {
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
}

// The Mono program times its own reads and writes over many iterations and prints microseconds per op.
void TimeWithMonoOnce(Subject& s, int iterations) {
    fs::path exe = testpaths::BinaryDir() / "tests" / "interop" / "nrbf" / "Zaotang.exe";
    // Without the program or a working mono the times are left as they were, and the benchmarks
    // still run, only without a comparison.
    if (!fs::exists(exe) || std::system("mono --version > /dev/null 2>&1") != 0) return;
    std::string cmd = "mono '" + exe.string() + "' bench " + s.type + " '" + s.file.string() + "' " +
                      std::to_string(iterations);
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return;
    char line[256] = {};
    // Only the first line of output is read. A line of another form leaves the times untouched.
    if (fgets(line, sizeof line, p))
        std::sscanf(line, "read_us=%lf write_us=%lf", &s.monoReadUs, &s.monoWriteUs);
    pclose(p);
}

// Takes a copy, so sorting leaves the caller's list in order. An even count gives the upper of the
// two middle values: {4, 1, 3, 2} gives 3.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void TimeWithMono(Subject& s, int iterations, int runs) {
    std::vector<double> reads, writes;
    for (int i = 0; i < runs; ++i) {
        TimeWithMonoOnce(s, iterations);
        // Still 0 after the first run means Mono gave no figure, so the remaining runs are
        // skipped.
        if (s.monoReadUs <= 0) return;
        reads.push_back(s.monoReadUs);
        writes.push_back(s.monoWriteUs);
    }
    // Each run left its own figures in these fields; the medians replace those of the last one.
    s.monoReadUs = Median(reads);
    s.monoWriteUs = Median(writes);
}

// T must be the root type of the file stored under key. The Mono time travels as a counter, which
// is how SideBySide gets it.
template <class T>
void BM_Deserialize(benchmark::State& state, const std::string& key) {
    const Subject& s = Subjects().at(key);
    for (auto _ : state) benchmark::DoNotOptimize(nrbf::Deserialize<T>(s.bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.bytes.size()));
    if (s.monoReadUs > 0) state.counters["mono_us"] = s.monoReadUs;
}

// The reader that takes any layout (files of other writers, such as the reference's own saves).
template <class T>
void BM_DeserializeChecked(benchmark::State& state, const std::string& key) {
    const Subject& s = Subjects().at(key);
    for (auto _ : state) benchmark::DoNotOptimize(nrbf::detail::ReadChecked<T>(s.bytes));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.bytes.size()));
}

template <class T>
void BM_Serialize(benchmark::State& state, const std::string& key) {
    const Subject& s = Subjects().at(key);
    // Decoded once outside the timed loop, so only the writing is measured.
    T value = nrbf::Deserialize<T>(s.bytes);
    for (auto _ : state) benchmark::DoNotOptimize(nrbf::Serialize(value));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.bytes.size()));
    if (s.monoWriteUs > 0) state.counters["mono_us"] = s.monoWriteUs;
}

// Prints the usual console output, then ours against the reference for every benchmark.
class SideBySide : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            // single runs, or the median when repetitions report aggregates
            bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            // With repetitions the library also reports aggregates such as the mean and deviation;
            // of those only the median makes a row.
            if ((r.run_type != Run::RT_Iteration && !median) || r.error_occurred) continue;
            auto it = r.counters.find("mono_us");
            // The checked reader sets no mono_us, so it appears in the console output but not in
            // the comparison.
            if (it == r.counters.end()) continue;
            // The adjusted time comes in the run's own unit. Anything but microseconds is treated
            // as nanoseconds, so 2500 becomes 2.5; a benchmark registered in milliseconds would
            // need its own factor.
            double ours = r.GetAdjustedRealTime() * (r.time_unit == benchmark::kMicrosecond ? 1.0 : 1e-3);
            rows_.push_back({r.benchmark_name(), ours, it->second.value});
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (rows_.empty()) {
            std::printf("\n(reference timings unavailable: build Zaotang.exe with mcs and install mono)\n");
            return;
        }
        std::printf("\n%-34s %12s %12s %9s\n", "codec vs reference BinaryFormatter", "ours (us)", "mono (us)",
                    "speedup");
        // The speedup is Mono's time over ours: 50 us against 10 us prints 5.0x, and below 1 Mono
        // is the faster.
        for (const Row& row : rows_)
            std::printf("%-34s %12.2f %12.2f %8.1fx\n", row.name.c_str(), row.ours, row.mono,
                        row.mono / row.ours);
    }

private:
    struct Row {
        std::string name;
        double ours;
        double mono;
    };
    std::vector<Row> rows_;
};

}  // namespace

int main(int argc, char** argv) {
    testpaths::TempDir dir;
    Data tables = nrbfsamples::Tables();
    // the game's real table file when this build has generated it, else a sample of like size
    fs::path shipped = testpaths::StreamingAssets() / "Excel" / "data.txt";
    // The save is written by our own serializer, so Mono is timed on reading exactly the bytes our
    // reader gets.
    Subject save{"LocalData", dir.Path() / "Save.txt", nrbf::Serialize(nrbfsamples::LateGame(tables))};
    Subject data{"Data", fs::exists(shipped) ? shipped : dir.Path() / "data.txt", {}};
    data.bytes = fs::exists(shipped) ? ReadFile(shipped) : nrbf::Serialize(tables);
    WriteFile(save.file, save.bytes);
    // Only the sample needs writing; the shipped table is read in place and must not be
    // overwritten.
    if (!fs::exists(shipped)) WriteFile(data.file, data.bytes);
    // The machine's load moves both sides; medians of several runs keep one slow moment from
    // deciding the comparison.
    TimeWithMono(save, 1000, 3);
    TimeWithMono(data, 300, 3);
    // Copied only after the Mono timing, so that the stored subjects carry its medians.
    Subjects()["save"] = save;
    Subjects()["data"] = data;

    benchmark::RegisterBenchmark("NrbfDeserialize/LateGameSave", BM_Deserialize<LocalData>,
                                 std::string("save"))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("NrbfSerialize/LateGameSave", BM_Serialize<LocalData>, std::string("save"))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("NrbfDeserialize/Tables", BM_Deserialize<Data>, std::string("data"))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("NrbfSerialize/Tables", BM_Serialize<Data>, std::string("data"))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("NrbfDeserializeChecked/LateGameSave", BM_DeserializeChecked<LocalData>,
                                 std::string("save"))
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("NrbfDeserializeChecked/Tables", BM_DeserializeChecked<Data>,
                                 std::string("data"))
        ->Unit(benchmark::kMicrosecond);

    // Five repetitions reported as median by default, so `./dev bench` compares like with like.
    std::vector<char*> args(argv, argv + argc);
    // Named strings, because args keeps pointers into them that must stay valid while the library
    // parses the flags.
    std::string reps = "--benchmark_repetitions=5", aggregates = "--benchmark_report_aggregates_only=true";
    bool chosen = false;
    // A repetition count given by the user drops both defaults, so single runs are then reported
    // as well.
    for (int i = 1; i < argc; ++i) chosen |= std::string_view(argv[i]).starts_with("--benchmark_repetitions");
    if (!chosen) {
        args.push_back(reps.data());
        args.push_back(aggregates.data());
    }
    // Initialize removes the flags it knows and lowers the count, so it gets a copy of the count,
    // not argc.
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    SideBySide reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("save file %zu bytes, table file %zu bytes (%s)\n", save.bytes.size(), data.bytes.size(),
                data.file.string().c_str());
    return 0;
}
