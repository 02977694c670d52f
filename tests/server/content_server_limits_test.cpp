// The content server against many, slow and hostile clients: each case
// holds the server under the abuse and checks that an ordinary client is
// still served meanwhile. Waits are bounded only so that a broken build
// cannot hang the suite; nothing asserts on how long anything takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "server/content_server.hpp"
#include "support/plain_client.hpp"
#include "support/served_fixture.hpp"

namespace velora::platform {
namespace {
using testing::Ask;
using testing::fetch;
using testing::RawClient;
using testing::Reply;
using testing::ServerFixture;

constexpr int kTricklers = 8;

// A connection busy with a real request: a download slowed to 1 kB/s, whose
// reply has begun, so the server surely counts it as answering.
class BusyDownload {
 public:
  explicit BusyDownload(int port) : client_(port) {
    client_.send("GET /data.bin HTTP/1.1\r\nHost: test\r\n\r\n");
    started_ = client_.receive(10000).find("200 OK") != std::string::npos;
  }
  bool started() const { return started_; }
  // More of its body still arrives: the server neither dropped nor stalled it.
  bool still_served() {
    bool closed = false;
    return !client_.receive(5000, &closed).empty() && !closed;
  }

 private:
  RawClient client_;
  bool started_ = false;
};

TEST(ContentServerLimits, TricklingClientsAreDroppedAtTheirDeadlineWhileOthersAreServed) {
  // One thread: a server that let a trickler hold its thread would serve no one.
  ServerFixture f({.threads = 1, .limits = {.head_deadline = 1.5}});
  std::atomic<int> open{0};
  std::atomic<int> dropped{0};
  std::atomic<int> answered{0};
  std::vector<std::thread> tricklers;
  for (int i = 0; i < kTricklers; ++i) {
    ++open;
    tricklers.emplace_back([&, port = f.server->port()] {
      RawClient c(port);
      c.send("GET /probe.html HTTP/1.1\r\nHost: test\r\n");
      // One header line every 50 ms, which restarts any idle timeout, until
      // the server hangs up (bounded at 600 lines, half a minute).
      bool closed = false;
      for (int line = 0; line < 600 && !closed; ++line) {
        if (!c.send("X-Slow-" + std::to_string(line) + ": 1\r\n")) break;
        if (!c.receive(50, &closed).empty()) ++answered;
      }
      if (closed || !c.send("X: 1\r\n")) ++dropped;
      --open;
    });
  }
  int served = 0;
  int open_while_served = kTricklers;
  for (int i = 0; i < 10; ++i) {
    served += fetch(f.url("/rewards/r0.jpg")).status == 200;
    open_while_served = std::min(open_while_served, open.load());
  }
  for (auto& t : tricklers) t.join();
  EXPECT_EQ(served, 10) << "every ordinary request is answered";
  EXPECT_GT(open_while_served, 0) << "and answered while the tricklers were still connected";
  EXPECT_EQ(dropped, kTricklers) << "every trickler is dropped by the server";
  EXPECT_EQ(answered, 0) << "a request that never ends gets no reply";
}

TEST(ContentServerLimits, AKeptAliveConnectionAlsoHasADeadlineForItsNextRequest) {
  ServerFixture f({.limits = {.head_deadline = 0.5, .idle_timeout = 1}});
  RawClient c(f.server->port());
  ASSERT_NE(c.request("/probe.html").find("200 OK"), std::string::npos);
  c.send("GET /probe.html HTTP/1.1\r\n");
  bool closed = false;
  for (int i = 0; i < 600 && !closed; ++i) {
    c.send("X-Slow: 1\r\n");
    EXPECT_EQ(c.receive(50, &closed), "") << "no reply to an unfinished request";
  }
  EXPECT_TRUE(closed) << "the second request trickled too long";
}

TEST(ContentServerLimits, ConnectionsBeyondALimitAre503WhileHeldOnesAreStillServed) {
  struct Case {
    const char* name;
    ServerLimits limits;
    const char* other_address;  // a client from here is still admitted; nullptr: none is
  };
  for (const Case& c : {Case{"in all", {.max_connections = 3, .max_connections_per_address = 3}, nullptr},
                        Case{"per address", {.max_connections = 50, .max_connections_per_address = 3}, "127.0.0.2"}}) {
    ServerFixture f({.limits = c.limits});
    f.faults->inject("/data.bin", Fault::slow_body(1000));
    // Only connections busy with a request hold their place (waiting ones make way).
    std::vector<std::unique_ptr<BusyDownload>> held;
    for (int i = 0; i < 3; ++i) {
      held.push_back(std::make_unique<BusyDownload>(f.server->port()));
      ASSERT_TRUE(held.back()->started()) << c.name;
    }
    const Reply refused = fetch(f.url("/probe.html"));
    EXPECT_EQ(refused.status, 503) << c.name << ": the one beyond the limit is answered, not kept waiting";
    EXPECT_EQ(refused.body, "too many connections\n") << c.name;
    if (c.other_address) {
      EXPECT_EQ(fetch(f.url("/probe.html"), Ask{.from = c.other_address}).status, 200)
          << c.name << ": another address has its own count";
    }
    for (auto& h : held) EXPECT_TRUE(h->still_served()) << c.name << ": the held connections are served as before";
    held.pop_back();
    // The server sees the close a moment later: retry a bounded number of times.
    long status = 0;
    for (int i = 0; i < 500 && status != 200; ++i) {
      status = fetch(f.url("/probe.html")).status;
      if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(status, 200) << c.name << ": a freed place is taken again";
  }
}

TEST(ContentServerLimits, ATrustedProxysConnectionsAreHeldOnlyToTheTotal) {
  // Every client behind a front end arrives from its one address: the
  // per-address cap would refuse all but a few of them.
  struct Case {
    const char* name;
    const char* trusted;
    long fourth;  // the status of a fourth connection while three are busy
  };
  for (const Case& c : {Case{"the proxy is trusted", "127.0.0.1", 200}, Case{"another peer is", "127.0.0.9", 503}}) {
    auto trusted = TrustedProxies::parse({c.trusted});
    ASSERT_TRUE(trusted) << trusted.error();
    ServerFixture f({.limits = {.max_connections = 50, .max_connections_per_address = 3}, .trusted_proxies = *trusted});
    f.faults->inject("/data.bin", Fault::slow_body(1000));
    std::vector<std::unique_ptr<BusyDownload>> held;
    for (int i = 0; i < 3; ++i) {
      held.push_back(std::make_unique<BusyDownload>(f.server->port()));
      ASSERT_TRUE(held.back()->started()) << c.name;
    }
    EXPECT_EQ(fetch(f.url("/probe.html")).status, c.fourth) << c.name;
  }
}

TEST(ContentServerLimits, WaitingConnectionsMakeWayForANewcomerWhileBusyOnesKeepTheirPlace) {
  constexpr int kBusy = 2;
  constexpr int kLimit = 5;
  constexpr int kMany = 12;  // above either limit
  struct Case {
    const char* name;
    ServerLimits limits;
  };
  // Every client is on 127.0.0.1, as every local process is. The deadline is
  // long, so only making way can let the newcomer in while the test runs.
  for (const Case& c :
       {Case{"in all", {.max_connections = kLimit, .max_connections_per_address = 50, .head_deadline = 60}},
        Case{"per address", {.max_connections = 50, .max_connections_per_address = kLimit, .head_deadline = 60}}}) {
    ServerFixture f({.limits = c.limits});
    f.faults->inject("/data.bin", Fault::slow_body(1000));
    std::vector<std::unique_ptr<BusyDownload>> busy;
    for (int i = 0; i < kBusy; ++i) {
      busy.push_back(std::make_unique<BusyDownload>(f.server->port()));
      ASSERT_TRUE(busy.back()->started()) << c.name;
    }
    RawClient idle(f.server->port());  // kept alive after its reply: it has waited longest
    ASSERT_NE(idle.request("/probe.html").find("200 OK"), std::string::npos) << c.name;
    std::vector<std::unique_ptr<RawClient>> tricklers;
    for (int i = 0; i < kMany; ++i) {
      tricklers.push_back(std::make_unique<RawClient>(f.server->port()));
      tricklers.back()->send("GET /probe.html HTTP/1.1\r\nHost: test\r\n");
    }
    // The places not busy end up with the last tricklers; every other
    // waiting connection is shut. Bounded so a broken build cannot hang.
    std::vector<bool> shut(kMany, false);
    bool idle_shut = false;
    int shut_count = 0;
    for (int round = 0; round < 500 && !(idle_shut && shut_count == kMany - (kLimit - kBusy)); ++round) {
      for (int i = 0; i < kMany; ++i) {
        bool closed = false;
        if (!shut[i] && (tricklers[i]->receive(0, &closed), closed)) shut[i] = true;
      }
      shut_count = static_cast<int>(std::count(shut.begin(), shut.end(), true));
      if (!idle_shut) idle.receive(0, &idle_shut);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(idle_shut) << c.name << ": the idle kept-alive connection made way";
    EXPECT_EQ(shut_count, kMany - (kLimit - kBusy)) << c.name << ": a trickler holds a place only while one is free";
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(fetch(f.url("/feed.xml")).status, 200) << c.name << ": a newcomer is served, not refused";
    }
    for (auto& b : busy) EXPECT_TRUE(b->still_served()) << c.name << ": busy connections keep their place";
  }
}

TEST(ContentServerLimits, ASlowBodyPausesOnlyItsOwnConnection) {
  ServerFixture f({.threads = 1});
  f.faults->inject("/data.bin", Fault::slow_body(1000));
  std::atomic<bool> slow_done{false};
  std::thread slow([&] {
    fetch(f.url("/data.bin"));  // 300 KiB at 1 kB/s: ended by the client's bound, long after
    slow_done = true;
  });
  // Give the slow reply time to start, then another client on the same thread.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(fetch(f.url("/probe.html")).status, 200);
  EXPECT_FALSE(slow_done) << "served while the slow body was still being sent";
  f.server.reset();  // stopping resumes and ends the paused reply
  slow.join();
}

}  // namespace
}  // namespace velora::platform
