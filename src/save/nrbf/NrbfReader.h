#pragma once
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include "NrbfError.h"
#include "NrbfFormat.h"
#include "Schema.h"

namespace nrbf {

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
    uint32_t offset = 0;             // record start
    uint32_t meta = 0;               // Class: its metadata
    const TypeDesc* elem = nullptr;  // ClassArray: element class
    uint32_t begin =
        0;  // Class: first member slot; ClassArray: first element slot; String/PrimitiveArray: byte offset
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

    NrbfReader(std::span<const uint8_t> bytes, const Schema& schema);

    // Throws nrbf::Error for any malformed, truncated or foreign content.
    void Parse();

    const ParsedObject& Root() const { return objects_[rootIndex_]; }
    // The object with that id, or nullptr for a dangling reference.
    const ParsedObject* Find(int32_t id) const;
    uint32_t IndexOf(const ParsedObject& o) const { return static_cast<uint32_t>(&o - objects_.data()); }
    const ParsedObject& Object(uint32_t index) const { return objects_[index]; }
    size_t ObjectCount() const { return objects_.size(); }
    const ClassMeta& Meta(const ParsedObject& o) const { return metas_[o.meta]; }
    // Slot of schema member k of a class record, or nullptr when the stream left it out.
    const Slot* Member(const ParsedObject& o, size_t k) const {
        uint16_t j = fieldMap_[metas_[o.meta].fieldMap + k];
        return j == kAbsent ? nullptr : &classSlots_[o.begin + j];
    }
    const Slot& ArraySlot(size_t i) const { return arraySlots_[i]; }
    std::string_view StringValue(const ParsedObject& o) const {
        return {reinterpret_cast<const char*>(bytes_.data()) + o.begin, o.count};
    }
    const uint8_t* Bytes(uint32_t offset) const { return bytes_.data() + offset; }
    size_t Size() const { return bytes_.size(); }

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
    std::string_view String();
    RecordType NextRecord();  // skips library records

    void ReadHeader();
    void ReadLibrary();
    uint32_t ReadClass(RecordType rt, uint32_t at);
    uint32_t ReadMetadata(RecordType rt, int32_t id, uint32_t at);
    uint32_t ReadString(uint32_t at);
    uint32_t ReadArray(RecordType rt, uint32_t at);
    uint32_t AddObject(const ParsedObject& o);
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

    std::vector<ParsedObject> objects_;
    std::vector<ClassMeta> metas_;
    std::vector<std::pair<BinaryType, PrimitiveType>> memberTypes_;
    std::vector<uint16_t> fieldMap_;
    std::vector<Slot> classSlots_;
    std::vector<Slot> arraySlots_;
    std::vector<std::vector<Slot>> temps_;
    uint32_t arrayDepth_ = 0;
    std::vector<Frame> stack_;
    std::unordered_map<int32_t, uint32_t> metaById_;
    std::unordered_set<int32_t> libraries_;

    // id lookup: dense table when ids are compact, sorted pairs otherwise
    int32_t minId_ = 0;
    std::vector<uint32_t> dense_;
    std::vector<std::pair<int32_t, uint32_t>> sorted_;
};

}  // namespace nrbf
