/*
 * Turns a folder of JSON recipes and CSV tables into a Plan: a merged library and a flat list of
 * sprite jobs. LoadPlan drives a Planner in two phases. LoadFile merges the library sections and
 * queues the sprite entries, then Expand turns the entries into jobs, so an entry may use a
 * template or emoji set from a file that sorts later. Each entry goes through ExpandEntry,
 * ReadAxes, ExpandAxes and Emit, with a variable map that is copied and extended on the way down.
 */
#include "Recipes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "Csv.h"

namespace fs = std::filesystem;

namespace artgen {
namespace {

// Returns 0 to 15, or -1 for a character that is not a hex digit; Library::Color tests for the
// negative value.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) throw std::runtime_error(p.string() + ": cannot open");
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Keeps empty pieces: "a||b" gives three strings and an empty input gives one empty string, so the
// result has at least one element and SetVar may read parts[0].
std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

// The casts matter because std::isspace is undefined for negative char values, which UTF-8 bytes
// can be.
std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

// One "each" axis: a variable and the values it takes.
struct Axis {
    std::string var;
    std::vector<std::string> values;
};

// Bounds are evaluated with the variables passed in, which are the table row's or none. They
// cannot refer to another axis or to the entry's "vars", since neither is set yet.
std::vector<Axis> ReadAxes(const Json& entry, const Vars& v) {
    std::vector<Axis> axes;
    if (!entry.contains("each")) return axes;
    // A single axis may be written as a bare object; it is wrapped here so that the loop sees a
    // list either way.
    Json list = entry["each"].is_array() ? entry["each"] : Json::array({entry["each"]});
    for (auto& e : list) {
        Axis a;
        a.var = e.at("var").get<std::string>();
        if (e.contains("values")) {
            for (auto& x : e["values"]) a.values.push_back(x.is_string() ? x.get<std::string>() : FormatNumber(x.get<double>()));
        } else {
            auto num = [&](const char* k) {
                const Json& x = e.at(k);
                return x.is_number() ? x.get<double>() : Evaluate(Substitute(x.get<std::string>(), v), v);
            };
            // Both ends are included and fractions are cut off: from 1 to 3.7 gives "1", "2", "3".
            // When from is greater than to, the axis has no values and the entry produces no
            // sprites for this row.
            int from = static_cast<int>(num("from")), to = static_cast<int>(num("to"));
            for (int i = from; i <= to; ++i) a.values.push_back(std::to_string(i));
        }
        axes.push_back(std::move(a));
    }
    return axes;
}

class Planner {
public:
    Planner(Plan& plan, const std::string& tableDir) : plan_(plan), tableDir_(tableDir) {}

    void LoadFile(const fs::path& file) {
        Json j;
        try {
            // Only JSON errors need the path added below; the error from ReadFile already starts
            // with it and passes through unchanged.
            j = Json::parse(ReadFile(file));
        } catch (const Json::exception& e) {
            throw std::runtime_error(file.string() + ": " + e.what());
        }
        std::string f = file.string();
        plan_.inputs.push_back(f);
        Library& lib = plan_.lib;
        for (auto& [k, val] : j.items()) {
            if (k == "colors") {
                for (auto& [name, c] : val.items()) {
                    Define(colorFile_, name, f, "colour");
                    lib.colors[name] = c.get<std::string>();
                }
            } else if (k == "templates") {
                for (auto& [name, t] : val.items()) {
                    Define(lib.templateFile, name, f, "template");
                    if (!t.contains("w") || !t.contains("h") || !t.contains("layers"))
                        throw std::runtime_error(f + ": template '" + name + "' needs w, h and layers");
                    lib.templates[name] = t;
                }
            } else if (k == "emoji") {
                // The set name is part of the registered key, so two sets may share a key. It is
                // copied into the lambda by name because C++17 does not let a lambda capture a
                // structured binding directly.
                for (auto& [set, body] : val.items())
                    lib.emoji[set].Add(body, [&, set = set](const std::string& key) {
                        Define(emojiFile_, set + "/" + key, f, "emoji key");
                    });
            } else if (k == "sprites") {
                // The index is the position within this file's own "sprites" list, counted from 0,
                // and is kept for error messages.
                for (size_t i = 0; i < val.size(); ++i) entries_.push_back({f, i, val[i]});
            } else if (k != "comment") {
                throw std::runtime_error(f + ": unknown section '" + k + "'");
            }
        }
    }

