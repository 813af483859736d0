/*
 * Turns a byte stream in the MS-NRBF format into flat tables of objects, member slots and class
 * metadata, which can then be looked up by object id. Parse reads the header, then loops: while
 * the frame stack holds an unfinished class record or class array it advances the top one with
 * StepFrame, and otherwise it takes the next top-level record. A nested record pushes a frame of
 * its own, so depth is held in t_.stack and not on the call stack. References stay plain ids until
 * the end record, where BuildIndex builds the id lookup and checks the root. Find and Root have
 * meaning only once Parse has returned.
 */
#include "save/nrbf/NrbfReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

// Multi-byte values are copied out of the buffer with memcpy and no byte swap, and
// ReadPrimitiveBits also relies on the low bytes coming first when it masks a word.
static_assert(std::endian::native == std::endian::little,
              "the stream is little-endian; so is every target we ship");

namespace nrbf {
namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

// The same four types are the ones with a nonzero size in the table of ReadPrimitiveBits; a type
// admitted here without an entry there would be read as zero bytes and leave the position where it
// was.
bool SupportedPrimitive(uint8_t p) {
    return p == uint8_t(PrimitiveType::Boolean) || p == uint8_t(PrimitiveType::Int32) ||
           p == uint8_t(PrimitiveType::Int64) || p == uint8_t(PrimitiveType::Single);
}

const char* RecordName(RecordType rt) {
    switch (rt) {
        case RecordType::SerializedStreamHeader:
            return "SerializationHeader";
        case RecordType::ClassWithId:
            return "ClassWithId";
        case RecordType::SystemClassWithMembers:
            return "SystemClassWithMembers";
        case RecordType::ClassWithMembers:
            return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString:
            return "BinaryObjectString";
        case RecordType::BinaryArray:
            return "BinaryArray";
        case RecordType::MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case RecordType::MemberReference:
            return "MemberReference";
        case RecordType::ObjectNull:
            return "ObjectNull";
        case RecordType::MessageEnd:
            return "MessageEnd";
        case RecordType::BinaryLibrary:
            return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple:
            return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject:
            return "ArraySingleObject";
        case RecordType::ArraySingleString:
            return "ArraySingleString";
    }
    return "unknown";
}

// Decides whether the type a record declares for a member can hold what the schema expects there.
// Class names are compared exactly first, and only on a mismatch is the costlier canonical form
// built. System and library classes are treated alike, so the same type may be declared either
// way.
bool Compatible(BinaryType bt, PrimitiveType prim, std::string_view declaredName, const TypeDesc& expected) {
    using K = TypeDesc::Kind;
    switch (bt) {
        case BinaryType::Primitive:
            return expected.kind == K::Primitive && expected.prim == prim;
        case BinaryType::String:
            return expected.kind == K::String;
        case BinaryType::Object:
            return true;  // each value then carries its own type
        case BinaryType::PrimitiveArray:
            return expected.kind == K::PrimitiveArray && expected.prim == prim;
        case BinaryType::SystemClass:
        case BinaryType::Class: {
            if (declaredName == expected.name) return true;  // as we and the reference write it
            std::string canon = CanonicalTypeName(declaredName);
            if (expected.kind == K::Comparer)
                return canon == expected.canonical || IsAcceptedComparerName(canon, *expected.key);
            if (expected.IsClass() || expected.kind == K::ClassArray) return canon == expected.canonical;
            return false;
        }
        default:
            return false;
    }
}

}  // namespace

// Takes over the thread's spare tables and leaves empty ones in their place. A second reader alive
// on the same thread therefore starts with empty tables and does not share any with the first.
NrbfReader::NrbfReader(std::span<const uint8_t> bytes, const Schema& schema)
    : bytes_(bytes), schema_(schema) {
    std::swap(t_, Spare());
}

NrbfReader::~NrbfReader() {
    // a file far beyond the game's own does not leave its tables behind
    constexpr size_t kKeep = size_t(32) << 20;
    // Clearing comes first, but it keeps the capacity, so Bytes below still measures the storage
    // that would be held on to. Tables above 32 MiB are not swapped back and are freed with this
    // reader.
    t_.Clear();
    if (t_.Bytes() <= kKeep) std::swap(t_, Spare());
}

NrbfReader::Tables& NrbfReader::Spare() {
    thread_local Tables spare;
    return spare;
}

