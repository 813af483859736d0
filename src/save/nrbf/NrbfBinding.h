/*
 * Converts records to and from MS-NRBF bytes, with code generated from each record's Fields
 * function. Both directions share the descriptors that Desc builds. Writing puts primitives and
 * strings in line, writes references for nested objects and queues the addresses of those objects
 * to be written later. Deserialize first tries the Direct functions, which fill the records as the
 * bytes go by and queue the places still to be filled; if they give up, it starts again with a
 * full parse followed by the Bind functions. The two readers must give the same result for a
 * stream both accept.
 */
#pragma once
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>
#include "base/NString.h"
#include "save/OrderedMap.h"
#include "save/nrbf/NrbfDirect.h"
#include "save/nrbf/NrbfError.h"
#include "save/nrbf/NrbfReader.h"
#include "save/nrbf/NrbfWriter.h"
#include "save/nrbf/Schema.h"
#include "save/nrbf/TypeDesc.h"

// Binds our records (kTypeName + Fields) to MS-NRBF streams as the reference BinaryFormatter writes
// them: records as classes, std::vector as List`1, OrderedMap as Dictionary`2, std::optional as a
// possibly-null reference, NString as a possibly-null string. A read goes in one pass straight into
// the records when the stream is laid out as we write it (DirectReader); anything else, and every
// damaged file, is read by the checked reader (NrbfReader, then Binder), which names what is wrong.
namespace nrbf {

template <class T>
std::vector<uint8_t> Serialize(const T& root);
template <class T>
T Deserialize(std::span<const uint8_t> bytes);

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class E, class A>
struct IsVector<std::vector<E, A>> : std::true_type {};
template <class T>
struct IsMap : std::false_type {};
template <class K, class V>
struct IsMap<OrderedMap<K, V>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class X>
struct IsOptional<std::optional<X>> : std::true_type {};
// Having a kTypeName is what marks a type as a record; its Fields function is first needed when
// BuildDesc, a writer or a reader is instantiated for it.
template <class T>
concept Record = requires {
    T::kTypeName;
};

// The match is on the exact type. A field of another arithmetic type, such as uint32_t or double,
// gives None and then stops at the static_assert in BuildDesc.
template <class T>
constexpr PrimitiveType PrimitiveOf() {
    if constexpr (std::is_same_v<T, bool>)
        return PrimitiveType::Boolean;
    else if constexpr (std::is_same_v<T, int32_t>)
        return PrimitiveType::Int32;
    else if constexpr (std::is_same_v<T, int64_t>)
        return PrimitiveType::Int64;
    else if constexpr (std::is_same_v<T, float>)
        return PrimitiveType::Single;
    else
        return PrimitiveType::None;
}
template <class T>
constexpr bool kPrimitive = PrimitiveOf<T>() != PrimitiveType::None;

// Declared ahead because Desc and BuildDesc call each other: the descriptor of a list, dictionary
// or record needs those of the types inside it.
template <class T>
const TypeDesc* Desc();

template <class T>
const TypeDesc* BuildDesc() {
    if constexpr (kPrimitive<T>) {
        return TypeDesc::Primitive(PrimitiveOf<T>());
    } else if constexpr (std::is_same_v<T, NString>) {
        return TypeDesc::String();
    } else if constexpr (IsOptional<T>::value) {
        // An optional has the descriptor of its content, since being absent shows in the stream as
        // a null value and not as a different type.
        return Desc<typename T::value_type>();
    } else if constexpr (IsVector<T>::value) {
        using E = typename T::value_type;
        static_assert(kPrimitive<E> || Record<E>, "lists hold primitives or records");
        return TypeDesc::MakeList(Desc<E>());
    } else if constexpr (IsMap<T>::value) {
        using K = std::remove_const_t<typename T::value_type::first_type>;
        using V = typename T::value_type::second_type;
        static_assert(kPrimitive<K>, "dictionary keys are primitives");
        return TypeDesc::MakeDictionary(Desc<K>(), Desc<V>());
    } else {
        static_assert(Record<T>, "unsupported field type");
        TypeDesc* d = TypeDesc::NewRecord(T::kTypeName);
        // A default-made record is walked just to learn the names and types of its fields; its
        // values are not used. The members land in Fields order, which WriteObject and both
        // readers count on, so reordering Fields changes the layout written.
        T probe{};
        T::Fields(probe, [&](const char* name, auto& field) {
            using F = std::remove_cvref_t<decltype(field)>;
            d->members.push_back({name, Desc<F>(), false});
        });
        TypeDesc::FinishRecord(d);
        return d;
    }
}

template <class T>
const TypeDesc* Desc() {
    // Built once per type, so descriptors can be compared by address, as ExpectClass does. A
    // record type must not contain itself, even through a list: building it would re-enter this
    // initialisation before it is finished.
    static const TypeDesc* const d = BuildDesc<T>();
    return d;
}

template <class T>
const Schema& SchemaFor() {
    static const Schema schema(Desc<T>());
    return schema;
}

// ---- writing ----

template <class T>
void WriteObject(NrbfWriter& w, int32_t id, const void* p);

// Primitives and strings go straight into the stream. A list, dictionary or record is written as a
// reference, and its address is queued with the function that will write it, so the source must
// neither move nor change until the queue has been written.
template <class F>
void WriteMember(NrbfWriter& w, const F& f) {
    if constexpr (std::is_same_v<F, bool>)
        w.Bool(f);
    else if constexpr (std::is_same_v<F, int32_t>)
        w.I32(f);
    else if constexpr (std::is_same_v<F, int64_t>)
        w.I64(f);
    else if constexpr (std::is_same_v<F, float>)
        w.F32(f);
    else if constexpr (std::is_same_v<F, NString>) {
        if (f.IsNull())
            w.Null();
        else
            w.StringObject(f.str());
    } else if constexpr (IsOptional<F>::value) {
        if (!f)
            w.Null();
        else
            WriteMember(w, *f);
    } else {
        w.Reference(w.Enqueue(&f, &WriteObject<F>));
    }
}

// The runtime's hash table sizes for a dictionary filled by Add from empty: 3, 7, 17, 37, 89 ...
inline int32_t DictionaryHashSize(size_t count) {
    static const int32_t kPrimes[] = {
        3,     7,     11,    17,    23,    29,    37,     47,     59,     71,     89,     107,   131,   163,
        197,   239,   293,   353,   431,   521,   631,    761,    919,    1103,   1327,   1597,  1931,  2333,
        2801,  3371,  4049,  4861,  5839,  7013,  8419,   10103,  12143,  14591,  17519,  21023, 25229, 30293,
        36353, 43627, 52361, 62851, 75431, 90523, 108631, 130363, 156437, 187751, 225307, 270371};
    auto prime = [](int64_t min) -> int32_t {
        for (int32_t p : kPrimes)
            if (p >= min) return p;
        return static_cast<int32_t>(min | 1);
    };
    if (count == 0) return 0;
    // Each step takes the first prime not below twice the last size. For 10 entries: 3 is too
    // small, prime(6) gives 7, prime(14) gives 17, and 17 holds them.
    int32_t size = prime(0);
    while (static_cast<size_t>(size) < count) size = prime(int64_t(size) * 2);
    return size;
}

// The runtime's list capacity after filling by Add from empty: 4, 8, 16 ...; the array is written whole.
inline size_t ListCapacity(size_t count) {
    if (count == 0) return 0;
    // For 5 items 4 is too small and 8 is enough, so WriteItems fills three unused places with
    // zeros or nulls.
    size_t cap = 4;
    while (cap < count) cap *= 2;
    return cap;
}

template <class V>
void WriteItems(NrbfWriter& w, int32_t id, const void* p) {
    // The pointer is the vector itself, the same one the list record was written from: the list
    // and its array are two objects in the stream, with separate ids, but one object here.
    const auto& v = *static_cast<const V*>(p);
    using E = typename V::value_type;
    const TypeDesc* list = Desc<V>();
    const size_t capacity = ListCapacity(v.size());
    if constexpr (kPrimitive<E>) {
        w.U8(uint8_t(RecordType::ArraySinglePrimitive));
        w.I32(id);
        w.I32(static_cast<int32_t>(capacity));
        w.U8(uint8_t(PrimitiveOf<E>()));
        // std::vector<bool> packs its values into bits and has no array of bytes to copy, so its
        // values go out singly. The other primitives are copied as they lie in memory, which
        // matches the stream on a little-endian machine.
        if constexpr (std::is_same_v<E, bool>) {
            for (bool b : v) w.Bool(b);
        } else {
            w.Put(v.data(), v.size() * sizeof(E));
        }
        w.Zeros((capacity - v.size()) * sizeof(E));
    } else {
        w.U8(uint8_t(RecordType::BinaryArray));
        w.I32(id);
        // An array of the single-dimension kind, of rank 1, followed by its one length.
        w.U8(0);
        w.I32(1);
        w.I32(static_cast<int32_t>(capacity));
        w.U8(uint8_t(BinaryType::Class));
        w.LengthPrefixed(list->elem->name);
        // A Class element type is followed by the id of its library. A SystemClass element type
        // has none, which is why WritePairs stops after the name.
        w.I32(2);
        // All elements are queued in one go and in list order. DirectItems depends on the
        // consecutive ids this gives and leaves other numberings to the checked reader.
        for (const E& e : v) w.Reference(w.Enqueue(&e, &WriteObject<E>));
        w.Nulls(capacity - v.size());
    }
}

template <class M>
void WritePairs(NrbfWriter& w, int32_t id, const void* p) {
    const auto& m = *static_cast<const M*>(p);
    const TypeDesc* kvp = Desc<M>()->elem;
    w.U8(uint8_t(RecordType::BinaryArray));
    w.I32(id);
    w.U8(0);
    w.I32(1);
    w.I32(static_cast<int32_t>(m.size()));
    w.U8(uint8_t(BinaryType::SystemClass));
    w.LengthPrefixed(kvp->name);
    // Unlike the records of a list, entries stand in line inside the array, under an id from
    // NewValueId. A value that is itself an object is still written as a reference and queued by
    // its address in the map.
    for (const auto& [k, v] : m) {
        w.ClassHeader(*kvp, w.NewValueId());
        WriteMember(w, k);
        WriteMember(w, v);
    }
}

template <class T>
void WriteObject(NrbfWriter& w, int32_t id, const void* p) {
    const T& t = *static_cast<const T*>(p);
    const TypeDesc* d = Desc<T>();
    if constexpr (IsVector<T>::value) {
        w.ClassHeader(*d, id);
        // Queues the same pointer again, this time with the function that writes the array.
        w.Reference(w.Enqueue(p, &WriteItems<T>));
        w.I32(static_cast<int32_t>(t.size()));
        w.I32(static_cast<int32_t>(t.size()));  // _version: one per Add
    } else if constexpr (IsMap<T>::value) {
        const bool empty = t.empty();
        // An empty dictionary has no KeyValuePairs member. The header must be told, so that the
        // members it declares agree with the values that follow; DirectMap and BindMap both accept
        // the shorter form.
        w.ClassHeader(*d, id, empty);
        w.I32(static_cast<int32_t>(t.size()));  // Version: one per Add
        w.Reference(w.ComparerId(*d->comparer));
        w.I32(DictionaryHashSize(t.size()));
        if (!empty) w.Reference(w.Enqueue(p, &WritePairs<T>));
    } else {
        w.ClassHeader(*d, id);
        T::Fields(t, [&](const char*, const auto& field) { WriteMember(w, field); });
    }
}

// ---- reading ----

struct Where {
    // Views the name held by a descriptor, so passing a Where down through the binding calls
    // copies no text.
    std::string_view record;
    const char* member = "";  // read only for messages: no length taken on the way
};

// Carries what the nested Bind calls of one read share: the parsed objects, the remaining output
// budget and a flag for each object being bound at the moment. It holds references into the
// reader, which must outlive it.
class Binder {
public:
    explicit Binder(NrbfReader& r)
        : r_(r), budget_(64 * uint64_t(r.Size()) + (1u << 20)), busy_(r.BusyFlags()) {}

