// The one-pass reader takes the files we write; any other layout, and any damage, is left to the checked
// reader, and what the one-pass reader does accept reads to exactly what the checked reader makes of it.
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include "NrbfSamples.h"
#include "save/nrbf/NrbfBinding.h"

namespace {

// Gives nullopt when the one-pass reader declines the bytes, dropping whatever it had put in out.
// Exceptions are not caught, so one thrown by ReadDirect fails the test.
template <class T>
std::optional<T> OnePass(const std::vector<uint8_t>& bytes) {
    T out{};
    if (!nrbf::detail::ReadDirect(bytes, out)) return std::nullopt;
    return out;
}

// Only nrbf::Error counts as a refusal; any other exception escapes and fails the test.
template <class T>
std::optional<T> Checked(const std::vector<uint8_t>& bytes) {
    try {
        return nrbf::detail::ReadChecked<T>(bytes);
    } catch (const nrbf::Error&) {
        return std::nullopt;
    }
}

// Calls the one-pass reader directly because Deserialize also reads files that reader declines,
// which would hide a refusal here.
template <class T>
void ExpectOnePass(const T& value) {
    std::vector<uint8_t> bytes = nrbf::Serialize(value);
    std::optional<T> read = OnePass<T>(bytes);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, value);
}

// Whatever the one-pass reader accepts of `bytes`, the checked reader reads to the same value.
template <class T>
void ExpectAgreement(const std::vector<uint8_t>& bytes, const std::string& what) {
    std::optional<T> fast = OnePass<T>(bytes);
    // Declining is allowed for any input; only a wrong acceptance is an error.
    if (!fast) return;
    std::optional<T> checked = Checked<T>(bytes);
    ASSERT_TRUE(checked.has_value()) << what << ": taken in one pass, refused by the checked reader";
    ASSERT_TRUE(*fast == *checked) << what << ": read differently";
}

using nrbfsamples::Rows;

// A class of every kind of member, kept small so that every byte of its file can be damaged in turn.
struct Mixed {
    static constexpr const char* kTypeName = "Mixed";
    int32_t n = 0;
    NString text;
    std::vector<Drop> rows;
    std::vector<bool> flags;
    std::optional<std::vector<int64_t>> times;
    OrderedMap<int32_t, ToolData> tools;
    OrderedMap<int32_t, int32_t> counts;
    OrderedMap<int32_t, int32_t> none;
    // Self can be const or not, so one member list serves both writing from a const object and
    // reading into a mutable one.
    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("n", self.n);
        v("text", self.text);
        v("rows", self.rows);
        v("flags", self.flags);
        v("times", self.times);
        v("tools", self.tools);
        v("counts", self.counts);
        v("none", self.none);
    }
    friend bool operator==(const Mixed&, const Mixed&) = default;
};

// Covers the edge values of each kind: a null string in the first row, an empty one in the third,
// multi-byte text, map keys that are negative and out of sorted order, and a map (none) left
// empty.
Mixed MixedSample() {
    Mixed m;
    m.n = 7;
    m.text = "浴池";
    m.rows = {Drop{1, "a", NString::Null()}, Drop{2, "金币", "icon"}, Drop{3, "", "c"}};
    m.flags = {true, false, true};
    m.times = std::vector<int64_t>{1700000000};
    m.tools.Add(4, ToolData{4, Drop{4, "体力", "x"}, 2, true, false});
    m.counts = {{5, 1}, {-3, 2}};
    return m;
}

// Returns the offset of the first match, so a pattern must not occur earlier in the file by
// chance. A miss is recorded as a failure and returns b.size().
size_t FindBytes(const std::vector<uint8_t>& b, const std::vector<uint8_t>& pattern) {
    auto it = std::search(b.begin(), b.end(), pattern.begin(), pattern.end());
    EXPECT_NE(it, b.end()) << "pattern not in sample";
    return static_cast<size_t>(it - b.begin());
}

}  // namespace

