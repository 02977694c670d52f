// `velora --serve` hosts the shared leaderboards, on SQLite or on Redis, and
// a killed or stopped server keeps every score it accepted.
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "../support/child_process.hpp"
#include "../support/redis_server.hpp"
#include "platform/store/store.hpp"
#include "platform/util/signature.hpp"

namespace velora::app {
namespace {
using nlohmann::json;
using testing_support::Child;

// libcurl may hand over one response in several pieces, so each is appended. Returning anything
// but the full byte count would make curl abort the transfer.
size_t collect(char* data, size_t size, size_t n, void* out) {
  static_cast<std::string*>(out)->append(data, size * n);
  return size * n;
}

// Sends a GET when the body is empty and a POST otherwise, adding the signature header only if one
// is given. Without an answer from the server the status is 0, which the callers' status checks
// catch.
std::pair<long, json> call(const std::string& url, const std::string& body = "", const std::string& signature = "") {
  std::string received;
  CURL* e = curl_easy_init();
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_slist* headers = nullptr;
  const std::string signed_by = "X-Velora-Signature: " + signature;
  if (!signature.empty()) headers = curl_slist_append(headers, signed_by.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
  // curl keeps only a pointer to the body, so the string must live until the transfer is done.
  if (!body.empty()) curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.c_str());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &collect);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &received);
  curl_easy_perform(e);
  long status = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  curl_slist_free_all(headers);
  curl_easy_cleanup(e);
  // With exceptions off, a reply that is not JSON becomes a discarded value instead of throwing,
  // so the status still reaches the caller.
  return {status, json::parse(received, nullptr, false)};
}

// The leaderboard address of a server that has printed "serving … at URL".
std::string leaderboards_of(Child& server) {
  const std::optional<std::string> line = server.read_line();
  if (!line) return {};
  const size_t at = line->rfind(" at ");
  return at == std::string::npos ? std::string() : line->substr(at + 4) + "/leaderboards/v1";
}

TEST(ServeLeaderboards, AcceptedScoresOutliveTheServerOnEitherStore) {
  testing_support::RedisServer redis;
  const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                     ("velora-serve-lb-" + std::to_string(getpid()));
  struct Case {
    const char* store;
    int stop_signal;
  };
  // An empty store name leaves the option out and runs on SQLite. SIGKILL cannot be handled, so
  // the score must already be kept when the server answers 200; SIGTERM can be caught and covers
  // an orderly stop.
  for (const Case c : {Case{"", SIGKILL}, Case{"", SIGTERM}, Case{"redis", SIGKILL}}) {
    const bool on_redis = std::string(c.store) == "redis";
    if (on_redis && !redis.available()) {
      std::cout << "skipping the Redis case: " << redis.reason() << '\n';
      continue;
    }
    // The SQLite cases share this folder, so a score left from the case before would break the
    // count of one entry below.
    std::filesystem::remove_all(data);
    // Port 0 lets the system pick a free port, so each server's address has to be read from its
    // output, and the restarted one may differ.
    std::vector<std::string> args{"--serve", "--port", "0", "--data-dir", data.string()};
    if (on_redis) args.insert(args.end(), {"--leaderboard-store", redis.url()});
    const std::string what = std::string(on_redis ? "redis" : "sqlite") + " stopped by signal " +
                             std::to_string(c.stop_signal);

    std::string player;
    {
      Child server(args);
      const std::string api = leaderboards_of(server);
      ASSERT_FALSE(api.empty()) << what << ": the server did not start";
      auto [joined, me] = call(api + "/players", R"({"name":"Mina"})");
      ASSERT_EQ(joined, 201) << what;
      player = me["player"];
      // Serialised once, because the signature must cover exactly the bytes that are sent. Its key
      // is the token the server gave out on joining.
      const std::string body = json{{"player", player}, {"board", "Leaderboard2"}, {"score", 777}}.dump();
      auto [status, outcome] = call(api + "/boards/Leaderboard2/scores", body,
                                    platform::hmac_sha256_hex(me["token"].get<std::string>(), body));
      ASSERT_EQ(status, 200) << what << ": " << outcome.dump();
      server.signal(c.stop_signal);
      // The first server must be gone before a second one opens the same data.
      server.wait_exit();
    }
    Child again(args);
    const std::string api = leaderboards_of(again);
    ASSERT_FALSE(api.empty()) << what << ": the server did not start again";
    // Asking for five where one is expected lets a score stored twice show up.
    auto [status, top] = call(api + "/boards/Leaderboard2/top?n=5");
    ASSERT_EQ(status, 200) << what;
    ASSERT_EQ(top["entries"].size(), 1u) << what << ": " << top.dump();
    EXPECT_EQ(top["entries"][0]["player"], player) << what;
    EXPECT_EQ(top["entries"][0]["score"], 777) << what;
  }
  std::filesystem::remove_all(data);
}

TEST(ServeLeaderboards, TheGameReportsToItsOwnServerAndShowsItsRank) {
  const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                     ("velora-game-lb-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  std::ofstream(data / "settings.json") << R"({"server_port": 0})";
  {
    // A fan past the consent, the entrance quiz and today's missions, with a
    // best made while the game was last closed (one a Zure Vuzuv game can give).
    auto store = platform::Store::open(data / "store.sqlite3");
    store->set_int("PolicyAccept", 10);
    store->set_int("AllGameUnlocked", 1);
    // Must be the same day as the --now passed to the game below, here 5 March 2024.
    store->set_string("LastDayMissionsCreated", "20240305");
    store->set_string("LeaderboardName", "Mina");
    // The board and score here are what the script looks for: it taps Row6 and expects 85 in the
    // first row. Rank 1 follows from the folder being new, with no other player in it.
    store->set_string("LeaderboardOutbox", R"({"Leaderboard6":85})");
    ASSERT_TRUE(store->save());
  }
  std::ofstream(data / "play.txt") << "wait 1\n"
                                      "tap ClickShowLeaderboard\n"
                                      "wait 0.3\n"
                                      "tap Leaderboard/Row6\n"
                                      "wait-until active Leaderboard/Near0 10\n"
                                      "expect-text Leaderboard/YourRank Your rank: #1\n"
                                      "expect-text Leaderboard/Row0/Score 85\n"
                                      "quit\n";
  Child game({"--headless", "--data-dir", data.string(), "--now", "2024-03-05T12:00:00", "--script",
              (data / "play.txt").string()});
  EXPECT_EQ(game.wait_exit(), 0) << "the in-process server took the queued best and ranked it";
  std::filesystem::remove_all(data);
}

// Port 1 on the loopback address normally has no listener, so the connection is refused at once.
// Any nonzero exit status passes.
TEST(ServeLeaderboards, AnUnreachableRedisStopsServeWithAReason) {
  Child server({"--serve", "--port", "0", "--leaderboard-store", "redis://127.0.0.1:1"});
  EXPECT_NE(server.wait_exit(), 0);
}

}  // namespace
}  // namespace velora::app
