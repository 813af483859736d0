#pragma once
#include <functional>
#include <string>
#include <utility>

// One call from the common pop-ups into a screen that a higher layer owns. The owner answers it by
// assignment (`UiHooks::Get().topBarRefresh = [] { ... };`); callers call it like a function. Until
// someone answers, a call writes one log line naming the hook and runs the hook's fallback, if any.
template <class Sig>
class UiHook;

// The log line of a call nobody answers.
void UiHookNotAnswered(const char* name);

template <class... Args>
class UiHook<void(Args...)> {
public:
    using Fn = std::function<void(Args...)>;
    explicit UiHook(const char* name, Fn unanswered = {}) : name_(name), unanswered_(std::move(unanswered)) {}

    UiHook& operator=(Fn answer) {
        answer_ = std::move(answer);
        return *this;
    }
    explicit operator bool() const { return static_cast<bool>(answer_); }

    void operator()(Args... args) const {
        if (answer_) return answer_(std::forward<Args>(args)...);
        UiHookNotAnswered(name_);
        if (unanswered_) unanswered_(std::forward<Args>(args)...);
    }

private:
    const char* name_;
    Fn unanswered_;
    Fn answer_;
};

// The hook of the common reward pop-up.
struct UiHooks {
    // The common reward pop-up for a Drop id and amount; onClose runs when the player closes it.
    // `num` is the amount to show as it stands: gold (2) from a gift code is the gold added, not
    // seconds of income, so whoever answers this must not scale it by the gold rate. A pop-up that
    // cannot be shown counts as closed at once, so hand-outs behind it still complete.
    UiHook<void(int dropId, int num, std::function<void()> onClose)> showReward{
        "showReward", [](int, int, std::function<void()> onClose) {
            if (onClose) onClose();
        }};

    static UiHooks& Get();
    // Back to the log-only defaults (tests start from these).
    static void Reset();
};