// Empties each table but keeps its storage. The element buffers in temps are cleared one by one
// instead of being dropped, so that their storage is kept too.
void NrbfReader::Tables::Clear() {
    objects.clear();
    metas.clear();
    memberTypes.clear();
    fieldMap.clear();
    classSlots.clear();
    arraySlots.clear();
    for (auto& t : temps) t.clear();
    stack.clear();
    streamToSchema.clear();
    arrayElems.clear();
    metaById.clear();
    libraries.clear();
    // Find picks its lookup by whether dense is empty, so entries left from an earlier read would
    // send it to the wrong table. BuildIndex likewise appends to sorted and needs it empty.
    dense.clear();
    sorted.clear();
    busy.clear();
}

// Adds up capacities, not sizes, since it is called after Clear. The two hash containers are not
// part of the sum.
size_t NrbfReader::Tables::Bytes() const {
    size_t n = objects.CapacityBytes() + metas.capacity() * sizeof(ClassMeta) +
               memberTypes.capacity() * sizeof(memberTypes[0]) + fieldMap.capacity() * sizeof(uint16_t) +
               classSlots.CapacityBytes() + arraySlots.CapacityBytes() + stack.capacity() * sizeof(Frame) +
               streamToSchema.capacity() * sizeof(uint32_t) + arrayElems.capacity() * sizeof(void*) +
               dense.capacity() * sizeof(uint32_t) + sorted.capacity() * sizeof(sorted[0]) + busy.capacity();
    for (const auto& t : temps) n += t.CapacityBytes();
    return n;
}

void NrbfReader::Fail(size_t offset, const std::string& message, const std::string& record) const {
    throw Error(offset, message, record);
}

void NrbfReader::FailIdZero(uint32_t offset) const {
    Fail(offset, "object id 0");
}

void NrbfReader::Truncated() const {
    Fail(bytes_.size(), "unexpected end of data");
}

