#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "save/nrbf/NrbfError.h"
#include "save/nrbf/NrbfFormat.h"
#include "save/nrbf/Schema.h"
#include "save/Utf8.h"

namespace nrbf {

// A growable table whose append stays inline: storage only grows (to twice its size) and is kept
// when cleared, as the reader's tables are reused from one read to the next.
template <class T>
class Table {
public:
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    T* data() { return items_.data(); }
    const T* data() const { return items_.data(); }
    T& operator[](size_t i) { return items_[i]; }
    const T& operator[](size_t i) const { return items_[i]; }
    const T* begin() const { return items_.data(); }
    const T* end() const { return items_.data() + size_; }
    size_t CapacityBytes() const { return items_.capacity() * sizeof(T); }

    void push_back(const T& v) {
        if (size_ == items_.size()) [[unlikely]]
            Grow(1);
        items_[size_++] = v;
    }
    // Adds n entries left as they were (the caller writes each) and returns the first one's index.
    size_t Extend(size_t n) {
        if (items_.size() - size_ < n) [[unlikely]]
            Grow(n);
        size_t at = size_;
        size_ += n;
        return at;
    }
    void Append(const T* first, size_t n) {
        size_t at = Extend(n);
        std::copy(first, first + n, items_.data() + at);
    }

private:
    void Grow(size_t n) { items_.resize(std::max({items_.size() * 2, size_ + n, size_t(64)})); }

    std::vector<T> items_;
    size_t size_ = 0;
};

enum class SlotKind : uint8_t { Null, NullRun, Primitive, Reference, Object };

// One member value or array element as it stands in the stream.
struct Slot {
    SlotKind kind = SlotKind::Null;
    PrimitiveType prim = PrimitiveType::None;
    uint32_t offset = 0;  // where the value starts, for messages
    uint64_t value = 0;   // primitive bits, referenced id, object index or null count
};

enum class ObjectKind : uint8_t { Class, String, PrimitiveArray, ClassArray };

struct ParsedObject {
    ObjectKind kind = ObjectKind::Class;
    PrimitiveType prim = PrimitiveType::None;  // PrimitiveArray
    int32_t id = 0;
    uint32_t offset = 0;  // record start
    uint32_t meta = 0;    // Class: its metadata; ClassArray: its element class (NrbfReader::ElemOf)
    // Class: first member slot; ClassArray: first element slot; String/PrimitiveArray: byte offset
    uint32_t begin = 0;
    uint32_t count = 0;  // Class: members; ClassArray: element slots; String: bytes; PrimitiveArray: elements
    uint32_t length = 0;  // arrays: declared length
};

// Class metadata, shared by every record of that class; already checked against the schema.
struct ClassMeta {
    const TypeDesc* desc = nullptr;
    uint32_t offset = 0;
    uint32_t memberTypes = 0;  // first entry in the member-type table
    uint32_t memberCount = 0;
    uint32_t fieldMap = 0;  // first entry: schema member k -> member index in the record
};

// First pass over an untrusted MS-NRBF stream: reads every record into flat tables without recursion,
// checking each class against the schema. Binding to C++ records happens afterwards, so forward
// references need no fix-ups.
class NrbfReader {
public:
    static constexpr uint16_t kAbsent = 0xFFFF;
    static constexpr size_t kMaxNesting = 256;
    static constexpr uint32_t kMaxStringBytes = 1u << 24;
    static constexpr uint32_t kNoObject = 0xFFFFFFFFu;

    NrbfReader(std::span<const uint8_t> bytes, const Schema& schema);

    // Throws nrbf::Error for any malformed, truncated or foreign content.
    void Parse();

    const ParsedObject& Root() const { return t_.objects[rootIndex_]; }
    // The object with that id, or nullptr for a dangling reference.
    const ParsedObject* Find(int32_t id) const {
        if (!t_.dense.empty()) {
            uint64_t i = uint64_t(int64_t(id) - minId_);
            if (i >= t_.dense.size() || t_.dense[size_t(i)] == kNoObject) return nullptr;
            return &t_.objects[t_.dense[size_t(i)]];
        }
        return FindSorted(id);
    }
    uint32_t IndexOf(const ParsedObject& o) const { return static_cast<uint32_t>(&o - t_.objects.data()); }
    const ParsedObject& Object(uint32_t index) const { return t_.objects[index]; }
    size_t ObjectCount() const { return t_.objects.size(); }
    const ClassMeta& Meta(const ParsedObject& o) const { return t_.metas[o.meta]; }
    const TypeDesc* ElemOf(const ParsedObject& o) const { return t_.arrayElems[o.meta]; }
    // Where a class record's members stand: schema member k is slots[map[k]], unless map[k] is kAbsent
    // (left out of the stream).
    struct Members {
        const uint16_t* map;
        const Slot* slots;
    };
    Members MembersOf(const ParsedObject& o) const {
        return {t_.fieldMap.data() + t_.metas[o.meta].fieldMap, t_.classSlots.data() + o.begin};
    }
    // Slot of schema member k of a class record, or nullptr when the stream left it out.
    [[gnu::always_inline]] const Slot* Member(const ParsedObject& o, size_t k) const {
        uint16_t j = t_.fieldMap[t_.metas[o.meta].fieldMap + k];
        return j == kAbsent ? nullptr : &t_.classSlots[o.begin + j];
    }
    const Slot& ArraySlot(size_t i) const { return t_.arraySlots[i]; }
    std::string_view StringValue(const ParsedObject& o) const {
        return {reinterpret_cast<const char*>(bytes_.data()) + o.begin, o.count};
    }
    const uint8_t* Bytes(uint32_t offset) const { return bytes_.data() + offset; }
    size_t Size() const { return bytes_.size(); }
    // One flag per object, all clear, for the binder's cycle check.
    std::vector<uint8_t>& BusyFlags() {
        t_.busy.assign(t_.objects.size(), 0);
        return t_.busy;
    }

