#pragma once
// A list of listeners called in the order added, as the usual engine's UnityEvent (onClick, ...).
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
public:
    using Fn = std::function<void(Args...)>;
    int AddListener(Fn fn) {
        int id = nextId_++;
        if (fn) listeners_.emplace_back(id, std::make_shared<Fn>(std::move(fn)));
        return id;
    }
    void RemoveListener(int id) {
        for (auto& l : listeners_)
            if (l.first == id) l.second.reset();
    }
    void RemoveAllListeners() {
        for (auto& l : listeners_) l.second.reset();
    }
    int ListenerCount() const {
        int n = 0;
        for (auto& l : listeners_) n += l.second ? 1 : 0;
        return n;
    }
    // Listeners added while invoking run from the next call on; removed ones are skipped at once.
    // A listener keeps its own state between calls (a mutable lambda counts on).
    void Invoke(Args... args) {
        size_t n = listeners_.size();
        for (size_t i = 0; i < n && i < listeners_.size(); ++i) {
            std::shared_ptr<Fn> fn = listeners_[i].second;  // alive even if removed while it runs
            if (fn) (*fn)(args...);
        }
        std::erase_if(listeners_, [](auto& l) { return !l.second; });
    }

private:
    std::vector<std::pair<int, std::shared_ptr<Fn>>> listeners_;
    int nextId_ = 1;
};

}  // namespace engine