// Reads a string whose length is stored seven bits per byte, lowest group first, with the high bit
// set while more bytes follow. The bytes 0xAC 0x02 give 0x2C + (2 << 7) = 300. RawString comes
// here for longer lengths, and also for a short one that runs past the data, so that the error is
// raised in one place.
std::string_view NrbfReader::LongString() {
    size_t at = pos_;
    uint32_t len = 0;
    for (int shift = 0;; shift += 7) {
        uint8_t b = U8();
        // The fifth byte may add only bits 28 to 30. A continuation bit there also makes it larger
        // than 0x07, so the loop ends after five bytes at the latest.
        if (shift == 28 && b > 0x07) Fail(at, "string length does not fit 31 bits");
        len |= uint32_t(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    if (len > kMaxStringBytes) Fail(at, "string of " + std::to_string(len) + " bytes is too long");
    // Comparing with the bytes left, instead of adding len to pos_, cannot overflow.
    if (bytes_.size() - pos_ < len)
        Fail(at, "string of " + std::to_string(len) + " bytes runs past the end of data");
    std::string_view s(reinterpret_cast<const char*>(bytes_.data()) + pos_, len);
    pos_ += len;
    return s;
}

void NrbfReader::FailUtf8(size_t at) const {
    Fail(at, "string is not valid UTF-8");
}

// Consumes the type byte of the next record, so callers continue at the record's first field.
// Library records may stand before any record, even between the members of a class, and are taken
// in here so that no caller has to handle them. A second header record is refused.
RecordType NrbfReader::NextRecord() {
    for (;;) {
        size_t at = pos_;
        uint8_t b = U8();
        if (b > uint8_t(RecordType::ArraySingleString) || b == uint8_t(RecordType::SerializedStreamHeader))
            Fail(at, "unknown record type " + std::to_string(b));
        auto rt = RecordType(b);
        if (rt != RecordType::BinaryLibrary) return rt;
        ReadLibrary();
    }
}

void NrbfReader::ReadHeader() {
    if (U8() != uint8_t(RecordType::SerializedStreamHeader))
        Fail(0, "not an MS-NRBF stream (no header record)");
    // The header is one type byte followed by four 32-bit values, so the root id stands at offset
    // 1 and the major version at offset 9. These are the offsets the error messages for them use.
    rootId_ = I32();
    I32();  // header id: unused by the binary format
    int32_t major = I32();
    int32_t minor = I32();
    if (major != 1 || minor != 0)
        Fail(9, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
}

void NrbfReader::ReadLibrary() {
    // NextRecord has already consumed the type byte, so the record began one byte back.
    size_t at = pos_ - 1;
    int32_t id = I32();
    String();  // any library name: classes are matched by name alone
    if (!t_.libraries.insert(id).second)
        Fail(at, "duplicate library id " + std::to_string(id), "BinaryLibrary");
}

// Reads a class definition (name, member names and, for the two record types that have them,
// member types and a library id), checks it against the schema and returns its index in metas. It
// is entered in metaById under the id of the object that defines it, which is the id later
// ClassWithId records refer to.
uint32_t NrbfReader::ReadMetadata(RecordType rt, int32_t id, uint32_t at) {
    const bool withTypes =
        rt == RecordType::ClassWithMembersAndTypes || rt == RecordType::SystemClassWithMembersAndTypes;
    const bool withLibrary = rt == RecordType::ClassWithMembersAndTypes || rt == RecordType::ClassWithMembers;
    // Names that match the schema's are valid text; only the others are checked before use.
    size_t nameAt = pos_;
    const std::string_view name = RawString();
    const TypeDesc* desc = schema_.FindClassExact(name);
    if (!desc) {
        CheckUtf8(name, nameAt);
        desc = schema_.FindClass(CanonicalTypeName(name));
    }
    // The string is built only when an error is raised, so a valid record does not pay for it.
    auto className = [&] { return std::string(name); };
    if (!desc) Fail(at, "class '" + className() + "' is not one this file may contain", className());
    int32_t count = I32();
    // Member indices are stored in 16 bits. With at most 0xFFFE members the highest index is
    // 0xFFFD, which can never be mistaken for kAbsent (0xFFFF).
    if (count < 0 || count > 0xFFFE) Fail(at, "bad member count " + std::to_string(count), className());
    // every member name takes at least one byte: a count the data cannot hold is refused before allocating
    Need(static_cast<size_t>(count));

    const std::vector<MemberDesc>& members = desc->members;
    ClassMeta meta;
    meta.desc = desc;
    meta.offset = at;
    meta.memberCount = static_cast<uint32_t>(count);
    meta.memberTypes = static_cast<uint32_t>(t_.memberTypes.size());
    meta.fieldMap = static_cast<uint32_t>(t_.fieldMap.size());
    // Entries start as kAbsent and are overwritten as names are found, so optional members the
    // stream leaves out keep that mark and Member returns nullptr for them.
    t_.fieldMap.resize(t_.fieldMap.size() + members.size(), kAbsent);
    uint16_t* fieldMap = t_.fieldMap.data() + meta.fieldMap;
    std::vector<uint32_t>& schemaOf = t_.streamToSchema;
    schemaOf.resize(static_cast<size_t>(count));

    for (int32_t j = 0; j < count; ++j) {
        size_t memberAt = pos_;
        std::string_view member = RawString();
        // Members usually stand in schema order, so position j is tried before the linear search.
        // If the stream lists schema members 0, 1, 2 in the order 2, 0, 1, the field map becomes
        // {1, 2, 0} and streamToSchema {2, 0, 1}.
        size_t k = static_cast<size_t>(j) < members.size() && members[j].name == member ? j : kNone;
        for (size_t i = 0; k == kNone && i < members.size(); ++i)
            if (members[i].name == member) k = i;
        if (k == kNone) {
            CheckUtf8(member, memberAt);
            throw Error(memberAt, "unexpected member", className(), std::string(member));
        }
        uint16_t& slot = fieldMap[k];
        // The slot doubles as the duplicate check: anything but kAbsent means an earlier member of
        // this record had the same name.
        if (slot != kAbsent) throw Error(memberAt, "duplicate member", className(), std::string(member));
        slot = static_cast<uint16_t>(j);
        schemaOf[size_t(j)] = static_cast<uint32_t>(k);
    }
    for (size_t k = 0; k < members.size(); ++k) {
        if (fieldMap[k] == kAbsent && !members[k].optional)
            throw Error(at, "missing member", className(), members[k].name);
    }

    // Records without type information keep this default. Object makes ReadSimpleMembers expect a
    // record for each value instead of bare primitive bits.
    t_.memberTypes.resize(t_.memberTypes.size() + size_t(count), {BinaryType::Object, PrimitiveType::None});
    auto* types = t_.memberTypes.data() + meta.memberTypes;
    if (withTypes) {
        // The stream holds the type bytes of all members first and then the extra information of
        // those that need it, so this takes two passes.
        for (int32_t j = 0; j < count; ++j) {
            size_t typeAt = pos_;
            uint8_t b = U8();
            if (b > uint8_t(BinaryType::PrimitiveArray))
                Fail(typeAt, "unknown member type " + std::to_string(b), className());
            types[j].first = BinaryType(b);
        }
        for (int32_t j = 0; j < count; ++j) {
            auto& [bt, prim] = types[j];
            const MemberDesc& m = members[schemaOf[size_t(j)]];
            size_t infoAt = pos_;
            std::string_view declared;
            bool sameName = false;  // declared as we and the reference name it, which Compatible accepts
            if (bt == BinaryType::Primitive || bt == BinaryType::PrimitiveArray) {
                uint8_t p = U8();
                if (!SupportedPrimitive(p))
                    throw Error(infoAt, "unsupported primitive type " + std::to_string(p), className(),
                                m.name);
                prim = PrimitiveType(p);
            } else if (bt == BinaryType::SystemClass || bt == BinaryType::Class) {
                declared = RawString();
                sameName = declared == m.type->name;
                if (!sameName) CheckUtf8(declared, infoAt);
                if (bt == BinaryType::Class) I32();  // library id of the member's class: matched by name
            }
            if (!sameName && !Compatible(bt, prim, declared, *m.type))
                throw Error(infoAt, "member type does not match", className(), m.name);
        }
    }
    if (withLibrary) {
        size_t libAt = pos_;
        int32_t lib = I32();
        // The library must have been declared earlier in the stream. Only the class's own library
        // is checked; the library ids of its members are skipped above.
        if (!t_.libraries.count(lib)) Fail(libAt, "unknown library id " + std::to_string(lib), className());
    }
    t_.metas.push_back(meta);
    auto index = static_cast<uint32_t>(t_.metas.size() - 1);
    t_.metaById[id] = index;
    lastMetaId_ = id;
    lastMeta_ = index;
    return index;
}

// The values that open no record of their own: strings, references and nulls. False for anything
// else (and at the end of data), which then takes the general path.
inline bool NrbfReader::ReadSimpleValue(Slot& s) {
    if (pos_ >= bytes_.size()) return false;
    const auto at = static_cast<uint32_t>(pos_);
    // The type byte is only looked at here. When the result is false the position has not moved,
    // so ReadValue can read the same value from its start.
    switch (RecordType(bytes_[pos_])) {
        case RecordType::BinaryObjectString:
            ++pos_;
            s = {SlotKind::Object, PrimitiveType::None, at, ReadString(at)};
            return true;
        case RecordType::MemberReference: {
            // A cut-off reference is left to ReadValue, whose I32 then reports the truncation.
            if (bytes_.size() - pos_ < 5) return false;
            uint32_t id;
            std::memcpy(&id, bytes_.data() + pos_ + 1, 4);
            pos_ += 5;
            s = {SlotKind::Reference, PrimitiveType::None, at, id};
            return true;
        }
        case RecordType::ObjectNull:
            ++pos_;
            s = {SlotKind::Null, PrimitiveType::None, at, 0};
            return true;
        default:
            return false;
    }
}

// Adds a class record to the object table and reads its members as far as it can. The object gets
// its index before its members are complete, so a parent can store that index in its slot at once
// while StepFrame reads the rest later.
uint32_t NrbfReader::ReadClass(RecordType rt, uint32_t at) {
    ParsedObject o;
    o.kind = ObjectKind::Class;
    o.offset = at;
    o.id = I32();
    if (rt == RecordType::ClassWithId) {
        int32_t metaId = I32();
        // lastMetaId_ starts at 0, so a record asking for metadata 0 before any class is defined
        // would match it; the empty check sends that case to the lookup, which fails properly.
        if (metaId != lastMetaId_ || t_.metas.empty()) {  // rows of one table share their metadata
            auto it = t_.metaById.find(metaId);
            if (it == t_.metaById.end())
                Fail(at, "class metadata " + std::to_string(metaId) + " not defined before use",
                     "ClassWithId");
            lastMetaId_ = metaId;
            lastMeta_ = it->second;
        }
        o.meta = lastMeta_;
    } else {
        o.meta = ReadMetadata(rt, o.id, at);
    }
    const ClassMeta& meta = t_.metas[o.meta];
    Need(meta.memberCount);  // each member value takes at least one byte
    o.count = meta.memberCount;
    // Slots for all members are reserved as one block, so nested records put theirs behind it and
    // member j is always at begin + j. The block still holds old contents until each member is
    // written.
    o.begin = static_cast<uint32_t>(t_.classSlots.Extend(meta.memberCount));
    uint32_t index = AddObject(o);
    // Members that open no record are read at once; a frame is left only for a nested record.
    uint32_t next = ReadSimpleMembers(index, 0);
    if (next < o.count) {
        // The limit counts only records still open. An object whose members were all read at once
        // takes no frame and does not add to the depth.
        if (t_.stack.size() >= kMaxNesting) Fail(at, "objects nested too deeply", meta.desc->name);
        t_.stack.push_back({index, next, o.count, 0, false});
    }
    return index;
}

inline uint64_t NrbfReader::ReadPrimitiveBits(PrimitiveType prim) {
    // sizes and masks by type code: Boolean 1, Int32 8, Int64 9, Single 11 (the metadata admits no other)
    static constexpr uint8_t kSize[16] = {0, 1, 0, 0, 0, 0, 0, 0, 4, 8, 0, 4, 0, 0, 0, 0};
    // Type code 8 gives 4 bytes, so the word is masked with 0xFFFFFFFF. The result is
    // zero-extended: an Int32 of -1 is stored as 0x00000000FFFFFFFF, and a user must cut it back
    // to its type.
    const size_t size = kSize[uint8_t(prim) & 15];
    uint64_t v = 0;
    // Reading eight bytes for a smaller value is allowed only while eight remain; values near the
    // end of the data take the exact copy below.
    if (bytes_.size() - pos_ >= 8) {  // one word read, then cut to the value's size
        std::memcpy(&v, bytes_.data() + pos_, 8);
        if (size < 8) v &= (uint64_t(1) << (8 * size)) - 1;
    } else {
        Need(size);
        std::memcpy(&v, bytes_.data() + pos_, size);
    }
    pos_ += size;
    return v;
}

uint32_t NrbfReader::ReadSimpleMembers(uint32_t object, uint32_t next) {
    // Simple values add string objects but no slots or metadata, so these pointers stay valid.
    const ParsedObject& o = t_.objects[object];
    // Copied because reading a string can grow the object table and leave o dangling. After these
    // lines o is not used again.
    const uint32_t total = o.count;
    const auto* types = t_.memberTypes.data() + t_.metas[o.meta].memberTypes;
    Slot* slots = t_.classSlots.data() + o.begin;
    for (; next < total; ++next) {
        auto [bt, prim] = types[next];
        Slot& s = slots[next];
        if (bt == BinaryType::Primitive) {
            // Each field is set, since a slot from Extend may still hold a value from an earlier
            // read.
            s.kind = SlotKind::Primitive;
            s.prim = prim;
            s.offset = static_cast<uint32_t>(pos_);
            s.value = ReadPrimitiveBits(prim);
        } else if (!ReadSimpleValue(s)) {
            break;
        }
    }
    return next;
}

uint32_t NrbfReader::ReadString(uint32_t at) {
    const int32_t id = I32();
    const std::string_view s = String();
    ParsedObject& o = NewObject(id, at);
    // The entry may hold an object from an earlier read, so it is reset before the fields a string
    // uses are filled in.
    o = ParsedObject{};
    o.kind = ObjectKind::String;
    o.id = id;
    o.offset = at;
    // Text is not copied: the object keeps a byte offset and a length, so the input buffer must
    // outlive any view taken from StringValue.
    o.begin = static_cast<uint32_t>(s.data() - reinterpret_cast<const char*>(bytes_.data()));
    o.count = static_cast<uint32_t>(s.size());
    return static_cast<uint32_t>(t_.objects.size() - 1);
}

// Handles both array records. Primitive elements are left in the input and only their byte range
// is kept, so the array is finished here. A class array gets a frame, and StepFrame reads its
// elements.
uint32_t NrbfReader::ReadArray(RecordType rt, uint32_t at) {
    ParsedObject o;
    o.offset = at;
    o.id = I32();
    BinaryType elemType = BinaryType::Primitive;
    uint8_t prim = 0;
    std::string_view elemName;
    const TypeDesc* elem = nullptr;
    int32_t length;
    if (rt == RecordType::ArraySinglePrimitive) {
        length = I32();
        prim = U8();
    } else {
        uint8_t shape = U8();
        int32_t rank = I32();
        // Shape and rank are checked before the length is read, because with one dimension exactly
        // one length follows.
        if (shape != 0 || rank != 1) Fail(at, "only single-dimension arrays are accepted", "BinaryArray");
        length = I32();
        uint8_t bt = U8();
        if (bt == uint8_t(BinaryType::Primitive)) {
            prim = U8();
        } else if (bt == uint8_t(BinaryType::Class) || bt == uint8_t(BinaryType::SystemClass)) {
            elemType = BinaryType(bt);
            size_t nameAt = pos_;
            elemName = RawString();
            elem = schema_.FindClassExact(elemName);
            if (!elem) CheckUtf8(elemName, nameAt);
            if (bt == uint8_t(BinaryType::Class)) I32();
        } else {
            Fail(at, "array element type " + std::to_string(bt) + " is not accepted", "BinaryArray");
        }
    }
    if (length < 0) Fail(at, "negative array length", RecordName(rt));
    o.length = static_cast<uint32_t>(length);
    if (elemType == BinaryType::Primitive) {
        if (!SupportedPrimitive(prim))
            Fail(at, "unsupported primitive type " + std::to_string(prim), RecordName(rt));
        o.kind = ObjectKind::PrimitiveArray;
        o.prim = PrimitiveType(prim);
        size_t bytes = size_t(o.length) * size_t(PrimitiveSize(o.prim));
        // The full byte count is checked before skipping, so 100 Int32 values need 400 bytes left.
        // Afterwards begin and count always describe a range inside the data.
        Need(bytes);
        o.begin = static_cast<uint32_t>(pos_);
        o.count = o.length;
        pos_ += bytes;
        return AddObject(o);
    }
    o.kind = ObjectKind::ClassArray;
    if (!elem) elem = schema_.FindClass(CanonicalTypeName(elemName));
    if (!elem)
        Fail(at, "array of class '" + std::string(elemName) + "' is not one this file may contain",
             "BinaryArray");
    o.meta = static_cast<uint32_t>(t_.arrayElems.size());
    t_.arrayElems.push_back(elem);
    uint32_t index = AddObject(o);
    // An empty array needs no frame and no buffer; its begin and count stay 0.
    if (o.length > 0) {
        if (t_.stack.size() >= kMaxNesting) Fail(at, "objects nested too deeply", "BinaryArray");
        // Open class arrays are numbered by depth, and each has the buffer of its number. An array
        // inside an element of another uses buffer 1 while the outer one holds buffer 0, and
        // finishes first. Storage is not sized from the declared length, which the stream could
        // set to anything.
        uint32_t t = arrayDepth_++;
        if (t_.temps.size() <= t) t_.temps.emplace_back();
        t_.temps[t].clear();
        t_.stack.push_back({index, 0, o.length, t, true});
    }
    return index;
}

// The general path for one value, taken when ReadSimpleValue declined it. Nulls, references and
// strings therefore get here only behind a library record, or when a reference is cut short.
void NrbfReader::ReadValue(Slot& slot, bool inArray, std::string_view context) {
    uint32_t at = static_cast<uint32_t>(pos_);
    RecordType rt = NextRecord();
    Slot s;
    s.offset = at;
    switch (rt) {
        case RecordType::ObjectNull:
            s.kind = SlotKind::Null;
            break;
        case RecordType::ObjectNullMultiple256:
        case RecordType::ObjectNullMultiple: {
            if (!inArray) Fail(at, "null run outside an array", std::string(context));
            uint32_t n = rt == RecordType::ObjectNullMultiple256 ? U8() : static_cast<uint32_t>(I32());
            // A negative count turns into a large unsigned one, -1 into 4294967295, so the upper
            // limit catches it. Zero is refused because such an element would fill no place in the
            // array.
            if (n == 0 || n > uint32_t(std::numeric_limits<int32_t>::max()))
                Fail(at, "bad null run count", std::string(context));
            s.kind = SlotKind::NullRun;
            s.value = n;
            break;
        }
        case RecordType::MemberReference:
            s.kind = SlotKind::Reference;
            s.value = static_cast<uint32_t>(I32());
            break;
        case RecordType::MemberPrimitiveTyped: {
            uint8_t p = U8();
            if (!SupportedPrimitive(p))
                Fail(at, "unsupported primitive type " + std::to_string(p), std::string(context));
            s.kind = SlotKind::Primitive;
            s.prim = PrimitiveType(p);
            int size = PrimitiveSize(s.prim);
            Need(size_t(size));
            // s.value starts at 0, so a value shorter than eight bytes is zero-extended just as in
            // ReadPrimitiveBits.
            std::memcpy(&s.value, bytes_.data() + pos_, size_t(size));
            pos_ += size_t(size);
            break;
        }
        case RecordType::BinaryObjectString:
            s.kind = SlotKind::Object;
            s.value = ReadString(at);
            break;
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes: {
            s.kind = SlotKind::Object;
            s.value = ReadClass(rt, at);
            break;
        }
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive: {
            // An array element may still name another array by reference; that becomes a Reference
            // slot and is not resolved here.
            if (inArray) Fail(at, "array nested inline in an array", std::string(context));
            s.kind = SlotKind::Object;
            s.value = ReadArray(rt, at);
            break;
        }
        default:
            Fail(at, std::string(RecordName(rt)) + " record where a value was expected",
                 std::string(context));
    }
    slot = s;
}

// Moves the elements into arraySlots as one unbroken run. Here count is the number of slots while
// length stays the declared number of elements: ten elements stored as three objects and a null
// run of 7 give count 4 and length 10.
void NrbfReader::FinishArray(const Frame& f) {
    ParsedObject& o = t_.objects[f.object];
    Table<Slot>& t = t_.temps[f.temp];
    o.begin = static_cast<uint32_t>(t_.arraySlots.size());
    o.count = static_cast<uint32_t>(t.size());
    t_.arraySlots.Append(t.data(), t.size());
    t.clear();
    --arrayDepth_;
}

std::string_view NrbfReader::ClassName(uint32_t object) const {
    const ParsedObject& o = t_.objects[object];
    if (o.kind == ObjectKind::Class) return t_.metas[o.meta].desc->name;
    if (o.kind == ObjectKind::ClassArray) return ElemOf(o)->name;
    return "array";
}

// Advances the top frame until it is finished or a nested record goes on top. The frame is copied
// because pushing another can move the stack's storage, so progress is written back through self.
void NrbfReader::StepFrame() {
    const Frame f = t_.stack.back();
    const size_t self = t_.stack.size() - 1;  // a nested record read below pushes its frame above this one
    uint32_t next = f.next;
    if (f.array) {
        // Element slots go to a buffer of this array's own, so a nested record's arrays cannot
        // interleave with them; the buffer is moved into place when the array ends.
        Slot s;
        while (next < f.total) {
            if (ReadSimpleValue(s)) {
                t_.temps[f.temp].push_back(s);
                ++next;
                continue;
            }
            ReadValue(s, true, ClassName(f.object));
            uint32_t add = s.kind == SlotKind::NullRun ? static_cast<uint32_t>(s.value) : 1;
            // next never exceeds total, so the subtraction cannot wrap. With length 10 and 8
            // elements read, a null run of 3 fails because 3 > 2.
            if (add > f.total - next)
                Fail(s.offset, "more elements than the array's length", std::string(ClassName(f.object)));
            next += add;
            t_.temps[f.temp].push_back(s);
            if (t_.stack.size() != self + 1) {  // a nested record is now on top
                // If that was the last element, next now equals the total; when this frame is on
                // top again the loop is skipped and the array is finished.
                t_.stack[self].next = next;
                return;
            }
        }
        t_.stack.pop_back();
        FinishArray(f);
        return;
    }
    // Members are read in one go until one opens a nested record, which then takes over the stack.
    // Nested reads grow the tables, so only indices are kept across them.
    for (;;) {
        next = ReadSimpleMembers(f.object, next);
        if (next == f.total) break;
        Slot s;
        ReadValue(s, false, t_.metas[t_.objects[f.object].meta].desc->name);
        t_.classSlots[t_.objects[f.object].begin + next] = s;
        ++next;
        if (t_.stack.size() != self + 1) {  // a nested record is now on top
            t_.stack[self].next = next;
            return;
        }
    }
    t_.stack.pop_back();
}

// Runs once per reader. Top-level records are taken only while the stack is empty, so an end
// record inside an unfinished object arrives in ReadValue and is refused there.
void NrbfReader::Parse() {
    t_.stack.reserve(32);
    ReadHeader();
    for (;;) {
        if (!t_.stack.empty()) {
            StepFrame();
            continue;
        }
        uint32_t at = static_cast<uint32_t>(pos_);
        RecordType rt = NextRecord();
        switch (rt) {
            case RecordType::MessageEnd:
                // bytes after the end record are ignored, as the save file may be longer than its record
                BuildIndex();
                return;
            case RecordType::BinaryObjectString:
                ReadString(at);
                break;
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembers:
            case RecordType::ClassWithMembers:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                ReadClass(rt, at);
                break;
            case RecordType::BinaryArray:
            case RecordType::ArraySinglePrimitive:
                ReadArray(rt, at);
                break;
            // Nulls, references and boxed primitives are only accepted inside an object or array.
            // ArraySingleObject and ArraySingleString have names for the message but are not read
            // anywhere.
            default:
                Fail(at, std::string(RecordName(rt)) + " record is not accepted here");
        }
    }
}

// Builds the id lookup for Find, refuses duplicate ids and finds the root. Duplicates are looked
// for here in one pass instead of at each record.
void NrbfReader::BuildIndex() {
    const auto& objects = t_.objects;
    if (objects.empty()) Fail(pos_, "stream holds no objects");
    const int32_t lo = minId_, hi = maxId_;  // kept by AddObject
    // Computed in 64 bits, as ids from the lowest to the highest int32_t span 2^32 values.
    int64_t span = int64_t(hi) - int64_t(lo) + 1;
    // Keeps the dense table in proportion to the number of objects, however far apart the ids are.
    // With 1000 objects the limit is 5024: ids 1 to 5000 use the dense table, ids 1 to 6000 the
    // sorted pairs.
    if (span <= int64_t(objects.size()) * 4 + 1024) {
        t_.dense.assign(static_cast<size_t>(span), kNoObject);
        for (uint32_t i = 0; i < objects.size(); ++i) {
            uint32_t& e = t_.dense[static_cast<size_t>(int64_t(objects[i].id) - lo)];
            if (e != kNoObject)
                Fail(objects[i].offset, "duplicate object id " + std::to_string(objects[i].id),
                     std::string(ClassName(i)));
            e = i;
        }
    } else {
        auto& sorted = t_.sorted;
        sorted.reserve(objects.size());
        for (uint32_t i = 0; i < objects.size(); ++i) sorted.emplace_back(objects[i].id, i);
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 1; i < sorted.size(); ++i) {
            if (sorted[i].first == sorted[i - 1].first) {
                // Objects are numbered in stream order, so the higher index is the record that
                // repeated the id; the dense branch reports the same one.
                uint32_t later = std::max(sorted[i].second, sorted[i - 1].second);
                Fail(objects[later].offset, "duplicate object id " + std::to_string(sorted[i].first),
                     std::string(ClassName(later)));
            }
        }
    }
    const ParsedObject* root = Find(rootId_);
    if (!root) Fail(1, "root object " + std::to_string(rootId_) + " is missing");
    // Descriptors are compared by address, so the schema must return the same TypeDesc from its
    // lookup as from Root().
    if (root->kind != ObjectKind::Class || t_.metas[root->meta].desc != schema_.Root())
        Fail(root->offset, "root object is not a '" + schema_.Root()->name + "'");
    rootIndex_ = IndexOf(*root);
}

// Pairs are ordered by id and then by index, so searching for index 0 lands on the pair with this
// id if there is one. Otherwise it lands on the next higher id or the end, and the result is
// nullptr.
const ParsedObject* NrbfReader::FindSorted(int32_t id) const {
    auto it = std::lower_bound(t_.sorted.begin(), t_.sorted.end(), std::make_pair(id, uint32_t(0)));
    if (it == t_.sorted.end() || it->first != id) return nullptr;
    return &t_.objects[it->second];
}

}  // namespace nrbf
