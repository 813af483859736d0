// The asset generators: table reading, recipe expressions, colour emoji, and the clear
// errors that stop the build when a recipe or table is wrong.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "Csv.h"
#include "Expr.h"

namespace fs = std::filesystem;

namespace {

// Owns one directory for as long as the object lives. The destructor also runs when a failed
// ASSERT returns early, so a test leaves nothing behind.
class TempDir {
public:
    TempDir() {
        std::random_device rd;
        // Two random draws make a clash between tests running side by side unlikely.
        // create_directories accepts a directory that already exists, so a clash would go
        // unnoticed.
        path_ = fs::temp_directory_path() / ("zt_art_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(path_);
    }
    ~TempDir() {
        // The error_code overload keeps remove_all from throwing; an exception leaving a
        // destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    const fs::path& Path() const { return path_; }
    // Creates the parent folders of rel and replaces a file that is already there. The unnamed
    // stream closes at the end of the statement, so the text is on disk before a tool is started
    // on it.
    void Write(const std::string& rel, const std::string& text) const {
        fs::create_directories((path_ / rel).parent_path());
        std::ofstream(path_ / rel, std::ios::binary) << text;
    }

private:
    fs::path path_;
};

struct RunResult {
    // The status as std::system returns it, not the exit code itself: on POSIX an exit code of 1
    // arrives as 256. Compare it with 0 only.
    int code;
    std::string err;
};

// Runs cmd through the shell, drops its standard output and returns what it wrote to standard
// error. The shell splits cmd at spaces, so the paths in it must hold none. The folder of errFile
// must exist already.
RunResult RunTool(const std::string& cmd, const fs::path& errFile) {
    int code = std::system((cmd + " >/dev/null 2>" + errFile.string()).c_str());
    std::ifstream in(errFile);
    std::stringstream ss;
    // With an empty error file this sets the fail bit of ss, but str() still gives the empty
    // string that is wanted.
    ss << in.rdbuf();
    return {code, ss.str()};
}

namespace {
// The process id keeps test programs that run at the same time apart; within one process the same
// name overwrites the earlier file. The caller removes the file. The path comes back as text
// because error messages are compared with it.
std::string WriteTemp(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("zt_art_" + std::to_string(::getpid()) + "_" + name);
    std::ofstream(path, std::ios::binary) << text;
    return path.string();
}
}  // namespace

TEST(TableReader, ReadsQuotedFieldsAndSkipsTheHeaderRows) {
    // Puts the awkward cases in one table: a byte-order mark, CRLF line ends, a comma, doubled
    // quotes and a line break inside quoted cells, and a blank last line.
    std::string text =
        "\xEF\xBB\xBF" "id,name,desc\r\n"
        "编号,名称,描述\r\n"
        "[int],[string],[string]\r\n"
        "1,\"a,b\",\"say \"\"hi\"\"\"\r\n"
        "2,two,\"line1\nline2\"\r\n"
        "\r\n";
    const std::string path = WriteTemp("t.csv", text);
    csv::Table t = csv::Read(path);
    std::filesystem::remove(path);
    EXPECT_EQ(t.fields, (std::vector<std::string>{"id", "name", "desc"}));  // no byte-order mark
    // Two rows: the three heading rows and the blank last line do not count, and the line break
    // inside quotes does not start a row. ASSERT, because Get(1, ...) below needs the second row.
    ASSERT_EQ(t.rows.size(), 2u);
    EXPECT_EQ(t.Get(0, "name"), "a,b");
    EXPECT_EQ(t.Get(0, "desc"), "say \"hi\"");
    EXPECT_EQ(t.Get(1, "desc"), "line1\nline2");
}

TEST(TableReader, UnterminatedQuoteNamesTheFileAndLine) {
    const std::string path = WriteTemp("Food.csv", "id\nx\n[int]\n\"open\n");
    try {
        csv::Read(path);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), path + ":4:1: a quoted cell is not closed before the end of the file");
    }
    std::filesystem::remove(path);
}

TEST(RecipeExpressions, EvaluateAndSubstitute) {
    // Variables are held as text. Evaluate reads "7" as a number when an expression uses it, while
    // "bath" can only be substituted.
    artgen::Vars v = {{"level", "7"}, {"name", "bath"}};
    struct Case {
        const char* expr;
        // Comparisons and ! give 1 or 0. Division keeps its fraction: ceil(7 / 2) is ceil(3.5) =
        // 4, where whole-number division would give 3. The remainder takes the sign of the
        // dividend, so -7 % 4 is -3 and not 1.
        double want;
    } cases[] = {
        {"1 + 2 * 3", 7}, {"(1 + 2) * 3", 9}, {"level >= 5 && level < 8", 1}, {"!level", 0},
        {"min(5, ceil(level / 2))", 4}, {"level == 0 ? 3 : 4", 4}, {"0 ? 1 : 0 ? 2 : 3", 3}, {"-level % 4", -3},
    };
    for (auto& c : cases) EXPECT_DOUBLE_EQ(artgen::Evaluate(c.expr, v), c.want) << c.expr;
    // A whole result is written without decimals, 7 + 1 as "8", so it can be part of a file name.
    EXPECT_EQ(artgen::Substitute("${name}_${level}_${level + 1}", v), "bath_7_8");
    EXPECT_EQ(artgen::Substitute("${level / 2}", v), "3.5");
    EXPECT_THROW(artgen::Evaluate("name + 1", v), std::runtime_error);  // not a number
    EXPECT_THROW(artgen::Evaluate("nope", v), std::runtime_error);
    // Division by zero is an error instead of an infinity that would travel on into a drawing.
    EXPECT_THROW(artgen::Evaluate("1 / 0", v), std::runtime_error);
    EXPECT_THROW(artgen::Substitute("${level", v), std::runtime_error);
}

// A minimal recipe folder and table folder for running artgen on.
struct ArtFixture {
    // Holds recipes, tables, output and the error text, so everything goes when the fixture does.
    TempDir dir;
    ArtFixture() {
        // The one data row makes the sprite name food_1, and the emoji lookup gets "food_1|红苹果".
        // The keyword 苹果 is part of that name, so the apple is chosen.
        dir.Write("art/a.json", R"({
          "colors": {"cream": "#fff6e4"},
          "templates": {"dish": {"w": 64, "h": 64, "layers": [
            {"type": "rect", "x": 0, "y": 0, "w": 64, "h": 64, "r": 8, "fill": "cream"},
            {"type": "emoji", "e": "${emoji}", "cx": 32, "cy": 32, "size": 48}]}},
          "emoji": {"dish": {"keywords": {"苹果": "🍎"}}},
          "sprites": [{"name": "${sw_res}", "table": "Food", "template": "dish", "vars": {"emoji": "@emoji:dish:${sw_res}|${name}"}}]
        })");
        WriteFood("fid,name,sw_res\n编号,名称,图片\n[int],[string],[string]\n1,红苹果,food_1\n");
    }
    // Replaces the whole table, so the text must bring its own three heading rows: keys, labels
    // and types.
    void WriteFood(const std::string& text) const { dir.Write("tables/Food.csv", text); }
    RunResult Artgen() const {
        // ZT_ARTGEN is a macro with the path of the tool. The fixture writes only art and tables;
        // the out folder is left to the tool.
        std::string cmd = std::string(ZT_ARTGEN) + " --recipes " + (dir.Path() / "art").string() + " --tables " +
                          (dir.Path() / "tables").string() + " --out " + (dir.Path() / "out").string() + " -j 2";
        return RunTool(cmd, dir.Path() / "err.txt");
    }
};

