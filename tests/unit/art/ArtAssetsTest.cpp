// Every picture and sound the game asks for by name is in the generated asset store, and the
// files are sound: real PNGs of sensible size, WAVs that do not clip and do not click.
// The sprite names are derived here from the shipped tables by the game's own naming rules,
// independently of the recipes, so a recipe that misses a rule is caught.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "Csv.h"

namespace fs = std::filesystem;

namespace {

const fs::path kTables = fs::path(ZT_SOURCE_DIR) / "data" / "tables";

csv::Table Table(const std::string& name) { return csv::Read((kTables / (name + ".csv")).string()); }

// Reads one name per line; '#' starts a comment, so "door  # hall" gives "door". Leading spaces
// stay part of the name. A file that cannot be opened gives an empty list, which the size checks
// in the tests turn into a failure.
std::vector<std::string> ReadNameList(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        // Without a '#', find returns npos and the whole line is kept.
        line = line.substr(0, line.find('#'));
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
        if (!line.empty()) names.push_back(line);
    }
    return names;
}

// The sprite names the game builds from table texts.
std::set<std::string> TableSpriteNames() {
    // A set, because rows often share a picture and each name needs only one check.
    std::set<std::string> names;
    for (const char* t : {"Food", "AdvFood"}) {
        auto tab = Table(t);
        for (size_t r = 0; r < tab.rows.size(); ++r) names.insert(tab.Get(r, "sw_res"));
    }
    auto drop = Table("Drop");
    for (size_t r = 0; r < drop.rows.size(); ++r) {
        names.insert(drop.Get(r, "res"));
        names.insert("big_" + drop.Get(r, "res"));
    }
    auto bath = Table("Bath");
    for (size_t r = 0; r < bath.rows.size(); ++r)
        for (int level = 0; level <= 10; ++level) {
            // Levels 0 to 10 give 11 stems and so 22 names per row. With map "1" and sp_res
            // "pool", level 3 asks for "1_pool_3" and "ic_1_pool_3".
            std::string stem = bath.Get(r, "map") + "_" + bath.Get(r, "sp_res") + "_" + std::to_string(level);
            names.insert(stem);
            names.insert("ic_" + stem);
        }
    auto staff = Table("Staff");
    for (size_t r = 0; r < staff.rows.size(); ++r) {
        names.insert(staff.Get(r, "id") + "_half");
        names.insert(staff.Get(r, "id") + "_whole");
        const std::string& rank = staff.Get(r, "rank");
        // The first suffix has no underscore: rank "S" gives "Sic", "S_headic" and "S_cardBg".
        for (const char* suffix : {"ic", "_headic", "_cardBg"}) names.insert(rank + suffix);
        names.insert("benefit" + staff.Get(r, "type"));
    }
    auto cards = Table("GameCards");
    for (size_t r = 0; r < cards.rows.size(); ++r) {
        names.insert(cards.Get(r, "res"));
        names.insert("benefit" + cards.Get(r, "reward"));
    }
    auto places = Table("WorkPlace");
    for (size_t r = 0; r < places.rows.size(); ++r)
        names.insert("place_" + places.Get(r, "type") + "_" + places.Get(r, "pos"));
    auto events = Table("GameEvent");
    for (size_t r = 0; r < events.rows.size(); ++r) {
        names.insert("eventIcon" + events.Get(r, "id"));
        names.insert(events.Get(r, "icImgRes"));
    }
    for (const char* prefix : {"shanzhazhi_lv", "kaoya_lv", "baomihua_lv"})
        for (int level = 1; level <= 10; ++level) names.insert(prefix + std::to_string(level));
    // A blank cell that is used as a name by itself leaves an empty entry, which stands for no
    // picture.
    names.erase("");
    return names;
}

// width and height mean something only when ok is true.
struct PngInfo {
    bool ok = false;
    uint32_t width = 0, height = 0;
};

// Reads just the first 24 bytes: the 8-byte signature, the length and type of the first chunk,
// then width and height. The pixel data is not decoded. A missing or shorter file fails the read
// and leaves ok false.
PngInfo ReadPngHeader(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {0};
    in.read(reinterpret_cast<char*>(h), sizeof h);
    PngInfo info;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!in || std::memcmp(h, sig, 8) != 0 || std::memcmp(h + 12, "IHDR", 4) != 0) return info;
    info.ok = true;
    // PNG stores numbers with the high byte first: 00 00 01 00 is 256.
    info.width = (h[16] << 24) | (h[17] << 16) | (h[18] << 8) | h[19];
    info.height = (h[20] << 24) | (h[21] << 16) | (h[22] << 8) | h[23];
    return info;
}

// An empty error means that the file was read and has samples.
struct Wav {
    std::string error;
    int channels = 0, rate = 0, bits = 0;
    std::vector<int16_t> samples;
};