    const NrbfReader& reader() const { return r_; }

    [[noreturn, gnu::cold, gnu::noinline]] void Fail(uint32_t offset, const std::string& message,
                                                     Where w) const {
        throw Error(offset, message, std::string(w.record), std::string(w.member));
    }
    // Shared references may repeat an object many times; output is capped relative to the input so a
    // small file cannot expand without bound.
    void Spend(uint64_t bytes, uint32_t offset, Where w) {
        // Compared before subtracting, because the budget is unsigned and would wrap round to a
        // huge allowance.
        if (bytes > budget_) Fail(offset, "data expands beyond a sane size", w);
        budget_ -= bytes;
    }
    // nullptr for a null value
    [[gnu::always_inline]] const ParsedObject* Resolve(const Slot& s, Where w) const {
        // An Object slot holds an index into the parsed objects, while a Reference slot holds a
        // stream id that must be looked up. A NullRun ends in the default case, so loops over
        // array slots have to deal with it before calling this.
        switch (s.kind) {
            case SlotKind::Null:
                return nullptr;
            case SlotKind::Object:
                return &r_.Object(static_cast<uint32_t>(s.value));
            case SlotKind::Reference: {
                const ParsedObject* o = r_.Find(static_cast<int32_t>(static_cast<uint32_t>(s.value)));
                if (!o)
                    Fail(s.offset,
                         "reference to missing object " + std::to_string(int32_t(uint32_t(s.value))), w);
                return o;
            }
            default:
                Fail(s.offset, "expected an object reference", w);
        }
    }
    void Enter(const ParsedObject& o, Where w) {
        // The flag marks objects on the path now being bound, not objects already seen. Two fields
        // may share one object, as the first has left it before the second enters; an object
        // reached from inside itself is refused, which keeps the recursion finite. Every normal
        // exit must therefore call Leave, while a thrown error ends the whole read.
        uint8_t& b = busy_[r_.IndexOf(o)];
        if (b) Fail(o.offset, "cyclic reference", w);
        b = 1;
    }
    void Leave(const ParsedObject& o) { busy_[r_.IndexOf(o)] = 0; }

