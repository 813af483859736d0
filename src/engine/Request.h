#pragma once
// A request from the rules to whoever draws them: "show this tip", "open that decoration's upgrade
// dialog". Unlike a Signal, a request has exactly one answer, and one must exist: every live request
// is listed, so a test can load the game scene and name each request nobody answered, and a request
// made without an answer is counted as a fault (tests fail on it) instead of passing silently.
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class RequestBase {
public:
    explicit RequestBase(const char* name);
    virtual ~RequestBase();
    RequestBase(const RequestBase&) = delete;
    RequestBase& operator=(const RequestBase&) = delete;

    const char* Name() const { return name_; }
    virtual bool Answered() const = 0;

    // The names of the live requests that have no answer.
    static std::vector<std::string> Unanswered();
    // Requests made while nobody answered them, since the process started or the last Clear.
    static const std::vector<std::string>& Faults();
    static void ClearFaults();

protected:
    void ReportUnanswered() const;

private:
    const char* name_;
};

template <class Sig>
class Request;

template <class R, class... Args>
class Request<R(Args...)> final : public RequestBase {
public:
    using Fn = std::function<R(Args...)>;
    explicit Request(const char* name) : RequestBase(name) {}

    // Sets the one answer (a later call replaces it, so a scene built again answers again).
    void Answer(Fn fn) { answer_ = std::move(fn); }
    void Clear() { answer_ = nullptr; }
    bool Answered() const override { return static_cast<bool>(answer_); }

    // Unanswered: counted as a fault, and the default value is returned.
    R operator()(Args... args) const {
        if (answer_) return answer_(std::forward<Args>(args)...);
        ReportUnanswered();
        if constexpr (!std::is_void_v<R>) return R{};
    }

private:
    Fn answer_;
};

}  // namespace engine