// Loads the whole file and walks its chunks, taking the format from "fmt " and the samples from
// "data" and stepping over others. A bad header or an overlong chunk ends the walk; the other
// errors are noted and the walk goes on.
Wav ReadWav(const fs::path& file) {
    Wav w;
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string d = ss.str();
    // WAV numbers have the low byte first. The casts to unsigned char matter: a plain char of 0x80
    // may be negative, and its sign bits would fill the upper bytes.
    auto u32 = [&](size_t at) { return static_cast<uint32_t>(static_cast<unsigned char>(d[at]) | static_cast<unsigned char>(d[at + 1]) << 8 |
                                                             static_cast<unsigned char>(d[at + 2]) << 16 | static_cast<unsigned char>(d[at + 3]) << 24); };
    auto u16 = [&](size_t at) { return static_cast<uint16_t>(static_cast<unsigned char>(d[at]) | static_cast<unsigned char>(d[at + 1]) << 8); };
    // 44 bytes is the smallest plain PCM layout: 12 for the RIFF header, 24 for the fmt chunk and
    // 8 for the data chunk's header.
    if (d.size() < 44 || d.compare(0, 4, "RIFF") != 0 || d.compare(8, 4, "WAVE") != 0) {
        w.error = "not a RIFF/WAVE file";
        return w;
    }
    bool fmt = false;
    for (size_t at = 12; at + 8 <= d.size();) {
        std::string id = d.substr(at, 4);
        uint32_t size = u32(at + 4);
        // Checked before the contents are used, so the copy of the samples below stays inside the
        // file's bytes.
        if (at + 8 + size > d.size()) {
            w.error = "chunk " + id + " runs past the end";
            return w;
        }
        if (id == "fmt ") {
            fmt = true;
            // Offsets count from the chunk's start, whose first 8 bytes are id and size. Format
            // tag 1 is PCM.
            if (u16(at + 8) != 1) w.error = "not PCM";
            w.channels = u16(at + 10);
            w.rate = static_cast<int>(u32(at + 12));
            w.bits = u16(at + 22);
        } else if (id == "data") {
            if (!fmt) w.error = "data before fmt";
            // Counts 16-bit samples whatever the header says; the clip test checks bits
            // separately.
            w.samples.resize(size / 2);
            std::memcpy(w.samples.data(), d.data() + at + 8, w.samples.size() * 2);
        }
        // Chunks are padded to an even length: one of 5 bytes advances by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    if (w.samples.empty() && w.error.empty()) w.error = "no samples";
    return w;
}

TEST(ArtAssets, EverySpriteNamedByTablesOrTheGameIsGenerated) {
    std::set<std::string> names = TableSpriteNames();
    for (auto& n : ReadNameList(fs::path(ZT_SOURCE_DIR) / "assets" / "art" / "required_names.txt")) names.insert(n);
    // Without this, tables that came out empty would let the loop pass with nothing checked.
    ASSERT_GT(names.size(), 500u) << "the tables should name many sprites";
    for (const auto& name : names) {
        fs::path png = fs::path(ZT_SPRITE_DIR) / (name + ".png");
        PngInfo info = ReadPngHeader(png);
        EXPECT_TRUE(info.ok) << "missing or broken sprite: " << png;
        // One missing sprite gives one failure, not four more about its size, and the remaining
        // names are still checked.
        if (!info.ok) continue;
        EXPECT_GE(info.width, 24u) << name;
        EXPECT_LE(info.width, 1024u) << name << " is larger than a phone screen needs";
        EXPECT_GE(info.height, 24u) << name;
        EXPECT_LE(info.height, 1024u) << name;
    }
}

TEST(ArtAssets, EveryClipIsPlayableAndDoesNotClipOrClick) {
    auto names = ReadNameList(fs::path(ZT_SOURCE_DIR) / "assets" / "audio" / "required_names.txt");
    ASSERT_GE(names.size(), 20u);
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        Wav w = ReadWav(fs::path(ZT_AUDIO_DIR) / (name + ".wav"));
        // Stops the test here, because the code below divides by the rate and takes the first and
        // last sample, which an empty clip does not have.
        ASSERT_TRUE(w.error.empty()) << w.error;
        EXPECT_EQ(w.rate, 44100);
        EXPECT_EQ(w.bits, 16);
        EXPECT_EQ(w.channels, 1);
        int peak = 0;
        // Widened to int first, since the magnitude of -32768 does not fit in int16_t.
        for (int16_t s : w.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
        // The limits come to 29490 and 6553, so a peak from 6554 to 29489 passes.
        EXPECT_LT(peak, static_cast<int>(0.9 * 32767)) << "clips: too close to full scale";
        EXPECT_GT(peak, static_cast<int>(0.2 * 32767)) << "too quiet to hear";
        double seconds = static_cast<double>(w.samples.size()) / w.rate;
        // The name's ending decides which rules apply: a longer name ending in "Bgm" is looping
        // music, anything else a short effect.
        bool music = name.size() > 3 && name.compare(name.size() - 3, 3, "Bgm") == 0;
        // Comes to 655, about 2% of full scale: the largest jump still accepted at a loop's seam
        // or at an effect's edges.
        const int quiet = static_cast<int>(0.02 * 32767);
        if (music) {
            EXPECT_GE(seconds, 30.0);
            EXPECT_LE(seconds, 60.0);
            // A seamless loop: the jump from the last sample back to the first is no bigger
            // than an ordinary step inside the piece.
            EXPECT_LT(std::abs(w.samples.back() - w.samples.front()), quiet);
        } else {
            EXPECT_LE(seconds, 5.0);
            // An effect starts from and returns to silence, so each end is measured against zero,
            // not against the other end.
            EXPECT_LT(std::abs(w.samples.front()), quiet) << "starts with a click";
            EXPECT_LT(std::abs(w.samples.back()), quiet) << "ends with a click";
        }
    }
}

}  // namespace
