#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>
#include "save/nrbf/NrbfFormat.h"

namespace nrbf {

struct TypeDesc;

struct MemberDesc {
    std::string name;
    const TypeDesc* type = nullptr;
    bool optional = false;  // may be left out of the stream (a dictionary that never held an entry)
};

// What one .NET type looks like in the stream: its kind, names and members. Built once per C++ type
// from its Fields and shared by the reader (to validate) and the writer (to emit metadata).
struct TypeDesc {
    enum class Kind : uint8_t {
        Primitive,
        String,
        Record,
        List,
        Dictionary,
        KeyValuePair,
        Comparer,
        PrimitiveArray,
        ClassArray
    };

    Kind kind = Kind::Primitive;
    PrimitiveType prim = PrimitiveType::None;  // Primitive and PrimitiveArray
    bool system = false;                       // lives in the core library (no library record)
    std::string name;                          // as written in the class record / type info
    std::string qualified;                     // assembly-qualified, for use as a generic argument
    std::string canonical;                     // name with every assembly qualifier removed
    std::vector<MemberDesc> members;           // class kinds, in stream order
    const TypeDesc* elem = nullptr;            // List, arrays: element; Dictionary: KeyValuePair
    const TypeDesc* key = nullptr;             // Dictionary, KeyValuePair
    const TypeDesc* value = nullptr;           // Dictionary, KeyValuePair
    const TypeDesc* comparer = nullptr;        // Dictionary
    const TypeDesc* items = nullptr;           // List: _items array; Dictionary: KeyValuePairs array

    // Writer caches: the class metadata after the object id (names, member types, library id).
    std::vector<uint8_t> metadata;
    std::vector<uint8_t> metadataEmpty;  // Dictionary without KeyValuePairs

    bool IsClass() const {
        return kind == Kind::Record || kind == Kind::List || kind == Kind::Dictionary ||
               kind == Kind::KeyValuePair || kind == Kind::Comparer;
    }

    // One shared description per primitive (Boolean, Int32, Int64, Single) and for System.String.
    static const TypeDesc* Primitive(PrimitiveType p);
    static const TypeDesc* String();
    static TypeDesc* NewRecord(const char* typeName);  // members added by the caller, then FinishRecord
    static void FinishRecord(TypeDesc* d);
    static const TypeDesc* MakeList(const TypeDesc* elem);
    static const TypeDesc* MakeDictionary(const TypeDesc* key, const TypeDesc* value);
};

// Removes assembly qualifiers from a type name: "List`1[[Drop, Zaotang, Version=...]]" -> "List`1[[Drop]]".
std::string CanonicalTypeName(std::string_view name);

// True when a declared comparer class name is one the reference serializers write for that key type.
bool IsAcceptedComparerName(std::string_view canonical, const TypeDesc& key);

}  // namespace nrbf
