/*
 * Walks a serialized object stream once, front to back, with a queue of expected records in place
 * of a map from ids to objects. Run checks the header, queues the root and then hands each record
 * to the function queued for its id; those functions can queue further objects through Later, so
 * records have to arrive in the order they were first referenced. Class metadata, comparers and
 * libraries already met are kept in tables, because later records refer back to them by id. Any
 * mismatch throws GiveUp, which may leave the output partly filled.
 */
#include "save/nrbf/NrbfDirect.h"

#include <algorithm>

namespace nrbf::detail {

// The output budget is 64 times the input plus 1 MiB: 1000 bytes of input allow 64000 + 1048576 =
// 1112576.
DirectReader::DirectReader(std::span<const uint8_t> bytes)
    : p_(bytes.data()), end_(bytes.data() + bytes.size()), budget_(64 * uint64_t(bytes.size()) + (1u << 20)) {
    // The thread's spare tables come back with the last read's entries in them, so they are
    // emptied before use.
    std::swap(t_, Spare());
    t_.queue.clear();
    t_.metas.clear();
    t_.comparers.clear();
    t_.libraries.clear();
}

DirectReader::~DirectReader() {
    // the tables are kept for the next read, unless a file far beyond the game's own grew them
    if (t_.queue.CapacityBytes() <= (size_t(16) << 20)) std::swap(t_, Spare());
}

DirectReader::Tables& DirectReader::Spare() {
    thread_local Tables spare;
    return spare;
}

void DirectReader::Fail() {
    throw GiveUp{};
}

std::string_view DirectReader::LongRaw() {
    uint32_t len = 0;
    for (int shift = 0;; shift += 7) {
        uint8_t b = U8();
        // The fifth byte may add only bits 28 to 30, which keeps the length within 31 bits; a
        // continuation bit here also exceeds 0x07, so the loop ends. For example, AC 02 gives 44 +
        // (2 << 7) = 300.
        if (shift == 28 && b > 0x07) Fail();
        len |= uint32_t(b & 0x7F) << shift;
        if (!(b & 0x80)) break;
    }
    if (len > NrbfReader::kMaxStringBytes) Fail();
    return {reinterpret_cast<const char*>(Take(len)), len};
}

bool DirectReader::StringMemberSlow(std::string_view& s) {
    const uint8_t rt = U8();
    // A null record carries no id, so lastId_ stays as it was.
    if (rt == uint8_t(RecordType::ObjectNull)) return false;
    if (rt != uint8_t(RecordType::BinaryObjectString)) Fail();
    NewId(I32());
    s = Text();
    return true;
}

void DirectReader::Library() {
    int32_t id = I32();
    Text();  // any library name, as the checked reader takes it
    if (std::find(t_.libraries.begin(), t_.libraries.end(), id) != t_.libraries.end()) Fail();
    t_.libraries.push_back(id);
}

void DirectReader::ComparerRef(int32_t id, const TypeDesc& comparer) {
    // An id above lastId_ is a first reference, so its record is still to come; a lower one must
    // name a comparer already noted with the same description.
    if (id > lastId_) {
        Later(id, const_cast<TypeDesc*>(&comparer),
              [](DirectReader& r, uint8_t rt, int32_t cid, void* c, int32_t) {
                  r.OpenClass(rt, cid, *static_cast<const TypeDesc*>(c));
              });
        t_.comparers.emplace_back(id, &comparer);
        return;
    }
    for (const auto& [known, desc] : t_.comparers)
        if (known == id && desc == &comparer) return;
    Fail();
}

uint32_t DirectReader::OpenClassSlow(uint8_t rt, int32_t id, const TypeDesc& d) {
    if (rt == uint8_t(RecordType::ClassWithId)) {
        int32_t metaId = I32();
        // The bounds check also covers a table that is still empty.
        if (lastMeta_ >= t_.metas.size() || t_.metas[lastMeta_].id != metaId) {
            auto it =
                std::find_if(t_.metas.begin(), t_.metas.end(), [&](const Meta& m) { return m.id == metaId; });
            if (it == t_.metas.end()) Fail();
            lastMeta_ = static_cast<size_t>(it - t_.metas.begin());
        }
        const Meta& m = t_.metas[lastMeta_];
        if (m.desc != &d) Fail();
        return m.members;
    }
    const auto withTypes =
        uint8_t(d.system ? RecordType::SystemClassWithMembersAndTypes : RecordType::ClassWithMembersAndTypes);
    if (rt != withTypes) Fail();
    auto members = static_cast<uint32_t>(d.members.size());
    // Match moves on only when it succeeds, so the second try starts at the same byte.
    if (!Match(d.metadata)) {
        if (!Match(d.metadataEmpty)) Fail();
        --members;  // a dictionary without entries leaves its last member out
    }
    // our metadata names the library our writer records first; it must be in the stream before use
    if (!d.system && std::find(t_.libraries.begin(), t_.libraries.end(), 2) == t_.libraries.end()) Fail();
    lastMeta_ = t_.metas.size();
    t_.metas.push_back({id, members, &d});
    return members;
}

int32_t DirectReader::OpenClassArray(uint8_t rt, const TypeDesc& elem) {
    if (rt != uint8_t(RecordType::BinaryArray)) Fail();
    if (U8() != 0 || I32() != 1) Fail();  // single-dimension
    int32_t length = I32();
    if (length < 0) Fail();
    if (U8() != uint8_t(elem.system ? BinaryType::SystemClass : BinaryType::Class)) Fail();
    if (Raw() != elem.name) Fail();
    if (!elem.system) I32();  // the element class's library: classes are matched by name
    return length;
}

void DirectReader::Run(void* root, BindFn bindRoot) {
    if (U8() != uint8_t(RecordType::SerializedStreamHeader)) Fail();
    int32_t rootId = I32();
    I32();
    if (I32() != 1 || I32() != 0) Fail();
    if (rootId <= 0) Fail();
    Later(rootId, root, bindRoot);
    for (;;) {
        uint8_t rt = U8();
        if (rt == uint8_t(RecordType::BinaryLibrary)) {
            Library();
            continue;
        }
        if (rt == uint8_t(RecordType::MessageEnd)) {
            // every object referenced has been read; bytes after the end record are ignored
            if (head_ != t_.queue.size()) Fail();
            return;
        }
        if (head_ == t_.queue.size()) Fail();
        // Copied, not referenced: the function called below may queue more entries and so move the
        // queue's storage.
        const Pending p = t_.queue[head_];
        if (I32() != p.id) Fail();
        ++head_;
        p.fn(*this, rt, p.id, p.out, p.extra);
    }
}

}  // namespace nrbf::detail
