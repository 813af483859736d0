/*
 * Builds one stream in a byte buffer that Room hands out piece by piece. Begin must run first, as
 * it gives id 1 to the root and id 2 to the library. A class is written through ClassHeader, which
 * emits metadata once and short back-references later, while objects met on the way are queued
 * with their ids already fixed. Finish drains that queue and moves the buffer out, so a writer
 * serves a single stream.
 */
#include "save/nrbf/NrbfWriter.h"

#include <algorithm>

namespace nrbf {

namespace {
// The size of the last stream this thread wrote: the next one is most likely alike.
thread_local size_t t_lastSize = 16 * 1024;
}  // namespace

// Resized, not just reserved, because Room measures free space by out_.size(). The extra 64 bytes
// let a slightly longer stream fit without growing.
NrbfWriter::NrbfWriter() {
    out_.resize(t_lastSize + 64);
    queue_.reserve(256);
    written_.reserve(64);
}

// Doubling keeps appends cheap, and the second term covers a large request: 100 bytes with 90 used
// and 300 wanted gives max(200, 390) = 390.
void NrbfWriter::Grow(size_t n) {
    out_.resize(std::max(out_.size() * 2, size_ + n));
}

void NrbfWriter::LengthPrefixed(std::string_view s) {
    if (s.size() < 0x80) {  // the usual one-byte length: one room for length and text
        uint8_t* p = Room(1 + s.size());
        p[0] = static_cast<uint8_t>(s.size());
        if (!s.empty()) std::memcpy(p + 1, s.data(), s.size());
        return;
    }
    auto n = static_cast<uint32_t>(s.size());
    // Seven bits go out at a time, lowest first, with the high bit set while more follow: 300
    // becomes AC 02.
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
    // The root's id is taken here only to move the counter on, so that the library gets 2.
    int32_t root = NewId();
    (void)root;
    U8(uint8_t(RecordType::BinaryLibrary));
    I32(NewId());  // 2: the id TypeDesc metadata refers to
    LengthPrefixed(kLibraryName);
}

void NrbfWriter::ClassHeader(const TypeDesc& desc, int32_t id, bool withoutOptional) {
    auto reuse = [&](size_t i) {
        const Written& w = written_[i];
        if (w.desc != &desc || w.withoutOptional != withoutOptional) return false;
        // Nine bytes: record type, this object's id, then the id of the object that carried the
        // metadata.
        uint8_t* p = Room(9);
        p[0] = uint8_t(RecordType::ClassWithId);
        std::memcpy(p + 1, &id, 4);
        std::memcpy(p + 5, &w.id, 4);
        lastWritten_ = i;
        return true;
    };
    if (lastWritten_ < written_.size() && reuse(lastWritten_)) return;
    for (size_t i = 0; i < written_.size(); ++i)
        if (reuse(i)) return;
    lastWritten_ = written_.size();
    written_.push_back({&desc, withoutOptional, id});
    U8(uint8_t(desc.system ? RecordType::SystemClassWithMembersAndTypes
                           : RecordType::ClassWithMembersAndTypes));
    I32(id);
    // The two metadata forms differ in members, so a reuse must match withoutOptional as well as
    // the class.
    const auto& meta = withoutOptional ? desc.metadataEmpty : desc.metadata;
    Put(meta.data(), meta.size());
}

void NrbfWriter::StringObject(std::string_view s) {
    int32_t id = NewId();
    uint8_t* p = Room(5);
    p[0] = uint8_t(RecordType::BinaryObjectString);
    std::memcpy(p + 1, &id, 4);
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
    int32_t id = Enqueue(&comparer, [](NrbfWriter& w, int32_t cid, const void* c) {
        w.ClassHeader(*static_cast<const TypeDesc*>(c), cid);
    });
    comparers_.emplace_back(&comparer, id);
    return id;
}

std::vector<uint8_t> NrbfWriter::Finish() {
    // objects queued while writing others join the end of the queue; index, not iterators
    for (size_t i = 0; i < queue_.size(); ++i) {
        // Copied, because fn may enqueue more and reallocate queue_ under a reference.
        Pending p = queue_[i];
        p.fn(*this, p.id, p.object);
    }
    U8(uint8_t(RecordType::MessageEnd));
    t_lastSize = size_;
    out_.resize(size_);
    return std::move(out_);
}

}  // namespace nrbf