    void ExpectClass(const ParsedObject& o, const TypeDesc* d, Where w) const {
        if (o.kind != ObjectKind::Class || r_.Meta(o).desc != d)
            Fail(o.offset, "expected a '" + d->name + "' object", w);
    }

private:
    const NrbfReader& r_;
    uint64_t budget_;
    std::vector<uint8_t>& busy_;
};

template <class P>
[[gnu::always_inline]] inline P ReadPrimitive(Binder& b, const Slot& s, Where w) {
    // The stored type must match exactly: an Int32 in the stream is not widened for an int64_t
    // field.
    if (s.kind != SlotKind::Primitive || s.prim != PrimitiveOf<P>())
        b.Fail(s.offset, "expected a value of type " + Desc<P>()->name, w);
    if constexpr (std::is_same_v<P, bool>) {
        return (s.value & 0xFF) != 0;
    } else {
        P v;
        std::memcpy(&v, &s.value, sizeof(P));
        return v;
    }
}

template <class F>
void Bind(Binder& b, const Slot& s, F& out, Where w);

// The first `size` values of a primitive array as the stream holds them (bytes of a Boolean: 0 is false).
template <class V>
void CopyPrimitives(V& out, const uint8_t* src, int32_t size) {
    using E = typename V::value_type;
    // The Boolean branch appends, so out must be empty on entry; BindList and DirectList clear it
    // beforehand.
    if constexpr (std::is_same_v<E, bool>) {
        out.reserve(size_t(size));
        for (int32_t i = 0; i < size; ++i) out.push_back(src[i] != 0);
    } else {
        out.resize(size_t(size));
        if (size > 0) std::memcpy(out.data(), src, size_t(size) * sizeof(E));
    }
}

template <class R>
void BindRecord(Binder& b, const ParsedObject& o, R& out, Where w) {
    const TypeDesc* d = Desc<R>();
    b.ExpectClass(o, d, w);
    b.Enter(o, w);
    // every member of a record is in the stream: only dictionary pairs may be left out
    const NrbfReader::Members members = b.reader().MembersOf(o);
    size_t k = 0;
    R::Fields(out, [&](const char* name, auto& field) {
        using F = std::remove_cvref_t<decltype(field)>;
        // The map turns a field's position in Fields into the slot where the stream put that
        // member, so the two orders may differ. The counter must advance once per field, whatever
        // its type.
        const Slot& s = members.slots[members.map[k++]];
        if constexpr (kPrimitive<F>)
            field = ReadPrimitive<F>(b, s, Where{d->name, name});
        else
            Bind(b, s, field, Where{d->name, name});
    });
    b.Leave(o);
}

template <class V>
void BindList(Binder& b, const ParsedObject& o, V& out, Where w) {
    using E = typename V::value_type;
    const TypeDesc* d = Desc<V>();
    const NrbfReader& r = b.reader();
    b.ExpectClass(o, d, w);
    b.Enter(o, w);
    Where here{d->name, "_size"};
    const Slot& sizeSlot = *r.Member(o, 1);
    int32_t size = ReadPrimitive<int32_t>(b, sizeSlot, here);
    ReadPrimitive<int32_t>(b, *r.Member(o, 2), Where{d->name, "_version"});
    // Checked before the casts to unsigned below, where a negative size would become a very large
    // one.
    if (size < 0) b.Fail(sizeSlot.offset, "negative list size", here);
    here.member = "_items";
    const Slot& itemsSlot = *r.Member(o, 0);
    const ParsedObject* items = b.Resolve(itemsSlot, here);
    out.clear();
    if (!items) {
        if (size != 0) b.Fail(itemsSlot.offset, "list has a size but no items", here);
        b.Leave(o);
        return;
    }
    if constexpr (kPrimitive<E>) {
        if (items->kind != ObjectKind::PrimitiveArray || items->prim != PrimitiveOf<E>())
            b.Fail(items->offset, "expected an array of " + d->elem->name, here);
        // An array longer than the list is normal, being unused capacity; just the first size
        // values are taken.
        if (uint32_t(size) > items->count) b.Fail(sizeSlot.offset, "list size exceeds its array", here);
        b.Spend(uint64_t(size) * sizeof(E), items->offset, here);
        const uint8_t* src = r.Bytes(items->begin);
        CopyPrimitives(out, src, size);
    } else {
        if (items->kind != ObjectKind::ClassArray || r.ElemOf(*items) != d->elem)
            b.Fail(items->offset, "expected an array of " + d->elem->name, here);
        if (uint32_t(size) > items->length) b.Fail(sizeSlot.offset, "list size exceeds its array", here);
        b.Enter(*items, here);
        // Paid before the resize, so that an outsized claim fails before its memory is requested.
        b.Spend(uint64_t(size) * sizeof(E), items->offset, here);
        out.resize(size_t(size));
        size_t i = 0;
        Where elemWhere{d->elem->name, ""};
        // Here count is the number of slots and i the place in the list, which differ once a run
        // of nulls takes one slot. With a run of 2 and then three references, i goes from 0 to 2
        // and the records land in out[2] to out[4], leaving the first two at their defaults. The
        // test against out.size() stops before the unused capacity.
        for (uint32_t j = 0; j < items->count && i < out.size(); ++j) {
            const Slot& s = r.ArraySlot(items->begin + j);
            if (s.kind == SlotKind::NullRun) {
                i += s.value;  // null entries read as default records
                continue;
            }
            if (const ParsedObject* e = b.Resolve(s, elemWhere)) BindRecord(b, *e, out[i], elemWhere);
            ++i;
        }
        b.Leave(*items);
    }
    b.Leave(o);
}

template <class M>
void BindMap(Binder& b, const ParsedObject& o, M& out, Where w) {
    using K = std::remove_const_t<typename M::value_type::first_type>;
    using V = typename M::value_type::second_type;
    const TypeDesc* d = Desc<M>();
    const NrbfReader& r = b.reader();
    b.ExpectClass(o, d, w);
    b.Enter(o, w);
    // Version and HashSize are checked for type and then dropped: they describe the runtime's own
    // table, and OrderedMap keeps its own.
    ReadPrimitive<int32_t>(b, *r.Member(o, 0), Where{d->name, "Version"});
    ReadPrimitive<int32_t>(b, *r.Member(o, 2), Where{d->name, "HashSize"});
    Where here{d->name, "Comparer"};
    const Slot& cmpSlot = *r.Member(o, 1);
    if (const ParsedObject* c = b.Resolve(cmpSlot, here)) b.ExpectClass(*c, d->comparer, here);
    out.clear();
    here.member = "KeyValuePairs";
    // Null when the member was left out, as for an empty dictionary; that and a null array both
    // leave the map empty.
    const Slot* pairsSlot = r.Member(o, 3);
    const ParsedObject* pairs = pairsSlot ? b.Resolve(*pairsSlot, here) : nullptr;
    if (pairs) {
        const TypeDesc* kvp = d->elem;
        if (pairs->kind != ObjectKind::ClassArray || r.ElemOf(*pairs) != kvp)
            b.Fail(pairs->offset, "expected an array of " + kvp->name, here);
        b.Enter(*pairs, here);
        b.Spend(uint64_t(pairs->count) * sizeof(typename M::value_type), pairs->offset, here);
        out.reserve(pairs->count);
        Where entry{kvp->name, ""};
        for (uint32_t j = 0; j < pairs->count; ++j) {
            const Slot& s = r.ArraySlot(pairs->begin + j);
            const ParsedObject* e = s.kind == SlotKind::NullRun ? nullptr : b.Resolve(s, entry);
            if (!e) b.Fail(s.offset, "null dictionary entry", entry);
            b.ExpectClass(*e, kvp, entry);
            b.Enter(*e, entry);
            // Key and value are completed in locals and then moved in, which works because Bind
            // fills nested objects before it returns. DirectPairs cannot do this.
            K key{};
            V value{};
            Bind(b, *r.Member(*e, 0), key, Where{kvp->name, "key"});
            Bind(b, *r.Member(*e, 1), value, Where{kvp->name, "value"});
            if (!out.Add(key, std::move(value))) b.Fail(e->offset, "duplicate dictionary key", entry);
            b.Leave(*e);
        }
        b.Leave(*pairs);
    }
    b.Leave(o);
}

template <class F>
void Bind(Binder& b, const Slot& s, F& out, Where w) {
    if constexpr (kPrimitive<F>) {
        out = ReadPrimitive<F>(b, s, w);
    } else if constexpr (std::is_same_v<F, NString>) {
        const ParsedObject* o = b.Resolve(s, w);
        if (!o) {
            out = NString::Null();
            return;
        }
        if (o->kind != ObjectKind::String) b.Fail(o->offset, "expected a string", w);
        // Charged at every use, since many fields may refer to one string and each gets a copy.
        b.Spend(o->count, o->offset, w);
        // built in place: a move would cost more than the copy for most of these short texts
        std::destroy_at(&out);
        try {
            std::construct_at(&out, b.reader().StringValue(*o));
        } catch (...) {
            // The old string is already destroyed, and the owner of out will destroy it again
            // while the exception unwinds, so a live object has to be put back first.
            std::construct_at(&out);
            throw;
        }
    } else if constexpr (IsOptional<F>::value) {
        if (s.kind == SlotKind::Null) {
            out.reset();
            return;
        }
        // The inner Bind sees the same slot, as a present optional has no wrapper of its own in
        // the stream.
        Bind(b, s, out.emplace(), w);
    } else {
        const ParsedObject* o = b.Resolve(s, w);
        if (!o) {
            out = F{};  // a null where a value is required reads as the default
            return;
        }
        if constexpr (IsVector<F>::value)
            BindList(b, *o, out, w);
        else if constexpr (IsMap<F>::value)
            BindMap(b, *o, out, w);
        else
            BindRecord(b, *o, out, w);
    }
}

// ---- reading in one pass (see DirectReader) ----

template <class F>
void DirectObject(DirectReader& r, uint8_t rt, int32_t id, void* out, int32_t extra);

template <class F>
void DirectMember(DirectReader& r, F& out) {
    if constexpr (kPrimitive<F>) {
        out = r.Primitive<F>();
    } else if constexpr (std::is_same_v<F, NString>) {
        std::string_view s;
        if (!r.StringMember(s)) {
            out = NString::Null();
            return;
        }
        r.Spend(s.size());
        std::destroy_at(&out);  // built in place, as the checked reader does
        try {
            std::construct_at(&out, s);
        } catch (...) {
            std::construct_at(&out);
            throw;
        }
    } else if constexpr (IsOptional<F>::value) {
        using X = typename F::value_type;
        // Peeked at, not taken: when the value is present, this byte is the start of it and the
        // inner DirectMember has to read it.
        if (!kPrimitive<X> && r.Peek() == uint8_t(RecordType::ObjectNull)) {
            r.U8();
            out.reset();
            return;
        }
        DirectMember(r, out.emplace());
    } else {
        uint8_t rt = r.U8();
        if (rt == uint8_t(RecordType::MemberReference)) {
            // The object's record comes later in the stream, so its id, the address to fill and
            // the function for its type are put aside. From here on out must not move.
            r.Later(r.I32(), &out, &DirectObject<F>);
        } else if (rt == uint8_t(RecordType::ObjectNull)) {
            out = F{};  // a null where a value is required reads as the default
        } else {
            r.Fail();
        }
    }
}

template <class R>
void DirectRecord(DirectReader& r, uint8_t rt, int32_t id, R& out) {
    // There is no slot map on this path: values are taken as they come, so the members must stand
    // in Fields order.
    r.OpenClass(rt, id, *Desc<R>());
    R::Fields(out, [&](const char*, auto& field) {
        using F = std::remove_cvref_t<decltype(field)>;
        if constexpr (kPrimitive<F>)
            field = r.Primitive<F>();
        else
            DirectMember(r, field);
    });
}

// A list's records, which stand one after the other as their references do in the list's array.
template <class V>
void DirectElements(DirectReader& r, uint8_t rt, int32_t id, void* p, int32_t count) {
    V& out = *static_cast<V*>(p);
    const int32_t first = id;
    // The caller has already read the type and id of the first record, so count must be at least
    // 1. Later ids must follow on: with first 7 and count 3, the records are 7, 8 and 9. The
    // emplace_back stays within the storage DirectItems reserved, which keeps addresses queued for
    // earlier elements valid.
    for (int32_t i = 0;;) {
        DirectRecord(r, rt, id, out.emplace_back());
        if (++i == count) return;
        rt = r.U8();
        id = r.I32();
        if (int64_t(id) != int64_t(first) + i) r.Fail();
    }
}

// The array of a list's items; `size` from the list record.
template <class V>
void DirectItems(DirectReader& r, uint8_t rt, int32_t, void* p, int32_t size) {
    using E = typename V::value_type;
    V& out = *static_cast<V*>(p);
    if constexpr (kPrimitive<E>) {
        if (rt != uint8_t(RecordType::ArraySinglePrimitive)) r.Fail();
        const int32_t length = r.I32();
        // A negative length has to be refused before it is turned into a byte count for Take.
        if (r.U8() != uint8_t(PrimitiveOf<E>()) || length < 0 || size > length) r.Fail();
        // Takes the whole array, unused capacity included, so that reading goes on at the next
        // record; size values of it are copied.
        const uint8_t* src = r.Take(size_t(length) * sizeof(E));
        r.Spend(uint64_t(size) * sizeof(E));
        CopyPrimitives(out, src, size);
    } else {
        const int32_t length = r.OpenClassArray(rt, *Desc<E>());
        if (size > length) r.Fail();
        r.Spend(uint64_t(size) * sizeof(E));
        // Each element is made when its record comes, in list order. The storage never moves: the
        // queue holds pointers into the elements.
        out.reserve(size_t(size));
        int32_t first = 0;
        for (int32_t i = 0; i < size; ++i) {
            if (r.U8() != uint8_t(RecordType::MemberReference)) r.Fail();  // null entries: the checked reader
            const int32_t eid = r.I32();
            if (i == 0)
                first = eid;
            else if (int64_t(eid) != int64_t(first) + i)
                r.Fail();  // rows numbered in list order, as they are written
        }
        // One queue entry stands for all the elements, which is possible because their ids were
        // just found to be consecutive.
        if (size > 0) r.LaterRun(first, size, &out, &DirectElements<V>);
        for (int32_t i = size; i < length;) {  // the unused capacity, all nulls
            const uint8_t et = r.U8();
            // Zero stands for a record that is no null and is refused together with empty runs.
            // For 5 items in an array of 8, i starts at 5 and a run of 3 brings it to 8. Comparing
            // n with length - i avoids the overflow that i + n could give.
            int32_t n = et == uint8_t(RecordType::ObjectNull)              ? 1
                        : et == uint8_t(RecordType::ObjectNullMultiple256) ? r.U8()
                        : et == uint8_t(RecordType::ObjectNullMultiple)    ? r.I32()
                                                                           : 0;
            if (n <= 0 || n > length - i) r.Fail();
            i += n;
        }
    }
}

template <class V>
void DirectList(DirectReader& r, uint8_t rt, int32_t id, V& out) {
    r.OpenClass(rt, id, *Desc<V>());
    const uint8_t items = r.U8();
    // Zero means that there is no array. A reference whose id is 0 fails on the next line, because
    // its type byte is not ObjectNull.
    const int32_t itemsId = items == uint8_t(RecordType::MemberReference) ? r.I32() : 0;
    if (!itemsId && items != uint8_t(RecordType::ObjectNull)) r.Fail();
    const int32_t size = r.I32();
    r.I32();  // _version
    if (size < 0 || (!itemsId && size != 0)) r.Fail();
    out.clear();
    // The size stands in the list record but is needed when the array arrives, so it travels with
    // the queued entry.
    if (itemsId) r.Later(itemsId, &out, &DirectItems<V>, size);
}

// The array of a dictionary's entries, each an entry record of its own in line.
template <class M>
void DirectPairs(DirectReader& r, uint8_t rt, int32_t, void* p, int32_t) {
    using K = std::remove_const_t<typename M::value_type::first_type>;
    using V = typename M::value_type::second_type;
    M& out = *static_cast<M*>(p);
    const TypeDesc& kvp = *Desc<M>()->elem;
    const int32_t length = r.OpenClassArray(rt, kvp);
    r.Spend(uint64_t(length) * sizeof(typename M::value_type));
    out.reserve(size_t(length));  // never grows again: the queue may hold pointers to its values
    for (int32_t j = 0; j < length; ++j) {
        const uint8_t et = r.U8();
        const int32_t eid = r.I32();
        r.NewValueId(eid);
        r.OpenClass(et, eid, kvp);
        const K key = r.Primitive<K>();
        if constexpr (kPrimitive<V>) {
            // Add refuses a key already present, so a repeated key ends the direct pass and the
            // checked reader gets to report it.
            if (!out.Add(key, r.Primitive<V>())) r.Fail();
        } else {
            // The empty value goes into the map first and is read in place, because DirectMember
            // may queue its address. A local moved in afterwards would leave the queue pointing at
            // a dead object.
            if (!out.Add(key, V{})) r.Fail();
            DirectMember(r, std::prev(out.end())->second);
        }
    }
}

template <class M>
void DirectMap(DirectReader& r, uint8_t rt, int32_t id, M& out) {
    const TypeDesc& d = *Desc<M>();
    const uint32_t members = r.OpenClass(rt, id, d);
    out.clear();
    r.I32();  // Version
    const uint8_t cmp = r.U8();
    if (cmp == uint8_t(RecordType::MemberReference))
        r.ComparerRef(r.I32(), *d.comparer);
    else if (cmp != uint8_t(RecordType::ObjectNull))
        r.Fail();
    r.I32();  // HashSize
    // a dictionary written without KeyValuePairs
    if (members < d.members.size()) return;
    const uint8_t pairs = r.U8();
    if (pairs == uint8_t(RecordType::MemberReference))
        r.Later(r.I32(), &out, &DirectPairs<M>);
    else if (pairs != uint8_t(RecordType::ObjectNull))
        r.Fail();
}

template <class F>
void DirectObject(DirectReader& r, uint8_t rt, int32_t id, void* out, int32_t) {
    // The queue holds untyped pointers; the cast is right because Later was given the address of
    // an F together with this instance of the function.
    F& f = *static_cast<F*>(out);
    if constexpr (IsVector<F>::value)
        DirectList(r, rt, id, f);
    else if constexpr (IsMap<F>::value)
        DirectMap(r, rt, id, f);
    else
        DirectRecord(r, rt, id, f);
}

// True when the stream was read in one pass; false leaves `out` to be thrown away.
template <class T>
bool ReadDirect(std::span<const uint8_t> bytes, T& out) {
    try {
        DirectReader r(bytes);
        r.Run(&out, &DirectObject<T>);
        return true;
    } catch (const DirectReader::GiveUp&) {
        return false;
    }
}

// The two-pass reader: any valid stream, and for a bad one the offset, record and member at fault.
template <class T>
T ReadChecked(std::span<const uint8_t> bytes) {
    NrbfReader reader(bytes, SchemaFor<T>());
    reader.Parse();
    Binder binder(reader);
    T out{};
    // The root has no parent, so an error about the root object itself carries empty record and
    // member names.
    BindRecord(binder, reader.Root(), out, Where{});
    return out;
}

}  // namespace detail

template <class T>
std::vector<uint8_t> Serialize(const T& root) {
    static_assert(detail::Record<T>, "the root must be a record");
    detail::SchemaFor<T>();
    NrbfWriter w;
    w.Begin();
    // The root is written at once under id 1, and the objects it refers to are queued by address,
    // so root must stay unchanged until Finish returns.
    detail::WriteObject<T>(w, 1, &root);
    return w.Finish();
}

template <class T>
T Deserialize(std::span<const uint8_t> bytes) {
    static_assert(detail::Record<T>, "the root must be a record");
    detail::SchemaFor<T>();
    T out{};
    if (detail::ReadDirect(bytes, out)) return out;
    // The failed pass may have left out partly filled, so the checked reader builds a record of
    // its own.
    return detail::ReadChecked<T>(bytes);
}

}  // namespace nrbf
