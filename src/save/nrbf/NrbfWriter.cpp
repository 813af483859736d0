/*
 * Builds a binary object stream in one growing buffer. Begin must run on a fresh writer, because
 * it draws ids 1 and 2, and both are fixed: 1 is named as the root in the header and 2 as the
 * library in the prebuilt metadata. An object mentioned inside another gets its id from Enqueue at
 * once and its bytes later, when Finish drains the queue.
 */
#include "save/nrbf/NrbfWriter.h"

namespace nrbf {

NrbfWriter::NrbfWriter() {
    out_.reserve(16 * 1024);
    queue_.reserve(256);
    written_.reserve(64);
}

// The length goes out in 7-bit groups, lowest first, with the high bit set on all but the last:
// 300 becomes AC 02.
void NrbfWriter::LengthPrefixed(std::string_view s) {
    auto n = static_cast<uint32_t>(s.size());
    while (n >= 0x80) {
        U8(static_cast<uint8_t>(n | 0x80));
        n >>= 7;
    }
    U8(static_cast<uint8_t>(n));
    Put(s.data(), s.size());
}

void NrbfWriter::Nulls(size_t n) {
    if (n == 0) return;
    if (n == 1) {
        Null();
    } else if (n < 256) {
        U8(uint8_t(RecordType::ObjectNullMultiple256));
        U8(static_cast<uint8_t>(n));
    } else {
        U8(uint8_t(RecordType::ObjectNullMultiple));
        I32(static_cast<int32_t>(n));
    }
}

void NrbfWriter::Begin() {
    U8(uint8_t(RecordType::SerializedStreamHeader));
    I32(1);   // root id
    I32(-1);  // header id
    I32(1);
    I32(0);
    // Drawn only to advance the counter, so that the library below gets id 2.
    int32_t root = NewId();
    (void)root;
    U8(uint8_t(RecordType::BinaryLibrary));
    I32(NewId());  // 2: the id TypeDesc metadata refers to
    LengthPrefixed(kLibraryName);
}

void NrbfWriter::ClassHeader(const TypeDesc& desc, int32_t id, bool withoutOptional) {
    for (const Written& w : written_) {
        // The flag must match too, since the two forms of a dictionary class list different
        // members.
        if (w.desc == &desc && w.withoutOptional == withoutOptional) {
            U8(uint8_t(RecordType::ClassWithId));
            I32(id);
            I32(w.id);
            return;
        }
    }
    written_.push_back({&desc, withoutOptional, id});
    U8(uint8_t(desc.system ? RecordType::SystemClassWithMembersAndTypes
                           : RecordType::ClassWithMembersAndTypes));
    I32(id);
    const auto& meta = withoutOptional ? desc.metadataEmpty : desc.metadata;
    Put(meta.data(), meta.size());
}

void NrbfWriter::StringObject(std::string_view s) {
    U8(uint8_t(RecordType::BinaryObjectString));
    I32(NewId());
    LengthPrefixed(s);
}

int32_t NrbfWriter::Enqueue(const void* object, WriteFn fn) {
    int32_t id = NewId();
    queue_.push_back({id, object, fn});
    return id;
}

int32_t NrbfWriter::ComparerId(const TypeDesc& comparer) {
    for (auto [d, id] : comparers_)
        if (d == &comparer) return id;
    // A comparer has no members, so its class header is the whole object.
    int32_t id = Enqueue(&comparer, [](NrbfWriter& w, int32_t cid, const void* c) {
        w.ClassHeader(*static_cast<const TypeDesc*>(c), cid);
    });
    comparers_.emplace_back(&comparer, id);
    return id;
}

std::vector<uint8_t> NrbfWriter::Finish() {
    // objects queued while writing others join the end of the queue; index, not iterators
    for (size_t i = 0; i < queue_.size(); ++i) {
        // Copied, because fn may enqueue more and reallocate queue_.
        Pending p = queue_[i];
        p.fn(*this, p.id, p.object);
    }
    U8(uint8_t(RecordType::MessageEnd));
    return std::move(out_);
}

}  // namespace nrbf
