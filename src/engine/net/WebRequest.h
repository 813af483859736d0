#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// Header names compare without regard to case, as HTTP defines them.
struct HeaderNameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};
using HttpHeaders = std::map<std::string, std::string, HeaderNameLess>;

struct WebResponse {
    std::string url;
    std::string error;  // empty when the transfer completed with a status below 400
    long status = 0;
    HttpHeaders headers;  // of the final response after redirects
    std::string body;
    bool Ok() const { return error.empty(); }
    const std::string* Header(std::string_view name) const;
};

struct WebRequestOptions {
    long timeoutSeconds = 10;
    long connectTimeoutSeconds = 5;
    size_t maxBodyBytes = 1 << 20;  // a larger body fails the request rather than fill memory
};

// A request in flight. Dropping the handle does not cancel it; Cancel() does, and its callback is
// then never run.
class WebRequest {
public:
    void Cancel();
    bool IsDone() const { return done_; }
    bool IsCancelled() const { return cancelled_; }

private:
    friend class WebClient;
    bool done_ = false;
    bool cancelled_ = false;
    void* easy_ = nullptr;
};

// HTTP(S) GET on libcurl's multi interface: transfers advance only inside Poll(), which the main
// loop calls every frame, so completion callbacks always run on the main thread.
class WebClient {
public:
    using Callback = std::function<void(const WebResponse&)>;

    // The shared client; the world polls it once a frame.
    static WebClient& Main();
    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Only http:// and https:// addresses are fetched (also across redirects); anything else
    // completes with an error at the next Poll().
    std::shared_ptr<WebRequest> Get(std::string url, Callback done, WebRequestOptions options = {});

    // Advances every transfer, waiting up to waitMs for network activity, and runs the callbacks of
    // the finished ones. Returns how many callbacks ran.
    int Poll(int waitMs = 0);
    size_t Pending() const;
    void CancelAll();

    struct Transfer;  // one request's state; defined with the transfer code

private:
    void Finish(Transfer& t, int curlCode);
    void* multi_ = nullptr;
    std::map<void*, std::unique_ptr<Transfer>> transfers_;
    std::vector<std::unique_ptr<Transfer>> refused_;  // failed before starting; reported at next Poll
};

}  // namespace engine
