// The shipped recipes give every dish, decoration and staff member a picture of its own: no two
// dishes or decorations are drawn alike, no two staff share a face, a staff member's half and
// whole pictures show the same face, and the four growth stages of a decoration differ.
// Read from artgen's plan of the shipped recipes, so the check sees exactly what is rendered.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <png.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "Csv.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

const fs::path kSource = fs::path(ZT_SOURCE_DIR);

csv::Table Table(const std::string& name) { return csv::Read((kSource / "data" / "tables" / (name + ".csv")).string()); }

const Json& Plan() {
    static const Json plan = [] {
        std::random_device rd;
        fs::path file = fs::temp_directory_path() / ("zt_art_plan_" + std::to_string(rd()) + ".json");
        std::string cmd = std::string(ZT_ARTGEN) + " --recipes " + (kSource / "assets" / "art").string() + " --tables " +
                          (kSource / "data" / "tables").string() + " --plan " + file.string() + " >/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        std::ifstream in(file);
        Json j = Json::parse(in, nullptr, false);
        fs::remove(file);
        return j;
    }();
    return plan;
}

std::string Var(const Json& job, const std::string& name) {
    const Json& vars = job.at("vars");
    return vars.contains(name) ? vars[name].get<std::string>() : std::string();
}

// What a picture is made of: its main emoji or drawing and the accessories beside it.
std::string Picture(const Json& job) { return Var(job, "emoji") + " " + Var(job, "emoji_2") + " " + Var(job, "emoji_3"); }

const Json& Job(const std::string& name) {
    const Json& plan = Plan();
    EXPECT_TRUE(plan.contains(name)) << name;
    static const Json none = {{"template", ""}, {"vars", Json::object()}};
    return plan.contains(name) ? plan[name] : none;
}

TEST(ArtPictures, NoTwoDishesAreDrawnAlike) {
    std::map<std::string, std::string> whole, main;  // picture → dish
    for (const char* table : {"Food", "AdvFood"}) {
        csv::Table t = Table(table);
        for (size_t r = 0; r < t.rows.size(); ++r) {
            const std::string name = t.Get(r, "sw_res") + " " + t.Get(r, "name");
            const Json& job = Job(t.Get(r, "sw_res"));
            auto [it, fresh] = whole.emplace(Picture(job), name);
            EXPECT_TRUE(fresh) << name << " and " << it->second << " are both drawn as " << Picture(job);
            if (std::string(table) == "Food") {  // the plain dishes differ in their main picture too
                auto [m, freshMain] = main.emplace(Var(job, "emoji"), name);
                EXPECT_TRUE(freshMain) << name << " and " << m->second << " share the main picture " << Var(job, "emoji");
            }
        }
    }
}

TEST(ArtPictures, NoTwoDecorationsAreDrawnAlike) {
    csv::Table bath = Table("Bath");
    std::map<std::string, std::string> whole;
    std::map<std::string, std::map<std::string, std::string>> mainOnMap;
    for (size_t r = 0; r < bath.rows.size(); ++r) {
        const std::string map = bath.Get(r, "map"), name = bath.Get(r, "sp_res") + " " + bath.Get(r, "name");
        const Json& job = Job(map + "_" + bath.Get(r, "sp_res") + "_1");
        auto [it, fresh] = whole.emplace(Picture(job), name);
        EXPECT_TRUE(fresh) << name << " and " << it->second << " are both drawn as " << Picture(job);
        auto [m, freshMain] = mainOnMap[map].emplace(Var(job, "emoji"), name);
        EXPECT_TRUE(freshMain) << "on map " << map << ", " << name << " and " << m->second << " share " << Var(job, "emoji");
    }
}

// A sprite's pixels, RGBA; empty when the file cannot be read.
std::vector<unsigned char> Pixels(const std::string& sprite) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    const std::string file = (fs::path(ZT_SPRITE_DIR) / (sprite + ".png")).string();
    if (!png_image_begin_read_from_file(&image, file.c_str())) return {};
    image.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> px(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, px.data(), 0, nullptr)) return {};
    return px;
}

// How many pixels a sprite covers (alpha above a quarter).
long CoveredPixels(const std::string& sprite) {
    std::vector<unsigned char> px = Pixels(sprite);
    long covered = 0;
    for (size_t i = 3; i < px.size(); i += 4) covered += px[i] > 64;
    return covered;
}

TEST(ArtPictures, EveryDecorationGrowsInFourStages) {
    // Levels 1-3, 4-6, 7-9 and 10 are four stages, each covering more of its slot than the last;
    // the upgrade dialog's icons of 9 and 10 differ.
    csv::Table bath = Table("Bath");
    for (size_t r = 0; r < bath.rows.size(); ++r) {
        const std::string stem = bath.Get(r, "map") + "_" + bath.Get(r, "sp_res") + "_";
        long last = 0;
        for (int level : {1, 4, 7, 10}) {
            long covered = CoveredPixels(stem + std::to_string(level));
            EXPECT_GT(covered, last) << stem << level << " is no bigger than the stage before";
            last = covered;
        }
        const std::vector<unsigned char> nine = Pixels("ic_" + stem + "9");
        EXPECT_FALSE(nine.empty()) << "ic_" << stem << "9";
        EXPECT_NE(nine, Pixels("ic_" + stem + "10")) << "ic_" << stem << "9 and 10 look the same";
    }
}

TEST(ArtPictures, EveryStaffMemberHasAFaceOfTheirOwn) {
    csv::Table staff = Table("Staff");
    const std::vector<std::string> parts = {"face", "face_2", "face_3", "face_4", "look", "look_2", "look_3"};
    auto face = [&](const Json& job) {
        std::string f;
        for (const std::string& p : parts) f += Var(job, p) + " ";
        return f;
    };
    std::map<std::string, std::string> seen;  // face → staff member
    for (size_t r = 0; r < staff.rows.size(); ++r) {
        const std::string id = staff.Get(r, "id"), name = id + " " + staff.Get(r, "name");
        const Json& half = Job(id + "_half");
        const Json& whole = Job(id + "_whole");
        EXPECT_FALSE(Var(half, "face").empty()) << name << " has no face recipe";
        EXPECT_EQ(face(half), face(whole)) << name << ": the half and whole pictures show different faces";
        EXPECT_EQ(Var(half, "rank"), staff.Get(r, "rank")) << name;
        auto [it, fresh] = seen.emplace(face(half), name);
        EXPECT_TRUE(fresh) << name << " and " << it->second << " share the face " << face(half);
    }
}

}  // namespace
