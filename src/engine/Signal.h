#pragma once
// A list of listeners called in the order added, as the usual engine's UnityEvent (onClick, ...).
#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;
    int AddListener(Fn fn) {
        int id = nextId_++;
        listeners_.emplace_back(id, std::move(fn));
        return id;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l.first == id) l.second = nullptr;
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.second = nullptr;
    }
    int ListenerCount() const {
        int n = 0;
        for (auto& l : listeners_) n += l.second ? 1 : 0;
        return n;
    }
    // Listeners added while invoking run from the next call on; removed ones are skipped at once.
    void Invoke(Args... args) {
        size_t n = listeners_.size();
        for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
            Fn fn = listeners_[i].second;
            if (fn) fn(args...);
        }
        std::erase_if(listeners_, [](auto& l) { return !l.second; });
    }

private:
    std::vector<std::pair<int, Fn>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
