#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>
#include <vector>
#include "base/NString.h"
#include "save/OrderedMap.h"
#include "save/nrbf/NrbfBinding.h"

// Our records as JSON in the shape the C# side prints: fields in declaration order, null strings and
// absent collections as null, dictionaries as [key, value] pairs in map order.
namespace recordjson {

using Json = nlohmann::ordered_json;

template <class T>
Json ToJson(const T& v);

using nrbf::detail::IsMap;
using nrbf::detail::IsOptional;
using nrbf::detail::IsVector;

template <class T>
Json ToJson(const T& v) {
    if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>) {
        return Json(v);
    } else if constexpr (std::is_same_v<T, float>) {
        return Json(static_cast<double>(v));
    } else if constexpr (std::is_same_v<T, NString>) {
        return v.IsNull() ? Json(nullptr) : Json(v.str());
    } else if constexpr (IsOptional<T>::value) {
        return v ? ToJson(*v) : Json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Json a = Json::array();
        for (const auto& e : v) a.push_back(ToJson(static_cast<const typename T::value_type&>(e)));
        return a;
    } else if constexpr (IsMap<T>::value) {
        Json a = Json::array();
        for (const auto& [k, x] : v) a.push_back(Json::array({ToJson(k), ToJson(x)}));
        return a;
    } else {
        Json o = Json::object();
        T::Fields(v, [&](const char* name, const auto& field) { o[name] = ToJson(field); });
        return o;
    }
}

}  // namespace recordjson
