#pragma once
#include <cstddef>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

// A map that enumerates its entries in insertion order, as the game's dictionaries do: rules that
// walk "every entry" and the files that store them rely on that order.
//
// Most of the game's maps hold a few dozen entries: those are searched in place, which is faster than
// hashing and allocates nothing per entry. A hash index is built once a map grows past kIndexed.
template <class K, class V>
class OrderedMap {
public:
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;
    static constexpr size_t kIndexed = 32;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> init) {
        for (const auto& kv : init) insert_or_assign(kv.first, kv.second);
    }

    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() {
        entries_.clear();
        index_.clear();
    }
    void reserve(size_t n) {
        entries_.reserve(n);
        if (n > kIndexed) index_.reserve(n);
    }

    iterator begin() { return entries_.begin(); }
    iterator end() { return entries_.end(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }

    bool contains(const K& key) const { return Locate(key) != kNone; }
    size_t count(const K& key) const { return contains(key) ? 1 : 0; }

    iterator find(const K& key) {
        size_t i = Locate(key);
        return i == kNone ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(i);
    }
    const_iterator find(const K& key) const {
        size_t i = Locate(key);
        return i == kNone ? entries_.end() : entries_.begin() + static_cast<std::ptrdiff_t>(i);
    }

    V& at(const K& key) {
        size_t i = Locate(key);
        if (i == kNone) throw std::out_of_range("OrderedMap: no such key");
        return entries_[i].second;
    }
    const V& at(const K& key) const {
        size_t i = Locate(key);
        if (i == kNone) throw std::out_of_range("OrderedMap: no such key");
        return entries_[i].second;
    }

    // Adds a default value for a missing key, like the engine's dictionary indexer on write.
    V& operator[](const K& key) {
        size_t i = Locate(key);
        if (i != kNone) return entries_[i].second;
        Append(key, V{});
        return entries_.back().second;
    }

    // Adds a new key; false (and no change) when the key is already present.
    bool Add(const K& key, V value) {
        if (contains(key)) return false;
        Append(key, std::move(value));
        return true;
    }

    void insert_or_assign(const K& key, V value) { (*this)[key] = std::move(value); }

    bool erase(const K& key) {
        size_t pos = Locate(key);
        if (pos == kNone) return false;
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(pos));
        if (entries_.size() <= kIndexed) {
            index_.clear();
        } else {
            index_.erase(key);
            for (auto& [k, i] : index_)
                if (i > pos) --i;
        }
        return true;
    }

    friend bool operator==(const OrderedMap& a, const OrderedMap& b) { return a.entries_ == b.entries_; }

private:
    static constexpr size_t kNone = static_cast<size_t>(-1);

    bool Indexed() const { return entries_.size() > kIndexed; }

    size_t Locate(const K& key) const {
        if (Indexed()) {
            auto it = index_.find(key);
            return it == index_.end() ? kNone : it->second;
        }
        for (size_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].first == key) return i;
        return kNone;
    }

    void Append(const K& key, V value) {
        entries_.emplace_back(key, std::move(value));
        if (entries_.size() == kIndexed + 1) {
            index_.reserve(entries_.capacity());
            for (size_t i = 0; i < entries_.size(); ++i) index_.emplace(entries_[i].first, i);
        } else if (Indexed()) {
            index_.emplace(key, entries_.size() - 1);
        }
    }

    std::vector<value_type> entries_;
    std::unordered_map<K, size_t> index_;  // kept only while the map is larger than kIndexed
};
