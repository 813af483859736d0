/*
 * Builds the type descriptions and, for each class kind, the ready-made metadata bytes that the
 * writer copies into class records. Names come first, because a container's name embeds the
 * qualified name of its arguments; members follow, and metadata is serialized last from both.
 * Descriptions are kept in one process-wide store and refer to each other by plain pointer. The
 * name functions at the end of that chain reduce qualified names to a form that can be compared
 * whatever assembly they mention.
 */
#include "save/nrbf/TypeDesc.h"
#include <cstring>
#include <deque>
#include <mutex>

namespace nrbf {
namespace {

// Must equal the second id drawn in NrbfWriter::Begin, because it is baked into the cached
// metadata.
constexpr int32_t kWriterLibraryId = 2;

// Descriptions live for the whole run; a deque keeps their addresses stable.
std::deque<TypeDesc>& Store() {
    static std::deque<TypeDesc> store;
    return store;
}
std::mutex& StoreMutex() {
    static std::mutex m;
    return m;
}
// The lock covers only the growth of the store. The caller fills in the new description after the
// lock is released, so it must not hand out the pointer before it is done.
TypeDesc* Allocate() {
    std::lock_guard lock(StoreMutex());
    return &Store().emplace_back();
}

void PutI32(std::vector<uint8_t>& out, int32_t v) {
    uint8_t b[4];
    std::memcpy(b, &v, 4);
    out.insert(out.end(), b, b + 4);
}
void PutString(std::vector<uint8_t>& out, std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
        out.push_back(static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    out.push_back(static_cast<uint8_t>(n));
    out.insert(out.end(), s.begin(), s.end());
}

// An array of classes is classed by its element: records belong to our library, while key/value
// pairs belong to the core library.
BinaryType MemberBinaryType(const TypeDesc& t) {
    switch (t.kind) {
        case TypeDesc::Kind::Primitive:
            return BinaryType::Primitive;
        case TypeDesc::Kind::String:
            return BinaryType::String;
        case TypeDesc::Kind::PrimitiveArray:
            return BinaryType::PrimitiveArray;
        case TypeDesc::Kind::ClassArray:
            return t.elem->system ? BinaryType::SystemClass : BinaryType::Class;
        default:
            return t.system ? BinaryType::SystemClass : BinaryType::Class;
    }
}

// The extra data depends on the member's type: a primitive or an array of primitives adds one type
// byte, a core class adds its name, and one of our classes adds its name and library id. A string
// adds nothing and falls to the default.
void PutMemberInfo(std::vector<uint8_t>& out, const TypeDesc& t) {
    switch (MemberBinaryType(t)) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            out.push_back(static_cast<uint8_t>(t.prim));
            break;
        case BinaryType::SystemClass:
            PutString(out, t.name);
            break;
        case BinaryType::Class:
            PutString(out, t.name);
            PutI32(out, kWriterLibraryId);
            break;
        default:
            break;
    }
}

// The three loops can't be merged: the format wants all member names, then all type bytes, then
// all extra type data. A memberCount below the full number cuts members off the end, which is how
// the short dictionary form is made. The object id is left out because it differs for each object.
std::vector<uint8_t> BuildMetadata(const TypeDesc& d, size_t memberCount) {
    std::vector<uint8_t> out;
    PutString(out, d.name);
    PutI32(out, static_cast<int32_t>(memberCount));
    for (size_t i = 0; i < memberCount; ++i) PutString(out, d.members[i].name);
    for (size_t i = 0; i < memberCount; ++i)
        out.push_back(static_cast<uint8_t>(MemberBinaryType(*d.members[i].type)));
    for (size_t i = 0; i < memberCount; ++i) PutMemberInfo(out, *d.members[i].type);
    if (!d.system) PutI32(out, kWriterLibraryId);
    return out;
}

std::string CoreQualified(const std::string& name) {
    return name + ", " + kCoreLibrary;
}

const TypeDesc* MakeClassArray(const TypeDesc* elem) {
    TypeDesc* d = Allocate();
    d->kind = TypeDesc::Kind::ClassArray;
    d->elem = elem;
    // Taken from the element, so an array of records is written with our library id and an array
    // of pairs without one.
    d->system = elem->system;
    d->name = elem->name + "[]";
    d->canonical = elem->canonical + "[]";
    return d;
}

const TypeDesc* MakePrimitiveArray(const TypeDesc* elem) {
    TypeDesc* d = Allocate();
    d->kind = TypeDesc::Kind::PrimitiveArray;
    d->prim = elem->prim;
    d->elem = elem;
    d->system = true;
    d->name = elem->name + "[]";
    d->canonical = d->name;
    return d;
}

// Keys are matched by address, so sharing works only if equal key types use the same description.
// The lock is held until the new comparer is complete, so another thread can't find it half filled
// in the list.
const TypeDesc* MakeComparer(const TypeDesc* key) {
    // One comparer per key type, as the runtime shares its default comparer.
    static std::mutex mutex;
    static std::vector<std::pair<const TypeDesc*, const TypeDesc*>> made;
    std::lock_guard lock(mutex);
    for (auto [k, c] : made)
        if (k == key) return c;
    TypeDesc* d = Allocate();
    made.emplace_back(key, d);
    d->kind = TypeDesc::Kind::Comparer;
    d->system = true;
    d->key = key;
    // The outer brackets enclose the argument list and the inner ones a single argument, whose own
    // qualifier contains commas.
    d->name = "System.Collections.Generic.GenericEqualityComparer`1[[" + key->qualified + "]]";
    d->canonical = CanonicalTypeName(d->name);
    d->metadata = BuildMetadata(*d, 0);
    return d;
}

const TypeDesc* MakePrimitive(PrimitiveType p, const char* systemName) {
    TypeDesc* d = Allocate();
    d->kind = TypeDesc::Kind::Primitive;
    d->prim = p;
    d->system = true;
    d->name = systemName;
    d->qualified = CoreQualified(d->name);
    d->canonical = d->name;
    return d;
}

const TypeDesc* MakeString() {
    TypeDesc* d = Allocate();
    d->kind = TypeDesc::Kind::String;
    d->system = true;
    d->name = "System.String";
    d->qualified = CoreQualified(d->name);
    d->canonical = d->name;
    return d;
}

}  // namespace

// In "List`1[[Drop, Lib]]" the comma is met at depth 2. The inner loop skips to the bracket that
// brings the depth back to 1, and as that bracket was skipped too, one is added by hand; the last
// bracket is then copied as usual, giving "List`1[[Drop]]". A comma between two arguments sits at
// depth 1 and is kept, so "[[A, X],[B, Y]]" becomes "[[A],[B]]".
std::string CanonicalTypeName(std::string_view name) {
    // Generic argument lists sit at odd bracket depths, the arguments themselves at even depths; a
    // comma at an argument's own depth starts its assembly qualifier, which runs to the closing bracket.
    std::string out;
    out.reserve(name.size());
    int depth = 0;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        // An array suffix is copied whole, since counting its brackets would upset the odd and
        // even depths.
        if (c == '[' && i + 1 < name.size() && name[i + 1] == ']') {
            out += "[]";
            ++i;
            continue;
        }
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            --depth;
        } else if (c == ',' && depth > 0 && depth % 2 == 0) {
            int target = depth - 1;
            while (i + 1 < name.size() && depth > target) {
                ++i;
                if (name[i] == '[') ++depth;
                if (name[i] == ']') --depth;
            }
            out += ']';
            continue;
        }
        out += c;
    }
    return out;
}

