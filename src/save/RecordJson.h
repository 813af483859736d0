/*
 * Converts values by choosing a branch from their type at compile time and recursing into
 * optionals, lists, maps and records. Records supply their fields through T::Fields, so a new
 * record type needs no code here. Reading passes the path of the current value down the recursion,
 * while writing adds field names to an error as it travels back up. Both directions must support
 * the same types, and a type without a branch fails to compile.
 */
#pragma once
// Any record with a Fields visitor <-> JSON, field names as in the record. Used by the save tool and
// the game's diagnostics. Reading is strict: every field present, no unknown fields, types and
// ranges checked, errors naming the path of the bad value.
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "Scripts/Game/Model/Data.h"
#include "base/NString.h"
#include "save/LocalData.h"
#include "save/OrderedMap.h"

namespace recordjson {

using Json = nlohmann::ordered_json;

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Tests only for kTypeName; a type that has it but lacks Fields fails later, when a converter is
// instantiated.
template <class T>
concept Record = requires {
    T::kTypeName;
};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
struct IsOrderedMap : std::false_type {};
template <class K, class V>
struct IsOrderedMap<OrderedMap<K, V>> : std::true_type {};

template <class T>
Json ToJson(const T& value);

namespace detail {
// JSON object keys are texts, so the key 7 becomes "7"; ParseIntegerKey turns it back.
template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_integral_v<K>)
        return std::to_string(key);
    else
        return std::string(key);
}

// JSON has no infinity or NaN: such a value is refused rather than written as null.
inline void RequireFinite(double v) {
    // The leading ": " lets the enclosing records put their field names in front.
    if (!std::isfinite(v)) throw Error(std::string(": number is ") + (std::isnan(v) ? "NaN" : "infinite"));
}

// Floats are written with the shortest text that reads back as the same float.
inline Json FloatJson(float f) {
    RequireFinite(f);
    char buf[32];
    // Widening 0.1f directly would show as 0.10000000149011612. Its shortest text "0.1" is parsed
    // as a double instead, and narrowing that on reading gives 0.1f again.
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    return Json(std::stod(std::string(buf, res.ptr)));
}
}  // namespace detail

template <class T>
Json ToJson(const T& value) {
    // The order of the tests matters: bool is also an arithmetic type, and float needs its own
    // form before the general floating-point branch.
    if constexpr (std::is_same_v<T, bool>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return detail::FloatJson(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        detail::RequireFinite(value);
        return Json(value);
    } else if constexpr (std::is_arithmetic_v<T>) {
        return Json(value);
    } else if constexpr (std::is_same_v<T, NString>) {
        // A null text stays distinct from an empty one, and the reader restores the difference.
        return value.IsNull() ? Json(nullptr) : Json(value.str());
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(value);
    } else if constexpr (IsOptional<T>::value) {
        return value ? ToJson(*value) : Json(nullptr);
    } else if constexpr (IsVector<T>::value) {
        Json arr = Json::array();
        for (const auto& e : value) {
            // Elements of std::vector<bool> are proxies, for which ToJson has no branch, so they
            // are turned into bool first.
            if constexpr (std::is_same_v<T, std::vector<bool>>)
                arr.push_back(static_cast<bool>(e));
            else
                arr.push_back(ToJson(e));
        }
        return arr;
    } else if constexpr (IsOrderedMap<T>::value) {
        Json obj = Json::object();
        for (const auto& [k, v] : value) obj[detail::KeyText(k)] = ToJson(v);
        return obj;
    } else {
        static_assert(Record<T>, "no JSON form for this type");
        Json obj = Json::object();
        T::Fields(value, [&](const char* name, const auto& field) {
            try {
                obj[name] = ToJson(field);
            } catch (const Error& e) {
                // A NaN in goldSpeed arrives as ": number is NaN" and leaves as "goldSpeed: number
                // is NaN". An enclosing record then adds its own field name and a dot in front.
                throw Error(std::string(name) + (e.what()[0] == ':' ? "" : ".") + e.what());
            }
        });
        return obj;
    }
}

template <class T>
void FromJson(const Json& j, T& out, const std::string& path);

namespace detail {
[[noreturn]] inline void Fail(const std::string& path, const std::string& what) {
    throw Error(path + ": " + what);
}

// The whole text must be used up: "12x" stops at the x and is refused, as are an empty key and
// "3000000000" for int32_t.
template <class I>
I ParseIntegerKey(const std::string& text, const std::string& path) {
    I value{};
    auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec != std::errc() || res.ptr != text.data() + text.size() || text.empty())
        Fail(path, "key \"" + text + "\" is not a whole number in range");
    return value;
}
}  // namespace detail

