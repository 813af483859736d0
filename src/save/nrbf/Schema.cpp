#include "Schema.h"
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
        if (!classes_.emplace(d->canonical, d).second) return;
        exact_.emplace(d->name, d);
    }
    for (const auto& m : d->members) Collect(m.type, depth + 1);
    Collect(d->elem, depth + 1);
    Collect(d->key, depth + 1);
    Collect(d->value, depth + 1);
    Collect(d->comparer, depth + 1);
    Collect(d->items, depth + 1);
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
