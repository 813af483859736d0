#pragma once
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>
#include "save/Utf8.h"
#include "save/nrbf/NrbfFormat.h"
#include "save/nrbf/NrbfReader.h"
#include "save/nrbf/TypeDesc.h"

namespace nrbf::detail {

// Reads a stream in one pass straight into the records, when it is laid out the way our writer and
// the reference formatter lay it out: each object referenced once, written in the order it was first
// referenced, every class with the metadata our writer records for it. It takes nothing on trust: at
// the first byte it does not expect (a foreign layout as much as a broken file) it gives up, and the
// checked reader, which takes any valid stream and says what is wrong with a bad one, reads it again.
// What it accepts, the checked reader reads to the same values.
class DirectReader {
public:
    struct GiveUp {};
    // Reads the record whose type byte and id were just read into `out`; `extra` as queued with it.
    using BindFn = void (*)(DirectReader& r, uint8_t rt, int32_t id, void* out, int32_t extra);

    explicit DirectReader(std::span<const uint8_t> bytes);
    ~DirectReader();
    DirectReader(const DirectReader&) = delete;
    DirectReader& operator=(const DirectReader&) = delete;

    // The header, then every record into the target queued for it, to the end record. Throws GiveUp.
    void Run(void* root, BindFn bindRoot);

    [[noreturn, gnu::cold, gnu::noinline]] static void Fail();

    [[gnu::always_inline]] void Need(size_t n) const {
        if (static_cast<size_t>(end_ - p_) < n) [[unlikely]]
            Fail();
    }
    [[gnu::always_inline]] uint8_t U8() {
        Need(1);
        return *p_++;
    }
    [[gnu::always_inline]] uint8_t Peek() const {
        Need(1);
        return *p_;
    }
    [[gnu::always_inline]] int32_t I32() {
        Need(4);
        int32_t v;
        std::memcpy(&v, p_, 4);
        p_ += 4;
        return v;
    }
    template <class P>
    [[gnu::always_inline]] P Primitive() {
        Need(sizeof(P));
        P v;
        if constexpr (std::is_same_v<P, bool>) {
            v = *p_ != 0;
        } else {
            std::memcpy(&v, p_, sizeof(P));
        }
        p_ += sizeof(P);
        return v;
    }
    [[gnu::always_inline]] const uint8_t* Take(size_t n) {
        Need(n);
        const uint8_t* at = p_;
        p_ += n;
        return at;
    }
    // A length-prefixed string as it stands (names compared with our own); Text() also checks UTF-8.
    [[gnu::always_inline]] std::string_view Raw() {
        if (p_ < end_ && *p_ < 0x80 && static_cast<size_t>(end_ - p_ - 1) >= *p_) {  // one-byte length
            std::string_view s(reinterpret_cast<const char*>(p_) + 1, *p_);
            p_ += 1 + s.size();
            return s;
        }
        return LongRaw();
    }
    [[gnu::always_inline]] std::string_view Text() {
        std::string_view s = Raw();
        if (!Utf8::IsValid(s)) Fail();
        return s;
    }

    // A string member: true with its text (checked to be UTF-8), false for a null.
    [[gnu::always_inline]] bool StringMember(std::string_view& s) {
        // the usual case in one go: record type, id and a one-byte length, the text within the data
        if (end_ - p_ >= 6 && p_[0] == uint8_t(RecordType::BinaryObjectString) && p_[5] < 0x80 &&
            static_cast<size_t>(end_ - p_ - 6) >= p_[5]) {
            int32_t id;
            std::memcpy(&id, p_ + 1, 4);
            NewId(id);
            const uint8_t* text = p_ + 6;
            const size_t n = p_[5];
            p_ = text + n;
            s = {reinterpret_cast<const char*>(text), n};
            if (n > 16 || !ShortAscii(text, n)) {
                if (!Utf8::IsValid(s)) Fail();
            }
            return true;
        }
        return StringMemberSlow(s);
    }