template <class T>
void FromJson(const Json& j, T& out, const std::string& path) {
    using detail::Fail;
    // Must precede the integral branch, which would also match bool and would accept numbers.
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) Fail(path, "expected true or false");
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        // A number with a fraction part is refused even if its value is whole, such as 1.0.
        if (!j.is_number_integer()) Fail(path, "expected a whole number");
        // The library stores parsed numbers without a minus sign as unsigned, so they are compared
        // as uint64_t. For int32_t, 2147483648 is one above the maximum and fails.
        if (j.is_number_unsigned()) {
            auto u = j.get<uint64_t>();
            if (u > static_cast<uint64_t>(std::numeric_limits<T>::max())) Fail(path, "number out of range");
            out = static_cast<T>(u);
        } else {
            auto s = j.get<int64_t>();
            // Negative numbers come here, and also positive ones that were built from signed
            // integers in memory. The upper limit is tested only for s > 0, since casting a
            // negative value to unsigned would make it huge.
            if (s < static_cast<int64_t>(std::numeric_limits<T>::min()) ||
                (s > 0 && static_cast<uint64_t>(s) > static_cast<uint64_t>(std::numeric_limits<T>::max())))
                Fail(path, "number out of range");
            out = static_cast<T>(s);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        // Whole numbers are accepted too, so 5 is valid for a float field.
        if (!j.is_number()) Fail(path, "expected a number");
        const double v = j.get<double>();
        if (!std::isfinite(v)) Fail(path, "number is not finite");
        // Tested before the cast, because narrowing a double beyond the float range, such as 1e39,
        // is undefined.
        if (std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max())) Fail(path, "number out of range");
        out = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, NString>) {
        if (j.is_null())
            out = NString::Null();
        else if (j.is_string())
            out = NString(j.get<std::string>());
        else
            Fail(path, "expected a text or null");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) Fail(path, "expected a text");
        out = j.get<std::string>();
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            out.reset();
        } else {
            typename T::value_type v{};
            // The path is passed on unchanged, as an optional adds no level to the JSON.
            FromJson(j, v, path);
            out = std::move(v);
        }
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) Fail(path, "expected a list");
        out.clear();
        size_t i = 0;
        for (const auto& e : j) {
            typename T::value_type v{};
            // Gives paths such as "LocalData.orderIdList[2]", counted from 0.
            FromJson(e, v, path + "[" + std::to_string(i++) + "]");
            out.push_back(std::move(v));
        }
    } else if constexpr (IsOrderedMap<T>::value) {
        using K = std::remove_cvref_t<decltype(std::declval<typename T::value_type>().first)>;
        using V = std::remove_cvref_t<decltype(std::declval<typename T::value_type>().second)>;
        if (!j.is_object()) Fail(path, "expected an object of entries");
        out.clear();
        for (auto it = j.begin(); it != j.end(); ++it) {
            K key{};
            if constexpr (std::is_integral_v<K>)
                key = detail::ParseIntegerKey<K>(it.key(), path);
            else
                key = it.key();
            V v{};
            FromJson(it.value(), v, path + "." + it.key());
            // Different texts can name one number: "7" and "007" both parse to 7, so the second is
            // refused here.
            if (!out.Add(key, std::move(v))) Fail(path, "key \"" + it.key() + "\" appears twice");
        }
    } else {
        static_assert(Record<T>, "no JSON form for this type");
        if (!j.is_object()) Fail(path, std::string("expected an object (") + T::kTypeName + ")");
        size_t seen = 0;
        T::Fields(out, [&](const char* name, auto& field) {
            auto it = j.find(name);
            if (it == j.end()) Fail(path, std::string("missing field \"") + name + "\"");
            FromJson(*it, field, path + "." + name);
            ++seen;
        });
        // Each field was found by now, so a different count means extra names. With 3 fields and 4
        // members, the loop looks for the fourth and names it.
        if (seen != j.size()) {
            for (auto it = j.begin(); it != j.end(); ++it) {
                bool known = false;
                // Visits the fields again for their names only; no value is changed.
                T::Fields(out, [&](const char* name, auto&) { known = known || it.key() == name; });
                if (!known) Fail(path, "unknown field \"" + it.key() + "\"");
            }
        }
    }
}

template <Record T>
T FromJson(const Json& j) {
    // Reading fills a fresh value, so when an error is thrown the caller gets no half-read record.
    T out{};
    FromJson(j, out, T::kTypeName);
    return out;
}

// The save and the tables are converted in RecordJson.cpp, once for every file that shows them.
extern template Json ToJson<LocalData>(const LocalData&);
// Stops each including file from compiling its own copy. These four lines must match the
// instantiations in RecordJson.cpp, or linking fails.
extern template Json ToJson<Data>(const Data&);
extern template LocalData FromJson<LocalData>(const Json&);
extern template Data FromJson<Data>(const Json&);

}  // namespace recordjson
