// artgen: renders every sprite the game names from the recipes in assets/art and the tables in
// data/tables into PNG files, and optionally a contact sheet of them for review.
#include <cairo.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <thread>

#include "Painter.h"
#include "Recipes.h"

namespace fs = std::filesystem;
using namespace artgen;

namespace {

// Writes atomically so an interrupted build never leaves a truncated picture behind.
void WritePng(cairo_surface_t* s, const fs::path& out) {
    fs::path tmp = out;
    // Appending to the full name puts the temporary beside its target, so the rename stays within
    // one folder. "a.png" becomes "a.png.tmp", whose extension is .tmp, so the .png scan in main
    // passes over it.
    tmp += ".tmp";
    if (cairo_surface_write_to_png(s, tmp.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(out.string() + ": cannot write");
    fs::rename(tmp, out);
}

// Starts the given number of threads, which share one job counter, and rethrows the first recorded
// error once they have all ended. After an error the other workers finish the sprite in hand and
// then stop, so PNGs already written stay in outDir.
void RenderAll(const Plan& plan, const FontFiles& fonts, const fs::path& outDir, int jobs) {
    std::atomic<size_t> next{0};
    std::mutex errMutex;
    std::string firstError;
    // The try block spans the whole worker, Painter construction included, because an exception
    // that leaves a std::thread function terminates the program.
    auto worker = [&] {
        try {
            Painter painter(fonts, plan.lib);
            // The post-increment on the atomic hands out each index once, so no two workers render
            // the same job. Slow sprites hold up only their own thread.
            for (size_t i = next++; i < plan.jobs.size(); i = next++) {
                {
                    std::lock_guard<std::mutex> lock(errMutex);
                    if (!firstError.empty()) return;
                }
                cairo_surface_t* s = painter.Render(plan.jobs[i]);
                WritePng(s, outDir / (plan.jobs[i].name + ".png"));
                // Render hands ownership to the caller, so the surface is released here once its
                // PNG is written.
                cairo_surface_destroy(s);
            }
        } catch (const std::exception& e) {
            std::lock_guard<std::mutex> lock(errMutex);
            if (firstError.empty()) firstError = e.what();
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < jobs; ++t) threads.emplace_back(worker);
    // Joining comes first: the workers hold references to these locals, and firstError can be read
    // without the lock only when they have ended.
    for (auto& t : threads) t.join();
    if (!firstError.empty()) throw std::runtime_error(firstError);
}

// Pages of thumbnails with their names, on a warm checked ground that shows transparency.
int WriteSheet(const Plan& plan, const FontFiles& fonts, const fs::path& outDir, const std::string& prefix) {
    const int cols = 10, rows = 9, cell = 160, thumb = 132;
    const int perPage = cols * rows;
    Painter painter(fonts, plan.lib);
    int pages = 0;
    // A partly filled last page still counts: 95 sprites give two pages, the second with five
    // cells. With no sprites no page is written.
    for (size_t start = 0; start < plan.jobs.size(); start += perPage, ++pages) {
        cairo_surface_t* page = cairo_image_surface_create(CAIRO_FORMAT_RGB24, cols * cell, rows * cell);
        cairo_t* cr = cairo_create(page);
        cairo_set_source_rgb(cr, 0.97, 0.93, 0.86);
        cairo_paint(cr);
        for (size_t i = start; i < std::min(plan.jobs.size(), start + perPage); ++i) {
            // Cells fill row by row: k = 23 is column 3, row 2, so x = 480 and y = 320.
            int k = static_cast<int>(i - start), x = (k % cols) * cell, y = (k / cols) * cell;
            cairo_set_source_rgb(cr, ((k % cols + k / cols) % 2) ? 0.93 : 0.89, 0.86, 0.78);
            cairo_rectangle(cr, x + 2, y + 2, cell - 4, cell - 4);
            cairo_fill(cr);
            fs::path png = outDir / (plan.jobs[i].name + ".png");
            cairo_surface_t* img = cairo_image_surface_create_from_png(png.c_str());
            // A picture that can't be loaded leaves its cell empty and unlabelled; the sheet goes
            // on.
            if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
                double w = cairo_image_surface_get_width(img), h = cairo_image_surface_get_height(img);
                // The smaller ratio keeps the proportions and fits both sides. A 264×132 sprite
                // gets s = 0.5 and is drawn 132×66, offset by 14 across and 37 down in its cell.
                // Sprites smaller than the thumbnail are enlarged.
                double s = std::min(thumb / w, thumb / h);
                cairo_save(cr);
                cairo_translate(cr, x + (cell - w * s) / 2, y + 4 + (thumb - h * s) / 2);
                cairo_scale(cr, s, s);
                cairo_set_source_surface(cr, img, 0, 0);
                // The filter belongs to the current source pattern, so it has to be set after the
                // surface becomes the source.
                cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
                cairo_paint(cr);
                cairo_restore(cr);
                std::string dims = std::to_string(static_cast<int>(w)) + "×" + std::to_string(static_cast<int>(h));
                painter.DrawLabel(cr, plan.jobs[i].name + " " + dims, x + cell / 2.0, y + cell - 14, 13, cell - 8);
            }
            cairo_surface_destroy(img);
        }
        cairo_destroy(cr);
        std::string file = prefix + "-" + std::to_string(pages + 1) + ".png";
        cairo_surface_write_to_png(page, file.c_str());
        cairo_surface_destroy(page);
    }
    // pages left over from a longer earlier sheet would show sprites that no longer exist
    for (int stale = pages + 1; fs::remove(prefix + "-" + std::to_string(stale) + ".png"); ++stale) {
    }
    return pages;
}

}  // namespace

// sprites/borders.json: the nine-slice borders of every sprite that has them, read by the game's
// asset store so that a sliced image keeps its corners at any size.
void WriteBorders(const Plan& plan, const fs::path& outDir) {
    // Starting from an empty object means the file is valid JSON even when no sprite has borders.
    Json borders = Json::object();
    for (const SpriteJob& j : plan.jobs)
        if (j.slice) borders[j.name] = {std::lround((*j.slice)[0]), std::lround((*j.slice)[1]), std::lround((*j.slice)[2]), std::lround((*j.slice)[3])};
    fs::path file = outDir / "borders.json";
    fs::path tmp = outDir / "borders.json.tmp";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the rename.
    std::ofstream(tmp) << borders.dump(1) << "\n";
    fs::rename(tmp, file);
}

int main(int argc, char** argv) {
    CLI::App app{"Renders the game's sprites from recipes and tables"};
    std::string recipes, tables, out, sheet, stamp, planFile;
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool keepStale = false;
    app.add_option("--recipes", recipes, "recipe folder (assets/art)")->required();
    app.add_option("--tables", tables, "table sources (data/tables)")->required();
    app.add_option("--out", out, "output folder for <name>.png (required unless --plan)");
    app.add_option("--plan", planFile, "write every sprite's name, template and variables to this JSON file and render nothing");
    app.add_option("--sheet", sheet, "also write contact sheet pages PREFIX-1.png …");
    app.add_option("--stamp", stamp, "file to touch after a successful run");
    app.add_option("-j,--jobs", jobs, "threads");
    app.add_flag("--keep-stale", keepStale, "keep PNG files that no recipe produces any more");
    CLI11_PARSE(app, argc, argv);

    auto t0 = std::chrono::steady_clock::now();
    try {
        Plan plan = LoadPlan(recipes, tables);
        // Plan mode returns before the --out check and the font lookup, so it needs neither.
        if (!planFile.empty()) {  // for checks on the recipes themselves: which picture each name gets
            Json all = Json::object();
            for (const SpriteJob& j : plan.jobs) all[j.name] = {{"template", j.templ}, {"vars", j.vars}};
            std::ofstream(planFile) << all.dump(1) << "\n";
            std::printf("artgen: plan of %zu sprites at %s\n", plan.jobs.size(), planFile.c_str());
            return 0;
        }
        if (out.empty()) throw std::runtime_error("--out is required");
        FontFiles fonts = FontFiles::FromFontconfig();
        fs::create_directories(out);
        // At least one worker is needed, since with none RenderAll would return without drawing
        // anything.
        RenderAll(plan, fonts, out, std::max(1, jobs));
        std::set<std::string> names;
        for (auto& j : plan.jobs) names.insert(j.name + ".png");
        uintmax_t bytes = 0;
        // Only .png files directly in the folder are considered, so borders.json survives. The
        // byte total covers current sprites, not stale files that were kept.
        for (auto& e : fs::directory_iterator(out)) {
            if (e.path().extension() != ".png") continue;
            if (!names.count(e.path().filename().string())) {
                if (!keepStale) fs::remove(e.path());
                continue;
            }
            bytes += e.file_size();
        }
        WriteBorders(plan, out);
        double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("artgen: %zu sprites, %.1f MB, %.2f s on %d threads\n", plan.jobs.size(), bytes / 1048576.0, secs, jobs);
        // The sheet reads the finished PNGs back from the output folder, so it has to follow
        // RenderAll.
        if (!sheet.empty()) std::printf("artgen: %d contact sheet pages at %s-*.png\n", WriteSheet(plan, fonts, out, sheet), sheet.c_str());
        // Written last, so an exception in any earlier step leaves the stamp untouched.
        if (!stamp.empty()) std::ofstream(stamp) << plan.jobs.size() << " sprites\n";
    } catch (const std::exception& e) {
        std::fprintf(stderr, "artgen: error: %s\n", e.what());
        // Unwinding has already destroyed every Painter by the time this handler runs, as Shutdown
        // requires.
        Painter::Shutdown();
        return 1;
    }
    Painter::Shutdown();
    return 0;
}