// The pixels of a PNG file as RGBA rows; empty when it cannot be read.
std::vector<unsigned char> ReadRgba(const fs::path& file, unsigned* width) {
    // libpng's simplified reader needs a zeroed struct with the version set before the first call.
    png_image img{};
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&img, file.c_str())) return {};
    // Must be set between the two read calls: libpng then converts whatever the file holds to four
    // bytes a pixel, and PNG_IMAGE_SIZE below counts with this format.
    img.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> px(PNG_IMAGE_SIZE(img));
    // A row stride of 0 means rows without padding, which the index arithmetic of the callers
    // relies on. width is written only after this succeeds.
    if (!png_image_finish_read(&img, nullptr, px.data(), 0, nullptr)) return {};
    *width = img.width;
    return px;
}

TEST(Artgen, DrawsColourEmojiFromTheTables) {
    ArtFixture f;
    RunResult r = f.Artgen();
    ASSERT_EQ(r.code, 0) << r.err;
    unsigned width = 0;
    const std::vector<unsigned char> px = ReadRgba(f.dir.Path() / "out" / "food_1.png", &width);
    ASSERT_FALSE(px.empty());
    EXPECT_EQ(width, 64u);
    // The apple must come out red: a mono or missing glyph would leave grey or the cream card.
    int red = 0;
    for (size_t i = 0; i < px.size(); i += 4)
        if (px[i] > 180 && px[i + 1] < 90 && px[i + 2] < 90) ++red;
    // The 48-unit box covers 2304 of the 4096 pixels, so 200 leaves ample room for the font's own
    // shading. Cream (255, 246, 228) and grey cannot pass the test on green and blue.
    EXPECT_GT(red, 200);
}

