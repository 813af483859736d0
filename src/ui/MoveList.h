#pragma once
#include <algorithm>
#include <cstddef>
#include <vector>

// A list in insertion order that can also move an entry to another place.
template <class T>
class MoveList {
public:
    void Add(const T& item) { items_.push_back(item); }
    bool Remove(const T& item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }
    void RemoveAt(size_t index) {
        if (index < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void RemoveLast() {
        if (!items_.empty()) items_.pop_back();
    }
    // Moves `item` to position `index` (clamped); false when it is not in the list.
    bool Move(const T& item, size_t index) {
        if (!Remove(item)) return false;
        index = std::min(index, items_.size());
        items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), item);
        return true;
    }
    bool Contains(const T& item) const {
        return std::find(items_.begin(), items_.end(), item) != items_.end();
    }
    size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    const T& Last() const { return items_.back(); }
    const T& operator[](size_t i) const { return items_[i]; }
    void Clear() { items_.clear(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    std::vector<T> items_;
};
