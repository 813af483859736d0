/*
 * Collects named emoji sets from JSON recipes and picks an emoji for an item from its names.
 * ReadEmojiSets merges the sets of all recipe files through Add, and Lookup then tries exact
 * names, contained keywords and finally a repeatable pick from a list.
 */
#include "EmojiSets.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace artgen {
namespace {

std::string Trim(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    return s.substr(i);
}

}  // namespace

// May run several times on one set: a later exact entry replaces an earlier one, while cycle and
// keywords grow.
void EmojiSet::Add(const nlohmann::ordered_json& body, const std::function<void(const std::string& key)>& defining) {
    if (body.contains("exact"))
        for (auto& [key, e] : body["exact"].items()) {
            // Called before the assignment, so the callback can still see an earlier entry for the
            // key.
            if (defining) defining(key);
            exact[key] = e.get<std::string>();
        }
    if (body.contains("cycle"))
        for (auto& e : body["cycle"]) cycle.push_back(e.get<std::string>());
    if (body.contains("keywords"))
        for (auto& [key, e] : body["keywords"].items()) keywords.emplace_back(key, e.get<std::string>());
    // Longer keywords come first so that the more specific one wins; equal lengths keep the order
    // they were added in.
    std::stable_sort(keywords.begin(), keywords.end(),
                     [](auto& a, auto& b) { return a.first.size() > b.first.size(); });
}

std::string EmojiSet::Lookup(const std::vector<std::string>& keys) const {
    for (auto& k : keys) {
        auto e = exact.find(Trim(k));
        if (e != exact.end()) return e->second;
    }
    // Keywords form the outer loop, so a longer word found in a later key beats a shorter one in
    // the first.
    for (auto& [word, e] : keywords)
        for (auto& k : keys)
            if (!word.empty() && k.find(word) != std::string::npos) return e;
    if (cycle.empty() || keys.empty()) return {};
    std::string first = Trim(keys[0]);
    size_t pick = 0;
    // At most eight digits, so stoul cannot overflow. With three cycle entries, "7" picks index 1.
    bool numeric = !first.empty() && first.find_first_not_of("0123456789") == std::string::npos && first.size() < 9;
    if (numeric) pick = std::stoul(first);
    else
        for (unsigned char c : first) pick = pick * 31 + c;
    return cycle[pick % cycle.size()];
}

EmojiSets ReadEmojiSets(const std::string& recipeDir) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (auto& e : fs::directory_iterator(recipeDir, ec))
        if (e.path().extension() == ".json") files.push_back(e.path());
    if (ec) throw std::runtime_error(recipeDir + ": " + ec.message());
    // Directory order is unspecified, and merging depends on order.
    std::sort(files.begin(), files.end());
    EmojiSets sets;
    for (auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        if (!in) throw std::runtime_error(f.string() + ": cannot open");
        std::stringstream text;
        text << in.rdbuf();
        try {
            auto j = nlohmann::ordered_json::parse(text.str());
            if (j.contains("emoji"))
                for (auto& [set, body] : j["emoji"].items()) sets[set].Add(body);
        } catch (const nlohmann::ordered_json::exception& e) {
            throw std::runtime_error(f.string() + ": " + e.what());
        }
    }
    return sets;
}

}  // namespace artgen