TEST(NrbfOnePass, ReadsEverythingWeWrite) {
    Data tables = nrbfsamples::Tables();
    ExpectOnePass(tables);
    ExpectOnePass(nrbfsamples::NewGame(tables));
    ExpectOnePass(nrbfsamples::LateGame(tables));
    ExpectOnePass(MixedSample());
    ExpectOnePass(Mixed{});
    LocalData extremes;
    extremes.gold = std::numeric_limits<int64_t>::min();
    extremes.goldSpeed = -std::numeric_limits<float>::infinity();
    // Present but empty, which must not read back as absent.
    extremes.shop_toolBuyNumList = OrderedMap<int32_t, int32_t>{};
    extremes.todayOnlineGetRecordList = std::vector<int32_t>{};
    extremes.relaxationData.levelData.Add(1, {});
    for (int i = 0; i < 40; ++i) extremes.workerList.Add(i, {});  // past the size a map indexes
    ExpectOnePass(extremes);
    Rows longText;
    // Lengths above 127 need a second prefix byte, seven bits in each: 300 is written as AC 02,
    // and 200 plus the nine UTF-8 bytes of the last three characters, 209, as D1 01.
    longText.rows = {Drop{1, std::string(300, 'x'), std::string(200, 'y') + "小笼包"}};
    ExpectOnePass(longText);
}

TEST(NrbfOnePass, OtherLayoutsAreLeftToTheCheckedReader) {
    // Each change edits the serialized form of two in place; expected is what the full Deserialize
    // must still make of it.
    struct Case {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> change;
        Rows expected;
    };
    const Rows two{{Drop{1, "ab", "cd"}, Drop{2, "ef", "gh"}}};
    const std::vector<Case> cases = {
        {"a null entry inside the list's size",
         [](auto& b) {
             // The pattern is the list's size 2 as a little-endian int32, followed by the low byte
             // of its version. Raising the size to 3 takes in one of the nulls that pad the
             // backing array, which reads as a default Drop.
             b[FindBytes(b, {2, 0, 0, 0, 2})] = 3;
         },
         Rows{{Drop{1, "ab", "cd"}, Drop{2, "ef", "gh"}, Drop{}}}},
        {"rows written in another order than listed",
         [](auto& b) {
             // Two reference records (type 9) to objects 5 and 6. Swapping the low id bytes makes
             // the first slot name object 6, so the rows come back reversed.
             size_t at = FindBytes(b, {9, 5, 0, 0, 0, 9, 6, 0, 0, 0});
             std::swap(b[at + 1], b[at + 6]);
         },
         Rows{{Drop{2, "ef", "gh"}, Drop{1, "ab", "cd"}}}},
        {"a string shared with an earlier member",
         [](auto& b) {
             // the second row's "ef" becomes a reference to the first row's "ab"
             size_t ab = FindBytes(b, {2, 'a', 'b'}) - 5;
             // The match starts at the length byte; five bytes earlier is the record's type byte,
             // followed by its four-byte id.
             size_t ef = FindBytes(b, {2, 'e', 'f'}) - 5;
             std::vector<uint8_t> ref = {9, b[ab + 1], b[ab + 2], b[ab + 3], b[ab + 4]};
             // The whole string record is 1 + 4 + 1 + 2 = 8 bytes, and the reference that takes
             // its place is 5.
             auto at = b.erase(b.begin() + static_cast<std::ptrdiff_t>(ef),
                               b.begin() + static_cast<std::ptrdiff_t>(ef + 8));
             b.insert(at, ref.begin(), ref.end());
         },
         Rows{{Drop{1, "ab", "cd"}, Drop{2, "ab", "gh"}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> b = nrbf::Serialize(two);
        c.change(b);
        // Without this check the case could pass through the one-pass reader and prove nothing
        // about the fallback.
        EXPECT_FALSE(OnePass<Rows>(b).has_value());
        EXPECT_EQ(nrbf::Deserialize<Rows>(b), c.expected);
    }
}

TEST(NrbfOnePass, AgreesWithTheCheckedReaderOnDamagedFiles) {
    const std::vector<uint8_t> full = nrbf::Serialize(MixedSample());
    // Tries every proper prefix, from the empty file to one byte short.
    for (size_t n = 0; n < full.size(); ++n) {
        ExpectAgreement<Mixed>({full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n)},
                               "cut at " + std::to_string(n));
        // Flips the lowest and highest bit, then sets zero, all ones, and 10, the record type for
        // null. Where a value equals the original byte the file is simply undamaged, which still
        // has to agree.
        for (uint8_t v :
             {uint8_t(full[n] ^ 1), uint8_t(full[n] ^ 0x80), uint8_t(0), uint8_t(0xFF), uint8_t(10)}) {
            std::vector<uint8_t> b = full;
            b[n] = v;
            ExpectAgreement<Mixed>(b, "byte " + std::to_string(n) + " set to " + std::to_string(v));
        }
    }
}