    // An object id met for the first time: object ids grow in the order objects are met, dictionary
    // entries' ids fall.
    [[gnu::always_inline]] void NewId(int32_t id) {
        if (id <= lastId_) Fail();
        lastId_ = id;
    }
    [[gnu::always_inline]] void NewValueId(int32_t id) {
        if (id >= lastValueId_) Fail();
        lastValueId_ = id;
    }
    // A reference to an object still to come, whose record is then read into `out`.
    [[gnu::always_inline]] void Later(int32_t id, void* out, BindFn fn, int32_t extra = 0) {
        NewId(id);
        t_.queue.push_back({id, extra, out, fn});
    }
    // References to `count` objects numbered on from `first`, whose records come one after the other:
    // one entry in the queue, whose BindFn reads them all.
    void LaterRun(int32_t first, int32_t count, void* out, BindFn fn) {
        NewId(first);
        if (int64_t(first) + count - 1 > std::numeric_limits<int32_t>::max()) Fail();
        lastId_ = first + count - 1;
        t_.queue.push_back({first, count, out, fn});
    }
    // A dictionary's comparer: the one object several may share.
    void ComparerRef(int32_t id, const TypeDesc& comparer);
    // Opens a class record of `d` after its id; returns how many of d's members the record holds.
    [[gnu::always_inline]] uint32_t OpenClass(uint8_t rt, int32_t id, const TypeDesc& d) {
        // the usual case: a row of the table just read, sharing the metadata of the row before
        if (rt == uint8_t(RecordType::ClassWithId) && end_ - p_ >= 4 && lastMeta_ < t_.metas.size()) {
            const Meta& m = t_.metas[lastMeta_];
            int32_t metaId;
            std::memcpy(&metaId, p_, 4);
            if (m.id == metaId && m.desc == &d) {
                p_ += 4;
                return m.members;
            }
        }
        return OpenClassSlow(rt, id, d);
    }
    // Opens an array record of `elem` records after its id (shape, rank, element class); returns its length.
    int32_t OpenClassArray(uint8_t rt, const TypeDesc& elem);
    // Output is held to the checked reader's limit, relative to the input.
    [[gnu::always_inline]] void Spend(uint64_t bytes) {
        if (bytes > budget_) Fail();
        budget_ -= bytes;
    }

private:
    struct Pending {
        int32_t id;
        int32_t extra;
        void* out;
        BindFn fn;
    };
    struct Meta {
        int32_t id;
        uint32_t members;
        const TypeDesc* desc;
    };
    struct Tables {
        Table<Pending> queue;
        std::vector<Meta> metas;
        std::vector<std::pair<int32_t, const TypeDesc*>> comparers;
        std::vector<int32_t> libraries;
    };
    static Tables& Spare();

    std::string_view LongRaw();
    uint32_t OpenClassSlow(uint8_t rt, int32_t id, const TypeDesc& d);
    bool StringMemberSlow(std::string_view& s);
    // Up to 16 bytes of text all ASCII. Members come after the header, so the 8 bytes before a text are
    // data too: a short text is read in one word with the bytes before it shifted out.
    static bool ShortAscii(const uint8_t* text, size_t n) {
        uint64_t a, b = 0;
        std::memcpy(&a, text + n - 8, 8);
        if (n < 8)
            a = n == 0 ? 0 : a >> (8 * (8 - n));
        else
            std::memcpy(&b, text, 8);
        return ((a | b) & 0x8080808080808080ull) == 0;
    }
    bool Match(const std::vector<uint8_t>& expected) {
        const size_t n = expected.size();
        if (n == 0 || static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, expected.data(), n) != 0)
            return false;
        p_ += n;
        return true;
    }
    void Library();

    const uint8_t* p_;
    const uint8_t* end_;
    uint64_t budget_;
    int32_t lastId_ = 0;
    int32_t lastValueId_ = 0;
    size_t head_ = 0;      // next entry of the queue to be read
    size_t lastMeta_ = 0;  // the metadata last used, as rows of one table share theirs
    Tables t_;
};

}  // namespace nrbf::detail
