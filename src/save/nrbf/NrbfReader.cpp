#include "NrbfReader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include "Utf8.h"

static_assert(std::endian::native == std::endian::little,
              "the stream is little-endian; so is every target we ship");

namespace nrbf {
namespace {

constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();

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

NrbfReader::NrbfReader(std::span<const uint8_t> bytes, const Schema& schema)
    : bytes_(bytes), schema_(schema) {}

void NrbfReader::Fail(size_t offset, const std::string& message, const std::string& record) const {
    throw Error(offset, message, record);
}

void NrbfReader::Truncated() const {
    Fail(bytes_.size(), "unexpected end of data");
}

std::string_view NrbfReader::String() {
    size_t at = pos_;
    uint32_t len = 0;
    if (pos_ < bytes_.size() && bytes_[pos_] < 0x80) {
        len = bytes_[pos_++];  // the usual one-byte length
    } else {
        for (int shift = 0;; shift += 7) {
            uint8_t b = U8();
            if (shift == 28 && b > 0x07) Fail(at, "string length does not fit 31 bits");
            len |= uint32_t(b & 0x7F) << shift;
            if (!(b & 0x80)) break;
        }
    }
    if (len > kMaxStringBytes) Fail(at, "string of " + std::to_string(len) + " bytes is too long");
    if (bytes_.size() - pos_ < len)
        Fail(at, "string of " + std::to_string(len) + " bytes runs past the end of data");
    std::string_view s(reinterpret_cast<const char*>(bytes_.data()) + pos_, len);
    if (!Utf8::IsValid({reinterpret_cast<const char*>(bytes_.data() + pos_), len}))
        Fail(at, "string is not valid UTF-8");
    pos_ += len;
    return s;
}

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
    rootId_ = I32();
    I32();  // header id: unused by the binary format
    int32_t major = I32();
    int32_t minor = I32();
    if (major != 1 || minor != 0)
        Fail(9, "unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
}

void NrbfReader::ReadLibrary() {
    size_t at = pos_ - 1;
    int32_t id = I32();
    String();  // any library name: classes are matched by name alone
    if (!libraries_.insert(id).second)
        Fail(at, "duplicate library id " + std::to_string(id), "BinaryLibrary");
}

uint32_t NrbfReader::AddObject(const ParsedObject& o) {
    if (o.id == 0) Fail(o.offset, "object id 0");
    objects_.push_back(o);
    return static_cast<uint32_t>(objects_.size() - 1);
}

uint32_t NrbfReader::ReadMetadata(RecordType rt, int32_t id, uint32_t at) {
    const bool withTypes =
        rt == RecordType::ClassWithMembersAndTypes || rt == RecordType::SystemClassWithMembersAndTypes;
    const bool withLibrary = rt == RecordType::ClassWithMembersAndTypes || rt == RecordType::ClassWithMembers;
    std::string_view name = String();
    std::string className(name);
    const TypeDesc* desc = schema_.FindClassExact(name);
    if (!desc) desc = schema_.FindClass(CanonicalTypeName(name));
    if (!desc) Fail(at, "class '" + className + "' is not one this file may contain", className);
    int32_t count = I32();
    if (count < 0 || count > 0xFFFE) Fail(at, "bad member count " + std::to_string(count), className);
    // every member name takes at least one byte: a count the data cannot hold is refused before allocating
    Need(static_cast<size_t>(count));

    ClassMeta meta;
    meta.desc = desc;
    meta.offset = at;
    meta.memberCount = static_cast<uint32_t>(count);
    meta.memberTypes = static_cast<uint32_t>(memberTypes_.size());
    meta.fieldMap = static_cast<uint32_t>(fieldMap_.size());
    fieldMap_.resize(fieldMap_.size() + desc->members.size(), kAbsent);

    std::vector<std::string_view> names(static_cast<size_t>(count));
    for (int32_t j = 0; j < count; ++j) {
        size_t memberAt = pos_;
        names[j] = String();
        size_t k =
            static_cast<size_t>(j) < desc->members.size() && desc->members[j].name == names[j] ? j : kNone;
        for (size_t i = 0; k == kNone && i < desc->members.size(); ++i)
            if (desc->members[i].name == names[j]) k = i;
        if (k == kNone) throw Error(memberAt, "unexpected member", className, std::string(names[j]));
        uint16_t& slot = fieldMap_[meta.fieldMap + k];
        if (slot != kAbsent) throw Error(memberAt, "duplicate member", className, std::string(names[j]));
        slot = static_cast<uint16_t>(j);
    }
    for (size_t k = 0; k < desc->members.size(); ++k) {
        if (fieldMap_[meta.fieldMap + k] == kAbsent && !desc->members[k].optional)
            throw Error(at, "missing member", className, desc->members[k].name);
    }

    std::vector<std::pair<BinaryType, PrimitiveType>> types(static_cast<size_t>(count),
                                                            {BinaryType::Object, PrimitiveType::None});
    if (withTypes) {
        for (auto& t : types) {
            size_t typeAt = pos_;
            uint8_t b = U8();
            if (b > uint8_t(BinaryType::PrimitiveArray))
                Fail(typeAt, "unknown member type " + std::to_string(b), className);
            t.first = BinaryType(b);
        }
        for (int32_t j = 0; j < count; ++j) {
            auto& [bt, prim] = types[j];
            size_t infoAt = pos_;
            std::string_view declared;
            if (bt == BinaryType::Primitive || bt == BinaryType::PrimitiveArray) {
                uint8_t p = U8();
                if (!SupportedPrimitive(p))
                    throw Error(infoAt, "unsupported primitive type " + std::to_string(p), className,
                                std::string(names[j]));
                prim = PrimitiveType(p);
            } else if (bt == BinaryType::SystemClass) {
                declared = String();
            } else if (bt == BinaryType::Class) {
                declared = String();
                I32();  // library id of the member's class: classes are matched by name
            }
            size_t k = 0;
            while (fieldMap_[meta.fieldMap + k] != j) ++k;
            if (!Compatible(bt, prim, declared, *desc->members[k].type))
                throw Error(infoAt, "member type does not match", className, std::string(names[j]));
        }
    }
    memberTypes_.insert(memberTypes_.end(), types.begin(), types.end());
    if (withLibrary) {
        size_t libAt = pos_;
        int32_t lib = I32();
        if (!libraries_.count(lib)) Fail(libAt, "unknown library id " + std::to_string(lib), className);
    }
    metas_.push_back(meta);
    auto index = static_cast<uint32_t>(metas_.size() - 1);
    metaById_[id] = index;
    return index;
}

uint32_t NrbfReader::ReadClass(RecordType rt, uint32_t at) {
    ParsedObject o;
    o.kind = ObjectKind::Class;
    o.offset = at;
    o.id = I32();
    if (rt == RecordType::ClassWithId) {
        int32_t metaId = I32();
        auto it = metaById_.find(metaId);
        if (it == metaById_.end())
            Fail(at, "class metadata " + std::to_string(metaId) + " not defined before use", "ClassWithId");
        o.meta = it->second;
    } else {
        o.meta = ReadMetadata(rt, o.id, at);
    }
    const ClassMeta& meta = metas_[o.meta];
    Need(meta.memberCount);  // each member value takes at least one byte
    o.begin = static_cast<uint32_t>(classSlots_.size());
    o.count = meta.memberCount;
    classSlots_.resize(classSlots_.size() + meta.memberCount);
    uint32_t index = AddObject(o);
    if (o.count > 0) {
        if (stack_.size() >= kMaxNesting) Fail(at, "objects nested too deeply", meta.desc->name);
        stack_.push_back({index, 0, o.count, 0, false});
    }
    return index;
}

uint32_t NrbfReader::ReadString(uint32_t at) {
    ParsedObject o;
    o.kind = ObjectKind::String;
    o.offset = at;
    o.id = I32();
    std::string_view s = String();
    o.begin = static_cast<uint32_t>(s.data() - reinterpret_cast<const char*>(bytes_.data()));
    o.count = static_cast<uint32_t>(s.size());
    return AddObject(o);
}

uint32_t NrbfReader::ReadArray(RecordType rt, uint32_t at) {
    ParsedObject o;
    o.offset = at;
    o.id = I32();
    BinaryType elemType = BinaryType::Primitive;
    uint8_t prim = 0;
    std::string_view elemName;
    int32_t length;
    if (rt == RecordType::ArraySinglePrimitive) {
        length = I32();
        prim = U8();
    } else {
        uint8_t shape = U8();
        int32_t rank = I32();
        if (shape != 0 || rank != 1) Fail(at, "only single-dimension arrays are accepted", "BinaryArray");
        length = I32();
        uint8_t bt = U8();
        if (bt == uint8_t(BinaryType::Primitive)) {
            prim = U8();
        } else if (bt == uint8_t(BinaryType::Class) || bt == uint8_t(BinaryType::SystemClass)) {
            elemType = BinaryType(bt);
            elemName = String();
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
        Need(bytes);
        o.begin = static_cast<uint32_t>(pos_);
        o.count = o.length;
        pos_ += bytes;
        return AddObject(o);
    }
    std::string name(elemName);
    o.kind = ObjectKind::ClassArray;
    o.elem = schema_.FindClassExact(elemName);
    if (!o.elem) o.elem = schema_.FindClass(CanonicalTypeName(elemName));
    if (!o.elem) Fail(at, "array of class '" + name + "' is not one this file may contain", "BinaryArray");
    uint32_t index = AddObject(o);
    if (o.length > 0) {
        if (stack_.size() >= kMaxNesting) Fail(at, "objects nested too deeply", "BinaryArray");
        uint32_t t = arrayDepth_++;
        if (temps_.size() <= t) temps_.emplace_back();
        temps_[t].clear();
        stack_.push_back({index, 0, o.length, t, true});
    }
    return index;
}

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

void NrbfReader::FinishArray(const Frame& f) {
    ParsedObject& o = objects_[f.object];
    std::vector<Slot>& t = temps_[f.temp];
    o.begin = static_cast<uint32_t>(arraySlots_.size());
    o.count = static_cast<uint32_t>(t.size());
    arraySlots_.insert(arraySlots_.end(), t.begin(), t.end());
    t.clear();
    --arrayDepth_;
}

std::string_view NrbfReader::ClassName(uint32_t object) const {
    const ParsedObject& o = objects_[object];
    if (o.kind == ObjectKind::Class) return metas_[o.meta].desc->name;
    if (o.kind == ObjectKind::ClassArray) return o.elem->name;
    return "array";
}

void NrbfReader::StepFrame() {
    Frame f = stack_.back();
    if (f.next == f.total) {
        stack_.pop_back();
        if (f.array) FinishArray(f);
        return;
    }
    if (f.array) {
        // Element slots go to a buffer of this array's own, so a nested record's arrays cannot
        // interleave with them; the buffer is moved into place when the array ends.
        size_t self = stack_.size() - 1;  // ReadValue may push a child frame above this one
        Slot s;
        ReadValue(s, true, ClassName(f.object));
        uint32_t add = s.kind == SlotKind::NullRun ? static_cast<uint32_t>(s.value) : 1;
        if (add > f.total - f.next)
            Fail(s.offset, "more elements than the array's length", std::string(ClassName(f.object)));
        stack_[self].next += add;
        temps_[f.temp].push_back(s);
        return;
    }
    // Members are read in one go until one opens a nested record, which then takes over the stack.
    // Nested reads grow the tables, so only indices and stable names are kept across them.
    const size_t self = stack_.size() - 1;
    const uint32_t begin = objects_[f.object].begin;
    const ClassMeta& meta = metas_[objects_[f.object].meta];
    const uint32_t typesBegin = meta.memberTypes;
    const std::string_view className = meta.desc->name;
    const auto* types = memberTypes_.data() + typesBegin;
    for (uint32_t next = f.next; next < f.total; ++next) {
        auto [bt, prim] = types[next];
        Slot s;
        if (bt == BinaryType::Primitive) {
            s.kind = SlotKind::Primitive;
            s.prim = prim;
            s.offset = static_cast<uint32_t>(pos_);
            size_t size = size_t(PrimitiveSize(prim));
            Need(size);
            std::memcpy(&s.value, bytes_.data() + pos_, size);
            pos_ += size;
            classSlots_[begin + next] = s;
            continue;
        }
        stack_[self].next = next + 1;
        ReadValue(s, false, className);
        classSlots_[begin + next] = s;
        if (stack_.size() != self + 1) return;  // a nested record is now on top
        types = memberTypes_.data() + typesBegin;
    }
    stack_[self].next = f.total;
}

void NrbfReader::Parse() {
    // rough sizes from typical files, to spare most regrowth
    objects_.reserve(bytes_.size() / 12 + 8);
    stack_.reserve(32);
    classSlots_.reserve(bytes_.size() / 5 + 8);
    arraySlots_.reserve(bytes_.size() / 16 + 8);
    ReadHeader();
    for (;;) {
        if (!stack_.empty()) {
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
            default:
                Fail(at, std::string(RecordName(rt)) + " record is not accepted here");
        }
    }
}

void NrbfReader::BuildIndex() {
    if (objects_.empty()) Fail(pos_, "stream holds no objects");
    int32_t lo = objects_[0].id, hi = objects_[0].id;
    for (const auto& o : objects_) {
        lo = std::min(lo, o.id);
        hi = std::max(hi, o.id);
    }
    int64_t span = int64_t(hi) - int64_t(lo) + 1;
    if (span <= int64_t(objects_.size()) * 4 + 1024) {
        minId_ = lo;
        dense_.assign(static_cast<size_t>(span), kNone);
        for (uint32_t i = 0; i < objects_.size(); ++i) {
            uint32_t& e = dense_[static_cast<size_t>(int64_t(objects_[i].id) - lo)];
            if (e != kNone)
                Fail(objects_[i].offset, "duplicate object id " + std::to_string(objects_[i].id),
                     std::string(ClassName(i)));
            e = i;
        }
    } else {
        sorted_.reserve(objects_.size());
        for (uint32_t i = 0; i < objects_.size(); ++i) sorted_.emplace_back(objects_[i].id, i);
        std::sort(sorted_.begin(), sorted_.end());
        for (size_t i = 1; i < sorted_.size(); ++i) {
            if (sorted_[i].first == sorted_[i - 1].first) {
                uint32_t later = std::max(sorted_[i].second, sorted_[i - 1].second);
                Fail(objects_[later].offset, "duplicate object id " + std::to_string(sorted_[i].first),
                     std::string(ClassName(later)));
            }
        }
    }
    const ParsedObject* root = Find(rootId_);
    if (!root) Fail(1, "root object " + std::to_string(rootId_) + " is missing");
    if (root->kind != ObjectKind::Class || metas_[root->meta].desc != schema_.Root())
        Fail(root->offset, "root object is not a '" + schema_.Root()->name + "'");
    rootIndex_ = IndexOf(*root);
}

const ParsedObject* NrbfReader::Find(int32_t id) const {
    if (!dense_.empty()) {
        int64_t i = int64_t(id) - minId_;
        if (i < 0 || i >= int64_t(dense_.size()) || dense_[size_t(i)] == kNone) return nullptr;
        return &objects_[dense_[size_t(i)]];
    }
    auto it = std::lower_bound(sorted_.begin(), sorted_.end(), std::make_pair(id, uint32_t(0)));
    if (it == sorted_.end() || it->first != id) return nullptr;
    return &objects_[it->second];
}

}  // namespace nrbf
