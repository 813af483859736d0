/*
 * Runs HTTP requests without blocking, on libcurl's multi interface, with the library's functions
 * bound at run time. Get sets up a Transfer and returns a handle to the caller; a request that
 * cannot start goes to refused_ instead of transfers_. Nothing moves until Poll is called: it
 * drops cancelled requests, lets libcurl work, finishes the completed ones and then runs their
 * callbacks. OnHeader and OnBody fill the response while libcurl works inside Poll, so the
 * callbacks run on the thread that polls.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <cctype>
#include <vector>

#include "engine/LateLibrary.h"
#include "engine/World.h"

namespace engine {

// Orders header names without regard to case, so "Content-Type" and "content-type" are the same
// map key. The cast matters because tolower is undefined for negative char values.
bool HeaderNameLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
    });
}

// Returns null when the header is absent. The pointer leads into the response's own map, so it
// must not outlive the response.
const std::string* WebResponse::Header(std::string_view name) const {
    auto it = headers.find(name);
    return it == headers.end() ? nullptr : &it->second;
}

// Only raises a flag; the next Poll releases the transfer and skips its callback. Once the request
// is done this has no effect.
void WebRequest::Cancel() {
    if (!done_) cancelled_ = true;
}

// Everything one request needs while it runs. libcurl holds raw pointers to the response, the
// error buffer and the object itself, so it lives on the heap behind a unique_ptr and keeps its
// address when ownership moves.
struct WebClient::Transfer {
    std::shared_ptr<WebRequest> handle;
    Callback done;
    WebRequestOptions options;
    WebResponse response;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {
// libcurl, opened when the game first asks the web for something (see LateLibrary).
struct Curl {
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_init) easy_init = nullptr;
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_global_init) global_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;

    // Stops at the first name that cannot be bound and returns false; a new function needs a field
    // above and a line here.
    bool Bind(LateLibrary& lib) {
        return lib.Bind(easy_cleanup, "curl_easy_cleanup") &&
               lib.Bind(easy_getinfo, "curl_easy_getinfo") &&
               lib.Bind(easy_init, "curl_easy_init") &&
               lib.Bind(easy_setopt, "curl_easy_setopt") &&
               lib.Bind(easy_strerror, "curl_easy_strerror") &&
               lib.Bind(global_init, "curl_global_init") &&
               lib.Bind(multi_add_handle, "curl_multi_add_handle") &&
               lib.Bind(multi_cleanup, "curl_multi_cleanup") &&
               lib.Bind(multi_info_read, "curl_multi_info_read") &&
               lib.Bind(multi_init, "curl_multi_init") &&
               lib.Bind(multi_perform, "curl_multi_perform") &&
               lib.Bind(multi_poll, "curl_multi_poll") &&
               lib.Bind(multi_remove_handle, "curl_multi_remove_handle");
    }
};

LateLibrary& CurlLibrary() {
    static LateLibrary lib("libcurl.so.4");
    return lib;
}

const Curl* curl = nullptr;  // set by the first client

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Called by libcurl once per header line, which is not null-terminated and still carries its line
// end; Trim removes that. Returning anything but the full length would abort the transfer.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& response = *static_cast<WebResponse*>(user);
    std::string_view line(data, size * count);
    // Each response of a redirect chain starts with its status line; keep only the last one's headers.
    if (line.starts_with("HTTP/")) {
        response.headers.clear();
        return line.size();
    }
    auto colon = line.find(':');
    // Lines without a colon, such as the blank one that ends the headers, are passed over.
    if (colon == std::string_view::npos) return line.size();
    std::string name(Trim(line.substr(0, colon)));
    std::string_view value = Trim(line.substr(colon + 1));
    // A repeated header is joined to the first value: "a" and then "b" gives "a, b".
    auto [it, added] = response.headers.try_emplace(name, value);
    if (!added) {
        it->second += ", ";
        it->second += value;
    }
    return line.size();
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<WebClient::Transfer*>(user);
    size_t n = size * count;
    // The limit is inclusive: with a limit of 1000 and 900 bytes stored, a chunk of 100 is kept
    // and one of 101 stops the transfer. Chunks stored earlier stay in the body.
    if (t.response.body.size() + n > t.options.maxBodyBytes) {
        // libcurl reports the abort only as a write error, so this flag lets Finish give the real
        // reason.
        t.tooLarge = true;
        return 0;  // aborts the transfer
    }
    t.response.body.append(data, n);
    return n;
}

bool AllowedScheme(std::string_view url) {
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.starts_with("http://") || lower.starts_with("https://");
}
}  // namespace

WebClient& WebClient::Main() {
    // Allocated once and never destroyed, because the frame hook keeps a raw pointer to it.
    static WebClient* client = [] {
        auto* c = new WebClient();
        // The shared client advances with the frame, so its callbacks run on the main loop.
        World::Get().AddFrameHook([c](float, float) { c->Poll(0); });
        return c;
    }();
    return *client;
}

WebClient::WebClient() {
    curl = CurlLibrary().Functions<Curl>();
    if (!curl) {
        spdlog::error("web requests: {}", CurlLibrary().error());
        return;  // every request then fails, saying why
    }
    // A function-level static, so the global setup runs once per process however many clients are
    // made.
    static const bool globalInit = curl->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)globalInit;
    multi_ = curl->multi_init();
}

// The easy handles have to leave the multi handle before it is cleaned up, so CancelAll comes
// first. Callbacks of requests still waiting never run.
WebClient::~WebClient() {
    CancelAll();
    if (multi_) curl->multi_cleanup(static_cast<CURLM*>(multi_));
}

// Does not call the callback itself, even when the request is refused at once; Poll delivers the
// error later, so the caller always has the handle first.
std::shared_ptr<WebRequest> WebClient::Get(std::string url, Callback done, WebRequestOptions options) {
    auto t = std::make_unique<Transfer>();
    t->handle = std::make_shared<WebRequest>();
    t->done = std::move(done);
    t->options = options;
    t->response.url = url;
    auto handle = t->handle;
    // The multi_ test also guards the curl pointer, which is null when the library could not be
    // opened.
    CURL* easy = AllowedScheme(url) && multi_ ? curl->easy_init() : nullptr;
    if (!easy) {
        t->response.error = !AllowedScheme(url) ? "unsupported address: " + url
                            : multi_            ? "cannot start a transfer"
                                                : "cannot start a transfer: " + CurlLibrary().error();
        refused_.push_back(std::move(t));
        return handle;
    }
    // libcurl copies string options, so url need not outlive this call. Number options pass
    // through a variadic function and must be long, hence the L suffixes.
    curl->easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects have a protocol list of their own; the check on the address above covers only the
    // first request.
    curl->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    // A ninth redirect ends the transfer with an error.
    curl->easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
    curl->easy_setopt(easy, CURLOPT_TIMEOUT, options.timeoutSeconds);
    curl->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, options.connectTimeoutSeconds);
    // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
    curl->easy_setopt(easy, CURLOPT_HEADERDATA, &t->response);
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
    // The two callbacks receive different objects: OnHeader casts back to WebResponse, OnBody to
    // Transfer. Each pointer here must match its cast.
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorText);
    t->handle->easy_ = easy;
    curl->multi_add_handle(static_cast<CURLM*>(multi_), easy);
    // The easy handle is the key, so Poll can find the transfer from libcurl's completion message.
    transfers_.emplace(easy, std::move(t));
    return handle;
}

// Turns libcurl's result into the response's status and error, then releases the easy handle. The
// status is read first because it is gone after cleanup. A 404 is a completed transfer for
// libcurl; here it gets the error "HTTP/1.1 404" and keeps its headers and body.
void WebClient::Finish(Transfer& t, int curlCode) {
    CURL* easy = static_cast<CURL*>(t.handle->easy_);
    curl->easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t.response.status);
    if (curlCode != CURLE_OK) {
        if (t.tooLarge)
            t.response.error = "response larger than " + std::to_string(t.options.maxBodyBytes) + " bytes";
        else if (t.errorText[0])
            t.response.error = t.errorText;
        else
            t.response.error = curl->easy_strerror(static_cast<CURLcode>(curlCode));
    } else if (t.response.status >= 400) {
        t.response.error = "HTTP/1.1 " + std::to_string(t.response.status);
    }
    curl->multi_remove_handle(static_cast<CURLM*>(multi_), easy);
    curl->easy_cleanup(easy);
    t.handle->easy_ = nullptr;
    t.handle->done_ = true;
}

// Advances all transfers and returns how many callbacks ran, counting those that threw. With
// waitMs at 0 it does not wait; otherwise it waits at most that long for activity.
int WebClient::Poll(int waitMs) {
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Transfer>> finished = std::move(refused_);
    refused_.clear();
    for (auto& t : finished) t->handle->done_ = true;
    for (auto it = transfers_.begin(); it != transfers_.end();) {
        // Cancelled transfers go before libcurl works again, so they receive no more data; their
        // handles are not marked done.
        if (!it->second->handle->cancelled_) {
            ++it;
            continue;
        }
        curl->multi_remove_handle(multi, static_cast<CURL*>(it->first));
        curl->easy_cleanup(static_cast<CURL*>(it->first));
        it->second->handle->easy_ = nullptr;
        it = transfers_.erase(it);
    }
    int running = 0;
    // A transfer is only stored when multi_ exists, so multi needs no null check here.
    if (!transfers_.empty()) {
        curl->multi_perform(multi, &running);
        if (waitMs > 0 && running > 0) {
            curl->multi_poll(multi, nullptr, 0, waitMs, nullptr);
            curl->multi_perform(multi, &running);
        }
    }
    int left = 0;
    while (CURLMsg* msg = multi ? curl->multi_info_read(multi, &left) : nullptr) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = transfers_.find(msg->easy_handle);
        if (it == transfers_.end()) continue;
        auto t = std::move(it->second);
        transfers_.erase(it);
        // The result code is passed by value because the message is no longer valid once Finish
        // removes the handle.
        Finish(*t, msg->data.result);
        finished.push_back(std::move(t));
    }
    // Callbacks run after the bookkeeping so they may start new requests.
    int ran = 0;
    for (auto& t : finished) {
        // Catches refused requests that were cancelled before this call; cancelled transfers were
        // already dropped above.
        if (t->handle->cancelled_ || !t->done) continue;
        try {
            t->done(t->response);
        } catch (const std::exception& e) {
            spdlog::error("web request {}: callback failed: {}", t->response.url, e.what());
        }
        ++ran;
    }
    return ran;
}

// Counts refused requests whose error has not been delivered, and cancelled transfers until the
// next Poll removes them.
size_t WebClient::Pending() const {
    return transfers_.size() + refused_.size();
}

// Drops everything waiting without running a callback, and marks the handles as cancelled but not
// done. Without a multi handle transfers_ is empty, so the loop never touches curl.
void WebClient::CancelAll() {
    auto* multi = static_cast<CURLM*>(multi_);
    for (auto& [easy, t] : transfers_) {
        curl->multi_remove_handle(multi, static_cast<CURL*>(easy));
        curl->easy_cleanup(static_cast<CURL*>(easy));
        t->handle->easy_ = nullptr;
        t->handle->cancelled_ = true;
    }
    transfers_.clear();
    for (auto& t : refused_) t->handle->cancelled_ = true;
    refused_.clear();
}

}  // namespace engine