    void Expand() {
        for (auto& e : entries_) {
            std::string where = e.file + " sprites[" + std::to_string(e.index) + "]";
            try {
                ExpandEntry(e.json, where);
            } catch (const std::exception& ex) {
                // Messages thrown deeper down often contain the location already, followed by the
                // table row, so it is added only when absent.
                std::string msg = ex.what();
                throw std::runtime_error(msg.find(where) == std::string::npos ? where + ": " + msg : msg);
            }
        }
    }

private:
    // Holds its own copy of the JSON, because the parsed document is gone once LoadFile returns.
    struct Entry {
        std::string file;
        size_t index;
        Json json;
    };

    static void Define(std::map<std::string, std::string>& seen, const std::string& key, const std::string& file,
                       const char* what) {
        // emplace leaves an existing entry alone, so on a duplicate it->second still names the
        // file that defined the key first.
        auto [it, fresh] = seen.emplace(key, file);
        if (!fresh) throw std::runtime_error(file + ": " + what + " '" + key + "' is already defined in " + it->second);
    }

    // Reads a table on first use and caches it, so its path enters the inputs once. The returned
    // reference stays valid when more tables are loaded, because std::map does not move its
    // elements.
    const csv::Table& Table(const std::string& name) {
        auto it = tables_.find(name);
        if (it != tables_.end()) return it->second;
        std::string path = (fs::path(tableDir_) / (name + ".csv")).string();
        plan_.inputs.push_back(path);
        return tables_.emplace(name, csv::Read(path)).first->second;
    }

    // "@emoji:set:key1|key2" looks up an emoji; a value with spaces sets NAME, NAME_2, NAME_3 ….
    void SetVar(Vars& v, const std::string& name, const std::string& raw, const std::string& where) {
        // Substitution comes first, so the set name and the keys of a lookup can themselves come
        // from variables.
        std::string val = Substitute(raw, v);
        // "@lookup:" reads the same sets; it reads better for sets that hold words, not pictures.
        if (val.rfind("@emoji:", 0) == 0 || val.rfind("@lookup:", 0) == 0) {
            std::string rest = val.substr(val.find(':') + 1);
            size_t colon = rest.find(':');
            if (colon == std::string::npos) throw std::runtime_error("\"" + val + "\": expected @emoji:SET:KEYS");
            std::string set = rest.substr(0, colon);
            auto keys = Split(rest.substr(colon + 1), '|');
            // An unknown set and a set without a matching key both come back empty, and both end
            // in the error below.
            std::string found = plan_.lib.LookupEmoji(set, keys);
            if (found.empty())
                throw std::runtime_error(where + ": no emoji in set '" + set + "' for \"" + rest.substr(colon + 1) +
                                         "\"; add it to the emoji section of the recipes so it is recognisable");
            auto parts = Split(found, ' ');
            v[name] = parts[0];
            // NAME_2 to NAME_4 are assigned even when there are fewer parts: "A B" gives NAME=A,
            // NAME_2=B and empty NAME_3 and NAME_4. This clears values left from a variable of the
            // same name. Parts after the fourth are dropped.
            for (size_t i = 1; i < 4; ++i) v[name + "_" + std::to_string(i + 1)] = i < parts.size() ? parts[i] : "";
            return;
        }
        v[name] = val;
    }