// A lookup may name a drawn picture (a "pic_" template of path shapes) instead of an emoji; it is
// fitted into the emoji's box.
TEST(Artgen, DrawsAPictureNamedLikeAnEmoji) {
    ArtFixture f;
    // Recipe files of one folder work together, so b.json only adds to a.json. The keyword still
    // matches 红苹果, but the exact entry for food_1 has to win. The path is a 32-unit square, drawn
    // 1.5 times as large to fill the box of 48.
    f.dir.Write("art/b.json", R"({
      "colors": {"jam": "#e02020"},
      "templates": {"pic_jam": {"w": 32, "h": 32, "layers": [
        {"type": "path", "d": "M 0 0 H 32 v 32 h -32 Z", "fill": "jam"}]}},
      "emoji": {"dish": {"exact": {"food_1": "pic_jam"}}}
    })");
    RunResult r = f.Artgen();
    ASSERT_EQ(r.code, 0) << r.err;
    unsigned width = 0;
    const std::vector<unsigned char> px = ReadRgba(f.dir.Path() / "out" / "food_1.png", &width);
    ASSERT_FALSE(px.empty());
    // The 48-unit box centred on the 64-unit card: jam red inside, the cream card at the corner.
    auto at = [&](int x, int y) { return &px[(static_cast<size_t>(y) * width + x) * 4]; };
    EXPECT_GT(at(32, 32)[0], 200);
    EXPECT_LT(at(32, 32)[1], 60);
    // The box runs from 8 to 56, so (4, 4) is outside it, yet still on the card: it lies 5.7 from
    // the centre of the corner arc at (8, 8), whose radius is 8.
    EXPECT_GT(at(4, 4)[1], 200);  // outside the box: cream
}

// Slice borders come from the entry or its template, scaled with the sprite, into borders.json.
TEST(Artgen, WritesTheSliceBordersOfScalableSprites) {
    ArtFixture f;
    // Scale 2 doubles each border, [10, 12, 10, 8] to [20, 24, 20, 16]. An entry's own slice
    // replaces the template's as a whole. The colour cream comes from a.json.
    f.dir.Write("art/b.json", R"({
      "templates": {"frame": {"w": 40, "h": 40, "slice": [10, 12, 10, 8], "layers": [
        {"type": "rect", "x": 0, "y": 0, "w": 40, "h": 40, "r": 8, "fill": "cream"}]}},
      "sprites": [{"name": "frame", "template": "frame"}, {"name": "frame_big", "template": "frame", "scale": 2},
                  {"name": "frame_own", "template": "frame", "slice": [4, 4, 4, 4]}]
    })");
    RunResult r = f.Artgen();
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream in(f.dir.Path() / "out" / "borders.json");
    auto j = nlohmann::json::parse(in);
    EXPECT_EQ(j["frame"], nlohmann::json::parse("[10, 12, 10, 8]"));
    EXPECT_EQ(j["frame_big"], nlohmann::json::parse("[20, 24, 20, 16]"));
    EXPECT_EQ(j["frame_own"], nlohmann::json::parse("[4, 4, 4, 4]"));
    // The dish template has no slice, so its sprite gets no entry at all, not a row of zeros.
    EXPECT_FALSE(j.contains("food_1"));
}

