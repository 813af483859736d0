#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include "save/nrbf/TypeDesc.h"

namespace nrbf {

// The closed set of classes a stream may contain for one root type: the root, every record reachable
// from its fields, and the list, dictionary, pair and comparer classes those fields need. The reader
// accepts no class outside it.
class Schema {
public:
    explicit Schema(const TypeDesc* root);

    const TypeDesc* Root() const { return root_; }
    // The class of that canonical name, or nullptr when it is not ours to create.
    const TypeDesc* FindClass(std::string_view canonical) const;
    // The class whose name is exactly as our writer records it (the common case, no canonicalising).
    const TypeDesc* FindClassExact(std::string_view name) const;

private:
    void Collect(const TypeDesc* d, int depth);

    // Our class names are long and differ in their generic arguments: a few words from the start,
    // middle and end tell them apart without hashing every byte. Lookups compare the whole name.
    struct NameHash {
        size_t operator()(std::string_view s) const;
    };

    const TypeDesc* root_;
    std::unordered_map<std::string, const TypeDesc*> classes_;
    std::unordered_map<std::string_view, const TypeDesc*, NameHash> exact_;
};

}  // namespace nrbf
