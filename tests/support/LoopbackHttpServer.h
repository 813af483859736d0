#pragma once
#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A tiny HTTP/1.1 server on 127.0.0.1 for tests of code that fetches over the network. Each
// connection gets the reply that respond() builds from the request's first line; the reply is sent
// as is (status line, headers, body), then the connection is closed.
class LoopbackHttpServer {
public:
    using Responder = std::function<std::string(const std::string& requestLine)>;
    explicit LoopbackHttpServer(Responder respond);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path = "/") const;
    std::vector<std::string> RequestLines() const;

    // A complete reply with the given status line, extra header lines and body.
    static std::string Reply(const std::string& status, const std::string& headers, const std::string& body);

private:
    void Serve();
    Responder respond_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};
