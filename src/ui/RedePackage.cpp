/*
 * Turns the JSON of a gift package into a RedePackage, field by field. Missing or null fields keep
 * their defaults, while a value of the wrong type stops the whole read with an error that names
 * its place, such as "tools[1].count".
 */
#include "ui/RedePackage.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace {
using nlohmann::json;

template <class T>
void Read(const json& j, const char* field, T& out, const std::string& where) {
    auto it = j.find(field);
    if (it == j.end() || it->is_null()) return;
    try {
        if constexpr (std::is_same_v<T, std::string>) {
            // Kinds and codes sometimes arrive as numbers.
            out = it->is_string() ? it->template get<std::string>() : it->dump();
        } else {
            if (!it->is_number_integer()) throw std::runtime_error("not a whole number");
            // Beyond the field's range: the nearest value it can hold, never a wrapped one.
            if (it->is_number_unsigned()) {
                // The parser stores whole numbers without a minus sign as unsigned, so large
                // values are compared here before the cast: a count of 3000000000 becomes
                // 2147483647. Negative numbers take the signed branch below.
                const auto u = it->template get<uint64_t>();
                out = u > static_cast<uint64_t>(std::numeric_limits<T>::max()) ? std::numeric_limits<T>::max()
                                                                                 : static_cast<T>(u);
            } else {
                const auto v = it->template get<int64_t>();
                out = static_cast<T>(std::clamp<int64_t>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
            }
        }
    } catch (const std::exception& e) {
        throw std::runtime_error("gift package: " + where + field + ": " + e.what());
    }
}
}  // namespace

RedePackage RedePackage::FromJson(const std::string& text) {
    // With exceptions turned off, bad syntax yields a discarded value, which the next check
    // reports in the same form as the other errors.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) throw std::runtime_error("gift package: not a JSON object");
    RedePackage p;
    Read(j, "code", p.code, "");
    Read(j, "redemption_package_id", p.redemption_package_id, "");
    Read(j, "redemption_package_name", p.redemption_package_name, "");
    Read(j, "started_at", p.started_at, "");
    Read(j, "expired_at", p.expired_at, "");
    Read(j, "timestamp", p.timestamp, "");
    if (auto it = j.find("tools"); it != j.end() && !it->is_null()) {
        if (!it->is_array()) throw std::runtime_error("gift package: tools: not a list");
        for (size_t i = 0; i < it->size(); ++i) {
            // Rewards keep the order of the list, and repeated keys stay separate entries. One bad
            // entry throws, so no partly filled package is returned.
            const json& t = (*it)[i];
            const std::string where = "tools[" + std::to_string(i) + "].";
            if (!t.is_object()) throw std::runtime_error("gift package: " + where + " not an object");
            RedeItem item;
            Read(t, "name", item.name, where);
            Read(t, "key", item.key, where);
            Read(t, "count", item.count, where);
            p.tools.push_back(item);
        }
    }
    return p;
}