TEST(Artgen, StopsWithAClearMessage) {
    struct Case {
        const char* what;
        // Breaks one thing in a fixture that otherwise builds, so the error can have no other
        // cause.
        std::function<void(const ArtFixture&)> spoil;
        // Fragments that must all appear; the full text holds a random folder name and differs on
        // each run.
        std::vector<std::string> mentions;
    } cases[] = {
        {"a dish no emoji stands for",
         [](const ArtFixture& f) { f.WriteFood("fid,name,sw_res\n编号,名称,图片\n[int],[string],[string]\n1,神秘菜,food_9\n"); },
         {"Food.csv data row 1", "no emoji", "神秘菜"}},
        {"a name the game needs without a recipe", [](const ArtFixture& f) { f.dir.Write("art/required_names.txt", "# fixed\nbtn_missing\n"); },
         {"required_names.txt:2: btn_missing"}},
        {"a sprite on an unknown template",
         [](const ArtFixture& f) { f.dir.Write("art/b.json", R"({"sprites": [{"name": "x", "template": "nope"}]})"); },
         {"b.json sprites[0]", "unknown template 'nope'"}},
        {"broken JSON", [](const ArtFixture& f) { f.dir.Write("art/b.json", "{\"sprites\": ["); }, {"b.json"}},
        {"an emoji the font lacks", [](const ArtFixture& f) {
             // U+0378 is an unassigned code point, so a font has no glyph for it. In the raw
             // string the escape reaches the JSON parser as written.
             f.dir.Write("art/b.json", R"({"sprites": [{"name": "x", "template": "dish", "vars": {"emoji": "\u0378"}}]})"); },
         {"sprite 'x'", "U+0378"}},
        {"a colour defined twice", [](const ArtFixture& f) { f.dir.Write("art/b.json", R"({"colors": {"cream": "#000000"}})"); },
         {"b.json: colour 'cream' is already defined in", "a.json"}},
        {"a missing table", [](const ArtFixture& f) { fs::remove(f.dir.Path() / "tables" / "Food.csv"); }, {"Food.csv: cannot open"}},
        {"slice borders wider than the sprite", [](const ArtFixture& f) {
             // The first and third border lie on the same axis: 40 + 30 = 70 is more than the
             // sprite's 64.
             f.dir.Write("art/b.json", R"({"sprites": [{"name": "x", "template": "dish", "vars": {"emoji": "🍎"}, "slice": [40, 0, 30, 0]}]})"); },
         {"b.json sprites[0]", "slice borders are wider"}},
        {"a picture no template draws", [](const ArtFixture& f) {
             f.dir.Write("art/b.json", R"({"sprites": [{"name": "x", "template": "dish", "vars": {"emoji": "pic_nothing"}}]})"); },
         {"sprite 'x'", "unknown picture 'pic_nothing'"}},
        {"path data with an unknown command", [](const ArtFixture& f) {
             // The sprite is needed as well: the message names the sprite being drawn, not the
             // template.
             f.dir.Write("art/b.json", R"({"templates": {"p": {"w": 8, "h": 8, "layers": [{"type": "path", "d": "M 0 0 X 4 4"}]}},
                                           "sprites": [{"name": "x", "template": "p"}]})"); },
         {"sprite 'x'", "path command 'X'"}},
        {"slice borders that are not four numbers", [](const ArtFixture& f) {
             f.dir.Write("art/b.json", R"({"sprites": [{"name": "x", "template": "dish", "vars": {"emoji": "🍎"}, "slice": [4, 4]}]})"); },
         {"b.json sprites[0]", "slice must be"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        ArtFixture f;
        c.spoil(f);
        RunResult r = f.Artgen();
        // A tool that could not be started gives a non-zero status too; only the fragments below
        // prove that it stopped for the right reason.
        EXPECT_NE(r.code, 0);
        for (auto& m : c.mentions) EXPECT_NE(r.err.find(m), std::string::npos) << "stderr: " << r.err;
    }
}

// Each recipe is wrong in one way and must be refused with a message that names the place. In the
// melody case "1 2 3" is three steps, while one bar takes eight.
TEST(Sfxgen, StopsWithAClearMessage) {
    struct Case {
        const char* what;
        std::string recipe;
        std::string required;
        std::string mention;
    } cases[] = {
        {"a clip the game plays without a recipe", R"({"effects": []})", "BtnClick\n", "required_names.txt:1: BtnClick"},
        {"an unknown instrument", R"({"effects": [{"name": "a", "voices": [{"inst": "kazoo"}]}]})", "", "effects[0]: unknown instrument 'kazoo'"},
        {"a melody that does not fill the loop", R"({"music": [{"name": "m", "bars": 1, "key": "D4", "tracks": [{"kind": "melody", "notes": "1 2 3"}]}]})", "",
         "track 1: 3 steps do not fill 8"},
        {"a peak at full scale", R"({"effects": [{"name": "a", "peak": 1.0, "voices": [{"f": 440}]}]})", "", "peak must be in (0, 0.9)"},
        {"a clip defined twice", R"({"effects": [{"name": "a", "voices": []}, {"name": "a", "voices": []}]})", "", "clip 'a' is defined twice"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir d;
        d.Write("audio/a.json", c.recipe);
        // Without required names the file is not written at all, so the other cases also show that
        // it is optional.
        if (!c.required.empty()) d.Write("audio/required_names.txt", c.required);
        std::string cmd = std::string(ZT_SFXGEN) + " --recipes " + (d.Path() / "audio").string() + " --out " + (d.Path() / "out").string();
        RunResult r = RunTool(cmd, d.Path() / "err.txt");
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.err.find(c.mention), std::string::npos) << "stderr: " << r.err;
    }
}

}  // namespace
