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

    void U8(uint8_t v) { *Room(1) = v; }
    void I32(int32_t v) { std::memcpy(Room(4), &v, 4); }
    void I64(int64_t v) { std::memcpy(Room(8), &v, 8); }
    void F32(float v) { std::memcpy(Room(4), &v, 4); }
    void Bool(bool v) { U8(v ? 1 : 0); }
    void Put(const void* p, size_t n) {
        if (n == 0) return;
        std::memcpy(Room(n), p, n);
    }
    void Zeros(size_t n) {
        if (n == 0) return;
        std::memset(Room(n), 0, n);
    }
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
    // The buffer is kept at its full capacity; size_ counts the bytes written, so an append is a
    // bounds check and a copy, never a zero fill of its own.
    [[gnu::always_inline]] uint8_t* Room(size_t n) {
        if (out_.size() - size_ < n) [[unlikely]]
            Grow(n);
        uint8_t* p = out_.data() + size_;
        size_ += n;
        return p;
    }
    void Grow(size_t n);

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
    size_t size_ = 0;
    int32_t nextId_ = 1;
    std::vector<Pending> queue_;
    std::vector<Written> written_;
    size_t lastWritten_ = 0;  // the class last written, as list rows repeat it
    std::vector<std::pair<const TypeDesc*, int32_t>> comparers_;
};

}  // namespace nrbf
