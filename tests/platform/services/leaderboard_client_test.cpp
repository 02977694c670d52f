// The client's side of the shared leaderboards against a real service on a
// content server at port 0: the offline queue and the player's registration.
#include "platform/services/leaderboard_client.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "platform/store/store.hpp"
#include "support/harness.hpp"
#include "support/live_leaderboards.hpp"

namespace velora::platform {
namespace {
namespace fs = std::filesystem;

// Follows scores from the outbox, filled while the service is down, through its copy in the
// player's store to the service's own store once it is up. Failed tries must leave the entries in
// place; only a successful send may empty the outbox.
TEST(LeaderboardClient, AScoreMadeOfflineIsSentOnceTheServiceAnswersAgain) {
  LiveLeaderboards service;
  service.down();
  Harness h;
  h.resources().set_server_base(service.base());
  auto& client = h.engine().system<LeaderboardClient>();
  client.choose_name("Mina");
  client.report("Leaderboard0", 100);
  client.report("Leaderboard0", 150);
  client.report("Leaderboard0", 120);  // not a better one: the queue keeps 150
  client.report("Leaderboard1", 70);
  h.step_seconds(20);  // tries, fails, backs off
  EXPECT_EQ(client.outbox(), (std::map<std::string, int64_t>{{"Leaderboard0", 150}, {"Leaderboard1", 70}}))
      << "kept while the service is down";
  // The saved text is compared exactly, so key order and the lack of spaces count too.
  EXPECT_EQ(h.store().get_string(LeaderboardClient::kOutboxKey, ""), R"({"Leaderboard0":150,"Leaderboard1":70})")
      << "in the store, so a quit loses nothing";

  service.up();
  // The client may still be backing off when the service returns, so frames are pumped until the
  // outbox empties instead of expecting it at the next step.
  ASSERT_TRUE(pump_until(h, [&] { return client.outbox().empty(); })) << "sent once the service is back";
  auto top = service.store->top("Leaderboard0", 10);
  ASSERT_TRUE(top && top->size() == 1u);
  EXPECT_EQ((*top)[0].score, 150);
  EXPECT_EQ((*top)[0].name, "Mina");
  EXPECT_EQ((*top)[0].player, client.player_id());
  EXPECT_EQ(service.store->top("Leaderboard1", 10)->at(0).score, 70);

  // Counted once the outbox is empty. The 200 stepped seconds would bring out a leftover retry,
  // and the real sleep gives a request already on its way time to arrive before the counts are
  // compared.
  const uint64_t requests = service.server->requests();
  h.step_seconds(200);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  h.step();
  EXPECT_EQ(service.server->requests(), requests) << "nothing is sent twice";
  EXPECT_TRUE(h.store().get_string(LeaderboardClient::kTokenKey, "").size() == 64) << "the token is kept";
}

TEST(LeaderboardClient, ARunThatEndsBeforeTheRegistrationReplyLeavesNoSecondPlayer) {
  LiveLeaderboards service;
  const fs::path store_file = service.folder / "player" / "store.sqlite3";
  {
    // The inner scope is the first run: its harness is destroyed at the closing brace, before the
    // second one opens the same store file.
    Harness h({.store = Store::open(store_file)});
    h.resources().set_server_base(service.base());
    auto& client = h.engine().system<LeaderboardClient>();
    client.choose_name("Mina");
    client.report("Leaderboard0", 300);
    h.step();  // the registration is sent, and this run never reads its reply
    // Sleeps without stepping, so the service can finish the registration while the client gets no
    // frame in which to read the reply. The wait is bounded at about 10 s, 2000 rounds of 5 ms.
    for (int i = 0; i < 2000 && service.players() < 1; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_EQ(service.players(), 1) << "the service registered the player";
    EXPECT_EQ(client.player_id(), "") << "the reply was not read";
  }
  // This run neither chooses a name nor reports a score, so the 300 found at the end must come
  // from what the first run left in the store.
  Harness h({.store = Store::open(store_file)});  // the next run, on the same store
  h.resources().set_server_base(service.base());
  auto& client = h.engine().system<LeaderboardClient>();
  ASSERT_TRUE(pump_until(h, [&] { return client.outbox().empty(); }));
  EXPECT_EQ(service.players(), 1) << "registering again gave the same player, not another";
  auto top = service.store->top("Leaderboard0", 10);
  ASSERT_TRUE(top && top->size() == 1u);
  EXPECT_EQ((*top)[0].player, client.player_id());
  EXPECT_EQ((*top)[0].score, 300);
}

}  // namespace
}  // namespace velora::platform
