/*
 * Collects the classes reachable from a root description by walking its members, elements, keys,
 * values, comparers and arrays. Each class is indexed twice, by canonical name and by the exact
 * name the writer emits. The descriptions are borrowed, so they must outlive the schema.
 */
#include "save/nrbf/Schema.h"
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <stdexcept>

namespace nrbf {

Schema::Schema(const TypeDesc* root) : root_(root) {
    Collect(root, 0);
}

void Schema::Collect(const TypeDesc* d, int depth) {
    // Record types nest only as deep as the C++ types do; the cap guards against a recursive record.
    if (!d || depth > 64) {
        if (d) throw std::logic_error("nrbf: record types nest too deeply");
        return;
    }
    if (d->IsClass()) {
        // A class already collected ends the walk here, so a type used by several fields is
        // expanded once.
        if (!classes_.emplace(d->canonical, d).second) return;
        // The key is a view into d->name, which must therefore not change afterwards.
        exact_.emplace(d->name, d);
    }
    for (const auto& m : d->members) Collect(m.type, depth + 1);
    Collect(d->elem, depth + 1);
    Collect(d->key, depth + 1);
    Collect(d->value, depth + 1);
    Collect(d->comparer, depth + 1);
    Collect(d->items, depth + 1);
}

size_t Schema::NameHash::operator()(std::string_view s) const {
    const size_t n = s.size();
    uint64_t h = n * 0x9E3779B97F4A7C15ull;
    auto mix = [&](size_t at) {
        uint64_t w;
        std::memcpy(&w, s.data() + at, 8);
        h = (h ^ w) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    };
    if (n >= 8) {
        // For n = 40 the words start at 0, 10, 20, 30 and 32; for n = 8 each start is pulled back
        // to 0, so no read passes the end.
        for (size_t at : {size_t(0), n / 4, n / 2, n / 4 * 3, n - 8}) mix(std::min(at, n - 8));
    } else {
        for (char c : s) h = (h ^ uint8_t(c)) * 0x100000001B3ull;
    }
    return static_cast<size_t>(h);
}

const TypeDesc* Schema::FindClassExact(std::string_view name) const {
    auto it = exact_.find(name);
    return it == exact_.end() ? nullptr : it->second;
}

const TypeDesc* Schema::FindClass(std::string_view canonical) const {
    auto it = classes_.find(std::string(canonical));
    if (it != classes_.end()) return it->second;
    // Other runtimes name the default comparer differently; any of those stands for ours.
    for (const auto& [name, d] : classes_) {
        if (d->kind == TypeDesc::Kind::Comparer && IsAcceptedComparerName(canonical, *d->key)) return d;
    }
    return nullptr;
}

}  // namespace nrbf
