#pragma once
// Recipes: every assets/art/*.json file may hold "colors", "templates", "emoji" and "sprites"
// sections; they are merged, and a key defined twice is an error naming both files.
// A sprite entry names a template and its variables; with "table" it is repeated for every
// row of data/tables/<table>.csv, and with "each" for every value of a range or list.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "EmojiSets.h"
#include "Painter.h"

namespace artgen {

using Json = nlohmann::ordered_json;

struct Library {
    std::map<std::string, std::string> colors;
    std::map<std::string, Json> templates;
    std::map<std::string, std::string> templateFile;
    EmojiSets emoji;

    // Resolves "name", "#rrggbb", "#rrggbbaa" or "name@0.5"; throws on an unknown colour.
    void Color(const std::string& spec, double rgba[4]) const;
    // EmojiSet::Lookup in the named set; empty for a set that does not exist.
    std::string LookupEmoji(const std::string& set, const std::vector<std::string>& keys) const;
};

struct Plan {
    Library lib;
    std::vector<SpriteJob> jobs;  // unique names, in recipe order
    std::vector<std::string> inputs;  // every file read, for build dependencies
};

// Reads recipes and tables and expands every sprite entry. Throws std::runtime_error with the
// file and entry of the first problem, or the full list of required names without a recipe.
Plan LoadPlan(const std::string& recipeDir, const std::string& tableDir);

}  // namespace artgen
