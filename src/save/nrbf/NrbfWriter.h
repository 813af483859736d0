#pragma once
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>
#include "save/nrbf/NrbfFormat.h"
#include "save/nrbf/TypeDesc.h"

namespace nrbf {

// Emits an MS-NRBF stream in the order the reference formatter uses: the root record first, then every
// referenced object in the order it was first referenced, each class's metadata written once and
// reused through ClassWithId records.
class NrbfWriter {
public:
    using WriteFn = void (*)(NrbfWriter&, int32_t id, const void* object);

    NrbfWriter();

    // Header and our library record; the root object gets id 1.
    void Begin();
    // Writes every queued object, then the end record.
    std::vector<uint8_t> Finish();

    void U8(uint8_t v) { out_.push_back(v); }
    void I32(int32_t v) { Put(&v, 4); }
    void I64(int64_t v) { Put(&v, 8); }
    void F32(float v) { Put(&v, 4); }
    void Bool(bool v) { out_.push_back(v ? 1 : 0); }
    void Put(const void* p, size_t n) {
        if (n == 0) return;
        size_t at = out_.size();
        out_.resize(at + n);
        std::memcpy(out_.data() + at, p, n);
    }
    void Zeros(size_t n) { out_.resize(out_.size() + n, 0); }
    // A run of null array elements, in the shortest record form.
    void Nulls(size_t n);
    void LengthPrefixed(std::string_view s);

    int32_t NewId() { return nextId_++; }
    // Value types (dictionary entries) are numbered downwards, as the reference formatter does.
    int32_t NewValueId() { return -(nextId_++); }

    // Class record opening: full metadata the first time a class is written, ClassWithId after.
    void ClassHeader(const TypeDesc& desc, int32_t id, bool withoutOptional = false);
    void StringObject(std::string_view s);
    void Null() { U8(uint8_t(RecordType::ObjectNull)); }
    void Reference(int32_t id) {
        U8(uint8_t(RecordType::MemberReference));
        I32(id);
    }
    // Assigns an id for an object written later and returns it.
    int32_t Enqueue(const void* object, WriteFn fn);
    // The runtime shares one default comparer per key type across dictionaries.
    int32_t ComparerId(const TypeDesc& comparer);

private:
    struct Pending {
        int32_t id;
        const void* object;
        WriteFn fn;
    };
    struct Written {
        const TypeDesc* desc;
        bool withoutOptional;
        int32_t id;
    };

    std::vector<uint8_t> out_;
    int32_t nextId_ = 1;
    std::vector<Pending> queue_;
    std::vector<Written> written_;
    std::vector<std::pair<const TypeDesc*, int32_t>> comparers_;
};

}  // namespace nrbf