bool IsAcceptedComparerName(std::string_view canonical, const TypeDesc& key) {
    static const char* const kNames[] = {
        "System.Collections.Generic.GenericEqualityComparer`1",
        "System.Collections.Generic.ObjectEqualityComparer`1",
        "System.Collections.Generic.EqualityComparer`1+DefaultComparer",
        "System.Collections.Generic.IEqualityComparer`1",
    };
    for (const char* n : kNames) {
        // The key must match as well: a comparer for another key type is refused even if its class
        // is in the list.
        if (canonical == std::string(n) + "[[" + key.canonical + "]]") return true;
    }
    return false;
}

// Function-local statics build each description once, even with several threads, so primitives can
// be compared by address. Any other primitive type gives nullptr.
const TypeDesc* TypeDesc::Primitive(PrimitiveType p) {
    static const TypeDesc* const kBool = MakePrimitive(PrimitiveType::Boolean, "System.Boolean");
    static const TypeDesc* const kInt = MakePrimitive(PrimitiveType::Int32, "System.Int32");
    static const TypeDesc* const kLong = MakePrimitive(PrimitiveType::Int64, "System.Int64");
    static const TypeDesc* const kSingle = MakePrimitive(PrimitiveType::Single, "System.Single");
    switch (p) {
        case PrimitiveType::Boolean:
            return kBool;
        case PrimitiveType::Int32:
            return kInt;
        case PrimitiveType::Int64:
            return kLong;
        case PrimitiveType::Single:
            return kSingle;
        default:
            return nullptr;
    }
}

