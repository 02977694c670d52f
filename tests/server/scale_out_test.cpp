// Several velora-server processes behind a real nginx on one real Redis, as
// docs/server.md deploys them: players from many client addresses register
// and submit through nginx, one server is killed in the middle of the run,
// and the rate limits are counted across the servers. Skips, saying why,
// when nginx or redis-server is missing (scripts/bootstrap --test installs
// both). Waits are bounded only so that a broken build cannot hang the
// suite; nothing asserts on how long anything takes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/util/signature.hpp"
#include "support/child_process.hpp"
#include "support/nginx.hpp"
#include "support/plain_client.hpp"
#include "support/redis_server.hpp"

namespace velora::platform {
namespace {
namespace fs = std::filesystem;
using nlohmann::json;
using testing::Ask;
using testing::fetch;
using testing::Reply;
using testing_support::Child;
using testing_support::Nginx;
using testing_support::RedisServer;

constexpr int kServers = 3;
constexpr int kPerAddress = 30;  // the servers' submissions_per_address
constexpr int kPerPlayer = 10;   // the default submissions_per_player
constexpr const char* kBoard = "Leaderboard0";

struct Player {
  std::string from;  // the loopback address the player's requests leave from
  std::string id, token;
};

class ScaleOut : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto nginx_program = testing_support::nginx_program();
    if (!nginx_program) GTEST_SKIP() << "nginx is not installed (scripts/bootstrap --test installs nginx-light)";
    if (!redis_.available()) GTEST_SKIP() << redis_.reason();
    folder_ = fs::temp_directory_path() / ("velora-scale-out-" + std::to_string(getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    // The first server makes the key file; the others read the same one.
    for (int i = 0; i < kServers; ++i) ASSERT_NO_FATAL_FAILURE(start_server(i));
    nginx_ = std::make_unique<Nginx>(*nginx_program, folder_ / "nginx", 2, [&](int port) {
      // One zone, so that a server found dead by one worker is dead for every
      // worker: without it each worker learns by failing a request of its own.
      std::string upstream = "  upstream velora {\n    zone velora 64k;\n";
      for (int p : ports_) upstream += "    server 127.0.0.1:" + std::to_string(p) + " max_fails=1 fail_timeout=60s;\n";
      return upstream + "    keepalive 32;\n  }\n" + "  server {\n    listen 127.0.0.1:" + std::to_string(port) +
             ";\n    location / {\n" + "      proxy_pass http://velora;\n      proxy_http_version 1.1;\n" +
             "      proxy_set_header Connection \"\";\n" +
             "      proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;\n" +
             "      proxy_next_upstream error timeout http_503;\n    }\n  }\n";
    });
    ASSERT_TRUE(nginx_->ready()) << "nginx did not start; see " << nginx_->error_log();
  }
  void TearDown() override {
    nginx_.reset();
    servers_.clear();
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
  }

  void start_server(int i) {
    const fs::path config = folder_ / ("server" + std::to_string(i) + ".json");
    std::ofstream(config) << json{{"port", 0},
                                  {"served", VELORA_TEST_BIN_DIR "/content/served"},
                                  {"state_dir", (folder_ / ("state" + std::to_string(i))).string()},
                                  {"key_file", (folder_ / "leaderboard-server.key").string()},
                                  {"leaderboard_store", redis_.url() + "/0"},
                                  {"trusted_proxies", {"127.0.0.1"}},
                                  {"limits", {{"submissions_per_address", kPerAddress}, {"top_cache", 0}}}}
                                 .dump();
    servers_.push_back(std::make_unique<Child>(Child::Program{"velora-server"},
                                               std::vector<std::string>{"--config", config.string()}));
    const std::optional<std::string> line = servers_.back()->read_line();
    ASSERT_TRUE(line) << "velora-server " << i << " did not start";
    const size_t colon = line->rfind(':');
    ASSERT_NE(colon, std::string::npos) << *line;
    ports_.push_back(std::stoi(line->substr(colon + 1)));
  }

  Reply post(const std::string& from, const std::string& path, const std::string& body,
             std::vector<std::string> headers = {}) {
    headers.push_back("Content-Type: application/json");
    return fetch(nginx_->base() + "/leaderboards/v1" + path,
                 Ask{.headers = headers, .from = from.c_str(), .post = body.c_str()});
  }
  Player join(const std::string& from, const std::string& name) {
    const Reply r = post(from, "/players", json{{"name", name}}.dump());
    EXPECT_EQ(r.status, 201) << name << " from " << from << ": " << r.body;
    const json j = json::parse(r.body, nullptr, false);
    return {from, j.value("player", ""), j.value("token", "")};
  }
  Reply submit(const Player& p, int64_t score, std::vector<std::string> headers = {}) {
    const std::string body = json{{"player", p.id}, {"board", kBoard}, {"score", score}}.dump();
    headers.push_back("X-Velora-Signature: " + hmac_sha256_hex(p.token, body));
    return post(p.from, std::string("/boards/") + kBoard + "/scores", body, headers);
  }
  int64_t kept_score(const Player& p) {
    const Reply r = fetch(nginx_->base() + "/leaderboards/v1/boards/" + kBoard + "/players/" + p.id);
    return r.status == 200 ? json::parse(r.body, nullptr, false).value("score", int64_t{-1}) : -1;
  }

  RedisServer redis_;  // with the append-only file on, as deployed
  fs::path folder_;
  std::vector<std::unique_ptr<Child>> servers_;
  std::vector<int> ports_;
  std::unique_ptr<Nginx> nginx_;
};

TEST_F(ScaleOut, AcknowledgedScoresOutliveAKilledServerAndTheOthersKeepAnswering) {
  constexpr int kPlayers = 24;
  constexpr int kRounds = 6;
  std::vector<Player> players;
  for (int i = 0; i < kPlayers; ++i)
    players.push_back(join("127.0.0." + std::to_string(10 + i), "Fan" + std::to_string(i)));

  std::atomic<int> acknowledged{0};
  std::atomic<bool> killed{false};
  std::mutex mutex;
  std::map<std::string, int64_t> best;  // player → the best a 200 acknowledged
  std::vector<std::string> unanswered_after_kill;
  std::vector<std::thread> clients;
  for (int i = 0; i < kPlayers; ++i) {
    clients.emplace_back([&, i] {
      const Player& p = players[i];
      for (int round = 1; round <= kRounds; ++round) {
        const int64_t score = round * 100 + i;
        // A request under way when its server dies may get nginx's 502; the
        // game sends again, and so does this client (once).
        for (int attempt = 0; attempt < 2; ++attempt) {
          const bool after_kill = killed;
          const Reply r = submit(p, score);
          if (r.status == 200) {
            std::lock_guard lock(mutex);
            best[p.id] = json::parse(r.body, nullptr, false).value("best", int64_t{-1});
            ++acknowledged;
            break;
          }
          if (after_kill) {
            std::lock_guard lock(mutex);
            unanswered_after_kill.push_back(p.from + ": " + std::to_string(r.status) + " " + r.body);
          }
        }
      }
    });
  }
  // Mid-run: once a third of the submissions are in, one server goes.
  for (int i = 0; i < 20000 && acknowledged < kPlayers * kRounds / 3; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  servers_[1]->signal(SIGKILL);
  servers_[1]->wait_exit();
  killed = true;
  const int at_kill = acknowledged;
  for (std::thread& t : clients) t.join();

  EXPECT_LT(at_kill, kPlayers * kRounds) << "the server was killed while the players were still submitting";
  EXPECT_TRUE(unanswered_after_kill.empty())
      << "after the kill the other servers answer every request; first: " << unanswered_after_kill.front();
  EXPECT_EQ(acknowledged, kPlayers * kRounds) << "every submission was acknowledged, by one server or another";
  for (const Player& p : players) {
    EXPECT_EQ(kept_score(p), best[p.id]) << p.from << ": the acknowledged best is kept";
  }
}

TEST_F(ScaleOut, TheRateLimitsHoldAcrossTheServers) {
  // The counters are per minute on Redis's clock: start in a fresh minute so
  // that no count is cut in two by its end (this waits, never asserts).
  const int into_minute = static_cast<int>(std::time(nullptr) % 60);
  if (into_minute > 50) std::this_thread::sleep_for(std::chrono::seconds(61 - into_minute));

  // One player, spread over every server by nginx, gets its ten.
  const Player one = join("127.0.0.200", "Solo");
  int accepted = 0, refused = 0;
  for (int score = 1; score <= kPerPlayer + 5; ++score) {
    const Reply r = submit(one, score);
    if (r.status == 200) ++accepted;
    if (r.status == 429) ++refused;
    if (r.status == 429) EXPECT_FALSE(r.header("retry-after").empty()) << "a refusal says when to come back";
  }
  EXPECT_EQ(accepted, kPerPlayer) << "per-process counts would let each server take ten";
  EXPECT_EQ(refused, 5);

  // One address, several players: its allowance holds, whatever
  // X-Forwarded-For its requests carry (nginx appends the address it saw,
  // and the servers take the right-most one they do not trust).
  std::vector<Player> crowd;
  for (int i = 0; i < 5; ++i) crowd.push_back(join("127.0.0.201", "Crowd" + std::to_string(i)));
  accepted = 0;
  int attempts = 0;
  for (int round = 1; round <= 8; ++round) {
    for (const Player& p : crowd) {
      std::vector<std::string> spoofed;
      if (attempts % 2 == 1) spoofed.push_back("X-Forwarded-For: 203.0.113." + std::to_string(attempts));
      ++attempts;
      if (submit(p, round * 10, spoofed).status == 200) ++accepted;
    }
  }
  EXPECT_EQ(accepted, kPerAddress) << "one address, " << attempts << " improving submissions through three servers";

  // Another address is not held back by the first one's use.
  const Player other = join("127.0.0.202", "Other");
  EXPECT_EQ(submit(other, 5).status, 200) << "each client address has its own allowance behind nginx";
}

}  // namespace
}  // namespace velora::platform