    ~NrbfReader();
    NrbfReader(const NrbfReader&) = delete;
    NrbfReader& operator=(const NrbfReader&) = delete;

private:
    struct Frame {
        uint32_t object;
        uint32_t next;
        uint32_t total;
        uint32_t temp;  // arrays: index of the element buffer
        bool array;
    };

    [[noreturn]] void Fail(size_t offset, const std::string& message, const std::string& record = {}) const;
    [[noreturn]] void Truncated() const;
    [[noreturn, gnu::cold]] void FailIdZero(uint32_t offset) const;
    void Need(size_t n) const {
        if (bytes_.size() - pos_ < n) Truncated();
    }
    uint8_t U8() {
        Need(1);
        return bytes_[pos_++];
    }
    int32_t I32() {
        Need(4);
        int32_t v;
        std::memcpy(&v, bytes_.data() + pos_, 4);
        pos_ += 4;
        return v;
    }
    // A length-prefixed string as it stands; String() also checks it is UTF-8. Names compared with the
    // schema's own need no check when they match.
    std::string_view RawString() {
        if (pos_ < bytes_.size() && bytes_[pos_] < 0x80) {  // the usual one-byte length
            size_t len = bytes_[pos_];
            if (bytes_.size() - pos_ - 1 >= len) {
                std::string_view s(reinterpret_cast<const char*>(bytes_.data()) + pos_ + 1, len);
                pos_ += 1 + len;
                return s;
            }
        }
        return LongString();
    }
    std::string_view LongString();
    std::string_view String() {
        size_t at = pos_;
        std::string_view s = RawString();
        CheckUtf8(s, at);
        return s;
    }
    void CheckUtf8(std::string_view s, size_t at) const {
        if (!Utf8::IsValid(s)) FailUtf8(at);
    }
    [[noreturn, gnu::cold]] void FailUtf8(size_t at) const;
    const ParsedObject* FindSorted(int32_t id) const;
    bool ReadSimpleValue(Slot& s);
    // Reads members of a class record from `next` on while they open no record of their own; returns
    // the first member left to read (the member count when all are read).
    uint32_t ReadSimpleMembers(uint32_t object, uint32_t next);
    uint64_t ReadPrimitiveBits(PrimitiveType prim);
    RecordType NextRecord();  // skips library records

    void ReadHeader();
    void ReadLibrary();
    uint32_t ReadClass(RecordType rt, uint32_t at);
    uint32_t ReadMetadata(RecordType rt, int32_t id, uint32_t at);
    uint32_t ReadString(uint32_t at);
    uint32_t ReadArray(RecordType rt, uint32_t at);
    // A new entry of the object table with that id; the caller fills it in before adding another.
    [[gnu::always_inline]] ParsedObject& NewObject(int32_t id, uint32_t offset) {
        if (id == 0) FailIdZero(offset);
        minId_ = std::min(minId_, id);
        maxId_ = std::max(maxId_, id);
        return t_.objects[t_.objects.Extend(1)];
    }
    uint32_t AddObject(const ParsedObject& o) {
        NewObject(o.id, o.offset) = o;
        return static_cast<uint32_t>(t_.objects.size() - 1);
    }
    void ReadValue(Slot& slot, bool inArray, std::string_view context);
    void StepFrame();
    void FinishArray(const Frame& f);
    void BuildIndex();
    std::string_view ClassName(uint32_t object) const;

    std::span<const uint8_t> bytes_;
    const Schema& schema_;
    size_t pos_ = 0;
    int32_t rootId_ = 0;
    uint32_t rootIndex_ = 0;

    // The tables grow to the size of the file read; each thread keeps one set for its next read, so a
    // read allocates nothing of its own once the first one has sized them.
    struct Tables {
        Table<ParsedObject> objects;
        std::vector<ClassMeta> metas;
        std::vector<std::pair<BinaryType, PrimitiveType>> memberTypes;
        std::vector<uint16_t> fieldMap;
        Table<Slot> classSlots;
        Table<Slot> arraySlots;
        std::vector<Table<Slot>> temps;
        std::vector<Frame> stack;
        std::vector<uint32_t> streamToSchema;  // ReadMetadata: stream member j -> schema member
        std::vector<const TypeDesc*> arrayElems;
        std::unordered_map<int32_t, uint32_t> metaById;
        std::unordered_set<int32_t> libraries;
        std::vector<uint32_t> dense;
        std::vector<std::pair<int32_t, uint32_t>> sorted;
        std::vector<uint8_t> busy;
        void Clear();
        size_t Bytes() const;
    };
    static Tables& Spare();

    Tables t_;
    uint32_t arrayDepth_ = 0;
    int32_t lastMetaId_ = 0;  // the metadata last defined or used, as the next record likely uses it
    uint32_t lastMeta_ = 0;
    // id lookup: dense table when ids are compact, sorted pairs otherwise
    int32_t minId_ = std::numeric_limits<int32_t>::max();
    int32_t maxId_ = std::numeric_limits<int32_t>::min();
};

}  // namespace nrbf