const TypeDesc* TypeDesc::String() {
    static const TypeDesc* const kString = MakeString();
    return kString;
}

// The metadata stays empty until FinishRecord.
TypeDesc* TypeDesc::NewRecord(const char* typeName) {
    TypeDesc* d = Allocate();
    d->kind = Kind::Record;
    d->name = typeName;
    d->qualified = d->name + ", " + kLibraryName;
    d->canonical = d->name;
    return d;
}

// Call this after the last member is added, because the bytes are a snapshot of the members at
// this moment. A member's type needs only its kind, name and library flags by now, not its own
// metadata.
void TypeDesc::FinishRecord(TypeDesc* d) {
    d->metadata = BuildMetadata(*d, d->members.size());
}

const TypeDesc* TypeDesc::MakeList(const TypeDesc* elem) {
    TypeDesc* d = Allocate();
    d->kind = Kind::List;
    d->system = true;
    d->elem = elem;
    d->name = "System.Collections.Generic.List`1[[" + elem->qualified + "]]";
    d->qualified = CoreQualified(d->name);
    d->canonical = CanonicalTypeName(d->name);
    d->items = elem->kind == Kind::Primitive ? MakePrimitiveArray(elem) : MakeClassArray(elem);
    const TypeDesc* kInt = Primitive(PrimitiveType::Int32);
    d->members = {{"_items", d->items}, {"_size", kInt}, {"_version", kInt}};
    d->metadata = BuildMetadata(*d, 3);
    return d;
}

// The pair type is completed first, because the dictionary's element and its array both refer to
// it, and the array takes its name from it.
const TypeDesc* TypeDesc::MakeDictionary(const TypeDesc* key, const TypeDesc* value) {
    const TypeDesc* kInt = Primitive(PrimitiveType::Int32);
    TypeDesc* kvp = Allocate();
    kvp->kind = Kind::KeyValuePair;
    kvp->system = true;
    kvp->key = key;
    kvp->value = value;
    kvp->name =
        "System.Collections.Generic.KeyValuePair`2[[" + key->qualified + "],[" + value->qualified + "]]";
    kvp->qualified = CoreQualified(kvp->name);
    kvp->canonical = CanonicalTypeName(kvp->name);
    kvp->members = {{"key", key}, {"value", value}};
    kvp->metadata = BuildMetadata(*kvp, 2);

    TypeDesc* d = Allocate();
    d->kind = Kind::Dictionary;
    d->system = true;
    d->key = key;
    d->value = value;
    d->elem = kvp;
    d->name = "System.Collections.Generic.Dictionary`2[[" + key->qualified + "],[" + value->qualified + "]]";
    d->qualified = CoreQualified(d->name);
    d->canonical = CanonicalTypeName(d->name);
    d->comparer = MakeComparer(key);
    d->items = MakeClassArray(kvp);
    // KeyValuePairs must stay last: metadataEmpty drops it by cutting the count from 4 to 3,
    // without looking at the optional flag.
    d->members = {
        {"Version", kInt}, {"Comparer", d->comparer}, {"HashSize", kInt}, {"KeyValuePairs", d->items, true}};
    d->metadata = BuildMetadata(*d, 4);
    d->metadataEmpty = BuildMetadata(*d, 3);
    return d;
}

}  // namespace nrbf
