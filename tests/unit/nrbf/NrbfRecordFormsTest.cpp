// Record forms other writers use that our own writer does not: untyped class records, boxed
// primitives, forward references to top-level strings, members in another order, other comparers.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include "NrbfSamples.h"
#include "save/LocalData.h"
#include "save/nrbf/NrbfBinding.h"

namespace {

class Bytes {
public:
    Bytes& U8(uint8_t v) {
        b_.push_back(v);
        return *this;
    }
    Bytes& I32(int32_t v) {
        for (int i = 0; i < 4; ++i) b_.push_back(static_cast<uint8_t>(uint32_t(v) >> (8 * i)));
        return *this;
    }
    Bytes& Str(const std::string& s) {
        U8(static_cast<uint8_t>(s.size()));  // short strings only
        b_.insert(b_.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& Header() {
        U8(0).I32(1).I32(-1).I32(1).I32(0);
        return U8(12).I32(2).Str("Zaotang, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null");
    }
    const std::vector<uint8_t>& get() const { return b_; }

private:
    std::vector<uint8_t> b_;
};

using nrbfsamples::Rows;

// Returns how many times it replaced.
int ReplaceAll(std::vector<uint8_t>& b, const std::string& fromText, const std::string& to) {
    const std::vector<uint8_t> from(fromText.begin(), fromText.end());
    std::vector<uint8_t> out;
    int n = 0;
    for (size_t i = 0; i < b.size();) {
        if (b.size() - i >= from.size() &&
            std::equal(from.begin(), from.end(), b.begin() + static_cast<std::ptrdiff_t>(i))) {
            ++n;
            out.insert(out.end(), to.begin(), to.end());
            i += from.size();
        } else {
            out.push_back(b[i++]);
        }
    }
    b.swap(out);
    return n;
}

}  // namespace

TEST(NrbfRecordForms, UntypedClassWithBoxedValuesAndForwardStringReference) {
    Bytes b;
    b.Header();
    b.U8(3).I32(1).Str("Drop").I32(3).Str("id").Str("name").Str("res").I32(2);  // ClassWithMembers
    b.U8(8).U8(8).I32(7);                                                       // MemberPrimitiveTyped Int32
    b.U8(9).I32(3);                                                             // reference to a later string
    b.U8(10);
    b.U8(6).I32(3).Str("ab");  // the string, at top level
    b.U8(11);
    Drop d = nrbf::Deserialize<Drop>(b.get());
    EXPECT_EQ(d.id, 7);
    EXPECT_EQ(d.name, "ab");
    EXPECT_TRUE(d.res.IsNull());
}

TEST(NrbfRecordForms, MembersMayComeInAnotherOrder) {
    Bytes b;
    b.Header();
    b.U8(5).I32(1).Str("Drop").I32(3).Str("res").Str("id").Str("name");
    b.U8(1).U8(0).U8(1).U8(8).I32(2);  // String, Primitive Int32, String; library 2
    b.U8(6).I32(3).Str("r").I32(-4).U8(10);
    b.U8(11);
    Drop d = nrbf::Deserialize<Drop>(b.get());
    EXPECT_EQ(d.id, -4);
    EXPECT_TRUE(d.name.IsNull());
    EXPECT_EQ(d.res, "r");
}

TEST(NrbfRecordForms, OtherRuntimesComparerNamesAreAccepted) {
    CreatingObjState c;
    c.seatsDic.Add(2, CreatingSeatState{1, 2, 3, 4});
    std::vector<uint8_t> b = nrbf::Serialize(c);
    ASSERT_EQ(ReplaceAll(b, "\x91\x01System.Collections.Generic.GenericEqualityComparer",
                         "\x90\x01System.Collections.Generic.ObjectEqualityComparer"),
              2);
    EXPECT_EQ(nrbf::Deserialize<CreatingObjState>(b), c);

    std::vector<uint8_t> foreign = nrbf::Serialize(c);
    ASSERT_EQ(ReplaceAll(foreign, "\x91\x01System.Collections.Generic.GenericEqualityComparer",
                         "\x91\x01System.Collections.Generic.GenericEqualityCompareX"),
              2);
    EXPECT_THROW(nrbf::Deserialize<CreatingObjState>(foreign), nrbf::Error);
}

TEST(NrbfRecordForms, NullEntriesPadAListButNotADictionary) {
    // a list of records whose array holds nulls within its size: they read as default records
    Rows r;
    r.rows = {Drop{1, "a", "b"}, Drop{2, "c", "d"}};
    std::vector<uint8_t> b = nrbf::Serialize(r);
    // _size 2 of capacity 4; make it 3 so one padding null is inside the list
    const uint8_t sizeThenVersion[] = {2, 0, 0, 0, 2};
    auto at = std::search(b.begin(), b.end(), std::begin(sizeThenVersion), std::end(sizeThenVersion));
    ASSERT_NE(at, b.end());
    *at = 3;
    Rows back = nrbf::Deserialize<Rows>(b);
    ASSERT_EQ(back.rows.size(), 3u);
    EXPECT_EQ(back.rows[1], (Drop{2, "c", "d"}));
    EXPECT_EQ(back.rows[2], Drop{});

    CreatingObjState c;
    c.seatsDic.Add(1, {});
    std::vector<uint8_t> m = nrbf::Serialize(c);
    // the pair array's single entry replaced by a null: the entry's record opens with the last mention
    // of the pair class (type byte, id, two-byte name length, name)
    const std::string kvp = "System.Collections.Generic.KeyValuePair`2";
    auto name = std::find_end(m.begin(), m.end(), kvp.begin(), kvp.end());
    ASSERT_NE(name, m.end());
    ASSERT_EQ(*(name - 7), 4);
    std::vector<uint8_t> cut(m.begin(), name - 7);
    cut.push_back(10);
    cut.push_back(11);
    try {
        nrbf::Deserialize<CreatingObjState>(cut);
        ADD_FAILURE() << "a null dictionary entry was accepted";
    } catch (const nrbf::Error& e) {
        EXPECT_NE(std::string(e.what()).find("null dictionary entry"), std::string::npos) << e.what();
    }
}