    // Builds one job from a complete set of axis and row values. The map is taken by value because
    // "vars" are added to it before it moves into the job.
    void Emit(const Json& entry, Vars v, const std::string& where) {
        // The ordered JSON type keeps the order in the file, so a variable can use those written
        // above it. An entry variable replaces a table column or axis variable of the same name.
        if (entry.contains("vars"))
            for (auto& [k, val] : entry["vars"].items())
                SetVar(v, k, val.is_string() ? val.get<std::string>() : FormatNumber(val.get<double>()), where);
        std::string name = Substitute(entry.at("name").get<std::string>(), v);
        if (name.empty()) {
            // With skip_empty, a row whose name comes out blank is passed over instead of stopping
            // the run.
            if (entry.value("skip_empty", false)) return;
            throw std::runtime_error(where + ": the sprite name is empty");
        }
        // The name becomes a file name in the output folder, so it must not point into another
        // folder.
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." || name == "..")
            throw std::runtime_error(where + ": sprite name '" + name + "' must be a plain file name");
        // A repeated name returns here, before its template and slice are checked.
        if (seen_.count(name)) return;  // the first recipe for a name wins
        seen_.insert(name);
        SpriteJob job;
        job.name = name;
        job.templ = Substitute(entry.at("template").get<std::string>(), v);
        if (!plan_.lib.templates.count(job.templ))
            throw std::runtime_error(where + ": unknown template '" + job.templ + "'");
        job.scale = entry.value("scale", 1.0);
        // "slice" on the entry, else on its template: [left, top, right, bottom] in template pixels.
        const Json& templ = plan_.lib.templates.at(job.templ);
        const Json* slice = entry.contains("slice") ? &entry["slice"] : templ.contains("slice") ? &templ["slice"] : nullptr;
        if (slice) {
            if (!slice->is_array() || slice->size() != 4)
                throw std::runtime_error(where + ": slice must be [left, top, right, bottom]");
            std::array<double, 4> b{};
            for (size_t i = 0; i < 4; ++i) {
                if (!(*slice)[i].is_number() || (*slice)[i].get<double>() < 0)
                    throw std::runtime_error(where + ": slice borders must be numbers of 0 or more");
                // Borders are stored in output pixels: 8 template pixels at scale 2 become 16.
                b[i] = (*slice)[i].get<double>() * job.scale;
            }
            double w = templ["w"].get<double>() * job.scale, h = templ["h"].get<double>() * job.scale;
            // Opposite borders may meet but not overlap. With w 40 and scale 1.5 the sprite is 60
            // wide, so left and right of 20 each give 30 + 30 and pass.
            if (b[0] + b[2] > w || b[1] + b[3] > h)
                throw std::runtime_error(where + ": slice borders are wider or taller than the sprite");
            job.slice = b;
        }
        job.vars = std::move(v);
        job.origin = where;
        plan_.jobs.push_back(std::move(job));
    }

    // Recurses one axis per level and so walks every combination, the first axis changing slowest:
    // axes of 2 and 3 values reach Emit up to 6 times. Without axes, k equals the size at once and
    // the entry is emitted once.
    void ExpandAxes(const Json& entry, const Vars& v, const std::vector<Axis>& axes, size_t k, const std::string& where) {
        if (k == axes.size()) {
            // The filter runs before Emit sets the entry's "vars", so it can test only row and
            // axis variables. A result of 0 or false drops the combination.
            if (entry.contains("where")) {
                const Json& w = entry["where"];
                double keep = w.is_boolean() ? w.get<bool>() : Evaluate(Substitute(w.get<std::string>(), v), v);
                if (keep == 0) return;
            }
            Emit(entry, v, where);
            return;
        }
        for (auto& val : axes[k].values) {
            // A fresh copy for each value keeps one branch's variables out of the next.
            Vars inner = v;
            inner[axes[k].var] = val;
            ExpandAxes(entry, inner, axes, k + 1, where);
        }
    }

    void ExpandEntry(const Json& entry, const std::string& where) {
        if (!entry.contains("name") || !entry.contains("template"))
            throw std::runtime_error("a sprite needs name and template");
        if (!entry.contains("table")) {
            ExpandAxes(entry, {}, ReadAxes(entry, {}), 0, where);
            return;
        }
        const csv::Table& t = Table(entry["table"].get<std::string>());
        for (size_t r = 0; r < t.rows.size(); ++r) {
            Vars v = t.RowMap(r);
            // Counts from 1 and replaces a column that is itself called "row".
            v["row"] = std::to_string(r + 1);
            std::string here = where + " (" + t.file + " data row " + std::to_string(r + 1) + ")";
            // The axes are read again for each row because their bounds may use its columns; a
            // count column can give one row 2 sprites and the next 5.
            ExpandAxes(entry, v, ReadAxes(entry, v), 0, here);
        }
    }

