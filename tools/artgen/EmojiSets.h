#pragma once
// The emoji sets of the art recipes (the "emoji" sections of assets/art/*.json): how the keys of a
// sprite find its picture. artgen draws with them; tablegen checks with them that every picture a
// table names can be drawn.
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace artgen {

struct EmojiSet {
    std::map<std::string, std::string> exact;
    std::vector<std::pair<std::string, std::string>> keywords;  // longest first
    std::vector<std::string> cycle;  // fallback, picked by the first key, for sets that allow one

    // Merges one recipe file's section of this set. defining sees every exact key before it is set,
    // so the caller can refuse a key defined twice.
    void Add(const nlohmann::ordered_json& body, const std::function<void(const std::string& key)>& defining = {});
    // First exact key, then the longest keyword found in any key, then the fallback cycle (indexed by
    // the first key's number or bytes); empty when nothing matches.
    std::string Lookup(const std::vector<std::string>& keys) const;
};

using EmojiSets = std::map<std::string, EmojiSet>;

// The sets of every recipe file in recipeDir (*.json, in name order). Throws std::runtime_error naming
// the file that does not read.
EmojiSets ReadEmojiSets(const std::string& recipeDir);

}  // namespace artgen
