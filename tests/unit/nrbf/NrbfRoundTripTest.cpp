/*
 * Writes values with the serializer, reads them back and expects equality, then pins down what
 * equality alone could miss: map order, null against empty, and absent against present. Two tests
 * go further by reading one shape's bytes as another and by comparing raw bytes with a fixed
 * layout. Equality after a round trip can't reveal a mistake that writer and reader share, which
 * is why the raw byte comparison matters.
 */
#include <gtest/gtest.h>
#include <limits>
#include "NrbfSamples.h"
#include "save/nrbf/NrbfBinding.h"

namespace {

template <class T>
T RoundTrip(const T& value) {
    std::vector<uint8_t> bytes = nrbf::Serialize(value);
    return nrbf::Deserialize<T>(bytes);
}

// An alias that adds nothing, so HolderOf can take it where it takes std::optional and the fields
// become plain values.
template <class X>
using Required = X;

// The same class seen with optional and with required fields, to feed nulls where values are required.
template <template <class> class Wrap>
struct HolderOf {
    // Both shapes must write the same class name, or bytes from one couldn't be read as the other.
    static constexpr const char* kTypeName = "Holder";
    Wrap<std::vector<int32_t>> list;
    Wrap<Drop> row;
    Wrap<OrderedMap<int32_t, int32_t>> map;
    NString text;
    template <class Self, class V>
    static void Fields(Self& self, V&& v) {
        v("list", self.list);
        v("row", self.row);
        v("map", self.map);
        v("text", self.text);
    }
    // With optional fields this also tells an absent value from a present but empty one.
    friend bool operator==(const HolderOf&, const HolderOf&) = default;
};
using HolderOptional = HolderOf<std::optional>;
using Holder = HolderOf<Required>;

}  // namespace

TEST(NrbfRoundTrip, NewGameSaveReadsBackEqual) {
    Data tables = nrbfsamples::Tables();
    LocalData save = nrbfsamples::NewGame(tables);
    LocalData back = RoundTrip(save);
    EXPECT_EQ(back, save);
    EXPECT_EQ(back.bossOrderIdList, (std::vector<int32_t>{-1, 1, 1, 1, 1, 1}));
    ASSERT_EQ(back.creatingStateList.size(), 3u);
    EXPECT_EQ(back.creatingStateList[0].level, 1);
    EXPECT_EQ(back.creatingStateList[2].seatsDic.size(), 5u);
}

TEST(NrbfRoundTrip, LateGameSaveAndTablesReadBackEqual) {
    Data tables = nrbfsamples::Tables();
    // The save is built twice from the same tables; the builders use no random or clock values, so
    // both are equal.
    EXPECT_EQ(RoundTrip(nrbfsamples::LateGame(tables)), nrbfsamples::LateGame(tables));
    EXPECT_EQ(RoundTrip(tables), tables);
}

TEST(NrbfRoundTrip, ExtremesNullsAndEmptiesSurvive) {
    LocalData d;
    d.version = std::numeric_limits<int32_t>::min();
    d.gold = std::numeric_limits<int64_t>::max();
    d.lastOrderOverTime = std::numeric_limits<int64_t>::min();
    d.goldSpeed = std::numeric_limits<float>::denorm_min();
    d.dailyBoxRewardState = {true, false, false, true, true};
    d.shop_toolBuyNumList = OrderedMap<int32_t, int32_t>{};  // present but empty stays present
    d.maxFoodGroupStateDic.reset();                          // absent stays absent
    d.wareHouseData = {{5, 1}, {-3, 2}, {100, 3}};           // map order, not key order
    ToolData t;
    // Null and empty are different strings here, and the two checks on this record below keep them
    // apart.
    t.dropData = Drop{9, NString::Null(), ""};
    d.gameToolsData.Add(9, t);
    LocalData back = RoundTrip(d);
    EXPECT_EQ(back, d);
    EXPECT_TRUE(back.gameToolsData.at(9).dropData.name.IsNull());
    EXPECT_FALSE(back.gameToolsData.at(9).dropData.res.IsNull());
    ASSERT_TRUE(back.shop_toolBuyNumList.has_value());
    EXPECT_TRUE(back.shop_toolBuyNumList->empty());
    EXPECT_FALSE(back.maxFoodGroupStateDic.has_value());
    // Sorting by key would put -3 first, so 5 shows that insertion order survived.
    EXPECT_EQ(back.wareHouseData.begin()->first, 5);
}

TEST(NrbfRoundTrip, NullWhereValueRequiredReadsAsDefault) {
    HolderOptional empty;
    std::vector<uint8_t> bytes = nrbf::Serialize(empty);
    // The bytes hold nulls for list, row and map, while Holder has no way to express absence, so
    // defaults take their place.
    Holder h = nrbf::Deserialize<Holder>(bytes);
    EXPECT_TRUE(h.list.empty());
    EXPECT_EQ(h.row, Drop{});
    EXPECT_TRUE(h.map.empty());
    EXPECT_TRUE(h.text.IsNull());
    // Read back as optionals, the same nulls must stay absent rather than turn into defaults.
    EXPECT_EQ(RoundTrip(empty), empty);
}

TEST(NrbfRoundTrip, BytesAfterTheEndRecordAreIgnored) {
    // A shorter save written over a longer file leaves the old tail in place.
    LocalData save = nrbfsamples::NewGame(nrbfsamples::Tables());
    std::vector<uint8_t> bytes = nrbf::Serialize(save);
    // The filler is longer than a few stray bytes and would not parse as records, so the read
    // succeeds only if it stops at the end record.
    bytes.insert(bytes.end(), 300, 0xAB);
    EXPECT_EQ(nrbf::Deserialize<LocalData>(bytes), save);
}

TEST(NrbfRoundTrip, WriterFollowsTheReferenceLayout) {
    Drop row{7, "ab", NString::Null()};
    std::vector<uint8_t> b = nrbf::Serialize(row);
    // header (root 1, header id -1, version 1.0), library 2, then the class record with id 1
    const std::vector<uint8_t> head = {0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 1, 0,
                                       0, 0, 0, 0, 0, 0,    12,   2,    0,    0, 0};
    // Must be fatal: the comparison below reads head.size() bytes from b without checking its end.
    ASSERT_GT(b.size(), head.size());
    EXPECT_TRUE(std::equal(head.begin(), head.end(), b.begin()));
    // The id field 7, then a string record (6) with id 3, length 2 and its text, then a null (10)
    // and the end record (11). The string gets id 3 because 1 and 2 went to the root and the
    // library.
    const std::vector<uint8_t> tail = {7, 0, 0, 0, 6, 3, 0, 0, 0, 2, 'a', 'b', 10, 11};
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), b.end() - static_cast<std::ptrdiff_t>(tail.size())));
}
