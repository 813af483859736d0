/*
 * Drives a web client against an HTTP server on the loopback interface, then a run-time library
 * loader against one absent and one present library. Get only registers a request; the test has to
 * call Poll, and the result callback runs from there. Fetch wraps that Get-then-Poll loop for
 * tests that want a finished response, while the tests of callback timing and cancelling drive the
 * client themselves.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "LoopbackHttpServer.h"
#include "engine/LateLibrary.h"
#include "engine/net/WebRequest.h"

using engine::WebClient;
using engine::WebResponse;

namespace {
// Polls the way the main loop does until the callback ran or a generous limit passed.
std::optional<WebResponse> Fetch(WebClient& client, const std::string& url,
                                 engine::WebRequestOptions o = {}) {
    // Stays empty if the limit passes first, so a caller can tell a request that never finished
    // from one that finished with an error.
    std::optional<WebResponse> got;
    // The returned handle is dropped at once, yet the tests expect a response, so a request must
    // not depend on its handle being kept.
    client.Get(
        url, [&](const WebResponse& r) { got = r; }, o);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!got && std::chrono::steady_clock::now() < until) client.Poll(10);
    return got;
}
}  // namespace

TEST(WebClient, GetDeliversStatusHeadersAndBodyOnlyFromPoll) {
    LoopbackHttpServer server([](const std::string&) {
        return LoopbackHttpServer::Reply(
            "200 OK", "Date: Thu, 17 Dec 2026 08:00:00 GMT\r\nX-Two: a\r\nX-Two: b\r\n", "hello");
    });
    WebClient client;
    bool called = false;
    auto handle = client.Get(server.Url("/time"), [&](const WebResponse&) { called = true; });
    EXPECT_FALSE(called);  // never from inside Get
    EXPECT_EQ(client.Pending(), 1u);

    // The first request is still in the client, so these polls drive both.
    auto r = Fetch(client, server.Url("/time"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->Ok()) << r->error;
    EXPECT_EQ(r->status, 200);
    EXPECT_EQ(r->body, "hello");
    // Sent as "Date" and asked for as "DATE": the lookup ignores case. It gives null for a missing
    // header, hence the ASSERT before the pointer is used.
    ASSERT_NE(r->Header("DATE"), nullptr);
    EXPECT_EQ(*r->Header("DATE"), "Thu, 17 Dec 2026 08:00:00 GMT");
    // Repeated headers are joined with a comma and a space, in the order they arrived.
    EXPECT_EQ(*r->Header("x-two"), "a, b");
    EXPECT_EQ(server.RequestLines().at(0), "GET /time HTTP/1.1");
}

TEST(WebClient, FailuresCompleteWithAnErrorText) {
    LoopbackHttpServer server(
        [](const std::string&) { return LoopbackHttpServer::Reply("404 Not Found", "", "nope"); });
    WebClient client;
    auto notFound = Fetch(client, server.Url("/missing"));
    ASSERT_TRUE(notFound);
    EXPECT_FALSE(notFound->Ok());
    // An HTTP error still carries its status, although Ok() is false.
    EXPECT_EQ(notFound->status, 404);

    // Port 1 on loopback: nobody listens.
    auto refused = Fetch(client, "http://127.0.0.1:1/");
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->Ok());

    auto badScheme = Fetch(client, "file:///etc/passwd");
    ASSERT_TRUE(badScheme);
    EXPECT_NE(badScheme->error.find("unsupported"), std::string::npos);
    EXPECT_TRUE(badScheme->body.empty());
}

TEST(WebClient, OversizedBodyFailsInsteadOfGrowingWithoutBound) {
    LoopbackHttpServer server(
        [](const std::string&) { return LoopbackHttpServer::Reply("200 OK", "", std::string(5000, 'x')); });
    WebClient client;
    engine::WebRequestOptions small;
    small.maxBodyBytes = 1000;
    auto r = Fetch(client, server.Url(), small);
    ASSERT_TRUE(r);
    EXPECT_FALSE(r->Ok());
    // The body may keep what arrived before the limit of 1000, so it is bounded here and not
    // expected to be empty.
    EXPECT_LE(r->body.size(), 1000u);
}

TEST(WebClient, CancelledRequestNeverCallsBack) {
    LoopbackHttpServer server(
        [](const std::string&) { return LoopbackHttpServer::Reply("200 OK", "", "x"); });
    WebClient client;
    bool called = false;
    auto handle = client.Get(server.Url(), [&](const WebResponse&) { called = true; });
    handle->Cancel();
    // Gives the loopback reply time to arrive, so a callback that survived Cancel would show.
    for (int i = 0; i < 50; ++i) client.Poll(5);
    EXPECT_FALSE(called);
    EXPECT_EQ(client.Pending(), 0u);
}

TEST(LateLibrary, MissingLibraryOrFunctionSaysWhichAndBindsNothing) {
    struct Table {
        int (*version)() = nullptr;
        bool Bind(engine::LateLibrary& lib) { return lib.Bind(version, "zt_no_such_function"); }
    };
    engine::LateLibrary absent("libzt-absent.so.0");
    EXPECT_FALSE(absent.Open());
    EXPECT_EQ(absent.Functions<Table>(), nullptr);
    EXPECT_NE(absent.error().find("libzt-absent.so.0"), std::string::npos) << absent.error();

    // The web client's own library is there, but not every name in it.
    engine::LateLibrary curl("libcurl.so.4");
    ASSERT_TRUE(curl.Open()) << curl.error();
    int (*missing)() = nullptr;
    EXPECT_FALSE(curl.Bind(missing, "zt_no_such_function"));
    EXPECT_NE(curl.error().find("zt_no_such_function"), std::string::npos) << curl.error();
    const char* (*version)() = nullptr;
    // The failed lookup above must leave the library usable for a name it does have.
    ASSERT_TRUE(curl.Bind(version, "curl_version"));
    EXPECT_NE(std::string(version()).find("libcurl"), std::string::npos);
}
