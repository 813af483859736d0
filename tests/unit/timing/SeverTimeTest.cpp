/*
 * Tests a clock that runs either on the device time or on the date an HTTP server sends. The
 * fixture pins the device clock to 09:00 in Shanghai, so results can be compared to the tick. For
 * network mode, StartAndWait sets the address, obtains the instance and steps frames until a local
 * test server has answered; the tests then read CurrTime.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "LoopbackHttpServer.h"
#include "core/SeverTime.h"
#include "engine/DeviceClock.h"
#include "engine/World.h"
#include "engine/net/WebRequest.h"

using engine::DeviceClock;
using engine::World;

namespace {
class SeverTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        // The zone comes before FromLocal, which turns a local wall time into seconds and so
        // depends on it.
        DeviceClock::SetTimeZone("Asia/Shanghai");
        DeviceClock::SetFixedSeconds(DeviceClock::FromLocal(2026, 12, 20, 9, 0, 0));
        SeverTime::settings = {};
    }
    void TearDown() override {
        World::Get().Reset();
        // The settings and the device clock are global, so they are put back for whichever test
        // runs next.
        SeverTime::settings = {};
        DeviceClock::UseSystemClock();
        DeviceClock::SetTimeZone("");
    }
    static DateTime Local(int y, int mo, int d, int h, int mi, int s) {
        return DateTime::Make(y, mo, d, h, mi, s, DateTimeKind::Local);
    }
    // Frames without game time until the request has been answered (or a generous limit).
    static SeverTime* StartAndWait(const std::string& address) {
        // Assigned before the instance is requested, so that it starts out with this mode and
        // address.
        SeverTime::settings = {TimeType::NetWork, address};
        SeverTime* st = SeverTime::Instance();
        // Uses the steady clock because the device clock is pinned and would never reach a limit.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // Without a request object the loop ends at once.
        while (st->mGetSever && !st->mGetSever->IsDone() && std::chrono::steady_clock::now() < until) {
            World::Get().Step(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // One more frame lets the instance act on an answer that arrived during the last wait.
        World::Get().Step(0);
        return st;
    }
};
}  // namespace

TEST_F(SeverTimeTest, Gmt2LocalReadsBothHttpFormsAndFallsBackToTheDevice) {
    struct Case {
        const char* text;
        DateTime want;
    };
    // The pinned clock does not move, so this value still equals a fallback taken later in the
    // loop.
    const DateTime device = DateTime::Now();
    // Shanghai is eight hours ahead of GMT. A text of 09:00 +0100 means 08:00 GMT and so 16:00
    // local, and 03:00 -0500 gives the same moment.
    for (const Case& c : {
             Case{"Thu, 17 Dec 2026 08:00:00 GMT", Local(2026, 12, 17, 16, 0, 0)},
             Case{"Thu, 17 Dec 2026 16:00:00 +0800", Local(2026, 12, 17, 16, 0, 0)},
             Case{"Thu, 17 Dec 2026 16:00:00 GMT+08:00", Local(2026, 12, 17, 16, 0, 0)},
             Case{"Thu, 17 Dec 2026 09:00:00 +0100", Local(2026, 12, 17, 16, 0, 0)},
             Case{"Thu, 17 Dec 2026 03:00:00 -0500", Local(2026, 12, 17, 16, 0, 0)},
             Case{"Thu, 17 Dec 2026 03:00:00 -5", Local(2026, 12, 17, 16, 0, 0)},
             Case{"Thu, 17 Dec 2026 16:00:00 GMT+8:00", device},  // no "+0": read as a plain GMT text
             Case{"Thu, 17 Dec 2026 16:00:00 GMT+08", device},    // an offset without minutes
             Case{"2026-12-17T08:00:00Z", Local(2026, 12, 17, 16, 0, 0)},
             Case{"2026/12/17 16:00:00", DateTime::Make(2026, 12, 17, 16, 0, 0)},
             Case{"Fri, 17 Dec 2026 08:00:00 GMT", device},  // wrong weekday
             Case{"Thu, 32 Dec 2026 08:00:00 GMT", device},  // no such day
             Case{"Thu, 17 Dec 2026 08:00:00 GMT junk", device},
             Case{"", device},
             Case{"soon", device},
         }) {
        DateTime got = SeverTime::GMT2Local(c.text);
        EXPECT_EQ(got.ticks, c.want.ticks) << c.text;
    }
}

TEST_F(SeverTimeTest, NetworkTimeComesFromTheDateHeaderAndCountsOnWithFrames) {
    LoopbackHttpServer server([](const std::string&) {
        // 04:00 GMT is 12:00 in Shanghai, three hours off the pinned device time, so a fallback
        // cannot pass for the server's answer.
        return LoopbackHttpServer::Reply("200 OK", "Date: Sun, 20 Dec 2026 04:00:00 GMT\r\n", "");
    });
    SeverTime* st = StartAndWait(server.Url("/"));
    ASSERT_TRUE(st->isSuccess);
    EXPECT_EQ(st->CurrTime().ticks, Local(2026, 12, 20, 12, 0, 0).ticks);
    // A step of 0.25 is exact in binary, so forty of them add up to ten seconds without rounding.
    for (int i = 0; i < 40; ++i) World::Get().Step(0.25f);  // ten seconds of frames
    EXPECT_EQ(st->CurrTime().ticks, Local(2026, 12, 20, 12, 0, 10).ticks);
}

TEST_F(SeverTimeTest, FailedRequestOrNoAddressUsesTheDeviceClock) {
    LoopbackHttpServer server(
        [](const std::string&) { return LoopbackHttpServer::Reply("503 Busy", "", ""); });
    for (const std::string& address : {server.Url("/"), std::string("http://127.0.0.1:1/"), std::string()}) {
        // Each address needs a new start, not the instance left from the previous round.
        World::Get().Reset();
        SeverTime* st = StartAndWait(address);
        // Success here means that a time is available, even though the request failed or was never
        // made.
        EXPECT_TRUE(st->isSuccess) << address;
        EXPECT_EQ(st->CurrTime().ticks, Local(2026, 12, 20, 9, 0, 0).ticks) << address;
    }
}

TEST_F(SeverTimeTest, MissingDateHeaderLeavesTheClockStopped) {
    LoopbackHttpServer server(
        [](const std::string&) { return LoopbackHttpServer::Reply("200 OK", "", "x"); });
    SeverTime* st = StartAndWait(server.Url("/"));
    // An answered request without a date does not fall back to the device clock, unlike the
    // failures above.
    EXPECT_FALSE(st->isSuccess);
    World::Get().Step(5);
    EXPECT_EQ(st->CurrTime().ticks, 0);  // 0001-01-01 00:00
}

TEST_F(SeverTimeTest, LocalModeReadsTheDeviceClockAndFetchesNothing) {
    SeverTime* st = SeverTime::Instance();
    EXPECT_EQ(st->timeType(), TimeType::Local);
    EXPECT_FALSE(st->mGetSever);
    // No frame is stepped afterwards, so CurrTime must read the device clock at the moment of the
    // call.
    DeviceClock::Advance(30);
    EXPECT_EQ(st->CurrTime().ticks, Local(2026, 12, 20, 9, 0, 30).ticks);
}
