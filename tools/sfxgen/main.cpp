// sfxgen: synthesises the game's sound effects and music loops from assets/audio/*.json into
// 16-bit 44.1 kHz WAV files, one per clip name.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "Synth.h"

namespace fs = std::filesystem;

namespace {

// `where` gives the recipe file, section and index for error messages. The recipe is a copy,
// because the parsed document is gone once its file has been read.
struct Clip {
    std::string name, where;
    bool music = false;
    sfx::Json recipe;
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error(p.string() + ": cannot open");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Checks names across the recipe files before rendering starts, so a bad name or a missing sound
// stops the run with no WAV written.
std::vector<Clip> LoadClips(const fs::path& dir) {
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting makes the clip order, and which of two duplicates
    // gets reported, the same on each run.
    std::sort(files.begin(), files.end());
    std::vector<Clip> clips;
    std::set<std::string> names;
    for (auto& f : files) {
        sfx::Json j;
        try {
            j = sfx::Json::parse(Slurp(f));
        } catch (const sfx::Json::exception& e) {
            throw std::runtime_error(f.string() + ": " + e.what());
        }
        for (const char* section : {"effects", "music"}) {
            if (!j.contains(section)) continue;
            for (size_t i = 0; i < j[section].size(); ++i) {
                const auto& r = j[section][i];
                std::string where = f.string() + " " + section + "[" + std::to_string(i) + "]";
                if (!r.contains("name") || !r["name"].is_string()) throw std::runtime_error(where + ": needs a name");
                std::string name = r["name"].get<std::string>();
                if (name.empty() || name.find_first_of("/\\") != std::string::npos)
                    throw std::runtime_error(where + ": '" + name + "' must be a plain file name");
                // Two clips with one name would have two threads writing the same WAV and
                // temporary file.
                if (!names.insert(name).second) throw std::runtime_error(where + ": clip '" + name + "' is defined twice");
                clips.push_back({name, where, std::string(section) == "music", r});
            }
        }
    }
    fs::path required = dir / "required_names.txt";
    if (fs::exists(required)) {
        std::istringstream in(Slurp(required));
        std::string line, missing;
        int no = 0;
        while (std::getline(in, line)) {
            ++no;
            // Cuts a trailing comment, then spaces are removed, so "click  # button" leaves click.
            // Without a # find gives npos and the whole line stays. Missing names are collected so
            // that one run reports them together.
            line = line.substr(0, line.find('#'));
            line.erase(std::remove_if(line.begin(), line.end(), ::isspace), line.end());
            if (!line.empty() && !names.count(line)) missing += "\n  " + required.string() + ":" + std::to_string(no) + ": " + line;
        }
        if (!missing.empty()) throw std::runtime_error("sounds the game plays have no recipe:" + missing);
    }
    return clips;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Synthesises the game's sounds"};
    std::string recipes, out, stamp;
    // hardware_concurrency may return 0 when the count is unknown.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    app.add_option("--recipes", recipes, "recipe folder (assets/audio)")->required();
    app.add_option("--out", out, "output folder for <name>.wav")->required();
    app.add_option("--stamp", stamp, "file to touch after a successful run");
    app.add_option("-j,--jobs", jobs, "threads");
    CLI11_PARSE(app, argc, argv);
    auto t0 = std::chrono::steady_clock::now();
    try {
        std::vector<Clip> clips = LoadClips(recipes);
        fs::create_directories(out);
        std::atomic<size_t> next{0};
        std::mutex m;
        std::string error;
        auto work = [&] {
            // The atomic increment hands each index to one thread, so clips need no lock and a
            // slow clip does not hold up the others.
            for (size_t i = next++; i < clips.size(); i = next++) {
                // An exception leaving a std::thread would end the program, so it is caught here
                // and its text passed to the main thread. A failing thread stops, while the others
                // carry on with the remaining clips.
                try {
                    const Clip& c = clips[i];
                    sfx::Buffer b = c.music ? sfx::RenderMusic(c.recipe, c.where) : sfx::RenderEffect(c.recipe, c.where);
                    double peak = c.recipe.value("peak", c.music ? 0.6 : 0.75);
                    // A peak below 0.9 leaves headroom under the clamp in WriteWav.
                    if (peak <= 0 || peak >= 0.9) throw std::runtime_error(c.where + ": peak must be in (0, 0.9)");
                    // Loops join end to start without a seam; one-shots fade in and out.
                    if (c.music) sfx::Finish(b, peak, 0, 0);
                    else sfx::Finish(b, peak, 2, 15);
                    sfx::WriteWav((fs::path(out) / (c.name + ".wav")).string(), b);
                } catch (const std::exception& e) {
                    std::lock_guard<std::mutex> lock(m);
                    if (error.empty()) error = e.what();
                    return;
                }
            }
        };
        std::vector<std::thread> threads;
        for (int t = 0; t < std::max(1, jobs); ++t) threads.emplace_back(work);
        // Must come before error is read without the lock, and before the variables the threads
        // hold by reference go away.
        for (auto& t : threads) t.join();
        if (!error.empty()) throw std::runtime_error(error);
        std::set<std::string> names;
        for (auto& c : clips) names.insert(c.name + ".wav");
        uintmax_t bytes = 0;
        for (auto& e : fs::directory_iterator(out)) {
            if (e.path().extension() != ".wav") continue;
            // Removes WAV files left by clips that no longer exist, which means the output folder
            // must not hold WAVs from elsewhere. It runs after the error check, so a failed render
            // deletes nothing.
            if (!names.count(e.path().filename().string())) fs::remove(e.path());
            else bytes += e.file_size();
        }
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("sfxgen: %zu clips, %.1f MB, %.2f s\n", clips.size(), bytes / 1048576.0, secs);
        // Written last, so a failed run leaves an older stamp as it was.
        if (!stamp.empty()) std::ofstream(stamp) << clips.size() << " clips\n";
    } catch (const std::exception& e) {
        std::fprintf(stderr, "sfxgen: error: %s\n", e.what());
        return 1;
    }
    return 0;
}
