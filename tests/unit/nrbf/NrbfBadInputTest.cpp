/*
 * Feeds the reader damaged or mismatched streams and checks that it throws nrbf::Error with a
 * useful message. Most tests start from a valid serialized stream, find a record by its byte
 * pattern, change a few bytes and read the result back. ExpectError is the common check: it wants
 * a given message fragment and a byte offset within the data. The byte patterns depend on the ids
 * the writer hands out for Sample(), so a change to that record or to the writer's numbering means
 * updating them.
 */
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include "NrbfSamples.h"
#include "save/nrbf/NrbfBinding.h"

namespace {

// One class, "Rec", seen with different C++ shapes to present mismatching files.
template <class X, class Row>
struct RecOf {
    // The shapes share one class name, so the reader gets past the name and fails on the members
    // instead.
    static constexpr const char* kTypeName = "Rec";
    X x = 0;
    Row row;
    std::vector<int32_t> list;
    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("x", self.x);
        v("row", self.row);
        v("list", self.list);
    }
};
using Rec = RecOf<int32_t, Drop>;
using RecWideX = RecOf<int64_t, Drop>;               // x as a long
using RecOtherRow = RecOf<int32_t, WorkerSaveData>;  // row of another class
struct RecExtra : Rec {                              // one member more
    int32_t y = 0;
    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        // The base members go first, so y is written after list and the rest of the layout stays
        // the same.
        Rec::Fields(self, v);
        v("y", self.y);
    }
};

std::vector<uint8_t> Sample() {
    Rec r;
    r.x = 5;
    r.row = Drop{3, "ab", "cd"};
    r.list = {1, 2, 3};
    return nrbf::Serialize(r);
}

// Returns the first match, so a pattern must hold enough of the record (type byte, id, length) not
// to hit an earlier one. Ids are four bytes, low byte first.
size_t FindBytes(const std::vector<uint8_t>& b, const std::vector<uint8_t>& pattern) {
    auto it = std::search(b.begin(), b.end(), pattern.begin(), pattern.end());
    EXPECT_NE(it, b.end()) << "pattern not in sample";
    return static_cast<size_t>(it - b.begin());
}

// ids in Sample(): root 1, library 2, row 3, list 4, "ab" 5, "cd" 6, list items 7
template <class T>
void ExpectError(const std::vector<uint8_t>& bytes, const std::string& fragment) {
    try {
        nrbf::Deserialize<T>(bytes);
        ADD_FAILURE() << "no error; expected: " << fragment;
    } catch (const nrbf::Error& e) {
        std::string what = e.what();
        EXPECT_NE(what.find(fragment), std::string::npos) << what;
        EXPECT_NE(what.find("at byte offset"), std::string::npos) << what;
        // An offset equal to the size is allowed: that is where a read past the last byte stops.
        EXPECT_LE(e.offset(), bytes.size());
    }
}

}  // namespace

TEST(NrbfBadInput, EveryTruncationIsAnError) {
    // Small tables matter here, because the loop parses every proper prefix and its cost grows
    // with the square of the length.
    std::vector<uint8_t> full = nrbf::Serialize(nrbfsamples::NewGame(nrbfsamples::Tables(5, 2)));
    for (size_t n = 0; n < full.size(); ++n) {
        std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(nrbf::Deserialize<LocalData>(cut), nrbf::Error) << "length " << n;
    }
}

TEST(NrbfBadInput, AFailedReadLeavesNothingBehindForTheNext) {
    // the reader keeps its tables from one read to the next: a read cut short must not taint them
    LocalData game = nrbfsamples::NewGame(nrbfsamples::Tables(5, 2));
    std::vector<uint8_t> full = nrbf::Serialize(game);
    // The last cut drops only two bytes, so the reader has filled its tables almost completely
    // before it fails.
    for (size_t n : {full.size() / 3, full.size() / 2, full.size() - 2}) {
        std::vector<uint8_t> cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_THROW(nrbf::Deserialize<LocalData>(cut), nrbf::Error) << "length " << n;
        EXPECT_EQ(nrbf::Deserialize<LocalData>(full), game) << "after a read of " << n << " bytes";
    }
}

TEST(NrbfBadInput, ClassesAndMembersMustMatchTheRecords) {
    std::vector<uint8_t> b = Sample();
    ExpectError<RecWideX>(b, "member type does not match");
    ExpectError<RecExtra>(b, "missing member");
    ExpectError<RecOtherRow>(b, "member type does not match");
    ExpectError<Data>(b, "class 'Rec' is not one this file may contain");
    // The reverse direction: the stream holds y, which Rec doesn't declare.
    ExpectError<Rec>(nrbf::Serialize(RecExtra{}), "unexpected member");
}