    // Refers to the caller's Plan, which must outlive the Planner.
    Plan& plan_;
    std::string tableDir_;
    std::vector<Entry> entries_;
    std::map<std::string, csv::Table> tables_;
    // Remember which file defined each key, for the duplicate check in Define.
    std::map<std::string, std::string> colorFile_, emojiFile_;
    std::set<std::string> seen_;
};

}  // namespace

void Library::Color(const std::string& spec, double rgba[4]) const {
    std::string s = spec;
    double alpha = 1;
    size_t at = s.find('@');
    if (at != std::string::npos) {
        alpha = std::stod(s.substr(at + 1));
        s = s.substr(0, at);
    }
    // Follows colours that are defined by other colours, multiplying the alpha of each step. The
    // limit of 8 keeps names that refer to each other from looping forever.
    for (int hops = 0; hops < 8 && !s.empty() && s[0] != '#'; ++hops) {
        auto it = colors.find(s);
        if (it == colors.end()) throw std::runtime_error("unknown colour '" + spec + "'");
        std::string next = it->second;
        size_t a2 = next.find('@');
        if (a2 != std::string::npos) {
            alpha *= std::stod(next.substr(a2 + 1));
            next = next.substr(0, a2);
        }
        s = next;
    }
    if (s.size() != 7 && s.size() != 9) throw std::runtime_error("bad colour '" + spec + "'");
    double c[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
        int hi = Hex(s[1 + 2 * i]), lo = Hex(s[2 + 2 * i]);
        if (hi < 0 || lo < 0) throw std::runtime_error("bad colour '" + spec + "'");
        c[i] = (hi * 16 + lo) / 255.0;
    }
    rgba[0] = c[0], rgba[1] = c[1], rgba[2] = c[2], rgba[3] = c[3] * alpha;
}

std::string Library::LookupEmoji(const std::string& set, const std::vector<std::string>& keys) const {
    auto it = emoji.find(set);
    return it == emoji.end() ? std::string() : it->second.Lookup(keys);
}

Plan LoadPlan(const std::string& recipeDir, const std::string& tableDir) {
    Plan plan;
    Planner planner(plan, tableDir);
    std::vector<fs::path> files;
    for (auto& e : fs::directory_iterator(recipeDir))
        if (e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());  // a stable order: the first recipe for a name wins
    if (files.empty()) throw std::runtime_error(recipeDir + ": no recipe files (*.json)");
    // Every file must be loaded before Expand, which looks up templates and emoji in the merged
    // library.
    for (auto& f : files) planner.LoadFile(f);
    planner.Expand();

    // The list of required names is optional. When present it counts as an input too, so a change
    // to it is seen by the build.
    fs::path required = fs::path(recipeDir) / "required_names.txt";
    if (fs::exists(required)) {
        plan.inputs.push_back(required.string());
        std::set<std::string> have;
        for (auto& j : plan.jobs) have.insert(j.name);
        std::istringstream in(ReadFile(required));
        std::string line, missing;
        int lineNo = 0;
        while (std::getline(in, line)) {
            ++lineNo;
            // Drops a trailing "#" comment, so "hero # main" checks "hero". Trim also removes the
            // carriage return that the binary read keeps from Windows line endings.
            line = Trim(line.substr(0, line.find('#')));
            if (line.empty()) continue;
            // Missing names are collected rather than thrown one at a time, so one run reports the
            // whole list.
            if (!have.count(line)) missing += "\n  " + required.string() + ":" + std::to_string(lineNo) + ": " + line;
        }
        if (!missing.empty()) throw std::runtime_error("sprites the game needs have no recipe:" + missing);
    }
    return plan;
}

}  // namespace artgen