TEST(NrbfBadInput, CorruptedStreamsAreRejected) {
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> corrupt;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"dangling reference",
         [](auto& b) {
             // Plus 1 skips the type byte 9 and lands on the low byte of the id, so 4 becomes
             // 0x70, which is 112.
             b[FindBytes(b, {9, 4, 0, 0, 0}) + 1] = 0x70;
         },
         "reference to missing object 112"},
        {"duplicate object id",
         [](auto& b) {
             // Gives "cd" the id that "ab" already holds.
             b[FindBytes(b, {6, 6, 0, 0, 0, 2, 'c', 'd'}) + 1] = 5;
         },
         "duplicate object id 5"},
        {"list whose items are the list itself",
         [](auto& b) {
             // The list's items reference, 7, now points at 4, the list record itself.
             b[FindBytes(b, {9, 7, 0, 0, 0}) + 1] = 4;
         },
         "expected an array"},
        {"string longer than the data",
         [](auto& b) {
             // Plus 5 skips the type byte and the id, leaving the length byte. Lengths store seven
             // bits per byte with the high bit meaning more follow, so FF 7F reads as 127 + 127 *
             // 128 = 16383.
             size_t at = FindBytes(b, {6, 5, 0, 0, 0, 2, 'a', 'b'}) + 5;
             b[at] = 0xFF;
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(at) + 1, 0x7F);
         },
         "string of 16383 bytes runs past the end"},
        {"string length beyond 31 bits",
         [](auto& b) {
             size_t at = FindBytes(b, {6, 5, 0, 0, 0, 2, 'a', 'b'}) + 5;
             b[at] = 0xFF;
             // Five bytes carry 35 bits of length, all set here, which is more than a signed
             // 32-bit length can hold.
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(at) + 1, {0xFF, 0xFF, 0xFF, 0x7F});
         },
         "does not fit 31 bits"},
        {"array longer than the data",
         [](auto& b) {
             size_t at = FindBytes(b, {15, 7, 0, 0, 0}) + 5;
             // The top byte of the four-byte array length: the count jumps beyond two billion.
             b[at + 3] = 0x7F;
         },
         "unexpected end of data"},
        {"member count beyond the data",
         [](auto& b) {
             size_t at = FindBytes(b, {'R', 'e', 'c', 3, 0, 0, 0}) + 3;
             // Raises the third byte of the member count, turning 3 into 8323075. The expected
             // text is the part common to all errors, so the exact message is left open.
             b[at + 2] = 0x7F;
         },
         "at byte offset"},
        {"invalid UTF-8 in a string",
         [](auto& b) {
             // C3 opens a two-byte sequence, but the next byte, 'b', is not a continuation byte.
             b[FindBytes(b, {2, 'a', 'b'}) + 1] = 0xC3;
         },
         "not valid UTF-8"},
        {"overlong UTF-8 in a string",
         [](auto& b) {
             size_t at = FindBytes(b, {2, 'a', 'b'});
             // C0 AF is a two-byte spelling of '/', which UTF-8 requires to be one byte.
             b[at + 1] = 0xC0;
             b[at + 2] = 0xAF;
         },
         "not valid UTF-8"},
        {"invalid UTF-8 in a class name",
         [](auto& b) {
             b[FindBytes(b, {'R', 'e', 'c', 3, 0, 0, 0}) + 1] = 0xE5;
         },
         "not valid UTF-8"},
        {"invalid UTF-8 in a member name",
         [](auto& b) {
             b[FindBytes(b, {3, 'r', 'o', 'w'}) + 1] = 0xC3;
         },
         "not valid UTF-8"},
        {"unknown record type",
         [](auto& b) {
             b[FindBytes(b, {6, 5, 0, 0, 0})] = 0x33;
         },
         "unknown record type 51"},
        {"list size beyond its array",
         [](auto& b) {
             // The reference takes five bytes, so this is the low byte of the list size: 3 becomes
             // 9 while the array keeps its length.
             b[FindBytes(b, {9, 7, 0, 0, 0, 3, 0, 0, 0}) + 5] = 9;
         },
         "list size exceeds its array"},
        {"wrong format version", [](auto& b) { b[9] = 2; }, "unsupported format version"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh sample per case, since the corruption is done in place.
        std::vector<uint8_t> b = Sample();
        c.corrupt(b);
        ExpectError<Rec>(b, c.expected);
    }
}

TEST(NrbfBadInput, ErrorsNameTheRecordAndMember) {
    std::vector<uint8_t> b = Sample();
    b[FindBytes(b, {9, 4, 0, 0, 0}) + 1] = 0x70;
    try {
        nrbf::Deserialize<Rec>(b);
        FAIL();
    } catch (const nrbf::Error& e) {
        EXPECT_NE(std::string(e.what()).find("(record 'Rec', member 'list')"), std::string::npos) << e.what();
    }
}

TEST(NrbfBadInput, SharedReferencesCannotExpandWithoutBound) {
    // Every row of a table pointing at one row with a long name: small input, huge output if copied freely.
    Data d;
    d.dropBaseDatas.resize(20000);
    // Copied into all 20000 rows, this name would take two billion bytes.
    d.dropBaseDatas[0].name = std::string(100000, 'x');
    std::vector<uint8_t> b = nrbf::Serialize(d);
    // The pattern is nine bytes long, so at is the first array element. An element is a five-byte
    // reference: the byte 9, then the id.
    size_t at = FindBytes(b, {4, 'D', 'r', 'o', 'p', 2, 0, 0, 0}) + 9;
    ASSERT_EQ(b[at], 9);
    for (size_t i = 1; i < d.dropBaseDatas.size(); ++i) {
        ASSERT_EQ(b[at + 5 * i], 9);
        // Overwrites only the id, so all rows refer to the row with the long name and the stream
        // keeps its length.
        std::memcpy(&b[at + 5 * i + 1], &b[at + 1], 4);
    }
    ExpectError<Data>(b, "data expands beyond a sane size");
}
